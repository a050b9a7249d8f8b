// The ribbon beam's motion: the free beam's growth and the wall that holds it, locking onto creatures and
// leaping on from them, creatures already held, the chain's maintenance when creatures die or go out of
// reach, the bends pushed by grazed walls and their decay and limit, and the per-segment parts.
#include "game/weapons/logic/GM_WeaponLogic2_RibbonBeam.h"

#include "collision/PL_CollisionScene.h"
#include "tests/game/weapons/TS_BeamCreatures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ribbonBeamLogicTest {

using RB = gmWeaponLogic2_RibbonBeam;
using tsBeamCreatures::Target;

// A beam at the origin aiming along +x, over a range with the given walls.
class RibbonBeamLogic : public ::testing::Test {
 protected:
  explicit RibbonBeamLogic(std::vector<ts::StripData> walls = {}) : range(std::move(walls)) {}
  void Fire(const mlVector3D& at = mlVector3DZero, const mlQuaternion& aim = mlQuaternionIdentity) {
    logic.Init();
    logic.SetActive(true);
    logic.Set(at, aim);
  }
  void Frames(int count, float dt) {
    for (int i = 0; i < count; ++i) {
      logic.Set(logic.GetSourcePosition(), logic.GetSourceRotation());
      logic.Update(dt);
    }
  }
  const RB::Segment& S(int i) const { return logic.GetSegment(i); }
  int ActiveCount() const {
    int n = 0;
    for (int i = 0; i < RB::c_segmentCount; ++i) n += S(i).active ? 1 : 0;
    return n;
  }

  tsBeamCreatures::Range range;
  RB logic;
};

TEST_F(RibbonBeamLogic, AFreeBeamGrowsTwoHundredASecondFromOneUpToAHundred) {
  Fire();
  const struct {
    float dt;
    float length;
  } steps[] = {{0.001f, 1.0f}, {0.1f, 21.0f}, {0.2f, 61.0f}, {0.1f, 81.0f}, {0.1f, 100.0f}, {0.5f, 100.0f}};
  for (const auto& step : steps) {
    logic.Update(step.dt);
    EXPECT_NEAR(logic.GetFreeLength(), step.length, 1e-3f) << step.dt;
    EXPECT_NEAR(S(0).length, step.length, 1e-3f);
    EXPECT_NEAR(S(0).end.position.x, step.length, 1e-3f) << "the end lies along the aim";
    EXPECT_EQ(S(0).hitFraction, -1.0f) << "nothing in the way";
  }
  EXPECT_EQ(S(0).lockedCreature, nullptr);
  EXPECT_EQ(ActiveCount(), 1);
  EXPECT_TRUE(logic.IsActive()) << "the beam never ends itself";
}

TEST_F(RibbonBeamLogic, TheBeamFollowsTheMuzzlesAim) {
  const mlQuaternion up = mlQuaternionFromVectorRotation(mlVectorX, mlVector3D(0.0f, 1.0f, 0.0f));
  Fire(mlVector3D(1.0f, 2.0f, 3.0f), up);
  logic.Update(0.25f);
  EXPECT_NEAR(S(0).end.position.x, 1.0f, 1e-4f);
  EXPECT_NEAR(S(0).end.position.y, 52.0f, 1e-3f);
  EXPECT_NEAR(S(0).end.position.z, 3.0f, 1e-4f);
  EXPECT_NEAR(S(0).start.position.y, 2.0f, 1e-6f);
}

class RibbonBeamWall : public RibbonBeamLogic {
 protected:
  RibbonBeamWall() : RibbonBeamLogic({tsBeamCreatures::WallAcrossX(40.0f)}) {}
};

