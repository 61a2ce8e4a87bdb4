// SPDX-License-Identifier: GPL-3.0-or-later
#include "learn/clip_player.h"

#include <QDebug>

#include <pulse/pulseaudio.h>
#include <poll.h>
#include <pthread.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

namespace learn {

// What the caller and the player's thread share; only under the mutex.
struct ClipPlayerShared
{
    std::mutex mutex;
    std::condition_variable finishedChanged;
    // Set by the thread while its loop exists, so the caller can wake it.
    pa_mainloop *loop = nullptr;
    bool finished = false;
    // Notes for the thread.
    bool quit = false;
    bool connectWanted = false;
    bool clipWanted = false;
    // The clip to play, or none to stop, and when it was asked for.
    QByteArray clip;
    pa_usec_t askedAt = 0;

    // Called with the mutex held.
    void wake()
    {
        if (loop)
            pa_mainloop_wakeup(loop);
    }
};

namespace {

constexpr pa_usec_t SkipAfterUs = pa_usec_t(ClipPlayer::SkipAfterMs) * PA_USEC_PER_MSEC;
// What the stream asks of the server: a short target latency, so a clip
// begins within a few tens of milliseconds; the clip is handed over whole,
// so the server can buffer all of it however short the target.
constexpr pa_usec_t TargetLatencyUs = 40 * PA_USEC_PER_MSEC;
// How long the caller's destructor waits for the thread to finish. A thread
// still inside a system call then (a name look-up for a remote server, say) is
// left to end with the process.
constexpr auto FinishWait = std::chrono::milliseconds(500);

// Everything here runs on the player's thread and touches the PulseAudio
// objects only there.
class Worker
{
public:
    explicit Worker(ClipPlayerShared &shared)
        : m_shared(shared)
    {
    }

    void run()
    {
        m_loop = pa_mainloop_new();
        pa_mainloop_set_poll_func(m_loop, pollUnlessNoted, &m_shared);
        {
            const std::lock_guard lock(m_shared.mutex);
            m_shared.loop = m_loop;
        }
        for (;;) {
            if (!takeNotes())
                break;
            skipIfLate();
            int timeoutUs = -1;
            if (!m_waiting.isEmpty()) {
                const pa_usec_t now = pa_rtclock_now();
                timeoutUs = m_deadline > now ? int(m_deadline - now) : 0;
            }
            if (pa_mainloop_prepare(m_loop, timeoutUs) < 0 || pa_mainloop_poll(m_loop) < 0 ||
                pa_mainloop_dispatch(m_loop) < 0)
                break;
        }
        closeStream();
        close(m_spare);
        closeContext();
        {
            const std::lock_guard lock(m_shared.mutex);
            m_shared.loop = nullptr;
        }
        pa_mainloop_free(m_loop);
    }

private:
    // pa_mainloop_prepare() drains the wake-up pipe: a note the caller left
    // after the loop last looked, woken for just before that, would wait for
    // the server's next event (for ever, from a server that hangs). So the
    // wait looks at the notes once more after that, and does not wait when
    // there are any.
    static int pollUnlessNoted(struct pollfd *fds, unsigned long count, int timeoutMs, void *userdata)
    {
        auto *shared = static_cast<ClipPlayerShared *>(userdata);
        {
            const std::lock_guard lock(shared->mutex);
            if (shared->quit || shared->connectWanted || shared->clipWanted)
                timeoutMs = 0;
        }
        return ::poll(fds, nfds_t(count), timeoutMs);
    }

    // Takes the caller's notes and acts on them; false once it should end.
    bool takeNotes()
    {
        bool connectWanted = false;
        bool clipWanted = false;
        QByteArray clip;
        pa_usec_t askedAt = 0;
        {
            const std::lock_guard lock(m_shared.mutex);
            if (m_shared.quit)
                return false;
            std::swap(connectWanted, m_shared.connectWanted);
            std::swap(clipWanted, m_shared.clipWanted);
            clip.swap(m_shared.clip);
            askedAt = m_shared.askedAt;
        }
        if (clipWanted) {
            closeStream();
            m_waiting = clip;
            m_deadline = askedAt + SkipAfterUs;
        }
        // A connection that fails at once drops the clip waiting.
        if (connectWanted || !m_waiting.isEmpty())
            openContext();
        if (!m_waiting.isEmpty() && m_context && pa_context_get_state(m_context) == PA_CONTEXT_READY && !m_stream)
            startClip();
        return true;
    }

