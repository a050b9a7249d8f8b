#include "platform/host/HOST_Options.h"

#include "platform/host/HOST_Audio.h"
#include "platform/host/HOST_Display.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace platform::host {
namespace {

constexpr const char kDataRootFlag[] = "--data-root";
constexpr const char kPadScriptFlag[] = "--pad-script";
constexpr const char kDiscImageFlag[] = "--disc-image";
constexpr const char kHostFilesFlag[] = "--host-files";
// The console's system configuration: "--system-language N" (0 Japanese ... 7 Portuguese).
constexpr const char kSystemLanguageFlag[] = "--system-language";
constexpr int kDefaultSystemLanguage = 1;  // English

std::string g_dataRoot;
bool g_dataRootSet = false;
std::string g_padScript;
std::string g_discImage;
bool g_hostFiles = false;
int g_systemLanguage = kDefaultSystemLanguage;

// Sound: "--audio-out FILE.wav" writes the mix to a WAV file.
constexpr const char kAudioOutFlag[] = "--audio-out";
std::string g_audioOut;

// Takes the sound flags at argv[i] (advancing i past a value); false when argv[i] is not one of them.
bool TakeAudioOption(int argc, char** argv, int& i, bool& ok) {
  const std::size_t length = sizeof kAudioOutFlag - 1;
  if (std::strcmp(argv[i], kAudioOutFlag) == 0) {
    if (i + 1 >= argc) {
      std::fprintf(stderr, "platform: %s needs a WAV file\n", kAudioOutFlag);
      ok = false;
      return true;
    }
    g_audioOut = argv[++i];
    return true;
  }
  if (std::strncmp(argv[i], kAudioOutFlag, length) == 0 && argv[i][length] == '=') {
    g_audioOut = argv[i] + length + 1;
    return true;
  }
  return false;
}

// The display back end's flags.
constexpr const char kHeadlessFlag[] = "--headless";
constexpr const char kFramesFlag[] = "--frames";
constexpr const char kScreenshotFlag[] = "--screenshot";
constexpr const char kGameScreenshotFlag[] = "--game-screenshot";
constexpr const char kDumpFramesFlag[] = "--dump-frames";
constexpr const char kFrameHashFlag[] = "--frame-hash";
constexpr const char kFatalScreenFlag[] = "--fatal-screen";
bool g_headless = false;
unsigned g_frameLimit = 0;
std::vector<unsigned> g_screenshots;
std::vector<unsigned> g_gameScreenshots;
std::string g_dumpFrames;
bool g_frameHash = false;
bool g_fatalScreen = false;

bool ParseFrameNumber(const char* flag, const char* text, unsigned& out) {
  char* end = nullptr;
  const unsigned long value = std::strtoul(text, &end, 10);
  if (text[0] < '0' || text[0] > '9' || *end != 0 || value > 0xFFFFFFFFul) {
    std::fprintf(stderr, "platform: %s needs a frame count, not \"%s\"\n", flag, text);
    return false;
  }
  out = static_cast<unsigned>(value);
  return true;
}

// Takes one display flag at argv[i] (and its value); false when argv[i] is not one of them.
bool TakeDisplayOption(int argc, char** argv, int& i, bool& ok) {
  const char* argument = argv[i];
  const bool frames = std::strcmp(argument, kFramesFlag) == 0;
  const bool screenshot = std::strcmp(argument, kScreenshotFlag) == 0;
  const bool gameScreenshot = std::strcmp(argument, kGameScreenshotFlag) == 0;
  const bool dump = std::strcmp(argument, kDumpFramesFlag) == 0;
  if (std::strcmp(argument, kHeadlessFlag) == 0) {
    g_headless = true;
  } else if (std::strcmp(argument, kFrameHashFlag) == 0) {
    g_frameHash = true;
  } else if (std::strcmp(argument, kFatalScreenFlag) == 0) {
    g_fatalScreen = true;
  } else if (frames || screenshot || gameScreenshot || dump) {
    if (i + 1 >= argc) {
      std::fprintf(stderr, "platform: %s needs %s\n", argument, dump ? "a folder" : "a frame count");
      ok = false;
      return true;
    }
    const char* value = argv[++i];
    unsigned number = 0;
    if (dump)
      g_dumpFrames = value;
    else if (!ParseFrameNumber(argument, value, number))
      ok = false;
    else if (frames)
      g_frameLimit = number;
    else if (gameScreenshot)
      g_gameScreenshots.push_back(number);
    else
      g_screenshots.push_back(number);
  } else {
    return false;
  }
  return true;
}

std::string DefaultDataRoot() {
  char path[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return "../disc";
  path[length] = 0;
  std::string folder(path);
  std::size_t slash = folder.rfind('/');
  folder.resize(slash == std::string::npos ? 0 : slash);
  return folder + "/../disc";
}

}  // namespace

bool TakeOptions(int& argc, char** argv) {
  // The flags of this command line only (the data root may be set before).
  g_padScript.clear();
  g_discImage.clear();
  g_hostFiles = false;
  g_systemLanguage = kDefaultSystemLanguage;
  g_audioOut.clear();
  g_headless = false;
  g_frameLimit = 0;
  g_screenshots.clear();
  g_gameScreenshots.clear();
  g_dumpFrames.clear();
  g_frameHash = false;
  g_fatalScreen = false;
  int kept = argc > 0 ? 1 : 0;
  bool ok = true;
  const std::size_t flagLength = std::strlen(kDataRootFlag);
  for (int i = kept; i < argc; ++i) {
    const char* argument = argv[i];
    if (std::strcmp(argument, kDataRootFlag) == 0) {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "platform: %s needs a folder\n", kDataRootFlag);
        ok = false;
        continue;
      }
      SetDataRoot(argv[++i]);
    } else if (std::strncmp(argument, kDataRootFlag, flagLength) == 0 && argument[flagLength] == '=') {
      SetDataRoot(argument + flagLength + 1);
    } else if (std::strcmp(argument, kPadScriptFlag) == 0) {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "platform: %s needs a file\n", kPadScriptFlag);
        ok = false;
        continue;
      }
      g_padScript = argv[++i];
    } else if (std::strncmp(argument, kPadScriptFlag, sizeof kPadScriptFlag - 1) == 0 &&
               argument[sizeof kPadScriptFlag - 1] == '=') {
      g_padScript = argument + sizeof kPadScriptFlag;
    } else if (std::strcmp(argument, kDiscImageFlag) == 0) {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "platform: %s needs an ISO-9660 image file\n", kDiscImageFlag);
        ok = false;
        continue;
      }
      g_discImage = argv[++i];
    } else if (std::strncmp(argument, kDiscImageFlag, sizeof kDiscImageFlag - 1) == 0 &&
               argument[sizeof kDiscImageFlag - 1] == '=') {
      g_discImage = argument + sizeof kDiscImageFlag;
    } else if (std::strcmp(argument, kHostFilesFlag) == 0) {
      g_hostFiles = true;
    } else if (std::strcmp(argument, kSystemLanguageFlag) == 0) {
      const char* value = i + 1 < argc ? argv[++i] : nullptr;
      if (value == nullptr || value[0] < '0' || value[0] > '7' || value[1] != 0) {
        std::fprintf(stderr, "platform: %s needs a language 0 to 7\n", kSystemLanguageFlag);
        ok = false;
        continue;
      }
      g_systemLanguage = value[0] - '0';
    } else if (TakeAudioOption(argc, argv, i, ok)) {
      continue;
    } else if (TakeDisplayOption(argc, argv, i, ok)) {
      continue;
    } else {
      argv[kept++] = argv[i];
    }
  }
  if (argc > 0) argv[kept] = nullptr;
  argc = kept;
  if (!InstallAudioOutput(AudioOut())) ok = false;
  Display::Install();
  return ok;
}

const char* DataRoot() {
  if (!g_dataRootSet) {
    g_dataRoot = DefaultDataRoot();
    g_dataRootSet = true;
  }
  return g_dataRoot.c_str();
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
  if (folder == nullptr) {
    g_dataRootSet = false;
    return;
  }
  g_dataRoot = folder;
  g_dataRootSet = true;
}

}  // namespace platform::host
