// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace drill {

bool isRightReading(const QString &chosen, const QString &reading);

} // namespace drill
