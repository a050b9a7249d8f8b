// The yard's north-west pen on a copy of the yard with its pens (the sergeant's pen, the row and the grenade
// soldier left out), the warp gate turned to face the pen as in the flyers' run, with the pad script
// tests/game/enemies/northwest_shieldarm.pad: the robot walks up and left towards the pen firing its blaster
// (R1, again and again) while the shield-arm soldier (1800) rolls in as a ball, unwraps and fights; then it stops,
// turns its view onto him and stands firing. The soldier's hit locations
// (collision/HitLocation/HitLocation_ShieldArm.tdb) are loaded with it, and the shots of the robot and its
// sidekick land on its named parts: its lower body (the sidekick's machine gun, low) and its arm shields (the
// robot's blaster, at its shoulders), each hit taking its health down, until it dies. The picture shows the
// soldier before the robot, its arm shields out at its shoulders (the copy leaves his lasers' looks out, whose bolts
// would hang over him). Two runs draw alike.
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_YardRun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace yardShieldArmHitRunTest {

constexpr int c_frames = 1150;

// The copy without the heavy soldier's model and pool and without the shield-arm soldier's laser looks, whose
// bolts, flying at the robot, would hang over his figure in the picture.
std::string PrepareCopy(const tsTempDataRoot& folder) {
  const std::string heavy = ts::YardHeavyPoolLeftOut(folder);
  return heavy.empty() ? ts::YardShieldArmLaserLooksLeftOut(folder) : heavy;
}

TEST(YardShieldArmHitRun, ShotsLandOnTheShieldArmSoldiersNamedPartsItsBodyAndItsArmShields) {
  ASSERT_TRUE(std::filesystem::exists(ts::YardImage())) << ts::YardImage();
  const std::string script = ts::CheckoutFile("tests/game/enemies/northwest_shieldarm.pad");
  ASSERT_FALSE(script.empty());
  const std::vector<ts::GamePicturePixel> pictures = {
      // Unwrapped, it stands small on the horizon left of the pen's box, the robot's blue ring beside its head.
      {"the shield-arm soldier's body", 880, 305, 232, 0xF8F8F8},
      {"its left arm shield out at its shoulder", 880, 301, 217, 0xF8F8F8},
      {"its right arm shield", 880, 314, 218, 0xF8F8F8},
      {"the sky under its left arm", 880, 297, 226, 0xB8D8F0},
      {"the sky above its left shoulder", 880, 301, 212, 0xB8D8F0}};
  std::vector<tsDiscChange> changes = ts::YardFlyersPenAloneChanges();
  tsTempDataRoot runs[2];
  std::vector<std::string> outputs;
  ts::TwoYardRuns(runs, script, c_frames, pictures, outputs, changes, PrepareCopy, true);
  if (HasFatalFailure()) return;
  ts::ExpectGamePicturePixels(runs[0], pictures);
  const std::vector<std::string> lines = ts::OutputLines(outputs[0]);
  EXPECT_NE(outputs[0].find("gmHitLocationManager: \"HitLocation_ShieldArm\" gives 17 volumes, 15 body parts\n"),
            std::string::npos);
  // Each hit names its part, the handler's line that follows gives the same health, and the health falls.
  int lowerBody = 0, shields = 0, blasterShields = 0;
  float last = 1e9f;
  bool died = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string head = "gmActorShieldArm: 1800 struck on \"";
    if (lines[i].rfind(head, 0) != 0) continue;
    const std::string part = lines[i].substr(head.size(), lines[i].find('"', head.size()) - head.size());
    if (part == "LowerBody") ++lowerBody;
    if (part == "Shield") ++shields;
    // The robot's blaster strikes the arm shields: the projectile's strike comes a line or two before the hit it
    // makes (the hit reaction's line between), the sidekick's machine gun's names "MachineGun1S".
    std::string strike;
    for (std::size_t j = i; j > 0 && j + 3 > i && strike.empty(); --j)
      if (lines[j - 1].find(" strikes an object at ") != std::string::npos) strike = lines[j - 1];
    if (part == "Shield" && strike.rfind("gmMachineGunProjectile: UltimatePrimary ", 0) == 0) ++blasterShields;
    EXPECT_TRUE(part == "LowerBody" || part == "Shield" || part == "UpperBody" || part == "Head" ||
                part.find("Arm") != std::string::npos || part.find("Thigh") != std::string::npos ||
                part.find("Shin") != std::string::npos || part.find("Foot") != std::string::npos)
        << lines[i];
    float health = -1.0f;
    ASSERT_EQ(std::sscanf(lines[i].c_str() + lines[i].find(", health ") + 9, "%f", &health), 1) << lines[i];
    EXPECT_LT(health, last) << lines[i];
    last = health;
    ASSERT_LT(i + 1, lines.size());
    char expected[96];
    std::snprintf(expected, sizeof expected, "of type 0x20000 struck, health %.2f", static_cast<double>(health));
    bool handled = false;
    for (std::size_t j = i + 1; j < lines.size() && j <= i + 3; ++j)
      handled = handled || lines[j].find(expected) != std::string::npos;
    EXPECT_TRUE(handled) << lines[i];
    died = died || health <= 0.0f;
  }
  EXPECT_GE(lowerBody, 5) << outputs[0].substr(0, 2000);
  EXPECT_GE(shields, 2) << "its arm shields take shots";
  EXPECT_GE(blasterShields, 2) << "the robot's blaster strikes its arm shields";
  EXPECT_TRUE(died);
  EXPECT_NE(outputs[0].find("gmShadelingDeath: 1800 dies in state "), std::string::npos);
}

}  // namespace yardShieldArmHitRunTest
