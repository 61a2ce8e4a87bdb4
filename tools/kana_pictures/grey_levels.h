// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

namespace kanapictures {

// The only greys a tile picture may hold, lightest first; a pixel's palette
// index is its position here.
inline constexpr std::array<std::uint8_t, 16> GreyLevels{255, 240, 233, 225, 217, 208, 199, 189,
                                                         178, 167, 154, 140, 124, 104, 77,  0};

// Index of the level nearest to grey (0 black to 255 white); a tie goes to the
// lighter level so thin anti-aliased edges do not darken.
int nearestGreyLevel(int grey);

} // namespace kanapictures
