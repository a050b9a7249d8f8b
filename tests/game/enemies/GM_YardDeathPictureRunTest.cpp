// The robot's death on a copy of the yard's own image (build/disc/yard.iso) without the field pen's drop ship's
// shield-arm soldier, played headless with a short pad script of this test's own: the robot turns south, walks at
// the wall pen and strafes west along the wall past the manned turret, whose shots and the sentry drone's kill it,
// twice (the Revive companion brings it back once). The death sequence's tint of the world behind the robot creeps
// in over the first seconds (no frame at more than full strength), and it covers every line of the picture: the
// frame is drawn a field at a time, and both fields are tinted alike.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_YardRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace yardDeathPictureRunTest {

// Refreshes: the level's load, then two a game frame, past the last picture.
constexpr int c_frames = 2400;

// frame port buttons [rx ry lx ly]: the view turns south, the robot walks at the wall, then strafes west along
// it toward the turret, a little toward the wall, and lets go of the stick after it falls.
constexpr const char* c_script =
    "0    0  -\n"
    "10   0  -   255 128 128 128\n"
    "38   0  -   128 128 128 0\n"
    "250  0  -   128 128 255 128\n"
    "330  0  -   128 128 255 100\n"
    "600  0  -\n";

TEST(YardDeathPicture, TheDeathTintRisesToFullOverTheFirstSecondsAndCoversBothFieldsAlike) {
  ASSERT_TRUE(std::filesystem::exists(ts::YardImage())) << ts::YardImage();
  // The sky at (500, 150) and (500, 151): an even and an odd line of the picture, one of each field. The sky
  // itself is 0xB8D8F0; the death tint at full strength makes it 0xC8A0A8. The robot dies twice: ridden by the
  // wall pen's guerrilla under the turret's fire it falls a first time, face to the ground, and the Revive
  // companion brings it back; back on its feet, it falls again under the turret's and the sentry drone's
  // shots, and that death's pictures, the view turned up at the sky, are the ones looked at. Picture 1948: it has just fallen, the
  // score and health are gone and the tint has not begun (a tint that jumped past full strength at once would
  // show here). Pictures 1970 (the letterbox bars in), 2050 and 2100: ever more of it, on both lines alike, and
  // on lines lower down at the left too. Picture 2130: full strength, and picture 2290 still no more than that.
  const std::vector<ts::GamePicturePixel> pictures = {
      {"the sky on an even line, the tint not yet seen", 1948, 500, 150, 0xB8D8F0},
      {"the sky on an odd line, the tint not yet seen", 1948, 500, 151, 0xB8D8F0},
      {"a little tint on an even line", 1970, 500, 150, 0xB8D0E8},
      {"a little tint on an odd line", 1970, 500, 151, 0xB8D0E8},
      {"a little tint at the left on an even line", 1970, 100, 200, 0xB8D0E8},
      {"a little tint at the left on an odd line", 1970, 100, 201, 0xB8D0E8},
      {"the bar above", 1970, 320, 20, 0x000000},
      {"the bar below", 1970, 320, 430, 0x000000},
      {"more tint on an even line", 2050, 500, 150, 0xC0B0B8},
      {"more tint on an odd line", 2050, 500, 151, 0xC0B0B8},
      {"the same at the left on an even line", 2050, 100, 300, 0xC0B0B8},
      {"the same at the left on an odd line", 2050, 100, 301, 0xC0B0B8},
      {"nearly full on an even line", 2100, 500, 150, 0xC8A0B0},
      {"nearly full on an odd line", 2100, 500, 151, 0xC8A0B0},
      {"full strength on an even line", 2130, 500, 150, 0xC8A0A8},
      {"full strength on an odd line", 2130, 500, 151, 0xC8A0A8},
      {"full strength at the left on an even line", 2130, 100, 300, 0xC8A0A8},
      {"full strength at the left on an odd line", 2130, 100, 301, 0xC8A0A8},
      {"still full strength, never more, on an even line", 2290, 500, 150, 0xC8A0A8},
      {"still full strength, never more, on an odd line", 2290, 500, 151, 0xC8A0A8}};
  // On a copy of the image without the field pen's drop ship's shield-arm soldier: another creature in the file
  // moves the creatures' shared random numbers, and the wall pen's fight with them.
  tsTempDataRoot folder;
  folder.Write("run.pad", c_script);
  ASSERT_EQ(tsCopyDiscWithChanges(ts::BuiltDisc(), folder.Folder(),
                                  {ts::YardLevelChange(), ts::YardShipsShieldArmLeftOutChange()}),
            "");
  const std::vector<std::string> commands = {ts::GameOnDiscCopyCommand(folder) + " --frames " +
                                             std::to_string(c_frames) + " --pad-script run.pad" +
                                             ts::GameScreenshotArguments(pictures) + " 2>&1"};
  std::vector<std::string> outputs;
  const std::vector<int> statuses = testsupport::RunCommands(commands, outputs);
  ASSERT_EQ(statuses[0], 0) << outputs[0];
  const std::vector<std::string> lines = ts::OutputLines(outputs[0]);
  // The robot died twice, the pictures' death the second: its health ran out, its ragdoll came to rest (the
  // death sequence counts its time at rest), and then its health ran out again.
  const std::size_t first = ts::FindLine(lines, "gmMorphonCreature: takes ");
  std::size_t died = lines.size();
  for (std::size_t i = first; i < lines.size(); i = ts::FindLine(lines, "gmMorphonCreature: takes ", i + 1))
    if (lines[i].find("; health 0.00 of 100.00") != std::string::npos) {
      died = i;
      break;
    }
  ASSERT_LT(died, lines.size()) << outputs[0];
  const std::size_t rest = ts::FindLine(lines, "gmMorphonStateRagdoll: at rest with its hips at (", died);
  ASSERT_LT(rest, lines.size()) << outputs[0];
  std::size_t again = ts::FindLine(lines, "gmMorphonCreature: takes ", rest);
  while (again < lines.size() && lines[again].find("; health 0.00 of 100.00") == std::string::npos)
    again = ts::FindLine(lines, "gmMorphonCreature: takes ", again + 1);
  EXPECT_LT(again, lines.size()) << "revived, it dies again\n" << outputs[0];
  ts::ExpectGamePicturePixels(folder, pictures);
}

}  // namespace yardDeathPictureRunTest
