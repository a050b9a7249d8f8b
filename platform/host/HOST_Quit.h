// When the host asks the program to end: the window was closed, "--frames N" has shown its N frames, or,
// headless without "--frames", the game has run past its first frame (the pad script's last, with a script).
// The program then ends through its own shutdown; the display shows, hashes and writes no later refresh,
// and the "--audio-out" file ends at the refresh that saw the request.
#pragma once

namespace platform::host {

bool QuitRequested();
// The window's close button asks it.
void RequestQuit();

}  // namespace platform::host
