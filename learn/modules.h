// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

class QWidget;
struct ChartCounters;
namespace learn {
class AnswerJournal;
class ClipOutput;
class JournalLink;
} // namespace learn

// What links libraries the game's first frame needs none of is built as
// modules, shared libraries loaded on first use: the voice with the sound
// server's client, the journal with Qt SQL and the Progress window with Qt
// Charts. Their makers are weak: a program that links a module's code, as
// the tests do, calls it directly, and the game finds it in the module.
extern "C" {
[[gnu::weak]] learn::ClipOutput *tirasolNewClipPlayer();
[[gnu::weak]] learn::JournalLink *tirasolNewAnswerJournal(const QString &path);
// The journal given is one made by the maker above.
[[gnu::weak]] QWidget *tirasolNewProgressWindow(learn::JournalLink *journal, const ChartCounters &counters,
                                                std::function<bool()> playingHira);
}

namespace learn {

// The file name of a module, "libtirasol-NAME.so".
QString moduleFileName(const char *name);
// A function of the module, loaded from beside the executable (the build
// tree) or from the program's library folder (installed); null, said on
// stderr, when the module cannot be loaded.
QFunctionPointer moduleFunction(const char *name, const char *function);

// The maker linked into the program if it is, else the module's.
template <typename Function> Function *moduleMaker(Function *linked, const char *name, const char *function)
{
    return linked ? linked : reinterpret_cast<Function *>(moduleFunction(name, function));
}

} // namespace learn
