#include "controls/number_text.h"

#include <cmath>
#include <cstdio>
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
    char scientific[40];
    std::snprintf(scientific, sizeof scientific, "%.14e", magnitude);
    const int exponent = std::atoi(std::strchr(scientific, 'e') + 1);
    const int decimals = exponent >= 14 ? 0 : 14 - exponent;

    // Fixed notation: a whole number gets no point and no exponent even when huge.
    std::string text(std::size_t(decimals + 330), '\0');
    const int length = std::snprintf(text.data(), text.size(), "%.*f", decimals, magnitude);
    text.resize(std::size_t(length));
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

QString TrimmedNumberText(double value)
{
    return NumberText(value).trimmed();
}
