// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <deque>
#include <span>

namespace drill {

// Whether tile `tile` of a set sounds like one of the `standing` tiles of the
// same set: a listener could not tell which of them was said.
bool soundsLikeAny(bool hira, int tile, std::span<const int> standing);

// The place in `queue` of the first tile that may open beside the `standing`
// ones, or -1 when each queued tile must wait until its sound-alike has left.
int nextHearable(bool hira, const std::deque<int> &queue, std::span<const int> standing);

// The tile whose reading is said next: one of `standing`, drawn uniformly by
// one value in [0, 1); 0 when none stands.
int drawAsked(std::span<const int> standing, double random);

} // namespace drill
