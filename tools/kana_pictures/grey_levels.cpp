// SPDX-License-Identifier: GPL-3.0-or-later
#include "grey_levels.h"

#include <cstdlib>

namespace kanapictures {

int nearestGreyLevel(int grey)
{
    int best = 0;
    // A strict < keeps the earlier, lighter index on a tie. For example, grey 229 is 4 away from
    // both 233 and 225 and gets index 2.
    for (int i = 1; i < int(GreyLevels.size()); ++i) {
        if (std::abs(GreyLevels[i] - grey) < std::abs(GreyLevels[best] - grey))
            best = i;
    }
    return best;
}

} // namespace kanapictures
