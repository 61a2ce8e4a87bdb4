// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

// The desktop's key for quitting (Ctrl+Q) closes the window, from whichever of
// the program's windows has the keyboard; the program then ends and saves as
// after any close of its window.
void addQuitKey(QWidget &window);
