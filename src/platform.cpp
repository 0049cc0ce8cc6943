// Platform layer: the console streams.
#include "platform.h"

#include <csignal>
#include <cstdio>

namespace platform {

void openconsole() {
#ifdef _WIN32
    // Results ignored; a reopen that fails leaves that stream closed.
    (void)std::freopen("CON", "wb", stdout);
    (void)std::freopen("CON", "wb", stderr);
#endif
    // One diagnostic line at a time, also when the output goes to a pipe.
    // Set after any reopen, which would put the stream back to its default.
    std::setvbuf(stdout, NULL, _IOLBF, BUFSIZ);
#ifdef SIGPIPE
    // "vantorell | head -n 1" must not end the game when head has gone: the
    // write fails with EPIPE, which nothing checks, and play goes on.
    std::signal(SIGPIPE, SIG_IGN);
#endif
}

}  // namespace platform
