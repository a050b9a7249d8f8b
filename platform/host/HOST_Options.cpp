/*
 * Parses the host's flags into file-level variables that the accessors at the end read back. One
 * table, kHostFlags, drives the matching, the help list and the recording of values, so a new flag
 * needs an entry there, a variable with its accessor and a reset in ClearOptions. TakeOptions and
 * TakeCommandLine both go through TakeHostFlags, which compacts argv in place and, once the whole
 * line is accepted, installs the audio output and then the display.
 */
#include "platform/host/HOST_Options.h"

#include "platform/host/HOST_Audio.h"
#include "platform/host/HOST_Display.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace platform::host {
namespace {

constexpr int kDefaultSystemLanguage = 1;  // English
// The frame variables are plain unsigned, while strtoul returns an unsigned long that may be
// wider, so OptionsNumber needs this bound before it narrows the value.
constexpr unsigned long kLargestFrame = 0xFFFFFFFFul;

std::string g_programName = "game";
std::string g_dataRoot;
// True once g_dataRoot holds a folder, whether SetDataRoot gave it or DataRoot worked out the
// default. It is kept apart from g_dataRootNamed because a default folder is set but not named.
bool g_dataRootSet = false;
bool g_dataRootNamed = false;
std::string g_padScript;
std::string g_discImage;
bool g_hostFiles = false;
int g_systemLanguage = kDefaultSystemLanguage;
std::string g_audioOut;
bool g_headless = false;
// 0 stands for no limit, which is why "--frames" accepts nothing below 1.
unsigned g_frameLimit = 0;
std::vector<unsigned> g_screenshots;
std::vector<unsigned> g_gameScreenshots;
std::string g_dumpFrames;
bool g_frameHash = false;
bool g_fatalScreen = false;

// The command line being taken: the program's name for the refusal lines, and whether named files and folders
// must be there.
struct OptionsLine {
  std::string program;
  // Only TakeCommandLine turns this on; with TakeOptions a missing file or folder is recorded like
  // one that exists.
  bool checkPaths = false;
};

// "/opt/bin/run" gives "run", and a name without a slash is used whole. A missing, null or empty
// argv[0] gives "game".
std::string OptionsProgramName(int argc, char** argv) {
  if (argc < 1 || argv[0] == nullptr || argv[0][0] == 0) return "game";
  const char* slash = std::strrchr(argv[0], '/');
  return slash != nullptr ? slash + 1 : argv[0];
}

// One line on standard error: what is wrong, and where the flags are listed. Always false.
bool RefuseOption(const OptionsLine& line, const std::string& what) {
  std::fprintf(stderr, "%s: %s (\"%s --help\" lists the flags)\n", line.program.c_str(), what.c_str(),
               line.program.c_str());
  return false;
}

// A decimal number from `lowest` to kLargestFrame: digits only, so no sign, no space and no hex.
bool OptionsNumber(const char* text, unsigned long lowest, unsigned& out) {
  // strtoul would skip leading spaces and accept a sign, even turning "-1" into a huge value, so
  // the first character is tested before it runs.
  if (text[0] < '0' || text[0] > '9') return false;
  // strtoul leaves errno alone when it succeeds, so an old ERANGE would make a good number look
  // too large.
  errno = 0;
  char* end = nullptr;
  const unsigned long value = std::strtoul(text, &end, 10);
  // "30x" is refused because `end` stops at the "x", and "0" is refused when `lowest` is 1. `out`
  // is written only after every test has passed.
  if (*end != 0 || errno == ERANGE || value < lowest || value > kLargestFrame) return false;
  out = static_cast<unsigned>(value);
  return true;
}

bool TakeOptionFrameCount(const OptionsLine& line, const char* flag, const char* value, unsigned long lowest,
                          unsigned& out) {
  if (OptionsNumber(value, lowest, out)) return true;
  return RefuseOption(line, std::string(flag) + " needs a frame count " + std::to_string(lowest) + " to " +
                                std::to_string(kLargestFrame) + ", not \"" + value + "\"");
}

// A repeatable frame number from 0, added to `frames`.
bool TakeOptionFrame(const OptionsLine& line, const char* flag, const char* value, std::vector<unsigned>& frames) {
  unsigned frame = 0;
  if (!TakeOptionFrameCount(line, flag, value, 0, frame)) return false;
  frames.push_back(frame);
  return true;
}

// stat follows symbolic links, so a link to a readable regular file passes, while a folder or a
// device does not.
bool OptionsFileThere(const char* path) {
  struct stat status {};
  return stat(path, &status) == 0 && S_ISREG(status.st_mode) && access(path, R_OK) == 0;
}

// Tells only that the folder exists, not that frames can be written into it.
bool OptionsFolderThere(const char* path) {
  struct stat status {};
  return stat(path, &status) == 0 && S_ISDIR(status.st_mode);
}

// A refusal leaves `out` as it was. When the flag is repeated, the last value wins.
bool TakeOptionFile(const OptionsLine& line, const char* flag, const char* value, std::string& out) {
  if (line.checkPaths && !OptionsFileThere(value))
    return RefuseOption(line, std::string(flag) + ": there is no file \"" + value + "\" to read");
  out = value;
  return true;
}

// The host's flags, in the order "--help" lists them. `value` names a flag's value (null: it takes none);
// `take` records it, or refuses it with its line.
struct HostFlag {
  const char* name;
  const char* value;
  const char* meaning;
  bool (*take)(const OptionsLine& line, const char* flag, const char* value);
};

// The lambdas capture nothing, so they convert to the plain function pointer in `take`. The
// entries of flags without a value return their assignment's result, which is true and so counts
// as accepted.
const HostFlag kHostFlags[] = {
    {"--data-root", "DIR", "the folder that stands in for the disc and the host (default: <program folder>/../disc)",
     [](const OptionsLine&, const char*, const char* value) {
       // SetDataRoot clears g_dataRootNamed, so the flag has to be raised after this call or
       // DataRootNamed would answer false.
       SetDataRoot(value);
       g_dataRootNamed = true;
       return true;
     }},
    {"--disc-image", "FILE", "put this ISO-9660 image in the drive instead of the data root's \"game.iso\"",
     [](const OptionsLine& line, const char* flag, const char* value) {
       return TakeOptionFile(line, flag, value, g_discImage);
     }},
    {"--host-files", nullptr, "leave the drive empty and read the files from the data root folder",
     [](const OptionsLine&, const char*, const char*) { return g_hostFiles = true; }},
    {"--system-language", "N",
     "the console's language 0 to 7: 1 English (the default), 2 French, 3 Spanish, 4 German, ...",
     [](const OptionsLine& line, const char* flag, const char* value) {
       // Exactly one digit is accepted: "3" passes, while "8" and "03" are refused. An empty value
       // fails the first test, so value[1] is not read past the end.
       if (value[0] < '0' || value[0] > '7' || value[1] != 0)
         return RefuseOption(line, std::string(flag) + " needs a language 0 to 7, not \"" + value + "\"");
       g_systemLanguage = value[0] - '0';
       return true;
     }},
    {"--pad-script", "FILE", "play the controllers from a pad script instead of the keyboard and game controllers",
     [](const OptionsLine& line, const char* flag, const char* value) {
       return TakeOptionFile(line, flag, value, g_padScript);
     }},
    {"--headless", nullptr, "no window, even where a display exists",
     [](const OptionsLine&, const char*, const char*) { return g_headless = true; }},
    {"--frames", "N", "end (status 0) after N display refreshes; headless without it, after the game's first frame",
     [](const OptionsLine& line, const char* flag, const char* value) {
       return TakeOptionFrameCount(line, flag, value, 1, g_frameLimit);
     }},
    {"--screenshot", "N", "write refresh N (from 0) to screenshot-N.png in the working folder; repeatable",
     [](const OptionsLine& line, const char* flag, const char* value) {
       return TakeOptionFrame(line, flag, value, g_screenshots);
     }},
    {"--game-screenshot", "N", "write the game's frame N to game-screenshot-N.png in the working folder; repeatable",
     [](const OptionsLine& line, const char* flag, const char* value) {
       return TakeOptionFrame(line, flag, value, g_gameScreenshots);
     }},
    {"--dump-frames", "DIR", "write every refresh to DIR/frame-NNNNNN.png",
     [](const OptionsLine& line, const char* flag, const char* value) {
       if (line.checkPaths && !OptionsFolderThere(value))
         return RefuseOption(line, std::string(flag) + ": there is no folder \"" + value + "\"");
       g_dumpFrames = value;
       return true;
     }},
    {"--frame-hash", nullptr, "print \"frame N hash H\" on standard output for every refresh",
     [](const OptionsLine&, const char*, const char*) { return g_frameHash = true; }},
    {"--fatal-screen", nullptr, "show a fatal error's report on the game's screen",
     [](const OptionsLine&, const char*, const char*) { return g_fatalScreen = true; }},
    {"--audio-out", "FILE", "write the sound mix (48 kHz stereo) to a WAV file",
     [](const OptionsLine&, const char*, const char* value) {
       g_audioOut = value;
       return true;
     }},
};

constexpr const char* kHelpFlags[] = {"--help", "-h"};

// The host flag that `argument` is ("--frames", or "--frames=30" with `inlineValue` at "30"); null for others.
const HostFlag* FindHostFlag(const char* argument, const char*& inlineValue) {
  inlineValue = nullptr;
  for (const HostFlag& flag : kHostFlags) {
    const std::size_t length = std::strlen(flag.name);
    if (std::strncmp(argument, flag.name, length) != 0) continue;
    // Matching the first characters is not enough: "--framesX" begins with "--frames" but passes
    // neither test here, so the search goes on.
    if (argument[length] == 0) return &flag;
    if (argument[length] == '=') {
      inlineValue = argument + length + 1;
      return &flag;
    }
  }
  return nullptr;
}

// The whole argument must match. A program flag "--no-intro" is not found in "--no-intro=1", which
// TakeCommandLine then refuses as unknown.
bool IsProgramFlag(const char* argument, std::span<const ProgramFlag> programFlags) {
  return std::any_of(programFlags.begin(), programFlags.end(),
                     [argument](const ProgramFlag& flag) { return std::strcmp(argument, flag.name) == 0; });
}

bool IsHelpFlag(const char* argument) {
  return std::any_of(std::begin(kHelpFlags), std::end(kHelpFlags),
                     [argument](const char* help) { return std::strcmp(argument, help) == 0; });
}

// "--help" or "-h" among the arguments, where it is not the value of a host flag.
bool HelpAsked(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const char* inlineValue = nullptr;
    if (const HostFlag* flag = FindHostFlag(argv[i], inlineValue)) {
      // Skips the value just as TakeHostFlags will consume it: in "--pad-script --help" the second
      // word is a file name, not a request for help. After "--pad-script=x" there is nothing to
      // skip.
      if (flag->value != nullptr && inlineValue == nullptr) ++i;
    } else if (IsHelpFlag(argv[i])) {
      return true;
    }
  }
  return false;
}

