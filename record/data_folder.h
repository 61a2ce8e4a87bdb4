// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace stats {

// Where a start from the desktop's menu keeps the record and the journal:
// $XDG_DATA_HOME/tirasol, or ~/.local/share/tirasol where that is unset or
// not an absolute path.
QString userDataFolder();

// Makes the folder, and those above it, where they are missing. Returns an
// empty text when it is a folder the game can write in, else why not.
QString prepareFolder(const QString &path);

} // namespace stats
