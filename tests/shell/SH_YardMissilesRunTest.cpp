// The homing missiles and the grenades on the yard, played headless. The missiles are fired on a copy of the yard's
// disc whose light grunts stand at peace where they were placed (fighting, they step into the robot's aim and draw
// its target off the soldier); the robot's own grenades are lobbed on a copy of the yard's disc without its pens.
// The robot takes the grenade launcher and the homing missiles on the row east of the centre (the missiles, taken
// last, on R1), comes back and fires three missiles: each leaves along the robot's aim, scattered, and curves into
// the soldier it was sent after or a grunt on the way, which dies of the homing missile; the first one's explosion
// flashes beside the grunts. The first is sent after the grenade soldier, who flees it and so throws no grenade (at
// peace he never sees the robot); the second after grunt 12. In a second run the robot takes only the grenade
// launcher, turns away from the soldiers and lobs two grenades that bounce on the grass, rest and explode on their
// fuses. Two runs of the missiles draw alike. A missile sent off past grunt 12 bends its trail across the view.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_GameProgramRun.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_YardRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace shYardMissilesRunTest {

// Right to y -5 and west over the grenade launcher (x -2.5) to the homing missiles (x -5), left back and on
// towards the soldiers, and three missiles. The second goes soon after the first has struck, while grunt 12,
// alarmed, still looks about by his post: later he walks off searching, out of the missile's reach before it
// falls to the grass.
constexpr const char* kMissilesScript = R"(0 0 -
10 0 - 128 128 255 128
50 0 - 128 128 128 255
72 0 - 128 128 128 128
76 0 - 128 128 0 128
116 0 - 128 128 128 128
120 0 - 128 128 128 0
130 0 - 128 128 128 128
200 0 R1
206 0 -
240 0 R1
246 0 -
320 0 R1
326 0 -
)";

// Right to y -5 and just onto the grenade launcher, a turn of the aim to the left, and two grenades.
constexpr const char* kGrenadesScript = R"(0 0 -
10 0 - 128 128 255 128
50 0 - 128 128 128 255
55 0 - 128 128 128 128
70 0 - 0 128 128 128
86 0 - 128 128 128 128
140 0 R1
146 0 -
180 0 R1
186 0 -
)";

struct Vector {
  float x = 0.0f, y = 0.0f, z = 0.0f;
};