void PrintOptionsHelp(const std::string& program, const char* about, std::span<const ProgramFlag> programFlags) {
  std::printf("Usage: %s [flags]\n", program.c_str());
  if (about != nullptr && about[0] != 0) std::printf("%s\n", about);
  std::printf("\nFlags:\n");
  const auto print = [](const std::string& name, const char* meaning) {
    std::printf("  %-24s %s\n", name.c_str(), meaning);
  };
  for (const HostFlag& flag : kHostFlags)
    print(flag.value ? std::string(flag.name) + " " + flag.value : flag.name, flag.meaning);
  for (const ProgramFlag& flag : programFlags) print(flag.name, flag.meaning);
  print("-h, --help", "print this list and end");
  std::fflush(stdout);
}

void ClearOptions() {
  // The flags of this command line only (the data root may be set before).
  g_padScript.clear();
  g_discImage.clear();
  g_hostFiles = false;
  g_systemLanguage = kDefaultSystemLanguage;
  g_audioOut.clear();
  g_headless = false;
  g_frameLimit = 0;
  // Taking flags only appends to these two lists, so without the clearing a second command line
  // would inherit the frames of the first.
  g_screenshots.clear();
  g_gameScreenshots.clear();
  g_dumpFrames.clear();
  g_frameHash = false;
  g_fatalScreen = false;
}

