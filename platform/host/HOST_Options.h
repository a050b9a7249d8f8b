// Command-line flags of the host platform layer. They are taken out of the command line before the rest
// reaches the program's `main`, which sees the remaining arguments unchanged.
#pragma once
#include <vector>

namespace platform::host {

// Removes the platform flags from argv (argv[0] stays) and records them; argc is reduced to match and
// argv[argc] stays null. Flags: "--data-root DIR" (or "--data-root=DIR"), "--pad-script FILE" (or
// "--pad-script=FILE"), "--disc-image FILE" (or "--disc-image=FILE"), "--host-files", "--audio-out FILE.wav"
// (or "--audio-out=FILE.wav"). Installs the audio output. Returns false, after a line on standard error,
// when a flag lacks its value or the audio file cannot be created.
bool TakeOptions(int& argc, char** argv);

// The host folder that stands in for the disc and the development host: "--data-root" when given,
// otherwise "<folder of the executable>/../disc". Never null.
const char* DataRoot();

// The pad script named by "--pad-script", or null.
const char* PadScript();

// The ISO-9660 image named by "--disc-image", or null.
const char* DiscImage();
// "--host-files": run from the data root folder with no disc in the drive, even when an image is there.
bool HostFiles();

// "--system-language N": the language of the console's system configuration, 0 to 7 (0 Japanese, 1 English,
// 2 French, 3 Spanish, 4 German, 5 Italian, 6 Dutch, 7 Portuguese); 1 without the flag.
int SystemLanguage();

// The WAV file named by "--audio-out", or null.
const char* AudioOut();
// The display back end's flags:
// "--headless": no window even where a display exists.
// "--frames N": the program ends with status 0 once N host frames (display refreshes) have been shown, or later,
// once the game has started, when a "--game-screenshot" frame is still to come: its last one ends the run then.
// "--screenshot N" (repeatable): frame N (counted from 0) goes to "screenshot-N.png" in the working folder.
// "--game-screenshot N" (repeatable): the frame N frames after the game's first (HOST_Display.h) goes to
// "game-screenshot-N.png" in the working folder; unlike "--screenshot" it does not move when loading takes longer.
// "--dump-frames DIR": every frame goes to DIR/frame-NNNNNN.png.
// "--frame-hash": a line "frame N hash H" (H: 16 hex digits) on standard output per frame.
bool Headless();
unsigned FrameLimit();  // 0: none
bool ScreenshotWanted(unsigned frame);
// The "--screenshot" frames in the order given.
const std::vector<unsigned>& ScreenshotFrames();
// The same for "--game-screenshot", its frames counted from the game's first.
bool GameScreenshotWanted(unsigned frame);
const std::vector<unsigned>& GameScreenshotFrames();
const char* DumpFramesFolder();  // or null
bool FrameHash();
// "--fatal-screen": fatal reports are shown on the render device's screen (until the game shell decides).
bool FatalScreen();

// Replaces the data root folder (tests; null goes back to the default).
void SetDataRoot(const char* folder);

}  // namespace platform::host
