// The game program's command line as a newcomer meets it: "--help" lists the flags and starts nothing, a wrong
// flag or value ends the program at once with one line naming it, and the demo-disc launcher's values, which
// are not flags, still reach the game.
#include "tests/support/TS_GameProgramRun.h"
#include "tests/support/TS_GameRun.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Counts newline characters, so a last line without its newline is not counted: "a\nb" gives 1.
int CommandLineRunLines(const std::string& text) {
  int count = 0;
  for (char c : text) count += c == '\n';
  return count;
}

TEST(GameCommandLineRun, HelpListsTheFlagsAndStartsNothing) {
  for (const char* help : {"--help", "-h"}) {
    // The help flag comes last, behind a valid "--frames 100", so it must win over flags already
    // read before it.
    const tsGameRun run = tsRunGame(ROBOTS_GAME_PROGRAM, {"--frames", "100", help});
    EXPECT_EQ(run.status, 0) << help;
    // rfind from position 0 can match only at the very start, so nothing may be printed ahead of
    // the usage line.
    EXPECT_EQ(run.output.rfind("Usage: game [flags]\n", 0), 0u) << run.output;
    // The newline and two spaces before the flag, and the space after it, tie the match to a row
    // of the list; the flag's name in running text does not count.
    for (const char* flag : {"--data-root DIR", "--pad-script FILE", "--frames N", "--no-intro", "-h, --help"})
      EXPECT_NE(run.output.find("\n  " + std::string(flag) + " "), std::string::npos) << flag;
    EXPECT_EQ(run.output.find("Heap memory"), std::string::npos) << "the run-time never started";
  }
}

TEST(GameCommandLineRun, AWrongFlagOrValueEndsWithStatusTwoAndOneLineNamingIt) {
  struct Case {
    std::vector<std::string> arguments;
    std::string named;
  };
  // The rows run from an unknown flag, through a missing value and values that are out of range or
  // no number, to files that do not exist.
  const Case cases[] = {
      {{"--frame", "100"}, "unknown flag \"--frame\""},
      {{"--headless", "--frames"}, "--frames needs its value N"},
      {{"--frames", "-1"}, "not \"-1\""},
      {{"--screenshot", "ten"}, "not \"ten\""},
      {{"--system-language", "9"}, "--system-language needs a language 0 to 7"},
      {{"--pad-script", "no-such.pad"}, "there is no file \"no-such.pad\""},
      {{"--disc-image", "/nonexistent/game.iso"}, "there is no file \"/nonexistent/game.iso\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named);
    const tsGameRun run = tsRunGame(ROBOTS_GAME_PROGRAM, c.arguments);
    EXPECT_EQ(run.status, 2);
    // With a single line in the output, the three searches below must all be met by that same
    // line: its start, the named fault and the pointer to the help.
    EXPECT_EQ(CommandLineRunLines(run.output), 1) << run.output;
    EXPECT_EQ(run.output.rfind("game: ", 0), 0u) << run.output;
    EXPECT_NE(run.output.find(c.named), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("\"game --help\" lists the flags"), std::string::npos) << run.output;
  }
}

TEST(GameCommandLineRun, TheLaunchersValuesAreNoFlagsAndTheGameRuns) {
  // Five decimals are taken; a value out of range leaves them all, with a debug line, and the game runs alike.
  for (const char* last : {"600", "70000"}) {
    // The bare values follow the flags, and only the fifth differs between the two runs: 600 is
    // taken, 70000 is refused.
    const tsGameRun run = tsRunGame(ROBOTS_GAME_PROGRAM, {"--headless", "--frames", "3", "1", "1", "0", "300", last});
    EXPECT_EQ(run.status, 0) << run.output;
    const bool refused = std::string(last) == "70000";
    // Comparing with `refused` checks both ways: the debug line must appear for 70000 and must be
    // absent for 600.
    EXPECT_EQ(run.output.find("launcher value 5 \"70000\" is not a decimal number") != std::string::npos, refused)
        << run.output;
  }
}

TEST(GameCommandLineRun, ADataRootOrDiscImageThatCannotBootEndsWithStatusOneAndOneLineNamingIt) {
  const std::string gmd = (ts::BuiltDisc() / "GMD").string();
  // Without this folder the second case below would meet the "no such folder" message instead of
  // the one it expects.
  ASSERT_TRUE(std::filesystem::exists(gmd + "/gmd.zip"));
  tsTempDataRoot empty;
  const std::string notAnImage = empty.Folder() + "/notes.iso";
  empty.Write("notes.iso", "not a disc\n");
  struct Case {
    std::vector<std::string> arguments;
    std::string line;
  };
  // What is reported missing depends on "--host-files": without it either a "game.iso" or the IOP
  // image would do, with it only the IOP image is named.
  const Case cases[] = {
      {{"--data-root", "/nonexistent"}, "the data root \"/nonexistent\": there is no such folder"},
      {{"--data-root", gmd}, "the data root \"" + gmd + "\": it has neither \"game.iso\" nor \"GMD/IOP/IOPRP280.IMG\""},
      {{"--data-root", empty.Folder(), "--host-files"},
       "the data root \"" + empty.Folder() + "\": it has no \"GMD/IOP/IOPRP280.IMG\""},
      {{"--disc-image", notAnImage}, "the disc image \"" + notAnImage + "\": it is not an ISO-9660 image"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // The frame count bounds the run, should a case boot after all.
    std::vector<std::string> arguments = {"--headless", "--frames", "10"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const tsGameRun run = tsRunGame(ROBOTS_GAME_PROGRAM, arguments);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "game: cannot boot from " + c.line + "\n") << "one line, no fatal report, no stack dump";
  }
}

}  // namespace