// Takes the host's flags out of argv; with `programFlags`, refuses any other argument that starts with "-".
// False after the first refusal's line.
bool TakeHostFlags(int& argc, char** argv, const OptionsLine& line, const std::span<const ProgramFlag>* programFlags) {
  ClearOptions();
  // The next free slot in argv, starting after the program's name. It never gets ahead of `i`, so
  // moving an argument down cannot overwrite one still to be read. For "game --frames 30 level",
  // "level" moves from slot 3 to slot 1 and argc ends at 2.
  int kept = argc > 0 ? 1 : 0;
  for (int i = kept; i < argc; ++i) {
    const char* argument = argv[i];
    const char* value = nullptr;
    const HostFlag* flag = FindHostFlag(argument, value);
    if (flag == nullptr) {
      // A null `programFlags` comes from TakeOptions and leaves unknown flags for `main`. With a
      // list, even a lone "-" is refused unless the list names it.
      if (programFlags != nullptr && argument[0] == '-' && !IsProgramFlag(argument, *programFlags))
        return RefuseOption(line, std::string("unknown flag \"") + argument + "\"");
      argv[kept++] = argv[i];
      continue;
    }
    if (flag->value == nullptr && value != nullptr)
      return RefuseOption(line, std::string(flag->name) + " takes no value, not \"" + value + "\"");
    if (flag->value != nullptr && value == nullptr) {
      if (i + 1 >= argc) return RefuseOption(line, std::string(flag->name) + " needs its value " + flag->value);
      // The next argument is the value whatever it looks like: "--audio-out --headless" names a
      // file "--headless" and leaves the headless flag off.
      value = argv[++i];
    }
    // Catches both "--frames=" and an empty next argument. Accessors such as PadScript read an
    // empty string as "not given", so an empty value must not be recorded. Here flag->value cannot
    // be null, as a value for a flag that takes none was refused above.
    if (value != nullptr && value[0] == 0)
      return RefuseOption(line, std::string(flag->name) + " needs its value " + flag->value);
    if (!flag->take(line, flag->name, value)) return false;
  }
  // `kept` is at most argc, so this lands at the latest on the null that already closes argv.
  if (argc > 0) argv[kept] = nullptr;
  argc = kept;
  // Comes after the loop because AudioOut must reflect the whole line, and a later "--audio-out"
  // replaces an earlier one. A failure here returns before the display is installed.
  if (!InstallAudioOutput(AudioOut())) return false;
  Display::Install();
  return true;
}