TEST_F(RibbonBeamWall, AWallAtFortyHoldsTheBeamShortOfItFrameAfterFrame) {
  // The free length is cut by the curve's parameter of the hit; a third of the chord for tangents makes the
  // curve run ahead of its parameter, so the beam settles a little short of the wall (at 37.78), not through.
  Fire();
  float previous = 0.0f;
  for (int frame = 0; frame < 12; ++frame) {
    logic.Update(0.1f);
    if (frame < 2) continue;  // 20, then 40 long: not past the wall yet
    EXPECT_GT(logic.GetFreeLength(), 37.7f) << frame;
    EXPECT_LT(logic.GetFreeLength(), 40.0f) << frame;
    EXPECT_NEAR(S(0).end.position.x, logic.GetFreeLength(), 1e-4f);
    EXPECT_GT(S(0).hitFraction, 0.0f) << "it touched the wall";
    EXPECT_EQ(S(0).startBend.MagnitudeSquared(), 0.0f) << "a free beam keeps no bends";
    EXPECT_EQ(S(0).endBend.MagnitudeSquared(), 0.0f);
    if (frame > 4) EXPECT_NEAR(logic.GetFreeLength(), previous, 0.01f) << "held, not growing through";
    previous = logic.GetFreeLength();
  }
  EXPECT_NEAR(previous, 37.78f, 0.01f);
}

TEST_F(RibbonBeamWall, AGrazedWallPushesALockedSegmentsBendsAwayFromIt) {
  // A segment 30 long crossing the wall past two thirds of its curve: one world hit, the bends a tenth of its
  // length, the start's along the wall's normal alone.
  RB::Segment s;
  s.start = {mlVector3D(15.0f, 0.0f, 0.0f), mlVector3D(10.0f, 0.0f, 0.0f)};
  s.end = {mlVector3D(45.0f, 0.0f, 0.0f), mlVector3D(10.0f, 0.0f, 0.0f)};
  s.length = 30.0f;
  float h = -2.0f;
  gmCreatureBase* creature = nullptr;
  EXPECT_FALSE(s.DetectCollision(RB::c_subdivisions, &h, nullptr, &creature));
  EXPECT_EQ(creature, nullptr);
  EXPECT_EQ(h, -2.0f) << "no creature: the output is left alone";
  EXPECT_GT(s.hitFraction, 0.666f);
  EXPECT_LT(s.hitFraction, 1.0f);
  EXPECT_NEAR(s.hitPoint.x, 40.0f, 1e-3f);
  EXPECT_EQ(s.worldHitCount, 1);
  EXPECT_NEAR(s.startBend.x, -3.0f, 1e-4f) << "back along the wall's normal";
  EXPECT_NEAR(s.endBend.x, 3.0f, 1e-4f);
  // Clear of the wall, the count falls again and the bends stay.
  s.start.position = mlVector3D(0.0f, 0.0f, 0.0f);
  s.end.position = mlVector3D(30.0f, 0.0f, 0.0f);
  EXPECT_FALSE(s.DetectCollision(RB::c_subdivisions, &h, nullptr, &creature));
  EXPECT_EQ(s.hitFraction, -1.0f);
  EXPECT_EQ(s.worldHitCount, 0);
  EXPECT_NEAR(s.startBend.x, -3.0f, 1e-4f);
}

TEST_F(RibbonBeamLogic, ASegmentShorterThanOneDetectsNothing) {
  Target& target = range.Add(mlVector3D(0.5f, 0.0f, 0.0f));
  for (const float length : {0.0f, 0.99f, 1.0f}) {
    RB::Segment s;
    s.start = {mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(length, 0.0f, 0.0f)};
    s.end = {mlVector3D(length, 0.0f, 0.0f), mlVector3D(length, 0.0f, 0.0f)};
    s.length = length;
    s.hitFraction = 0.5f;
    float h = -2.0f;
    gmCreatureBase* creature = nullptr;
    const bool met = s.DetectCollision(RB::c_subdivisions, &h, nullptr, &creature);
    EXPECT_EQ(met, length >= 1.0f) << length;
    EXPECT_EQ(creature, met ? &target : nullptr) << length;
    if (!met) EXPECT_EQ(s.hitFraction, -1.0f) << "cleared even when nothing is tested";
  }
}

