// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The text of a number as the status line, the queue keys and the statistics
// label write it: a blank or "-" in front, plain digits for whole numbers, at
// most 15 significant digits otherwise, no "0" before the point between -1 and
// 1, always a full stop and never an exponent.
QString NumberText(double value);

// NumberText without its leading blank, for texts that want the bare digits.
QString trimmedNumberText(double value);

// A whole number nearest to value, halves going to the even neighbour.
int roundHalfEven(double value);
