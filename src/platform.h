// Platform layer: where the game's diagnostic lines go, and how they are written.
#pragma once

namespace platform {

// Puts standard output and standard error back on the console where SDL's
// start-up code has redirected them to files. Without a console device
// (everywhere but Windows) the streams already are the console's: they are
// not reopened and no file is created. Then makes standard output
// line-buffered, so each diagnostic line leaves at once, and makes the lines
// best effort: a write to a pipe whose reader has gone fails quietly instead
// of ending the game.
void openconsole();

}  // namespace platform