TEST_F(RibbonBeamLogic, TouchingACreatureLocksTheBeamOntoItAndTheSegmentFollowsIt) {
  Target& target = range.Add(mlVector3D(30.0f, 0.0f, 0.0f));
  Fire();
  Frames(2, 0.1f);
  ASSERT_EQ(S(0).lockedCreature, &target) << "the 41-long beam passes through the body at 29.5";
  // Cut where it met the body, at the curve's parameter of the hit (the curve runs a little ahead of its chord).
  EXPECT_NEAR(S(0).length, 29.5f, 0.5f);
  EXPECT_LT(S(0).length, 30.0f);
  EXPECT_EQ(S(0).hitFraction, -1.0f) << "the locking part holds no hit";
  EXPECT_EQ(ActiveCount(), 1);
  // Locked, it runs to the creature's target position, and follows it.
  Frames(1, 0.1f);
  EXPECT_NEAR(S(0).end.position.x, 30.0f, 1e-4f);
  EXPECT_NEAR(S(0).length, 30.0f, 1e-4f);
  target.at = mlVector3D(30.0f, 10.0f, 0.0f);
  Frames(1, 0.1f);
  EXPECT_EQ(S(0).lockedCreature, &target);
  EXPECT_NEAR(S(0).end.position.y, 10.0f, 1e-4f);
  EXPECT_NEAR(S(0).length, std::sqrt(1000.0f), 1e-3f);
}

// A beam locked on `far` at (30, 0, 0) with `near` standing off to the side at (15, 10, 0); moving far's
// anchor to (30, 20, 0) swings the segment through near.
class RibbonBeamChain : public RibbonBeamLogic {
 protected:
  void SetUp() override {
    far = &range.Add(mlVector3D(30.0f, 0.0f, 0.0f));
    near = &range.Add(mlVector3D(15.0f, 10.0f, 0.0f));
    Fire();
    Frames(3, 0.1f);
    ASSERT_EQ(S(0).lockedCreature, far);
    far->at = mlVector3D(30.0f, 20.0f, 0.0f);
    Frames(1, 0.1f);
    ASSERT_EQ(S(0).lockedCreature, near) << "the swung segment touched near";
    ASSERT_EQ(S(1).lockedCreature, far) << "and leapt on from it to far";
    Frames(1, 0.1f);
  }
  Target* far = nullptr;
  Target* near = nullptr;
};

TEST_F(RibbonBeamChain, ASplitSegmentLeapsFromTheNewCreatureToTheOld) {
  EXPECT_EQ(ActiveCount(), 2);
  EXPECT_TRUE(S(1).active);
  // Re-anchored: muzzle to near, near to far.
  EXPECT_NEAR(S(0).start.position.x, 0.0f, 1e-4f);
  EXPECT_NEAR(S(0).end.position.y, 10.0f, 1e-4f);
  EXPECT_NEAR(S(1).start.position.x, 15.0f, 1e-4f);
  EXPECT_NEAR(S(1).start.position.y, 10.0f, 1e-4f);
  EXPECT_NEAR(S(1).end.position.y, 20.0f, 1e-4f);
  EXPECT_NEAR(S(1).length, std::sqrt(325.0f), 1e-3f);
  EXPECT_TRUE(logic.IsLockedOnto(near));
  EXPECT_TRUE(logic.IsLockedOnto(far));
}

TEST_F(RibbonBeamChain, ACreatureHeldByAnotherSegmentIsNotLockedAgain) {
  // near's anchor moved so that the first segment runs through far's box at (30, 0, 0).
  near->at = mlVector3D(40.0f, 0.0f, 0.0f);
  Frames(3, 0.1f);
  EXPECT_EQ(S(0).lockedCreature, near);
  EXPECT_EQ(S(1).lockedCreature, far);
  EXPECT_EQ(ActiveCount(), 2) << "far is held by segment 1: the beam passes on";
}

TEST_F(RibbonBeamChain, ALockedCreatureThatDiesIsDroppedAndTheLaterSegmentsReanchored) {
  near->Kill();
  Frames(1, 0.1f);
  EXPECT_EQ(S(0).lockedCreature, far) << "far moved up to the first segment";
  EXPECT_EQ(ActiveCount(), 1);
  EXPECT_NEAR(S(0).start.position.x, 0.0f, 1e-4f) << "anchored at the muzzle now";
  EXPECT_NEAR(S(0).length, std::sqrt(1300.0f), 1e-3f);
  EXPECT_EQ(S(1).lockedCreature, nullptr);
  // The segment still runs through near's body: the dead are passed, not locked again.
  Frames(3, 0.1f);
  EXPECT_EQ(S(0).lockedCreature, far);
  EXPECT_EQ(ActiveCount(), 1);
}