std::string DefaultDataRoot() {
  char path[PATH_MAX];
  // readlink does not terminate what it writes, so one byte is held back for the null added below.
  ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  // Without the executable's path the default becomes relative to the working folder instead.
  if (length <= 0) return "../disc";
  path[length] = 0;
  std::string folder(path);
  std::size_t slash = folder.rfind('/');
  // Cuts the executable's name off: "/opt/game/run" becomes "/opt/game", and the result is
  // "/opt/game/../disc".
  folder.resize(slash == std::string::npos ? 0 : slash);
  return folder + "/../disc";
}

}  // namespace

bool TakeOptions(int& argc, char** argv) {
  OptionsLine line;
  line.program = g_programName = OptionsProgramName(argc, argv);
  return TakeHostFlags(argc, argv, line, nullptr);
}

int TakeCommandLine(int& argc, char** argv, const char* about, std::span<const ProgramFlag> programFlags) {
  OptionsLine line;
  line.program = g_programName = OptionsProgramName(argc, argv);
  line.checkPaths = true;
  // The whole line is searched before any flag is taken, so "--bogus --help" prints the help
  // instead of a refusal, and no earlier option is cleared.
  if (HelpAsked(argc, argv)) {
    PrintOptionsHelp(line.program, about, programFlags);
    return kExitAfterHelp;
  }
  return TakeHostFlags(argc, argv, line, &programFlags) ? kRunProgram : kExitRefused;
}

const char* ProgramName() {
  return g_programName.c_str();
}

// Works out the default on first use and keeps it. The pointer is into g_dataRoot, so it must not
// be held across a SetDataRoot call or another command line.
const char* DataRoot() {
  if (!g_dataRootSet) {
    g_dataRoot = DefaultDataRoot();
    g_dataRootSet = true;
  }
  return g_dataRoot.c_str();
}

bool DataRootNamed() {
  return g_dataRootNamed;
}

const char* PadScript() {
  return g_padScript.empty() ? nullptr : g_padScript.c_str();
}

const char* DiscImage() {
  return g_discImage.empty() ? nullptr : g_discImage.c_str();
}

bool HostFiles() {
  return g_hostFiles;
}

int SystemLanguage() {
  return g_systemLanguage;
}

// Holds until the next command line is taken, when ClearOptions puts the default back.
void SetSystemLanguage(int language) {
  g_systemLanguage = language;
}

const char* AudioOut() {
  return g_audioOut.empty() ? nullptr : g_audioOut.c_str();
}

bool Headless() {
  return g_headless;
}

unsigned FrameLimit() {
  return g_frameLimit;
}

bool ScreenshotWanted(unsigned frame) {
  return std::find(g_screenshots.begin(), g_screenshots.end(), frame) != g_screenshots.end();
}

const std::vector<unsigned>& ScreenshotFrames() {
  return g_screenshots;
}

bool GameScreenshotWanted(unsigned frame) {
  return std::find(g_gameScreenshots.begin(), g_gameScreenshots.end(), frame) != g_gameScreenshots.end();
}

const std::vector<unsigned>& GameScreenshotFrames() {
  return g_gameScreenshots;
}

const char* DumpFramesFolder() {
  return g_dumpFrames.empty() ? nullptr : g_dumpFrames.c_str();
}

bool FatalScreen() {
  return g_fatalScreen;
}

bool FrameHash() {
  return g_frameHash;
}

void SetDataRoot(const char* folder) {
  g_dataRootNamed = false;
  if (folder == nullptr) {
    // The old text stays in g_dataRoot, but DataRoot no longer uses it and works out the default
    // again at its next call.
    g_dataRootSet = false;
    return;
  }
  g_dataRoot = folder;
  g_dataRootSet = true;
}

}  // namespace platform::host