float Length(const Vector& v) {
  return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// The angle in degrees between two directions.
float Degrees(const Vector& a, const Vector& b) {
  const float c = (a.x * b.x + a.y * b.y + a.z * b.z) / (Length(a) * Length(b));
  return std::acos(std::fmax(-1.0f, std::fmin(1.0f, c))) * 57.29578f;
}

// The yard's soldiers where they stand (the grenade soldier where he has stepped to fire).
const Vector kSoldiers[] = {{10, -2, 0}, {12, 0, 0}, {14, 2, 0}, {15.2f, -2.7f, 0}};

float HorizontalDistanceToNearestSoldier(const Vector& p) {
  float nearest = 1e9f;
  for (const Vector& s : kSoldiers) nearest = std::fmin(nearest, std::hypot(p.x - s.x, p.y - s.y));
  return nearest;
}

TEST(YardMissilesRun, MissilesCurveIntoTheSoldiersAndGrenadesBounceOnTheGrassAndBurstOnTheirFuses) {
  ASSERT_TRUE(std::filesystem::exists(ts::YardImage())) << ts::YardImage();
  tsTempDataRoot folders[3];
  std::vector<std::string> commands;
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(ts::YardAtPeaceDiscCopy(folders[i]), "");
    folders[i].Write("missiles.pad", kMissilesScript);
    commands.push_back(ts::GameOnDiscCopyCommand(folders[i]) +
                       " --frames 1000 --pad-script missiles.pad --frame-hash --game-screenshot 430 --game-screenshot 446 2>&1");
  }
  folders[2].Write("grenades.pad", kGrenadesScript);
  commands.push_back(ts::YardCopyCommand(folders[2], "--frames 1000 --pad-script grenades.pad"));
  std::vector<std::string> outputs;
  const std::vector<int> statuses = testsupport::RunCommands(commands, outputs);
  for (int i = 0; i < 3; ++i) ASSERT_EQ(statuses[i], 0) << outputs[i];

  // The missiles: launch and explosion, in turn (each explodes before the next leaves).
  struct Flight {
    Vector from, heading, to;
    int creature = -1;
    bool ended = false;
  };
  std::vector<Flight> flights;
  int homingDeaths = 0;
  for (const std::string& line : ts::OutputLines(outputs[0])) {
    Flight f;
    Vector at;
    int id = 0, state = 0, hit = 0, weapon = 0;
    if (std::sscanf(line.c_str(),
                    "gmHomingMissileWeapon: a missile leaves (%f, %f, %f) heading (%f, %f, %f) for creature %d",
                    &f.from.x, &f.from.y, &f.from.z, &f.heading.x, &f.heading.y, &f.heading.z, &f.creature) == 7) {
      flights.push_back(f);
    } else if (std::sscanf(line.c_str(), "gmHomingMissileProjectile: a missile explodes at (%f, %f, %f)", &at.x, &at.y,
                           &at.z) == 3) {
      ASSERT_FALSE(flights.empty()) << line;
      flights.back().to = at;
      flights.back().ended = true;
    } else if (std::sscanf(line.c_str(), "gmShadelingDeath: %d dies in state %d (hit type 0x%x, weapon %d)", &id,
                           &state, &hit, &weapon) == 4 &&
               weapon == 7) {
      ++homingDeaths;
    }
  }
  ASSERT_EQ(flights.size(), 3u) << outputs[0];
  // The robot's target: first the grenade soldier; once he has fled out of the aim, grunt 12.
  const int targets[] = {20, 12};
  float largestBend = 0.0f;
  for (int i = 0; i < 2; ++i) {
    const Flight& f = flights[static_cast<std::size_t>(i)];
    SCOPED_TRACE(i);
    EXPECT_EQ(f.creature, targets[i]) << "the robot's target";
    ASSERT_TRUE(f.ended);
    EXPECT_LT(HorizontalDistanceToNearestSoldier(f.to), 2.5f) << "at a soldier (the grenade soldier steps about)";
    EXPECT_GT(f.to.z, 0.5f) << "in a body, not the ground";
    const Vector chord{f.to.x - f.from.x, f.to.y - f.from.y, f.to.z - f.from.z};
    largestBend = std::fmax(largestBend, Degrees(f.heading, chord));
  }
  EXPECT_GT(largestBend, 8.0f) << "a missile left well off the line to where it struck: it curved into it";
  EXPECT_GE(homingDeaths, 2) << outputs[0];

  // The grenade soldier flees the first missile and, seeing nothing, throws no grenade.
  EXPECT_FALSE(testsupport::LinesStartingWith(outputs[0], "gmCreatureMediumGrunt.goal 20 flee").empty()) << outputs[0];
  EXPECT_TRUE(testsupport::LinesStartingWith(outputs[0], "gmArtilleryProjectile: a GrenadeMG shell").empty());

  // The first missile's explosion (counted from the game's first refresh, ~440) flashes pale yellow beside the
  // grunts, over the sky; just before, sky shows there.
  EXPECT_EQ(ts::GameScreenshotRgb(folders[0], 430, 340, 183), 0xB8D8F0u) << "the sky before the explosion";
  EXPECT_EQ(ts::GameScreenshotRgb(folders[0], 446, 340, 183), 0xF8F8A8u);
  EXPECT_EQ(ts::GameScreenshotRgb(folders[0], 446, 345, 190), 0xF8F8C8u);
  // In a soldier's circle shadow, which the ecosystem's shadow texture lays on the grass (0x488028 in the open).
  EXPECT_EQ(ts::GameScreenshotRgb(folders[0], 446, 250, 300), 0x407828u) << "the grass below";

  // The robot's own grenades: two bounces or more on the grass each, a rest, and a burst on the fuse with a
  // scorch; none strikes a soldier.
  const std::string& lobs = outputs[2];
  EXPECT_EQ(testsupport::LinesStartingWith(lobs, "gmWeaponBase2: GrenadeLauncher Fire").size(), 2u) << lobs;
  EXPECT_GE(testsupport::LinesStartingWith(lobs, "gmArtilleryCollisionHandler: a shell bounces off surface 0x4").size(),
            4u);
  EXPECT_GE(
      testsupport::LinesStartingWith(lobs, "gmArtilleryCollisionHandler: a shell comes to rest on surface 0x4").size(),
      2u);
  EXPECT_EQ(
      testsupport::LinesStartingWith(lobs, "gmArtilleryProjectile: a GrenadeLauncher shell's fuse detonates it").size(),
      2u);
  EXPECT_TRUE(
      testsupport::LinesStartingWith(lobs, "gmArtilleryCollisionHandler: a GrenadeLauncher shell detonates").empty());
  EXPECT_GE(testsupport::LinesStartingWith(lobs, "gmWeaponEffectImpact: an impact of 1.20 s and a scorch").size(), 2u);

  const std::vector<std::string> hashes[2] = {testsupport::LinesStartingWith(outputs[0], "frame "),
                                              testsupport::LinesStartingWith(outputs[1], "frame ")};
  ASSERT_GT(hashes[0].size(), 700u);
  EXPECT_EQ(hashes[0], hashes[1]);
}

