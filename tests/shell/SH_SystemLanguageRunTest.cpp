// The console's system language reaches the game's string table at start-up.
#include "tests/support/TS_GameRun.h"

#include <gtest/gtest.h>

#include <string>

TEST(GameSystemLanguageRun, TheStringTableFollowsTheConsolesLanguage) {
  struct Case {
    std::vector<std::string> flags;
    const char* file;
  };
  // The case without flags shows the default, English; 2 gives French, and 7, the highest language
  // number the option takes, gives Spanish.
  for (const Case& c : {Case{{"--system-language", "2"}, "Strings/French.txt"}, Case{{}, "Strings/English.txt"},
                        Case{{"--system-language", "7"}, "Strings/Spanish.txt"}}) {
    SCOPED_TRACE(c.file);
    std::vector<std::string> arguments = {"--headless", "--frames", "10"};
    arguments.insert(arguments.end(), c.flags.begin(), c.flags.end());
    const tsGameRun run = tsRunGame(ROBOTS_GAME_PROGRAM, arguments);
    EXPECT_EQ(run.status, 0) << run.output;
    // The quotes and colon belong to the searched text, so the whole file name has to match.
    EXPECT_NE(run.output.find(std::string("String table \"") + c.file + "\": "), std::string::npos) << run.output;
  }
  // 8 is the first number past the range; this checks the message alone and leaves the exit status
  // open.
  const tsGameRun bad = tsRunGame(ROBOTS_GAME_PROGRAM, {"--headless", "--frames", "10", "--system-language", "8"});
  EXPECT_NE(bad.output.find("--system-language needs a language 0 to 7"), std::string::npos) << bad.output;
}
