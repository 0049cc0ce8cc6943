// Platform layer: the console streams.
#include "platform.h"

#include <cstdio>

namespace platform {

void openconsole() {
    // One diagnostic line at a time, also when the output goes to a pipe.
    std::setvbuf(stdout, NULL, _IOLBF, BUFSIZ);
#ifdef _WIN32
    // Results ignored: without a console the streams stay where they were.
    (void)std::freopen("CON", "wb", stdout);
    (void)std::freopen("CON", "wb", stderr);
#endif
}

}  // namespace platform
