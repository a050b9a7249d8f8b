// A medium soldier who hears the robot's engine, played headless on a copy of the yard without its pens, its row
// and its grenade soldier, with one medium soldier (1620) placed east of the centre, facing away east, and the
// medium soldiers' sight taken away ("VisibleRange" and "AwarenessRange" 0), so that he only hears
// (tests/game/enemies/engine_investigate.pad). The robot folds into its car at the centre and drives a short way:
// the engine's roar reaches him well inside his combat range, so he turns to investigating, walks to points about
// the place of the sound and looks about at each: the left look clip, then the right one, each played through, or
// one side only. He never sees the robot, so nothing cuts a look short. Two pictures show him looking left, then
// right. Two runs draw alike.
#include "game/enemies/soldiers/GM_ActorMediumGrunt.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_YardRun.h"
#include "tools/texture/TL_PngFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace yardEngineInvestigateRunTest {

// Refreshes: the level's load, then two a game frame.
constexpr int c_frames = 1200;
constexpr int c_soldier = 1620;

// The copy's changes: the row and the grenade soldier out, the medium soldier in after the warp gate's record (his
// fields in the file dictionary after the gate's), and the medium soldiers' sight gone (the grenade soldier's too,
// though none stands in the copy).
std::vector<tsDiscChange> Changes() {
  const std::string file = "Levels/Yard/creature.tdb";
  const std::string gate =
      "\t\tNotDefault -14 0 0\n\t\tNotDefault 1 0 0 0\n\t\tNotDefault true\n\t\tNotDefault 0\n\t}\n";
  const std::string range = " \"Range(0.000000,500.000000)\"\n";
  std::vector<tsDiscChange> changes = ts::YardCreaturesLeftOutChanges({10, 11, 12, 20});
  // (The copy without the pens names no medium soldier's fields in its file dictionary.)
  const std::string entry =
      "\t~CreatureWarpGate\n\t{\n\t\t\"Position\"\n\t\t\"Orientation\"\n\t\t\"Generate\"\n\t\t\"GateNumber\"\n\t}\n";
  changes.push_back({file, entry,
                     entry + "\t~CreatureMediumGrunt\n\t{\n\t\t\"Position\"\n\t\t\"Orientation\"\n\t\t\"Generate\"\n"
                             "\t\t\"HasShield\"\n\t}\n"});
  changes.push_back({file, gate,
                     gate + "\t~CreatureMediumGrunt\n\t{\n\t\tObjectId:       " + std::to_string(c_soldier) +
                         "\n\t\tNotDefault 22 6 0\n\t\tNotDefault 1 0 0 0\n\t\tDefault\n\t\tNotDefault false\n\t}\n"});
  changes.push_back(
      {"creature.tmd", "\t\tFloat \"False\" \"AwarenessRange\" 5" + range,
       "\t\tFloat \"False\" \"AwarenessRange\" 0" + range + "\t\tInteger \"False\" \"VisibleRange\" 0" + range});
  return changes;
}

// How long a clip of the medium soldier's figure (data/Anim/MediumGrunt.figure) lasts: the time of the last key of
// its "Clip" line (each key a time and a value; the line ends with the last key and "joint NAME"); -1 without it.
float ClipLength(const std::string& clip) {
  std::istringstream lines(ts::SampleDataFile("Anim/MediumGrunt.figure"));
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string kind, name;
    words >> kind >> name;
    if (kind != "Clip" || name != clip) continue;
    std::vector<std::string> all;
    for (std::string word; words >> word;) all.push_back(word);
    if (all.size() < 4) return -1.0f;
    return std::strtof(all[all.size() - 4].c_str(), nullptr);
  }
  return -1.0f;
}

struct Look {
  std::string kind;  // "left then right", "left", "right", "about"
  int animation = -1;
  float secondAfter = -1.0f;  // when the right look followed the left one
  int secondAnimation = -1;
  float ended = -1.0f;
};

