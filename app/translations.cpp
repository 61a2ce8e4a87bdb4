// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool installTranslations(QCoreApplication &app, const QLocale &locale)
{
    // The translators live as long as the application.
    auto *qt = new QTranslator(&app);
    if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    // English plural forms under every language, for texts not translated.
    auto *english = new QTranslator(&app);
    if (english->load(QStringLiteral(":/i18n/tirasol_en.qm")))
        QCoreApplication::installTranslator(english);
    // Built into the program by qt_add_translations.
    auto *own = new QTranslator(&app);
    if (!own->load(locale, QStringLiteral("tirasol"), QStringLiteral("_"), QStringLiteral(":/i18n")) ||
        own->filePath() == english->filePath())
        return false;
    return QCoreApplication::installTranslator(own);
}
