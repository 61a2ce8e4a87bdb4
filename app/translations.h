// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QCoreApplication;
class QLocale;

// Installs the program's translation for the locale (the user's, from LANG
// and the like), and Qt's own for its dialogs' buttons, where they exist. In
// English, or in a language without a translation, the texts stay as written.
// Returns whether the program's own translation was found.
bool installTranslations(QCoreApplication &app, const QLocale &locale);
