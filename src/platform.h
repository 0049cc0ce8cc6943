// What this platform does differently from the one the game was first written for.
#pragma once

namespace platform {

// Puts standard output and standard error back on the console where SDL's
// start-up code has redirected them to files. Without a console device
// (everywhere but Windows) the streams already are the console's: they are
// not reopened and no file is created. Then makes standard output
// line-buffered, so each diagnostic line leaves at once.
void openconsole();

}  // namespace platform
