/*
 * Checks the path arithmetic of pkDirectory, its root and its stack of current directories, and
 * the splitting of names by pkFilenameParser. Simplify, Combine and BuildRelativePath are static
 * and depend only on their arguments, so plain tables cover them. Root, stack and StaysBelowRoot
 * live in one shared instance, and the root's separators also depend on a global flag, so those
 * tests use a fixture that resets both.
 */
#include "files/PK_Directory.h"

#include "files/PK_FilenameParser.h"
#include "foundation/support/QOR_RunTimeEnvironment.h"

#include <gtest/gtest.h>

namespace {

// Puts the shared instance back to its initial state before and after a test and restores the
// final media flag, so a test may change either without affecting the next one.
class DirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_finalMedia = g_qorUseFinalMedia;
    pkDirectory::Instance().Reset();
  }
  void TearDown() override {
    g_qorUseFinalMedia = m_finalMedia;
    pkDirectory::Instance().Reset();
  }
  bool m_finalMedia = false;
};

struct PathCase {
  const char* in;
  const char* out;
};

TEST(Directory, SimplifyTable) {
  // A non-empty path gets a final "/" before the "./" parts are taken out, file names included.
  // That is why a trailing dot is lost: "a." turns into "a./" and then "a", which ends without a
  // slash. An empty path stays empty.
  const PathCase cases[] = {
      {"", ""},
      {"a\\b//c/./d", "a/b/c/d/"},
      {"../../x/../y", "../../y/"},
      {"./././a", "a/"},
      {"a////b", "a/b/"},
      {"/data/levels/../one.txt", "/data/one.txt/"},
      {"a/b/../../c", "c/"},
      {"../x/../../y", "../../y/"},  // the resolved "../" joins the leading run
      {"a/../b", "b/"},
      {"x/", "x/"},
      {"..a/b", "..a/b/"},
      {"Self.tmd", "Self.tmd/"},
      {"/data/one.txt/", "/data/one.txt/"},
      {"a/.", "a/"},  // the final "/" completes a "./"
      {"a.", "a"},
      {"a/..", ""},
      {".", ""},
      {".a/b.", ".a/b"},
      {"/", "/"},
  };
  for (const PathCase& c : cases) EXPECT_EQ(pkDirectory::Simplify(c.in), c.out) << "in: " << c.in;
}

TEST(DirectoryDeathTest, SimplifyClimbingAboveItsStartIsFatal) {
  // In "a/../../b" the first ".." cancels a, and the second has nothing left to cancel. Only a
  // path that itself begins with "../" may keep unresolved climbs, as "../x/../../y" does in the
  // table above.
  for (const char* path : {"a/../../b", "/../x", "/a/../../x"}) {
    EXPECT_EXIT(pkDirectory::Simplify(path), ::testing::ExitedWithCode(1), "Generic fatal error") << path;
  }
}

