// SPDX-License-Identifier: GPL-3.0-or-later
#include "learn/modules.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace learn {

QString moduleFileName(const char *name)
{
    return QStringLiteral("libtirasol-%1.so").arg(QLatin1String(name));
}

QFunctionPointer moduleFunction(const char *name, const char *function)
{
    const QDir program(QCoreApplication::applicationDirPath());
    const QString file = moduleFileName(name);
    // The installed folder is found from the executable's, so the package
    // may be installed under any prefix.
    for (const QString &path :
         {program.filePath(file), program.filePath(QStringLiteral(TIRASOL_MODULE_DIR "/") + file)}) {
        if (!QFileInfo::exists(path))
            continue;
        QLibrary library(path);
        // A symbol missing from the program is told now, not at its first call.
        library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
        if (const QFunctionPointer found = library.resolve(function))
            return found;
        qWarning("Tirasol: %s", qPrintable(library.errorString()));
        return nullptr;
    }
    qWarning("Tirasol: the module %s is missing beside %s", qPrintable(file), qPrintable(program.path()));
    return nullptr;
}

} // namespace learn