TEST_F(RibbonBeamChain, ALastSegmentsCreatureLeavingDropsOnlyThatSegment) {
  far->SetStatus(gmCreatureBase::Status_Dead);
  Frames(1, 0.1f);
  EXPECT_EQ(S(0).lockedCreature, near);
  EXPECT_FALSE(S(1).active);
  EXPECT_EQ(S(1).lockedCreature, nullptr);
}

TEST_F(RibbonBeamChain, LosingEveryCreatureFreesTheBeamWithTheFirstSegmentsLength) {
  near->Kill();
  far->Kill();
  Frames(1, 0.1f);
  EXPECT_EQ(S(0).lockedCreature, nullptr);
  EXPECT_TRUE(S(0).active);
  EXPECT_EQ(ActiveCount(), 1);
  EXPECT_NEAR(logic.GetFreeLength(), std::sqrt(325.0f), 1e-3f) << "the length of the segment removed last";
  EXPECT_NEAR(S(0).length, logic.GetFreeLength(), 1e-6f);
  // Free again, it grows from there.
  const float before = logic.GetFreeLength();
  Frames(1, 0.1f);
  EXPECT_NEAR(logic.GetFreeLength(), std::min(before + 20.0f, 100.0f), 1e-3f);
}

TEST_F(RibbonBeamLogic, ACreatureMoreThanAHundredFromItsAnchorIsDropped) {
  Target& target = range.Add(mlVector3D(30.0f, 0.0f, 0.0f));
  Fire();
  Frames(3, 0.1f);
  ASSERT_EQ(S(0).lockedCreature, &target);
  target.at = mlVector3D(100.0f, 0.0f, 0.0f);
  Frames(1, 0.1f);
  EXPECT_EQ(S(0).lockedCreature, &target) << "100 is still in reach";
  target.at = mlVector3D(100.5f, 0.0f, 0.0f);
  Frames(1, 0.1f);
  EXPECT_EQ(S(0).lockedCreature, nullptr);
  EXPECT_EQ(ActiveCount(), 1);
}

TEST_F(RibbonBeamLogic, BendsDecayByThreeTenthsASecondAndABendBeyondOneFortyDetaches) {
  RB::Segment s;
  s.startBend = mlVector3D(10.0f, 0.0f, 0.0f);
  s.endBend = mlVector3D(0.0f, -20.0f, 0.0f);
  s.end.position = mlVector3D(30.0f, 0.0f, 0.0f);
  s.Update(0.5f, mlQuaternionIdentity);
  EXPECT_NEAR(s.startBend.x, 8.5f, 1e-5f);
  EXPECT_NEAR(s.endBend.y, -17.0f, 1e-5f);
  EXPECT_NEAR(s.start.tangent.x, 30.0f * 0.333f + 8.5f, 1e-4f) << "a third of the chord plus the bend";
  EXPECT_NEAR(s.end.tangent.y, -17.0f, 1e-4f);

  const struct {
    float bend;
    bool kept;
  } cases[] = {{139.0f, true}, {141.0f, false}};
  Target& target = range.Add(mlVector3D(30.0f, 0.0f, 0.0f));
  for (const auto& c : cases) {
    Fire();
    Frames(3, 0.1f);
    ASSERT_EQ(S(0).lockedCreature, &target);
    logic.GetSegment(0).endBend = mlVector3D(0.0f, 0.0f, c.bend);
    logic.Update(0.0f);
    EXPECT_EQ(S(0).lockedCreature != nullptr, c.kept) << c.bend;
  }
}

