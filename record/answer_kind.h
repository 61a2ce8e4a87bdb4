// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace learn {

// How an answer was given: a reading chosen from the list, a reading typed,
// or a tile picked for a reading heard.
enum class AnswerKind { Chosen, Typed, Heard };

} // namespace learn
