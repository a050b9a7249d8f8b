// Command-line flags of the host platform layer. They are taken out of the command line before the rest
// reaches the program's `main`, which sees the remaining arguments unchanged.
#pragma once
#include <span>
#include <vector>

namespace platform::host {

// Removes the platform flags from argv (argv[0] stays) and records them; argc is reduced to match and
// argv[argc] stays null. A flag with a value takes it as the next argument or after "=" ("--frames 30",
// "--frames=30"). Flags: "--data-root DIR", "--disc-image FILE", "--host-files", "--system-language N",
// "--pad-script FILE", "--audio-out FILE.wav" and the display's below. Installs the audio output and the
// display. Returns false, after one line on standard error naming the flag, at the first flag that lacks its
// value or whose value is refused (not a number, out of range), or when the audio file cannot be created.
// Other arguments, flags of the program's own included, stay for `main`.
bool TakeOptions(int& argc, char** argv);

// A flag of the program's own, which its `main` takes after the host's.
struct ProgramFlag {
  const char* name;     // "--no-intro"
  const char* meaning;  // one line for "--help"
};

// The exit statuses of a command line that the program does not run with.
constexpr int kExitAfterHelp = 0;
constexpr int kExitRefused = 2;
// TakeCommandLine's answer when the program is to run.
constexpr int kRunProgram = -1;

// For a program's `main`. "--help" or "-h": prints `about`, the host's flags and `programFlags`, one line each,
// on standard output and returns kExitAfterHelp without taking anything. Otherwise takes the host's flags as
// TakeOptions does, and refuses, with one line on standard error that names the flag or the file and points at
// "--help", and kExitRefused: what TakeOptions refuses, an argument starting with "-" that is neither the host's
// nor one of `programFlags`, and a "--pad-script" or "--disc-image" file or a "--dump-frames" folder that is not
// there. kRunProgram: run; the program's flags and its other arguments (values, not flags) stay in argv.
int TakeCommandLine(int& argc, char** argv, const char* about, std::span<const ProgramFlag> programFlags);

// The program's name for the lines it writes about its command line and its disc: the last part of argv[0]
// as the last TakeOptions or TakeCommandLine found it ("game" before).
const char* ProgramName();

// The host folder that stands in for the disc and the development host: "--data-root" when given,
// otherwise "<folder of the executable>/../disc". Never null.
const char* DataRoot();
// True when "--data-root" named it (false for the default folder).
bool DataRootNamed();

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
// "--frames N" (N from 1): the program ends with status 0 once N host frames (display refreshes) have been
// shown, or later, once the game has started, when a "--game-screenshot" frame is still to come: its last one
// ends the run then.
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