    void openContext()
    {
        if (m_context)
            return;
        m_context = pa_context_new(pa_mainloop_get_api(m_loop), "Tirasol");
        pa_context_set_state_callback(m_context, contextStateChanged, this);
        // Only the first try may start a server of the user's own; starting
        // one again for every reading would only repeat a failure.
        const auto flags = m_tried ? PA_CONTEXT_NOAUTOSPAWN : PA_CONTEXT_NOFLAGS;
        m_tried = true;
        if (pa_context_connect(m_context, nullptr, flags, nullptr) < 0)
            contextFailed();
    }

    void closeContext()
    {
        if (!m_context)
            return;
        pa_context_set_state_callback(m_context, nullptr, nullptr);
        pa_context_disconnect(m_context);
        pa_context_unref(m_context);
        m_context = nullptr;
    }

    // No server, or it went away: the clip waiting is not heard, and the
    // next one tries a new connection.
    void contextFailed()
    {
        if (!m_toldUnreachable) {
            m_toldUnreachable = true;
            qWarning().noquote() << QStringLiteral(
                "Tirasol: no sound server answered; the spoken readings are silent until one does.");
        }
        m_waiting.clear();
        closeStream();
        close(m_spare);
        closeContext();
    }

    static void contextStateChanged(pa_context *context, void *userdata)
    {
        auto *self = static_cast<Worker *>(userdata);
        switch (pa_context_get_state(context)) {
        case PA_CONTEXT_READY:
            if (!self->m_waiting.isEmpty())
                self->startClip();
            else
                self->openSpare();
            break;
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED:
            // The library holds a reference of its own while it calls this,
            // so the context may be let go of here.
            self->contextFailed();
            break;
        default:
            break;
        }
    }

    pa_stream *newStream(pa_stream_flags_t flags)
    {
        const pa_sample_spec format{PA_SAMPLE_S16LE, ClipPlayer::SampleRate, 1};
        pa_stream *stream = pa_stream_new(m_context, "Spoken reading", &format, nullptr);
        if (!stream)
            return nullptr;
        pa_buffer_attr attributes;
        attributes.maxlength = std::uint32_t(-1);
        attributes.tlength = std::uint32_t(pa_usec_to_bytes(TargetLatencyUs, &format));
        attributes.prebuf = std::uint32_t(-1);
        attributes.minreq = std::uint32_t(-1);
        attributes.fragsize = std::uint32_t(-1);
        pa_stream_set_state_callback(stream, streamStateChanged, this);
        if (pa_stream_connect_playback(stream, nullptr, &attributes, flags, nullptr, nullptr) < 0) {
            pa_stream_set_state_callback(stream, nullptr, nullptr);
            pa_stream_unref(stream);
            return nullptr;
        }
        return stream;
    }

    // The spare stream is made ahead and kept corked, so that a clip has only
    // to be written to it and let go: one message to the server, where a new
    // stream would first wait for the server to make it. A corked stream does
    // not keep the sound card awake.
    void openSpare()
    {
        if (!m_spare)
            m_spare = newStream(pa_stream_flags_t(PA_STREAM_ADJUST_LATENCY | PA_STREAM_START_CORKED));
    }

    void startClip()
    {
        if (m_spare && pa_stream_get_state(m_spare) == PA_STREAM_READY) {
            m_stream = std::exchange(m_spare, nullptr);
            handOver();
        } else {
            m_stream = newStream(PA_STREAM_ADJUST_LATENCY);
        }
        openSpare();
    }

    void close(pa_stream *&stream)
    {
        if (!stream)
            return;
        pa_stream_set_state_callback(stream, nullptr, nullptr);
        pa_stream_disconnect(stream);
        pa_stream_unref(stream);
        stream = nullptr;
    }

    void closeStream() { close(m_stream); }