// As the missiles' run up to the stand, then the aim turned left for thirteen frames and one missile: it leaves
// some 15 degrees left of grunt 12, the creature it is sent after, and curves right into the grunt,
// who fights from where he stands (on a copy of the yard's disc as built: the grunts fight the robot from the
// start), and dies of it.
constexpr const char* kBentTrailScript = R"(0 0 -
10 0 - 128 128 255 128
50 0 - 128 128 128 255
72 0 - 128 128 128 128
76 0 - 128 128 0 128
116 0 - 128 128 128 128
120 0 - 128 128 128 0
130 0 - 128 128 128 128
180 0 - 0 128 128 128
193 0 - 128 128 128 128
200 0 R1
206 0 -
)";

TEST(YardMissilesRun, AMissileSentOffPastAGruntBendsItsTrailAcrossTheView) {
  tsTempDataRoot folder;
  ASSERT_EQ(ts::YardDiscCopy(folder), "");
  folder.Write("bent.pad", kBentTrailScript);
  std::string output;
  ASSERT_EQ(testsupport::RunCommand(ts::GameOnDiscCopyCommand(folder) +
                                        " --frames 600 --pad-script bent.pad --game-screenshot 396 --game-screenshot "
                                        "438 2>&1",
                                    output),
            0)
      << output;
  Vector from, heading, to;
  int creature = 0;
  const std::vector<std::string> leaves =
      testsupport::LinesStartingWith(output, "gmHomingMissileWeapon: a missile leaves");
  ASSERT_EQ(leaves.size(), 1u) << output;
  ASSERT_EQ(std::sscanf(leaves[0].c_str(),
                        "gmHomingMissileWeapon: a missile leaves (%f, %f, %f) heading (%f, %f, %f) for creature %d",
                        &from.x, &from.y, &from.z, &heading.x, &heading.y, &heading.z, &creature),
            7);
  EXPECT_EQ(creature, 12);
  const std::vector<std::string> ends =
      testsupport::LinesStartingWith(output, "gmHomingMissileProjectile: a missile explodes at");
  ASSERT_EQ(ends.size(), 1u) << output;
  ASSERT_EQ(std::sscanf(ends[0].c_str(), "gmHomingMissileProjectile: a missile explodes at (%f, %f, %f)", &to.x, &to.y,
                        &to.z),
            3);
  const Vector chord{to.x - from.x, to.y - from.y, to.z - from.z};
  EXPECT_GT(Degrees(heading, chord), 10.0f) << "it left well off the line to where it struck";
  EXPECT_LT(std::hypot(to.x - 14.0f, to.y - 2.0f), 1.0f) << "at grunt 12";
  EXPECT_GT(to.z, 0.5f) << "in his body";
  EXPECT_EQ(
      testsupport::LinesStartingWith(output, "gmShadelingDeath: 12 dies in state 4 (hit type 0x8, weapon 7)").size(),
      1u)
      << output;

  // Just before the missile strikes (refresh ~441) the trail, a pale band, rises from behind the robot's head over
  // the grass and the sky and bends right at its crest towards the grunts, the missile's orange head at its end;
  // before the shot (396) grass and sky show there.
  const struct {
    const char* what;
    int x, y;
    std::uint32_t before, rgb;
  } pixels[] = {
      {"the trail's rising part over the grass", 440, 230, 0x707828, 0xE0E8E0},
      {"the trail at its crest, over the sky", 430, 200, 0xB8C8E0, 0xE8E8E8},
      {"the sky above the crest", 420, 186, 0xB8D8F0, 0xB8D8F0},
      {"the missile's head, turned towards the grunts", 470, 207, 0xB8D0E8, 0xC08840},
      {"the sky above the head", 465, 190, 0xB8D0E8, 0xB8D8F0},
      {"the grass beyond", 520, 240, 0x407020, 0x488028},
  };
  for (const auto& p : pixels) {
    EXPECT_EQ(ts::GameScreenshotRgb(folder, 396, p.x, p.y), p.before)
        << p.what << " before, at (" << p.x << ", " << p.y << ")";
    EXPECT_EQ(ts::GameScreenshotRgb(folder, 438, p.x, p.y), p.rgb) << p.what << " at (" << p.x << ", " << p.y << ")";
  }
}

}  // namespace shYardMissilesRunTest
