// What this platform does differently from the one the game was first written for.
#pragma once

namespace platform {

// Puts standard output and standard error back on the console where SDL's
// start-up code has redirected them to files. Without a console device
// (everywhere but Windows) the streams already are the console's: nothing
// is done and no file is created.
void openconsole();

}  // namespace platform