// The soldier's looks, from the search command's lines.
std::vector<Look> Looks(const std::vector<std::string>& lines) {
  std::vector<Look> looks;
  const std::string head = "gmSearchCommand_Animated: " + std::to_string(c_soldier) + " ";
  for (const std::string& line : lines) {
    if (line.rfind(head, 0) != 0) continue;
    const std::string rest = line.substr(head.size());
    float seconds = 0.0f;
    int animation = -1;
    if (std::sscanf(rest.c_str(), "looks right after %f s (animation %d)", &seconds, &animation) == 2) {
      if (!looks.empty()) {
        looks.back().secondAfter = seconds;
        looks.back().secondAnimation = animation;
      }
    } else if (std::sscanf(rest.c_str(), "ends its search after %f s", &seconds) == 1) {
      if (!looks.empty()) looks.back().ended = seconds;
    } else if (rest.rfind("looks ", 0) == 0) {
      const std::size_t open = rest.find(" (animation ");
      if (open == std::string::npos) continue;
      Look look;
      look.kind = rest.substr(6, open - 6);
      look.animation = std::atoi(rest.c_str() + open + 12);
      looks.push_back(look);
    }
  }
  return looks;
}

// The pictures: game frames in the soldier's first look left then right (from game frame 317 to 359), at the
// point near the centre's north-west, left of the car: mid-way through the left look and through the right one.
constexpr int c_lookingLeftShot = 327;
constexpr int c_lookingRightShot = 350;
// His box in them, on the picture's left edge below the horizon (the robot's companion stands to its right); the
// grass is green and the sky above the box, so only his white body is bright there.
constexpr int c_boxLeft = 0, c_boxTop = 140, c_boxRight = 105, c_boxBottom = 250;

struct Bright {
  int count = 0;
  float meanX = 0.0f;
};

// The bright pixels (each channel above 150) of the soldier's box in a game picture of the folder.
Bright BrightInBox(const tsTempDataRoot& folder, int shot) {
  Bright bright;
  tlImage image;
  if (!tlReadPng(folder.Folder() + "/game-screenshot-" + std::to_string(shot) + ".png", image) ||
      image.width < c_boxRight || image.height < c_boxBottom)
    return bright;
  long sumX = 0;
  for (int y = c_boxTop; y < c_boxBottom; ++y)
    for (int x = c_boxLeft; x < c_boxRight; ++x) {
      const std::uint32_t rgb = image.At(x, y);
      if ((rgb & 0xFF) > 150 && ((rgb >> 8) & 0xFF) > 150 && ((rgb >> 16) & 0xFF) > 150) {
        ++bright.count;
        sumX += x;
      }
    }
  if (bright.count > 0) bright.meanX = static_cast<float>(sumX) / static_cast<float>(bright.count);
  return bright;
}

