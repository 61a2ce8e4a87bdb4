// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

QString NumberText(double value)
{
    if (std::isnan(value))
        return QStringLiteral(" 0");
    const bool negative = std::signbit(value) && value != 0.0;
    const double magnitude = std::fabs(value);

    // Round to 15 significant digits first; the exponent of the rounded value
    // tells how many digits after the point stay significant.
    // to_chars ignores the C locale, which the application sets from the
    // desktop's: a German desktop must not turn the point into a comma.
    char scientific[40] = {};
    std::to_chars(scientific, scientific + sizeof scientific - 1, magnitude, std::chars_format::scientific, 14);
    const int exponent = std::atoi(std::strchr(scientific, 'e') + 1);
    const int decimals = exponent >= 14 ? 0 : 14 - exponent;

    // Fixed notation: a whole number gets no point and no exponent even when huge.
    std::string text(std::size_t(decimals + 330), '\0');
    const char *end =
        std::to_chars(text.data(), text.data() + text.size(), magnitude, std::chars_format::fixed, decimals).ptr;
    text.resize(std::size_t(end - text.data()));
    if (text.find('.') != std::string::npos) {
        while (!text.empty() && text.back() == '0')
            text.pop_back();
        if (!text.empty() && text.back() == '.')
            text.pop_back();
    }
    if (text.size() > 1 && text[0] == '0' && text[1] == '.')
        text.erase(0, 1);
    if (text.empty() || text == "0")
        return QStringLiteral(" 0");
    return QString(negative ? QLatin1Char('-') : QLatin1Char(' ')) + QString::fromLatin1(text);
}

QString trimmedNumberText(double value)
{
    return NumberText(value).trimmed();
}

int roundHalfEven(double value)
{
    // The default floating-point rounding mode rounds halves to even.
    return int(std::nearbyint(value));
}
