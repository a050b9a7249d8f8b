// The node name lists: "NAME.bin" read before "NAME.txt", either form holding the same names; the version read
// and not checked; no file, no names; a count the file cannot hold is fatal bad data naming the file.
#include "game/weapons/dismember/UT_NodeNameList.h"

#include "files/PK_Directory.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tools/animation/TL_NodeNameList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nodeNameListTest {

std::vector<std::string> Names(const utNodeNameList& list) {
  std::vector<std::string> names;
  for (int i = 0; i < list.size(); ++i) names.emplace_back(list[i].c_str());
  return names;
}

class NodeNameList : public ::testing::Test {
 protected:
  // The list "DISMEMBERNODES_Test" read inside "Animation\Explosions", as the explosion manager reads it.
  std::vector<std::string> Read() {
    pkDirectory::Instance().Push("Animation\\Explosions");
    const utNodeNameList list(qorString("DISMEMBERNODES_Test"));
    pkDirectory::Instance().Pop();
    return Names(list);
  }
  void Write(const std::string& extension, const std::string& bytes) {
    root.Write("Animation/Explosions/DISMEMBERNODES_Test." + extension, bytes);
  }

  tsTempDataRoot root;
  const std::vector<std::string> grunt = {"Head", "head", "Nothing", "Hips", "body", "BoundingVolume"};
};

TEST_F(NodeNameList, TheBinaryFormWinsOverTheTextAndEitherAloneIsRead) {
  Write("bin", tl::WriteNodeNameList(grunt, true));
  Write("txt", tl::WriteNodeNameList({"Spine", "leftArm", "Nothing"}, false));
  EXPECT_EQ(Read(), grunt);
  Write("bin", "");  // an empty binary file is no binary form: the text is read
  EXPECT_EQ(Read(), (std::vector<std::string>{"Spine", "leftArm", "Nothing"}));
}

TEST_F(NodeNameList, TextAndBinaryTwinsHoldTheSameNamesInOrder) {
  const std::vector<std::string> names = {"a spaced name", "LeftUpperArm", "", "tab\tname", "last"};
  for (const bool binary : {true, false}) {
    SCOPED_TRACE(binary ? "binary" : "text");
    tsTempDataRoot folder;
    folder.Write("Animation/Explosions/DISMEMBERNODES_Test." + std::string(binary ? "bin" : "txt"),
                 tl::WriteNodeNameList(names, binary));
    pkDirectory::Instance().Push("Animation\\Explosions");
    const utNodeNameList list(qorString("DISMEMBERNODES_Test"));
    pkDirectory::Instance().Pop();
    EXPECT_EQ(Names(list), names);
  }
}

// The writer's text with the version and the count replaced.
std::string TextWith(int version, int count, const std::vector<std::string>& names) {
  std::string text = tl::WriteNodeNameList(names, false);
  const auto replace = [&](const std::string& label, int value) {
    const std::size_t at = text.find(label);
    const std::size_t end = text.find('\n', at);
    text.replace(at, end - at, label + std::to_string(value));
  };
  replace("Version         ", version);
  replace("NumberOfNodes   ", count);
  return text;
}

TEST_F(NodeNameList, AnyVersionReadsLikeOneAndNoNodesIsAnEmptyList) {
  Write("txt", TextWith(7, 3, {"Head", "head", "Nothing"}));
  EXPECT_EQ(Read(), (std::vector<std::string>{"Head", "head", "Nothing"}));
  Write("txt", TextWith(1, 0, {}));
  EXPECT_TRUE(Read().empty());
  tsTempDataRoot empty;
  EXPECT_TRUE(Read().empty()) << "neither file";
}

TEST_F(NodeNameList, ACountTheFileCannotHoldIsFatalNamingTheFile) {
  const struct {
    const char* what;
    int count;
  } kCases[] = {{"negative", -1}, {"more than the file holds", 1000000}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    Write("txt", TextWith(1, c.count, {"Head"}));
    EXPECT_EXIT(Read(), ::testing::ExitedWithCode(1), "DISMEMBERNODES_Test.txt.*node name list");
  }
  std::string binary = tl::WriteNodeNameList({"Head"}, true);
  // The binary count follows the "NumberOfNodes" value's place: the one int32 equal to 1 after the version.
  const std::size_t at = binary.find(std::string("\x01\x00\x00\x00", 4), binary.find(std::string("\x01\x00\x00\x00", 4)) + 4);
  ASSERT_NE(at, std::string::npos);
  binary.replace(at, 4, std::string("\xFF\xFF\xFF\x7F", 4));
  Write("bin", binary);
  EXPECT_EXIT(Read(), ::testing::ExitedWithCode(1), "DISMEMBERNODES_Test.bin.*node name list");
}

}  // namespace nodeNameListTest
