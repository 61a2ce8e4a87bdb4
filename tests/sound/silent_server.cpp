// SPDX-License-Identifier: GPL-3.0-or-later
// silent_server PATH [SERVER]
//
// A sound server that hangs: it listens on the Unix socket PATH and takes
// every connection, then never answers. With SERVER, the socket of a real
// server, it first passes everything between each client and that server
// both ways, until SIGUSR1; from then on it passes nothing more and keeps
// every connection open, as a server stuck in the middle of a clip would.
// Prints "listening" once clients can connect and "stalled" once it passes
// nothing more; ends on SIGTERM or SIGINT.
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

volatile std::sig_atomic_t stalled = 0;
volatile std::sig_atomic_t ending = 0;

int unixSocket(const char *path, bool listening)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path, sizeof address.sun_path - 1);
    const auto *raw = reinterpret_cast<const sockaddr *>(&address);
    if (fd < 0 ||
        (listening ? bind(fd, raw, sizeof address) < 0 || listen(fd, 16) < 0 : connect(fd, raw, sizeof address) < 0)) {
        std::perror(path);
        return -1;
    }
    return fd;
}

// One client and, when relaying, its connection to the real server.
struct Link
{
    int client = -1;
    int server = -1;
};

// Passes what one side has to the other; false once either has closed.
bool pass(int from, int to)
{
    char buffer[65536];
    const ssize_t got = read(from, buffer, sizeof buffer);
    if (got <= 0)
        return false;
    for (ssize_t sent = 0; sent < got;) {
        const ssize_t n = write(to, buffer + sent, std::size_t(got - sent));
        if (n <= 0)
            return false;
        sent += n;
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s PATH [SERVER]\n", argv[0]);
        return 2;
    }
    const char *server = argc == 3 ? argv[2] : nullptr;
    std::signal(SIGPIPE, SIG_IGN);
    struct sigaction action
    {
    };
    action.sa_handler = [](int signal) {
        if (signal == SIGUSR1)
            stalled = 1;
        else
            ending = 1;
    };
    sigaction(SIGUSR1, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);

    unlink(argv[1]);
    const int listener = unixSocket(argv[1], true);
    if (listener < 0)
        return 1;
    std::printf("listening\n");
    std::fflush(stdout);

    std::vector<Link> links;
    bool toldStalled = false;
    while (!ending) {
        std::vector<pollfd> watched{{listener, POLLIN, 0}};
        if (server && !stalled) {
            for (const Link &link : links) {
                watched.push_back({link.client, POLLIN, 0});
                watched.push_back({link.server, POLLIN, 0});
            }
        }
        const int ready = poll(watched.data(), watched.size(), 100);
        // Told once the stall holds: nothing is passed on after this line,
        // not even what came in just before the signal.
        if (stalled && !toldStalled) {
            toldStalled = true;
            std::printf("stalled\n");
            std::fflush(stdout);
        }
        if (ready <= 0)
            continue;
        if (watched[0].revents & POLLIN) {
            Link link{accept(listener, nullptr, nullptr), -1};
            if (link.client >= 0 && server)
                link.server = unixSocket(server, false);
            links.push_back(link);
        }
        for (std::size_t i = 1; i + 1 < watched.size() && !stalled; i += 2) {
            Link &link = links[(i - 1) / 2];
            const bool fromClient = watched[i].revents != 0;
            const bool fromServer = watched[i + 1].revents != 0;
            if ((fromClient && !pass(link.client, link.server)) || (fromServer && !pass(link.server, link.client))) {
                close(link.client);
                close(link.server);
                link = {-1, -1};
            }
        }
        std::erase_if(links, [](const Link &link) { return link.client < 0; });
    }
    unlink(argv[1]);
    return 0;
}
