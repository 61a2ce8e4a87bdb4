// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "record/counts_store.h"

#include <QString>
#include <memory>

class QMessageBox;
class QWidget;

namespace stats {

// The save warning as a modal box: warning icon, a single OK button.
std::unique_ptr<QMessageBox> saveWarningBox(QWidget *parent, const QString &title, const QString &text);

} // namespace stats
