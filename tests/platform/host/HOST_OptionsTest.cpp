/*
 * Runs command lines through the host's option parser and checks its answer, the arguments it
 * leaves and the text it prints. TakeCommandLine builds a new argv for each call and captures both
 * output streams, and OptionsListedFlags turns the help text back into flag names, so that what
 * help lists can be fed to the parser again. The parsed values are kept by the host and not in the
 * returned struct, so the tests read them through the host's getters after the call and before the
 * next command line replaces them.
 */
#include "platform/host/HOST_Options.h"

#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

const platform::host::ProgramFlag kOptionsTestFlags[] = {{"--no-intro", "start at the level"}};

// A program's command line through TakeCommandLine: its answer, what stays for main, and what it printed.
struct OptionsCommandLine {
  int answer = 0;
  std::vector<std::string> left;
  std::string out;
  std::string err;
};

OptionsCommandLine TakeCommandLine(std::vector<std::string> arguments) {
  // The parser expects the program's name first, as in a real argv. Its messages show only the
  // last part of the path, so "build/bin/game" appears as "game".
  arguments.insert(arguments.begin(), "build/bin/game");
  std::vector<char*> argv;
  // The pointers lead into the strings held by arguments, so that vector must not grow or be
  // changed after this loop.
  for (std::string& a : arguments) argv.push_back(a.data());
  // A real argv ends in a null pointer that argc does not count, which is why argc is taken from
  // arguments and not from argv.
  argv.push_back(nullptr);
  int argc = static_cast<int>(arguments.size());
  OptionsCommandLine line;
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  // The parser changes both: it moves the arguments it keeps to the front of argv and lowers argc
  // to their number.
  line.answer = platform::host::TakeCommandLine(argc, argv.data(), "About the game.", kOptionsTestFlags);
  line.out = ::testing::internal::GetCapturedStdout();
  line.err = ::testing::internal::GetCapturedStderr();
  // Copies the kept arguments into strings of their own, because the pointers die with arguments
  // when this function returns.
  line.left.assign(argv.begin(), argv.begin() + argc);
  return line;
}

int OptionsLineCount(const std::string& text) {
  int count = 0;
  for (char c : text) count += c == '\n';
  return count;
}

// The flags "--help" lists with the name of their value ("" for none).
std::vector<std::pair<std::string, std::string>> OptionsListedFlags(const std::string& help) {
  std::vector<std::pair<std::string, std::string>> flags;
  std::istringstream in(help);
  std::string line;
  while (std::getline(in, line)) {
    // The line for help itself begins with "  -h", so it is skipped here and the test looks for it
    // separately.
    if (line.rfind("  --", 0) != 0) continue;
    std::istringstream words(line);
    std::string name, value;
    words >> name >> value;
    // The second word is a value's name only if it is all capitals; otherwise it is the first word
    // of the description. "--no-intro start at the level" first gives "start", which is cleared. A
    // description that began with an all-capital word would be mistaken for a value.
    if (value.empty() || value.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") != std::string::npos) value.clear();
    flags.emplace_back(name, value);
  }
  return flags;
}

TEST(HostCommandLine, HelpListsEveryFlagOnceAndEachListedFlagIsTaken) {
  const OptionsCommandLine help = TakeCommandLine({"--help"});
  EXPECT_EQ(help.answer, platform::host::kExitAfterHelp);
  EXPECT_EQ(help.err, "");
  EXPECT_EQ(help.out.rfind("Usage: game [flags]\nAbout the game.\n", 0), 0u) << help.out;
  const auto flags = OptionsListedFlags(help.out);
  std::vector<std::string> names;
  for (const auto& [name, value] : flags) names.push_back(name);
  // The flags the host's door names, the program's own, and help itself: each on one line.
  for (const char* flag : {"--data-root", "--disc-image", "--host-files", "--system-language", "--pad-script",
                           "--headless", "--frames", "--screenshot", "--game-screenshot", "--dump-frames",
                           "--frame-hash", "--fatal-screen", "--audio-out", "--no-intro"}) {
    // A count of 1 catches a flag that is missing from the help as well as one listed twice.
    EXPECT_EQ(std::count(names.begin(), names.end(), flag), 1) << flag;
  }
  EXPECT_NE(help.out.find("\n  -h, --help "), std::string::npos);

  // Whatever help lists is taken with a value of its kind, and nothing of it is left for main but the program's.
  tsTempDataRoot folder;
  // The parser refuses to read a file that does not exist, so the flags with a FILE to read all
  // get this one.
  folder.Write("run.pad", "0 0 -\n");
  for (const auto& [name, value] : flags) {
    SCOPED_TRACE(name);
    std::vector<std::string> arguments = {name};
    // 1 is accepted by the frame counts that start at 0 and by --frames, which starts at 1.
    if (value == "N") arguments.push_back("1");
    if (value == "DIR") arguments.push_back(folder.Folder());
    // The audio file is written and not read, so it gets a new name in the folder instead of the
    // pad script, which later flags still need.
    if (value == "FILE")
      arguments.push_back(name == "--audio-out" ? folder.Folder() + "/out.wav" : folder.Folder() + "/run.pad");
    const OptionsCommandLine taken = TakeCommandLine(arguments);
    EXPECT_EQ(taken.answer, platform::host::kRunProgram) << taken.err;
    const bool programs = name == "--no-intro";
    // The program's name is always left, which makes 1. The program's own flag stays too, for main
    // to act on, which makes 2.
    EXPECT_EQ(taken.left.size(), programs ? 2u : 1u);
  }
  // The loop passed a temporary folder to --data-root, and the host would keep that path after the
  // folder's test is over.
  platform::host::SetDataRoot(nullptr);
}

TEST(HostCommandLine, HelpWinsOverEverythingElseButIsNotTakenAsAValue) {
  // In the last two cases a wrong flag or value stands before the help flag, so help has to be
  // found before any error is reported.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"-h"}, {"--frame", "100", "--help"}, {"--frames", "x", "-h", "--data-root", "/x"}}) {
    const OptionsCommandLine line = TakeCommandLine(arguments);
    EXPECT_EQ(line.answer, platform::host::kExitAfterHelp) << arguments[0];
    EXPECT_NE(line.out.find("--data-root DIR"), std::string::npos);
    EXPECT_EQ(line.err, "") << "nothing refused, nothing started";
  }
  // "-h" after a flag that takes a file is that file's name.
  const OptionsCommandLine value = TakeCommandLine({"--pad-script", "-h"});
  EXPECT_EQ(value.answer, platform::host::kExitRefused);
  EXPECT_NE(value.err.find("there is no file \"-h\""), std::string::npos) << value.err;
}

