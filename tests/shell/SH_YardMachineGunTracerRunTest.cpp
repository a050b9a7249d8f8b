// The robot's own machine gun on the yard, played headless: from where the level starts it holds R1 on the
// grunt straight ahead, and the first bullet's orange tracer is seen on its way, some 4 past the muzzle over
// the sky and then some 8 past it over the grunt, before it strikes him. The grunts see the robot from the first
// frame and stand to fight it, the grunt ahead in its fighting stance. Each checked pixel is the
// same in the frame before the shot, so the colour there is the tracer's alone.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_GameProgramRun.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_YardRun.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace shYardMachineGunTracerRunTest {

constexpr const char* kHoldFireScript = R"(0 0 -
20 0 R1
120 0 -
)";

// Game frames: before the first shot; its tracer 5 along the line, then 9 along it.
constexpr int kBeforeShot = 44;
constexpr int kTracerNear = 46;
constexpr int kTracerFar = 48;

TEST(YardMachineGunTracerRun, TheFirstBulletsTracerShowsOnItsWayToTheGrunt) {
  ASSERT_TRUE(std::filesystem::exists(ts::YardImage())) << ts::YardImage();
  tsTempDataRoot folder;
  folder.Write("fire.pad", kHoldFireScript);
  const std::string command =
      ts::YardCommand(folder, "--frames 460 --pad-script fire.pad --game-screenshot " + std::to_string(kBeforeShot) +
                                  " --game-screenshot " + std::to_string(kTracerNear) + " --game-screenshot " +
                                  std::to_string(kTracerFar));
  std::string run;
  ASSERT_EQ(testsupport::RunCommand(command, run), 0) << run;

  // The grunt ahead fights from the start: its figure stands as it does in combat.
  EXPECT_EQ(testsupport::LinesStartingWith(run, "gmCreatureLightGrunt: 11 mode patrol -> combat").size(), 1u) << run;
  const std::vector<std::string> fired = testsupport::LinesStartingWith(run, "gmWeaponBase2: MachineGun1 Fire");
  ASSERT_FALSE(fired.empty()) << run;
  const std::vector<std::string> strikes =
      testsupport::LinesStartingWith(run, "gmMachineGunProjectile: MachineGun1 strikes an object at");
  ASSERT_FALSE(strikes.empty()) << run;
  float x = 0, y = 0, z = 0;
  ASSERT_EQ(std::sscanf(strikes[0].c_str(), "gmMachineGunProjectile: MachineGun1 strikes an object at (%f, %f, %f)",
                        &x, &y, &z),
            3);
  EXPECT_NEAR(x, 11.8f, 0.5f) << "at the grunt ahead, (12, 0)";
  EXPECT_NEAR(y, 0.0f, 0.5f);

  const struct {
    const char* what;
    int frame, x, y;
    std::uint32_t before, tracer;
  } pixels[] = {
      {"the tracer over the sky", kTracerNear, 370, 220, 0xB8D8F0, 0xD8C080},
      {"the tracer over the sky", kTracerNear, 371, 218, 0xB8D8F0, 0xD8C088},
      {"the tracer's glow over the grass", kTracerNear, 371, 251, 0x407820, 0xA8A028},
      {"the tracer over the sky beside the grunt's arm", kTracerFar, 362, 228, 0xB0D0E0, 0xD0C080},
      {"the tracer over the grunt's arm", kTracerFar, 345, 219, 0x787878, 0xA09060},
      {"the tracer over the sky by the grunt's head", kTracerFar, 352, 214, 0xB8D8F0, 0xD0C890},
      {"the tracer's glow over the grunt", kTracerFar, 347, 234, 0x787878, 0xB09868},
      {"the tracer's white core by the grunt", kTracerFar, 350, 228, 0xB0D0E0, 0xF0F0F0},
  };
  for (const auto& p : pixels) {
    SCOPED_TRACE(::testing::Message() << p.what << " at " << p.x << ", " << p.y << " in frame " << p.frame);
    EXPECT_EQ(ts::GameScreenshotRgb(folder, kBeforeShot, p.x, p.y), p.before);
    EXPECT_EQ(ts::GameScreenshotRgb(folder, p.frame, p.x, p.y), p.tracer);
  }
}

}  // namespace shYardMachineGunTracerRunTest