    static void streamStateChanged(pa_stream *stream, void *userdata)
    {
        auto *self = static_cast<Worker *>(userdata);
        const pa_stream_state_t state = pa_stream_get_state(stream);
        const bool ended = state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED;
        if (stream == self->m_stream && state == PA_STREAM_READY)
            self->handOver();
        else if (stream == self->m_stream && ended)
            self->closeStream();
        else if (stream == self->m_spare && ended)
            self->close(self->m_spare);
    }

    // The whole clip in one write, uncorked where it was the spare, then a
    // drain that closes the stream once the server has played it out.
    void handOver()
    {
        if (m_waiting.isEmpty())
            return;
        if (pa_stream_write(m_stream, m_waiting.constData(), std::size_t(m_waiting.size()), nullptr, 0,
                            PA_SEEK_RELATIVE) < 0) {
            closeStream();
        } else {
            if (pa_stream_is_corked(m_stream) == 1) {
                if (pa_operation *uncork = pa_stream_cork(m_stream, 0, nullptr, nullptr))
                    pa_operation_unref(uncork);
            }
            if (pa_operation *drain = pa_stream_drain(m_stream, drained, this))
                pa_operation_unref(drain);
        }
        m_waiting.clear();
    }

    static void drained(pa_stream *stream, int, void *userdata)
    {
        auto *self = static_cast<Worker *>(userdata);
        if (stream == self->m_stream)
            self->closeStream();
    }

    // A clip the server has not taken in time would be heard too late to
    // belong to its tile.
    void skipIfLate()
    {
        if (m_waiting.isEmpty() || pa_rtclock_now() < m_deadline)
            return;
        m_waiting.clear();
        closeStream();
        if (!m_toldLate) {
            m_toldLate = true;
            qWarning().noquote() << QStringLiteral("Tirasol: the sound server did not take a spoken reading within "
                                                   "%1 ms, so it was skipped; so is any later one it is as slow for.")
                                        .arg(ClipPlayer::SkipAfterMs);
        }
    }

    ClipPlayerShared &m_shared;
    pa_mainloop *m_loop = nullptr;
    pa_context *m_context = nullptr;
    // The stream of the clip being played, or about to be.
    pa_stream *m_stream = nullptr;
    pa_stream *m_spare = nullptr;
    // The clip not yet handed over, and when it is too late for it.
    QByteArray m_waiting;
    pa_usec_t m_deadline = 0;
    bool m_tried = false;
    bool m_toldUnreachable = false;
    bool m_toldLate = false;
};

} // namespace

ClipPlayer::ClipPlayer()
    : m_shared(std::make_shared<ClipPlayerShared>())
{
}

ClipPlayer::~ClipPlayer()
{
    if (!m_thread.joinable())
        return;
    std::unique_lock lock(m_shared->mutex);
    m_shared->quit = true;
    m_shared->wake();
    if (m_shared->finishedChanged.wait_for(lock, FinishWait, [this] { return m_shared->finished; })) {
        lock.unlock();
        m_thread.join();
    } else {
        // The thread keeps the shared state alive for as long as it needs it.
        m_thread.detach();
    }
}

void ClipPlayer::connect()
{
    ensureThread();
    const std::lock_guard lock(m_shared->mutex);
    m_shared->connectWanted = true;
    m_shared->wake();
}

void ClipPlayer::play(const QByteArray &samples)
{
    ensureThread();
    const std::lock_guard lock(m_shared->mutex);
    m_shared->clipWanted = true;
    m_shared->clip = samples;
    m_shared->askedAt = pa_rtclock_now();
    m_shared->wake();
}

void ClipPlayer::stop()
{
    if (!m_thread.joinable())
        return;
    const std::lock_guard lock(m_shared->mutex);
    m_shared->clipWanted = true;
    m_shared->clip.clear();
    m_shared->wake();
}

void ClipPlayer::ensureThread()
{
    if (m_thread.joinable())
        return;
    m_thread = std::thread([shared = m_shared] {
        // Named so that a look at the process tells what it is.
        pthread_setname_np(pthread_self(), "reading voice");
        Worker(*shared).run();
        const std::lock_guard lock(shared->mutex);
        shared->finished = true;
        shared->finishedChanged.notify_all();
    });
}

} // namespace learn
