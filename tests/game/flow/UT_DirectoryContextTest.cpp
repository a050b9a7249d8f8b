// Directory contexts: the platform context reads below "PS2/", the others as given; the directory is the
// current one for the context's life; a directory leaving the data root stops the program.
#include "game/flow/UT_DirectoryContext.h"

#include "files/PK_Directory.h"
#include "tests/support/TS_ProcessState.h"

#include <gtest/gtest.h>

namespace {

// Exercises scoped changes of the current directory, which is held in one process-wide
// pkDirectory. Building a context resolves its path against that shared directory and makes the
// result current, and destroying it brings back the one before. The fixture resets the directory
// before each test, so paths start from the root "/", and resets the process state afterwards. The
// static helpers ResolveDirectory and ConfineDataDirectory are checked directly, without building
// a context.
class DirectoryContext : public ::testing::Test {
 protected:
  void SetUp() override { pkDirectory::Instance().Reset(); }
  void TearDown() override { tsResetProcessState(); }
};

TEST_F(DirectoryContext, OnlyThePlatformContextAddsThePlatformFolder) {
  struct Case {
    utDirectoryContext::Context context;
    const char* in;
    const char* out;
  };
  // The folder goes after the whole given path, not before it: "a/" becomes "a/PS2/".
  const Case cases[] = {
      {utDirectoryContext::Context_Platform, "a/", "a/PS2/"},
      {utDirectoryContext::Context_Platform, "UserInterface/UIData/", "UserInterface/UIData/PS2/"},
      {utDirectoryContext::Context_Episode, "a/", "a/"},
      {utDirectoryContext::Context_0, "Levels/Sample/", "Levels/Sample/"},
      {utDirectoryContext::Context_1, "x/", "x/"},
      {utDirectoryContext::Context_3, "x/", "x/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(utDirectoryContext::ResolveDirectory(c.context, c.in), qorString(c.out));
  }
}

TEST_F(DirectoryContext, TheDirectoryHoldsForTheContextsLifeAndNests) {
  pkDirectory& directory = pkDirectory::Instance();
  const qorString before = directory.Get();
  {
    utDirectoryContext episode(utDirectoryContext::Context_Episode, "Levels/Sample/");
    EXPECT_EQ(directory.Get(), qorString("/Levels/Sample/"));
    {
      // A relative path is taken from the enclosing context's directory, not from the root.
      utDirectoryContext collision(utDirectoryContext::Context_Episode, "Collision/");
      EXPECT_EQ(directory.Get(), qorString("/Levels/Sample/Collision/"));
      // The collision context is still alive here, so "../" steps out of Collision/ before Front/
      // and then PS2/ are added.
      utDirectoryContext platform(utDirectoryContext::Context_Platform, "../Front/");
      EXPECT_EQ(directory.Get(), qorString("/Levels/Sample/Front/PS2/"));
    }
    // Both inner contexts have ended, last built first, which leaves the episode's directory
    // current again.
    EXPECT_EQ(directory.Get(), qorString("/Levels/Sample/"));
    // A lone backslash counts as the root, so the path starts over there instead of being added to
    // the current one.
    utDirectoryContext root(utDirectoryContext::Context_Episode, "\\");
    EXPECT_EQ(directory.Get(), qorString("/"));
  }
  EXPECT_EQ(directory.Get(), before);
}

TEST_F(DirectoryContext, ADirectoryLeavingTheDataRootStops) {
  // From the root these leave by a plain step up, by more steps up than down, by a device prefix,
  // and by a step up from an absolute path.
  const char* const leaving[] = {"../", "Levels/../../x/", "host0:Levels/", "/../etc/"};
  for (const char* directory : leaving) {
    SCOPED_TRACE(directory);
    // EXPECT_EXIT runs the statement in a child process, so the exit ends only the child and this
    // process's current directory stays unchanged for the next case.
    EXPECT_EXIT(utDirectoryContext(utDirectoryContext::Context_Episode, directory), ::testing::ExitedWithCode(1),
                "leaves the data root");
  }
  // Below the current directory a step up may stay inside.
  pkDirectory::Instance().Push("Levels/Sample/");
  // Two steps up from "/Levels/Sample/" land exactly on the root, which is still inside. The same
  // path from the root would be refused, so the check depends on the current directory.
  utDirectoryContext up(utDirectoryContext::Context_Episode, "../../");
  EXPECT_EQ(pkDirectory::Instance().Get(), qorString("/"));
}

// A path that stays inside comes back unchanged. The key does not alter the result here; it is
// named in the message, so that a stop points to the data field that held the path.
TEST_F(DirectoryContext, DataDirectoriesAreConfinedByKey) {
  EXPECT_EQ(utDirectoryContext::ConfineDataDirectory("DirectoryName", "Levels/Sample/"), qorString("Levels/Sample/"));
  EXPECT_EQ(utDirectoryContext::ConfineDataDirectory("levelDirectory", ""), qorString(""));
  EXPECT_EXIT(utDirectoryContext::ConfineDataDirectory("levelDirectory", "../outside/"), ::testing::ExitedWithCode(1),
              "\"../outside/\" of \"levelDirectory\" leaves the data root");
  EXPECT_EXIT(utDirectoryContext::ConfineDataDirectory("DirectoryName", "Levels/../../x/"),
              ::testing::ExitedWithCode(1), "of \"DirectoryName\" leaves the data root");
  EXPECT_EXIT(utDirectoryContext::ConfineDataDirectory("DirectoryName", "cdrom0:\\GMD\\"), ::testing::ExitedWithCode(1),
              "of \"DirectoryName\" leaves the data root");
}

}  // namespace