TEST(Directory, CombineTable) {
  struct {
    const char* base;
    const char* relative;
    const char* out;
  } const cases[] = {
      {"/data/", "levels/one.txt", "/data/levels/one.txt/"},
      {"/data/", "/abs", "/abs/"},
      {"/anything/", "c:x", "c:x/"},
      {"/data/", "", "/data/"},
      {"/data", "../x", "/x/"},
      {"rel", "a", "rel/a/"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(pkDirectory::Combine(c.base, c.relative), c.out) << c.base << " + " << c.relative;
}

TEST(Directory, BuildRelativePath) {
  // The shared start "/a/" drops out; the two levels left in the first path, b and c, become two
  // "../", and the rest of the second path follows.
  EXPECT_EQ(pkDirectory::BuildRelativePath("/a/b/c/", "/a/d/"), "../../d/");
  EXPECT_EQ(pkDirectory::BuildRelativePath("/a/", "/a/b/"), "b/");
  EXPECT_EQ(pkDirectory::BuildRelativePath("/x/", "/y/"), "../y/");
  EXPECT_EQ(pkDirectory::BuildRelativePath("/A/", "/a/"), "../a/") << "comparison is case-sensitive";
}

TEST_F(DirectoryTest, SetRootUsesBackslashesOnlyOnFinalMedia) {
  g_qorUseFinalMedia = true;
  pkDirectory::Instance().SetRoot("\\GAME\\");
  EXPECT_EQ(pkDirectory::Instance().GetRoot(), "\\GAME");

  pkDirectory::Instance().Reset();
  g_qorUseFinalMedia = false;
  pkDirectory::Instance().SetRoot("\\GAME\\");
  EXPECT_EQ(pkDirectory::Instance().GetRoot(), "/GAME");
  EXPECT_EQ(pkDirectory::Instance().Get(), "/") << "the directory stack is not touched";

  pkDirectory::Instance().Reset();
  pkDirectory::Instance().SetRoot("");
  EXPECT_EQ(pkDirectory::Instance().GetRoot(), "");
}

TEST_F(DirectoryTest, PushAndPopRestoreTheCurrentDirectory) {
  pkDirectory& directory = pkDirectory::Instance();
  EXPECT_EQ(directory.Get(), "/");
  directory.Push("levels");
  EXPECT_EQ(directory.Get(), "/levels/");
  directory.Push("one/../two");
  EXPECT_EQ(directory.Get(), "/levels/two/");
  directory.Pop();
  EXPECT_EQ(directory.Get(), "/levels/");
  directory.Pop();
  EXPECT_EQ(directory.Get(), "/");
}

TEST_F(DirectoryTest, PopOfTheLastDirectoryIsFatal) {
  // After the fixture's reset the stack holds just "/", and that last entry may not be popped.
  EXPECT_EXIT(pkDirectory::Instance().Pop(), ::testing::ExitedWithCode(1), "Generic fatal error");
}

TEST(FilenameParser, SplitsDevicePathBaseAndExtension) {
  struct {
    const char* name;
    const char* device;
    const char* path;
    const char* base;
    const char* extension;
  } const cases[] = {
      {"cdrom0:/DIR/FILE.ZIP;1", "cdrom0:", "/DIR/", "FILE", ".ZIP;1"},
      {"levels\\one.txt", "", "levels\\", "one", ".txt"},
      {"plain", "", "", "plain", ""},
      {"host0:name.tar.gz", "host0:", "", "name.tar", ".gz"},
  };
  // The parts join up to the whole name again: the device ends with its colon, the path with its
  // last separator, and the extension starts at the last dot and keeps the ";1".
  for (const auto& c : cases) {
    pkFilenameParser parser(c.name);
    EXPECT_EQ(parser.Device(), c.device) << c.name;
    EXPECT_EQ(parser.Path(), c.path) << c.name;
    EXPECT_EQ(parser.Basename(), c.base) << c.name;
    EXPECT_EQ(parser.Extension(), c.extension) << c.name;
    EXPECT_EQ(parser.FullFilename(), c.name);
  }
  pkFilenameParser dotInPath("dir.d/file");
  EXPECT_EQ(dotInPath.Extension(), ".d/file") << "the last dot of the whole name starts the extension";

  pkFilenameParser parser("a/b.c");
  EXPECT_EQ(parser.Filename(), "b.c");
  parser.SetFilename("x");
  EXPECT_EQ(parser.Path(), "");
  EXPECT_EQ(parser.Extension(), "");
}

}  // namespace

namespace {

TEST_F(DirectoryTest, StaysBelowRootCountsFromTheCurrentDirectory) {
  struct Case {
    const char* current;
    const char* path;
    bool stays;
  };
  // The depth is checked at each step, not just at the end: "a/../../b/" goes 1, 0, -1 and fails
  // although it ends at 1 level by name. An absolute path counts from the root, so "/../" fails
  // even from "/Levels/". A device name fails outright.
  const Case cases[] = {
      {"/", "Levels/Sample/", true},
      {"/", "", true},
      {"/", "../", false},
      {"/", "a/../../b/", false},
      {"/", "a/./b/../c", true},
      {"/", "a\\..\\..\\b", false},
      {"/", "host0:a/", false},
      {"/", "/../x/", false},
      {"/Levels/Sample/", "../../", true},
      {"/Levels/Sample/", "../../../", false},
      {"/Levels/Sample/", "/x/", true},
      {"/Levels/", "/../", false},
      {"/", "..a/", true},
      {"/", "a/..", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.current) + " " + c.path);
    pkDirectory& directory = pkDirectory::Instance();
    // Each row starts from a fresh stack, so the directory set by one row cannot carry over.
    directory.Reset();
    directory.Set(c.current);
    EXPECT_EQ(directory.StaysBelowRoot(c.path), c.stays);
  }
}

}  // namespace