TEST(RibbonBeamSegment, CopyFromTakesThePartOfTheCurveAndOnlyTheFarPartKeepsTheCreature) {
  Target creature(mlVector3D(10.0f, 0.0f, 0.0f));
  RB::Segment source;
  source.start = {mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(10.0f, 0.0f, 0.0f)};
  source.end = {mlVector3D(10.0f, 0.0f, 0.0f), mlVector3D(10.0f, 0.0f, 0.0f)};
  source.active = true;
  source.lockedCreature = &creature;
  source.hitFraction = 0.4f;
  source.worldHitCount = 2;
  const struct {
    float from, to;
    float startX, endX;
    bool keeps;
  } cases[] = {{0.0f, 0.5f, 0.0f, 5.0f, false}, {0.5f, 1.0f, 5.0f, 10.0f, true}, {0.0f, 1.0f, 0.0f, 10.0f, true}};
  for (const auto& c : cases) {
    RB::Segment part;
    part.CopyFrom(source, c.from, c.to);
    EXPECT_NEAR(part.start.position.x, c.startX, 1e-4f) << c.from << " " << c.to;
    EXPECT_NEAR(part.end.position.x, c.endX, 1e-4f);
    EXPECT_NEAR(part.length, c.endX - c.startX, 1e-4f);
    EXPECT_EQ(part.lockedCreature, c.keeps ? &creature : nullptr);
    EXPECT_EQ(part.hitFraction, -1.0f);
    EXPECT_EQ(part.worldHitCount, 2);
    EXPECT_TRUE(part.active);
  }
  // Along y, the part is turned from X onto y.
  RB::Segment turned = source;
  turned.end.position = mlVector3D(0.0f, 10.0f, 0.0f);
  RB::Segment part;
  part.CopyFrom(turned, 0.0f, 1.0f);
  const mlVector3D forward = part.rotation.TransformVectorX();
  EXPECT_NEAR(forward.y, 1.0f, 1e-4f);
}

TEST(RibbonBeamSegment, APartOfNoLengthKeepsTheIdentityRotation) {
  RB::Segment source;
  source.start = {mlVector3D(3.0f, 4.0f, 5.0f), mlVector3D(1.0f, 0.0f, 0.0f)};
  source.end = {mlVector3D(3.0f, 4.0f, 5.0f), mlVector3D(1.0f, 0.0f, 0.0f)};
  RB::Segment part;
  part.rotation = mlQuaternion(0.0f, 1.0f, 0.0f, 0.0f);
  part.CopyFrom(source, 0.3f, 0.3f);
  EXPECT_EQ(part.length, 0.0f);
  EXPECT_EQ(part.rotation.w, 1.0f);
  EXPECT_EQ(part.rotation.x, 0.0f);
  EXPECT_EQ(part.rotation.y, 0.0f);
  EXPECT_EQ(part.rotation.z, 0.0f);
}

TEST_F(RibbonBeamLogic, InitLeavesOneFreeSegmentAndResetClearsEverything) {
  Target& target = range.Add(mlVector3D(30.0f, 0.0f, 0.0f));
  Fire(mlVector3D(0.0f, 0.0f, 0.0f));
  Frames(3, 0.1f);
  ASSERT_EQ(S(0).lockedCreature, &target);
  logic.Reset();
  EXPECT_FALSE(logic.IsActive());
  for (int i = 0; i < RB::c_segmentCount; ++i) {
    EXPECT_FALSE(S(i).active) << i;
    EXPECT_EQ(S(i).lockedCreature, nullptr);
    EXPECT_EQ(S(i).length, 0.0f);
  }
  EXPECT_EQ(logic.GetSourceDirection().x, 1.0f);
  logic.Init();
  EXPECT_TRUE(S(0).active);
  EXPECT_EQ(ActiveCount(), 1);
  EXPECT_EQ(logic.GetFreeLength(), 0.0f);
  EXPECT_EQ(logic.GetSourceDirection().MagnitudeSquared(), 0.0f);
}

TEST_F(RibbonBeamLogic, TheScenesIgnoreMaskIsTheSameAfterTheBeamsTests) {
  plCollisionScene::s_geometryIgnoreMask = 0x10;
  Fire();
  Frames(4, 0.1f);
  EXPECT_EQ(plCollisionScene::s_geometryIgnoreMask, 0x10);
  plCollisionScene::s_geometryIgnoreMask = 0;
}

TEST(RibbonBeamSegmentsInUse, TheCountStaysWithinTheFourSegments) {
  RB logic;
  EXPECT_EQ(logic.GetSegmentsInUse(), 4);
  const struct {
    int asked, kept;
  } cases[] = {{3, 3}, {0, 1}, {9, 4}, {-2, 1}};
  for (const auto& c : cases) {
    logic.SetSegmentsInUse(c.asked);
    EXPECT_EQ(logic.GetSegmentsInUse(), c.kept) << c.asked;
  }
}

}  // namespace ribbonBeamLogicTest