TEST(YardEngineInvestigate, TheSoldierWhoHearsTheEngineSearchesRoundItLookingAboutAndTwoRunsDrawAlike) {
  const std::string script = ts::CheckoutFile("tests/game/enemies/engine_investigate.pad");
  ASSERT_FALSE(script.empty());
  const float leftClip = ClipLength("ALERTLEFT");
  const float rightClip = ClipLength("ALERTRIGHT");
  ASSERT_GT(leftClip, 0.2f);
  ASSERT_GT(rightClip, 0.2f);
  ASSERT_STREQ(gmActorMediumGrunt::c_animTable[gmActorMediumGrunt::Anim_AlertLeft].name, "ALERTLEFT");
  ASSERT_STREQ(gmActorMediumGrunt::c_animTable[gmActorMediumGrunt::Anim_AlertRight].name, "ALERTRIGHT");

  tsTempDataRoot runs[2];
  std::vector<std::string> outputs;
  // (The pixels only ask for the pictures; BrightInBox reads them.)
  const std::vector<ts::GamePicturePixel> shots = {{"looking left", c_lookingLeftShot, 0, 0, 0},
                                                   {"looking right", c_lookingRightShot, 0, 0, 0}};
  ts::TwoYardRuns(runs, script, c_frames, shots, outputs, Changes());
  if (HasFatalFailure()) return;
  const std::vector<std::string> lines = ts::OutputLines(outputs[0]);
  const std::string id = std::to_string(c_soldier);

  // He heard the engine while patrolling, in his combat range, in no squad: investigating, never fighting.
  const std::size_t patrol = ts::FindLine(lines, "gmCreatureMediumGrunt.mode " + id + " patrol");
  const std::size_t investigating = ts::FindLine(lines, "gmCreatureMediumGrunt.mode " + id + " investigating");
  const std::size_t first = ts::FindLine(lines, "gmAIGoal_InvestigateArea " + id + " ");
  ASSERT_LT(investigating, lines.size()) << outputs[0];
  EXPECT_LT(patrol, investigating);
  EXPECT_LT(investigating, first);
  EXPECT_EQ(ts::FindLine(lines, "gmCreatureMediumGrunt.mode " + id + " combat"), lines.size()) << "he never sees it";

  // The points: each an offset of up to 15.6 on each axis from the place of the sound (the car's, where its
  // engine first roared, at the centre), each more than 6 from the one before it (where his planned walk ended).
  int points = 0;
  float previousX = 0.0f, previousY = 0.0f;
  for (const std::string& line : lines) {
    int who = 0;
    float x = 0, y = 0, px = 0, py = 0, cx = 0, cy = 0;
    if (std::sscanf(line.c_str(), "gmAIGoal_InvestigateArea %d at %f %f searches at %f %f round the sound at %f %f",
                    &who, &x, &y, &px, &py, &cx, &cy) != 7)
      continue;
    SCOPED_TRACE(line);
    EXPECT_EQ(who, c_soldier);
    EXPECT_LT(std::hypot(cx, cy), 3.0f) << "the engine roared at the centre";
    EXPECT_LE(std::fabs(px - cx), 15.6f + 0.01f);
    EXPECT_LE(std::fabs(py - cy), 15.6f + 0.01f);
    if (points > 0) EXPECT_GT(std::hypot(px - previousX, py - previousY), 6.0f);
    previousX = px;
    previousY = py;
    ++points;
  }
  EXPECT_GE(points, 4);

  // The looks: the searching soldier looks left then right, or to one side; every clip plays through.
  const std::vector<Look> looks = Looks(lines);
  int both = 0, oneSide = 0;
  for (const Look& look : looks) {
    SCOPED_TRACE(look.kind + " (animation " + std::to_string(look.animation) + ")");
    ASSERT_GE(look.ended, 0.0f) << "each search ends";
    if (look.kind == "left then right") {
      ++both;
      EXPECT_EQ(look.animation, gmActorMediumGrunt::Anim_AlertLeft);
      EXPECT_EQ(look.secondAnimation, gmActorMediumGrunt::Anim_AlertRight);
      // Times are printed to 0.1 s; a clip ends in the update it would finish within.
      EXPECT_NEAR(look.secondAfter, leftClip, 0.1f);
      EXPECT_NEAR(look.ended - look.secondAfter, rightClip, 0.15f);
    } else if (look.kind == "left" || look.kind == "right") {
      ++oneSide;
      EXPECT_EQ(look.animation,
                look.kind == "left" ? gmActorMediumGrunt::Anim_AlertLeft : gmActorMediumGrunt::Anim_AlertRight);
      EXPECT_LT(look.secondAfter, 0.0f);
      EXPECT_NEAR(look.ended, look.kind == "left" ? leftClip : rightClip, 0.1f);
    } else {
      EXPECT_EQ(look.kind, "about") << "before he heard anything, the patrol's search clip";
      EXPECT_EQ(look.animation, gmActorMediumGrunt::Anim_Search);
    }
  }
  EXPECT_GE(both, 1);
  EXPECT_GE(oneSide, 1);

  // The pictures: he stands in his box in both, turned one way, then the other; both runs drew the same.
  const Bright left = BrightInBox(runs[0], c_lookingLeftShot);
  const Bright right = BrightInBox(runs[0], c_lookingRightShot);
  EXPECT_GT(left.count, 500) << "the soldier looking left";
  EXPECT_GT(right.count, 500) << "the soldier looking right";
  EXPECT_GT(std::fabs(left.meanX - right.meanX), 10.0f) << "his body turned between the looks";
}

}  // namespace yardEngineInvestigateRunTest