TEST(HostCommandLine, EachWrongFlagOrValueIsRefusedWithOneLineNamingIt) {
  struct Case {
    std::vector<std::string> arguments;
    const char* line;
  };
  // The table leaves out this shared ending. Because the whole error text is compared, a second
  // line of output would fail the case as well.
  const std::string hint = " (\"game --help\" lists the flags)\n";
  // An empty value counts as a missing one, whether it comes after "=" or as an argument of its
  // own. 4294967296 is one more than 32 bits hold, and the longer number does not fit in 64 bits
  // either, so neither may wrap round to a small count. Signs, leading spaces, hexadecimal and
  // trailing letters are refused too.
  const Case cases[] = {
      {{"--frame", "100"}, "game: unknown flag \"--frame\""},
      {{"--headless", "-x"}, "game: unknown flag \"-x\""},
      {{"-"}, "game: unknown flag \"-\""},
      {{"--no-intro=1"}, "game: unknown flag \"--no-intro=1\""},
      {{"--frames"}, "game: --frames needs its value N"},
      {{"--frames="}, "game: --frames needs its value N"},
      {{"--data-root"}, "game: --data-root needs its value DIR"},
      {{"--pad-script", ""}, "game: --pad-script needs its value FILE"},
      {{"--frames", "-5"}, "game: --frames needs a frame count 1 to 4294967295, not \"-5\""},
      {{"--frames", "0"}, "game: --frames needs a frame count 1 to 4294967295, not \"0\""},
      {{"--frames", "4294967296"}, "game: --frames needs a frame count 1 to 4294967295, not \"4294967296\""},
      {{"--frames", "99999999999999999999999"},
       "game: --frames needs a frame count 1 to 4294967295, not \"99999999999999999999999\""},
      {{"--frames=3x"}, "game: --frames needs a frame count 1 to 4294967295, not \"3x\""},
      {{"--screenshot", "+3"}, "game: --screenshot needs a frame count 0 to 4294967295, not \"+3\""},
      {{"--screenshot", " 3"}, "game: --screenshot needs a frame count 0 to 4294967295, not \" 3\""},
      {{"--game-screenshot", "0x10"}, "game: --game-screenshot needs a frame count 0 to 4294967295, not \"0x10\""},
      {{"--system-language", "8"}, "game: --system-language needs a language 0 to 7, not \"8\""},
      {{"--system-language", "-1"}, "game: --system-language needs a language 0 to 7, not \"-1\""},
      {{"--system-language", "12"}, "game: --system-language needs a language 0 to 7, not \"12\""},
      {{"--headless=yes"}, "game: --headless takes no value, not \"yes\""},
      {{"--pad-script", "/nonexistent/road.pad"},
       "game: --pad-script: there is no file \"/nonexistent/road.pad\" to read"},
      {{"--pad-script=/tmp"}, "game: --pad-script: there is no file \"/tmp\" to read"},
      {{"--disc-image", "/nonexistent/game.iso"},
       "game: --disc-image: there is no file \"/nonexistent/game.iso\" to read"},
      {{"--dump-frames", "/nonexistent/frames"}, "game: --dump-frames: there is no folder \"/nonexistent/frames\""},
      // The first wrong flag is the one named; nothing after it is read.
      {{"--frame", "--frames", "x"}, "game: unknown flag \"--frame\""},
      {{"--frames", "x", "--frame"}, "game: --frames needs a frame count 1 to 4294967295, not \"x\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const OptionsCommandLine line = TakeCommandLine(c.arguments);
    EXPECT_EQ(line.answer, platform::host::kExitRefused);
    EXPECT_EQ(line.err, c.line + hint);
    EXPECT_EQ(line.out, "");
  }
  // The audio file that cannot be made is named by the writer's own line.
  const OptionsCommandLine audio = TakeCommandLine({"--audio-out", "/nonexistent/out.wav"});
  EXPECT_EQ(audio.answer, platform::host::kExitRefused);
  // The wording belongs to the audio writer, so only the number of lines and the path are checked.
  EXPECT_EQ(OptionsLineCount(audio.err), 1) << audio.err;
  EXPECT_NE(audio.err.find("/nonexistent/out.wav"), std::string::npos) << audio.err;
}

TEST(HostCommandLine, TheProgramsFlagsAndTheLaunchersValuesStayForMain) {
  // The bare numbers do not belong to the flags beside them: --headless takes no value, so "0"
  // stays, and --frames already has its 30 after "=", so "300" stays.
  const OptionsCommandLine line =
      TakeCommandLine({"1", "--headless", "0", "--no-intro", "2", "--frames=30", "300", "600"});
  EXPECT_EQ(line.answer, platform::host::kRunProgram) << line.err;
  EXPECT_EQ(line.left, (std::vector<std::string>{"build/bin/game", "1", "0", "--no-intro", "2", "300", "600"}));
  EXPECT_TRUE(platform::host::Headless());
  EXPECT_EQ(platform::host::FrameLimit(), 30u);
  EXPECT_EQ(line.err, "");
  // Every value flag takes its value after "=" as after a space; the largest frame count is taken.
  const OptionsCommandLine joined =
      TakeCommandLine({"--system-language=2", "--screenshot=0", "--frames", "4294967295"});
  EXPECT_EQ(joined.answer, platform::host::kRunProgram) << joined.err;
  EXPECT_EQ(platform::host::SystemLanguage(), 2);
  EXPECT_TRUE(platform::host::ScreenshotWanted(0));
  EXPECT_EQ(platform::host::FrameLimit(), 4294967295u);
  // A later command line starts from the defaults.
  EXPECT_EQ(TakeCommandLine({}).answer, platform::host::kRunProgram);
  // The line before set language 2 and an earlier one set --headless, so these checks show that
  // both were reset.
  EXPECT_EQ(platform::host::SystemLanguage(), 1);
  EXPECT_FALSE(platform::host::Headless());
}

TEST(HostCommandLine, TakeOptionsLeavesOtherFlagsForTheTestsAndToolsThatCallIt) {
  // TakeOptions is given no list of program flags, so it cannot tell whether "--level" is wrong
  // and leaves it in place. It takes out "--frames" and "7", which brings argc from 4 to 2.
  std::string program = "sound_run", other = "--level", frames = "--frames", count = "7";
  char* argv[] = {program.data(), other.data(), frames.data(), count.data(), nullptr};
  int argc = 4;
  ASSERT_TRUE(platform::host::TakeOptions(argc, argv));
  ASSERT_EQ(argc, 2);
  EXPECT_STREQ(argv[1], "--level");
  EXPECT_EQ(platform::host::FrameLimit(), 7u);
}

}  // namespace
