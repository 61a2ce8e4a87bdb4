// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/data_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace stats {

QString userDataFolder()
{
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    // An empty or relative value falls back to the home folder, so the result is always an
    // absolute path ending in /tirasol.
    if (data.isEmpty() || QDir::isRelativePath(data))
        data = QDir::homePath() + QLatin1String("/.local/share");
    return data + QLatin1String("/tirasol");
}

QString prepareFolder(const QString &path)
{
    const QFileInfo folder(path);
    if (folder.exists() && !folder.isDir())
        return QCoreApplication::translate("Record", "%1 is not a folder").arg(path);
    if (!folder.exists() && !QDir().mkpath(path))
        return QCoreApplication::translate("Record", "the folder %1 could not be made").arg(path);
    // A fresh QFileInfo, not `folder`: that one was read before mkpath made the folder and may
    // still report the old state.
    if (!QFileInfo(path).isWritable())
        return QCoreApplication::translate("Record", "the folder %1 is read-only").arg(path);
    return {};
}

} // namespace stats
