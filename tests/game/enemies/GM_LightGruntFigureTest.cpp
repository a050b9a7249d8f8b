// The light soldier's figure as the disc holds it ("animation/LightGrunt.zip", made from
// data/Anim/LightGrunt.figure), loaded as a level loads it: the prototype carries every node the soldier's
// data names (its hit locations, the ragdoll's joints and bones of body type 1, the dismemberment's list, the
// model centre, gun forearm and head), and a mixer over the soldier's 24-row table finds each clip, with the
// table's playback, and moves the joints its name says.
#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationManager.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/weapons/ragdoll/GM_RagDollJointDatabase.h"
#include "graphics/scene/GX_SceneManager.h"
#include "tests/game/enemies/TS_SoldierFigure.h"
#include "tests/support/TS_GraphicsLibrary.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_SampleFigure.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

enum : int {
  RunRow = 0,
  Neutral = 1,
  RunShoot = 2,
  Shoot = 5,
  TurnRight = 6,
  TurnLeft = 7,
  Walk = 8,
  Search = 9,
  ImpactFront = 12,
  ImpactRear = 13,
  ImpactLeft = 14,
  ImpactRight = 15,
  JumpLand = 19,
  MeleeIdle2 = 20,
  GetUpFront = 22,
  GetUpBack = 23,
  Rows = 24
};

constexpr anAnimationPlaybackType L = anAnimationPlaybackType_Loop;
constexpr anAnimationPlaybackType H = anAnimationPlaybackType_Hold;

// The light soldier's animation table: repeating rows 0 to 4, 8 and 20, the others once and held.
const gmAnimData c_table[Rows] = {
    {"RUN", L, 2},       {"NEUTRAL", L, 2},        {"RUNSHOOT", L, 2},       {"MELEEIDLE", L, 2},  {"COMBATIDLE", L, 2},
    {"SHOOT", H, 2},     {"COMBATTURN180R", H, 2}, {"COMBATTURN180L", H, 2}, {"WALK", L, 2},       {"SEARCH", H, 2},
    {"ALERTLEFT", H, 2}, {"ALERTRIGHT", H, 2},     {"IMPACTFRONT", H, 2},    {"IMPACTREAR", H, 2}, {"IMPACTL", H, 2},
    {"IMPACTR", H, 2},   {"ALERT1", H, 2},         {"JUMPTAKEOFF", H, 2},    {"JUMPARC", H, 2},    {"JUMPLAND", H, 2},
    {"MELEEIDLE", L, 2}, {"DRAWGUN", H, 2},        {"GETBACKUPF", H, 2},     {"GETBACKUPB", H, 2},
};

class LightGruntFigure : public tsSoldierFigure::SoldierFigure {
 protected:
  LightGruntFigure() : SoldierFigure({"LightGrunt", "AnimProto_LightGrunt", "LightGrunt", c_table, Rows}) {}

  void SetUp() override {
    SoldierFigure::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    for (const char* node : {"Head", "Hips", "RightForearm", "LeftFoot", "RightFoot"})
      rest[node] = actor->GetActorSpacePosition(actor->GetNodeData(qorString(node)));
  }

  // Where the node is in the actor's frame after `seconds` (above 0: an update of no time leaves the pose as it
  // was) of the clip `row` alone, started at once.
  mlVector3D After(int row, float seconds, const char* node) {
    gmStartAnimDesc now = c_defaultStartAnimDesc;
    now.fadeInTime = 0.0f;
    mixer.StartAnim(row, now);
    mixer.UpdateAnimation(seconds);
    const mlVector3D at = actor->GetActorSpacePosition(actor->GetNodeData(qorString(node)));
    mixer.StopAnim(row);
    mixer.UpdateAnimation(0.0f);
    return at;
  }
  // Where the node stands before any clip has played.
  mlVector3D Rest(const char* node) const { return rest.at(node); }

  std::map<std::string, mlVector3D> rest;
};

TEST_F(LightGruntFigure, ItHasEveryNodeTheSoldiersHitLocationsRagdollAndDismembermentName) {
  for (const char* node : {"Fulcrum", "RForeArm", "Head"}) EXPECT_TRUE(HasNode(node)) << node;

  // Each hit location's attach node.
  std::set<std::string> attached;
  ASSERT_NO_FATAL_FAILURE(HitLocationNodes(attached));
  EXPECT_GE(attached.size(), 13u) << "head, spine, hips, both arms' and legs' parts";
  for (const std::string& node : attached) EXPECT_TRUE(HasNode(node)) << "hit location on " << node;

  ASSERT_NO_FATAL_FAILURE(ExpectDismembermentNodes());

  // The ragdoll's body type 1: every joint but the weapon hand (which it puts on the right forearm), every bone.
  ExpectRagdollNodes(1, "LFIRE");
  EXPECT_FALSE(HasNode("LFIRE"));
}

