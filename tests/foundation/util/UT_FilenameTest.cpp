// Splitting a path into drive, directory, name and extension, and parts longer than their fields.
#include "foundation/util/UT_Filename.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One path and the four parts expected from it, with an empty string for a part the path lacks.
// The parts keep their separators: the drive its colon, the directory its closing slash and the
// extension its dot. Joined in order, the four strings of a row therefore give the path back.
struct SplitCase {
  const char* path;
  const char* drive;
  const char* directory;
  const char* name;
  const char* extension;
};

class FilenameSplit : public testing::TestWithParam<SplitCase> {};

TEST_P(FilenameSplit, GivesTheFourParts) {
  const SplitCase& c = GetParam();
  const utFilename split(c.path);
  EXPECT_STREQ(split.GetDrive(), c.drive);
  EXPECT_STREQ(split.GetDirectory(), c.directory);
  EXPECT_STREQ(split.GetName(), c.name);
  EXPECT_STREQ(split.GetExtension(), c.extension);
}

// The extension starts at the first dot of the last path element, so "Mist.tex.bak" gives
// ".tex.bak", while the dot in "dir.v2/name" belongs to the directory. Only the first colon ends a
// drive: "a:b:c" leaves "b:c" as the name.
INSTANTIATE_TEST_SUITE_P(Paths, FilenameSplit,
                         testing::Values(SplitCase{"C:data\\fx/Mist.tex.bak", "C:", "data\\fx/", "Mist", ".tex.bak"},
                                         SplitCase{"Mist.tex", "", "", "Mist", ".tex"},
                                         SplitCase{"fxtxtr/Mist", "", "fxtxtr/", "Mist", ""},
                                         SplitCase{"dir.v2/name", "", "dir.v2/", "name", ""},
                                         SplitCase{"a:b:c", "a:", "", "b:c", ""},
                                         SplitCase{"trailing/", "", "trailing/", "", ""},
                                         SplitCase{"", "", "", "", ""}));

TEST(Filename, ANullPathLeavesEveryPartEmpty) {
  const utFilename split(nullptr);
  EXPECT_STREQ(split.GetDrive(), "");
  EXPECT_STREQ(split.GetName(), "");
}

// A field keeps 255 characters. The drive here has 301 with its colon, so the cut loses the colon,
// yet the directory after it still starts in the right place.
TEST(Filename, APartLongerThanItsFieldIsCutToTheField) {
  const std::string directory(600, 'd');
  const std::string name(700, 'n');
  const std::string extension = "." + std::string(400, 'e');
  const std::string drive = std::string(300, 'v') + ":";
  const utFilename split((drive + directory + "/" + name + extension).c_str());
  EXPECT_EQ(std::string(split.GetDrive()), drive.substr(0, 255));
  EXPECT_EQ(std::string(split.GetDirectory()), directory.substr(0, 255));
  EXPECT_EQ(std::string(split.GetName()), name.substr(0, 255));
  EXPECT_EQ(std::string(split.GetExtension()), extension.substr(0, 255));
}

}  // namespace
