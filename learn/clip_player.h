// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include <memory>
#include <thread>

namespace learn {

struct ClipPlayerShared;

// What the voice asks of its player. The player lives in the voice's module
// (learn/modules.h), which the game reaches through this alone.
class ClipOutput
{
public:
    virtual ~ClipOutput() = default;
    virtual void connect() = 0;
    virtual void play(const QByteArray &samples) = 0;
    virtual void stop() = 0;
};

// Plays 16-bit mono clips through the desktop's PulseAudio (or PipeWire)
// server from a thread of its own, so that nothing the server does, or fails
// to do, ever holds up the caller: play() and stop() only leave a note for
// that thread and return.
//
// Each clip gets a stream of its own, made ahead and kept corked until the
// clip comes, and handed all its samples at once: the server then has the
// whole clip before it starts it and can never run dry in the middle, and a
// new clip cuts the one playing off by closing its stream. A clip that the
// server has not taken within SkipAfterMs of play() is dropped rather than
// heard late; that, and a server that cannot be reached, is said once on
// stderr. A later clip tries the server again.
class ClipPlayer : public ClipOutput
{
public:
    static constexpr int SampleRate = 22050;
    static constexpr int SkipAfterMs = 250;

    ClipPlayer();
    // Returns within a fraction of a second whatever the server is doing.
    ~ClipPlayer() override;
    ClipPlayer(const ClipPlayer &) = delete;
    ClipPlayer &operator=(const ClipPlayer &) = delete;

    // Starts the thread and the connection to the server ahead of the first
    // clip, so the first is heard as soon as the later ones. Nothing is heard.
    void connect() override;
    // Cuts off the clip playing, if any, and plays this one: raw 16-bit
    // little-endian mono samples at SampleRate.
    void play(const QByteArray &samples) override;
    // Cuts off the clip playing, if any.
    void stop() override;

private:
    void ensureThread();

    std::shared_ptr<ClipPlayerShared> m_shared;
    // Started by the first connect() or play().
    std::thread m_thread;
};

} // namespace learn