TEST_F(LightGruntFigure, EveryRowOfTheTableIsAShortClipOfTheSet) {
  for (int row = 0; row < Rows; ++row) {
    ASSERT_TRUE(mixer.AnimExists(row)) << c_table[row].name;
    EXPECT_EQ(mixer.GetPlaybackType(row), c_table[row].playbackType) << c_table[row].name;
    EXPECT_GT(mixer.GetLength(row), 0.2f) << c_table[row].name;
    EXPECT_LE(mixer.GetLength(row), 2.0f) << c_table[row].name;
  }
  // Rows 3 and 20 are the same clip.
  EXPECT_EQ(mixer.GetLength(3), mixer.GetLength(MeleeIdle2));
}

// A hit tips the body away from the side struck; the head shows it.
TEST_F(LightGruntFigure, TheFlinchesTipTheBodyAwayFromTheSideStruckAndBack) {
  const mlVector3D rest = Rest("Head");
  const struct {
    int row;
    float dx, dy;  // the sign the head moves along x (forward) and y (left), 0 for no more than a trace
  } kCases[] = {{ImpactFront, -1, 0}, {ImpactRear, 1, 0}, {ImpactLeft, 0, -1}, {ImpactRight, 0, 1}};
  for (const auto& c : kCases) {
    const mlVector3D hit = After(c.row, 0.1f, "Head");
    const char* name = c_table[c.row].name;
    EXPECT_NEAR(hit.x - rest.x, c.dx * 0.17f, 0.03f) << name;
    EXPECT_NEAR(hit.y - rest.y, c.dy * 0.17f, 0.03f) << name;
    // Held at its end, it stands upright again.
    const mlVector3D end = After(c.row, 1.0f, "Head");
    EXPECT_NEAR(end.x, rest.x, 1e-3f) << name;
    EXPECT_NEAR(end.y, rest.y, 1e-3f) << name;
  }
}

TEST_F(LightGruntFigure, TheGetUpsRiseFromTheGroundOnTheirFrontAndBack) {
  const mlVector3D rest = Rest("Head");
  for (const int row : {GetUpFront, GetUpBack}) {
    const char* name = c_table[row].name;
    const mlVector3D lying = After(row, 0.01f, "Head");
    EXPECT_LT(lying.z, 0.6f) << name << " starts lying";
    // Face down the head lies ahead of the hips, on the back behind them.
    if (row == GetUpFront)
      EXPECT_GT(lying.x, rest.x + 0.4f) << name;
    else
      EXPECT_LT(lying.x, rest.x - 0.4f) << name;
    const mlVector3D up = After(row, 1.0f, "Head");
    EXPECT_NEAR(up.z, rest.z, 1e-3f) << name;
  }
}

TEST_F(LightGruntFigure, TheShotRaisesTheGunForearmAndTheRunAndTurnsMoveTheLegs) {
  // The gun arm held forward: the forearm ahead of the shoulder, as when it runs shooting.
  const mlVector3D gunRest = Rest("RightForearm");
  EXPECT_GT(After(Shoot, 0.01f, "RightForearm").x, gunRest.x + 0.25f);
  EXPECT_GT(After(RunShoot, 0.3f, "RightForearm").x, gunRest.x + 0.25f);
  // A quarter of the run's stride swings the left foot well forward, the walk's less far.
  const mlVector3D footRest = Rest("LeftFoot");
  const float run = After(RunRow, 0.15f, "LeftFoot").x - footRest.x;
  const float walk = After(Walk, 0.25f, "LeftFoot").x - footRest.x;
  EXPECT_GT(std::abs(run), 0.4f);
  EXPECT_GT(std::abs(walk), 0.2f);
  EXPECT_GT(std::abs(run), std::abs(walk));
  // A turn steps round with the leg on its side.
  EXPECT_GT(std::abs(After(TurnRight, 0.5f, "RightFoot").x - Rest("RightFoot").x), 0.2f);
  EXPECT_GT(std::abs(After(TurnLeft, 0.5f, "LeftFoot").x - Rest("LeftFoot").x), 0.2f);
  // Landing, the hips sink.
  EXPECT_LT(After(JumpLand, 0.1f, "Hips").z, Rest("Hips").z - 0.3f);
}

}  // namespace
