// The player's target list over creatures of the test's own: which creatures are left out, the angles from
// the aim and the camera (the robot turned and off the origin), the sort, and the three picking questions.
#include "game/player/GM_MorphonTargetList.h"

#include "collision/PL_CollisionModelSphere.h"
#include "game/actors/actors/GM_ActorBase.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/weapons/hitlocations/GM_HitLocationCollisionHelper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace morphonTargetListTest {

// A turn about Z, with w first and half the angle in both terms, so Yaw(a) carries +X to (cos a,
// sin a, 0), the same sense in which Ahead lays out its points.
mlQuaternion Yaw(float angle) {
  return mlQuaternion(std::cos(0.5f * angle), 0.0f, 0.0f, std::sin(0.5f * angle));
}

// An actor whose collision body is a ball of the given radius (none for 0).
class Body : public gmActorBase {
 public:
  // The helper is given the address of m_ball, so the ball is declared first: members die in
  // reverse order, and the helper goes before the shape it points to. A radius of 0 or less
  // returns early and leaves the actor without a collision body.
  explicit Body(float radius) : m_ball(mlVector3DZero, radius), m_hitLocations(this) {
    if (radius <= 0.0f) return;
    m_hitLocations.ShareMainShape(&m_ball, nullptr);
    SetHitLocationCollision(&m_hitLocations);
  }
  // The base class outlives the members during destruction, so its pointer to the helper is taken
  // back here, while the helper still exists.
  ~Body() override { SetHitLocationCollision(nullptr); }

 private:
  plCollisionModelSphere m_ball;
  gmHitLocationCollisionHelper m_hitLocations;
};

// A creature with an actor of some health and target points at fixed places.
class Target : public gmCreatureBase {
 public:
  // The actor is handed over in the body because m_body is a member and does not exist yet while
  // the base constructor runs.
  Target(std::uint64_t type, std::vector<mlVector3D> points, float health = 100.0f, float radius = 0.0f)
      : gmCreatureBase(nullptr, type), m_points(std::move(points)), m_body(radius) {
    m_body.SetHealth(health);
    SetActor(&m_body);
  }
  ~Target() override { SetActor(nullptr); }
  mlVector3D GetPosition() const override { return m_points.empty() ? mlVector3DZero : m_points[0]; }
  int GetTargetPositionCount() const override { return static_cast<int>(m_points.size()); }
  // A bad index answers false and leaves out untouched.
  bool GetTargetPosition(int index, mlVector3D& out) const override {
    if (index < 0 || index >= GetTargetPositionCount()) return false;
    out = m_points[static_cast<std::size_t>(index)];
    return true;
  }
  // Takes the actor away from a creature that is still in the list, to test entries that have gone
  // stale since the last Update.
  void Drop() { SetActor(nullptr); }

 private:
  std::vector<mlVector3D> m_points;
  Body m_body;
};

// The robot at (20, -7), its eye 4 above (unless a test sets it), aiming `aimYaw`; the camera turned `cameraYaw`.
class TargetList : public ::testing::Test {
 protected:
  // The yaw is a world angle, not one relative to the aim, so the expected aim angle is yaw minus
  // aimYaw. The default rise of 4 matches the eye's height and gives an elevation of 0.
  mlVector3D Ahead(float yaw, float distance, float rise = 4.0f) const {
    return m_viewer.position + mlVector3D(distance * std::cos(yaw), distance * std::sin(yaw), rise);
  }
  void Aim(float aimYaw, float cameraYaw) {
    m_viewer.aim = Yaw(aimYaw);
    m_viewer.camera = Yaw(cameraYaw);
  }
  // The list receives plain pointers while m_targets keeps ownership, so after m_targets is
  // cleared an Update has to come before the next look at the list.
  void Update(float range = 100.0f) {
    std::vector<gmCreatureBase*> creatures;
    for (auto& t : m_targets) creatures.push_back(t.get());
    m_list.UpdateTargets(range, m_viewer, creatures);
  }
  // The returned pointer stays good when more targets are added: the vector moves its unique_ptrs,
  // not the creatures.
  Target* Add(std::uint64_t type, std::vector<mlVector3D> points, float health = 100.0f, float radius = 0.0f) {
    m_targets.push_back(std::make_unique<Target>(type, std::move(points), health, radius));
    return m_targets.back().get();
  }

  gmMorphonTargetList m_list;
  gmMorphonTargetList::Viewer m_viewer = [] {
    gmMorphonTargetList::Viewer v;
    v.position = mlVector3D(20.0f, -7.0f, 1.0f);
    v.targetPoint = v.position + mlVector3D(0.0f, 0.0f, 4.0f);
    return v;
  }();
  std::vector<std::unique_ptr<Target>> m_targets;
};

TEST_F(TargetList, OnlyTheWholeWordsOfThePlayerAndTheCompanionAreLeftOut) {
  struct Case {
    std::uint64_t type;
    bool listed;
  };
  // The type is compared as a whole: 0x2 | 0x8 holds the player's bit and is still listed, which a
  // bit test would get wrong.
  for (const Case& c : {Case{0x2, false}, Case{0x40000000, false}, Case{0x2 | 0x8, true},
                        Case{0x40000000 | 0x2, true}, Case{0x10, true}}) {
    m_targets.clear();
    Add(c.type, {Ahead(0.3f, 10.0f)});
    Update();
    EXPECT_EQ(m_list.GetTargets().size(), c.listed ? 1u : 0u) << std::hex << c.type;
  }
}

TEST_F(TargetList, AnglesComeFromTheAimAndTheCameraAndTheListSortsByAim) {
  Aim(1.0f, -0.5f);
  // With the aim at 1.0 and the camera at -0.5, the point at yaw 1.4 has aim angle 0.4, and the
  // one at 0.9 has aim angle -0.1 and camera angle 0.9 + 0.5 = 1.4. The second point therefore
  // sorts first, which is why position index 1 is expected at the front.
  Add(0x10, {Ahead(1.4f, 12.0f), Ahead(0.9f, 12.0f, 4.0f + 12.0f * std::tan(0.3f))});
  Add(0x10, {Ahead(1.0f + 3.14159265f, 8.0f)});
  Update();
  const auto& all = m_list.GetTargets();
  ASSERT_EQ(all.size(), 3u);
  // Exactly behind sits at pi (or -pi): last (or first).
  const bool behindFirst = all.front().creature == m_targets[1].get();
  const auto& behind = behindFirst ? all.front() : all.back();
  EXPECT_EQ(behind.creature, m_targets[1].get());
  EXPECT_NEAR(std::fabs(behind.aimAngle), 3.14159265f, 1e-4f);
  // Rounding decides the sign of the angle behind, so that entry is cut from whichever end it
  // landed on, leaving the two points in front at indices 0 and 1.
  const std::vector<gmMorphonTargetList::MorphonTarget> targets(all.begin() + (behindFirst ? 1 : 0),
                                                                all.end() - (behindFirst ? 0 : 1));
  EXPECT_NEAR(targets[0].aimAngle, -0.1f, 1e-4f);
  EXPECT_NEAR(targets[0].cameraAngle, 1.4f, 1e-4f);
  EXPECT_NEAR(targets[0].elevation, 0.3f, 1e-4f);
  EXPECT_EQ(targets[0].targetPositionIndex, 1);
  EXPECT_NEAR(targets[1].aimAngle, 0.4f, 1e-4f);
  EXPECT_NEAR(targets[1].distance, 12.0f, 1e-3f) << "both points of a creature carry its distance";
  for (std::size_t i = 1; i < all.size(); ++i) EXPECT_LE(all[i - 1].aimAngle, all[i].aimAngle);
}

// The elevation is seen from the viewer's eye, at four fifths of the figure's height (4 on the characters'
// standard 5-high figure): a soldier's point a step ahead and a unit up lies far below the melee pick's 50
// degrees from the eye of a 5-high figure and well within them from a 1.8-high one's; from a 0.5-high one it
// lies above.
TEST_F(TargetList, TheElevationIsSeenFromAnEyeAtTheFiguresHeight) {
  struct Case {
    float figureHeight;
    float eyeHeight;
    bool picked;
  };
  // The point is 1 ahead and 1 up. From an eye at 4 it is seen at atan(-3), about -72 degrees,
  // outside the 50; from 1.44 at about -24 and from 0.4 at about +31, both inside.
  for (const Case& c : {Case{5.0f, 4.0f, false}, Case{1.8f, 1.44f, true}, Case{0.5f, 0.4f, true}}) {
    SCOPED_TRACE(c.figureHeight);
    m_targets.clear();
    m_viewer.eyeHeight = gmMorphonTargetList::EyeHeight(c.figureHeight);
    EXPECT_FLOAT_EQ(m_viewer.eyeHeight, c.eyeHeight);
    // Distance runs between target points, not from the eye. With this one at 1.2 the soldier is
    // about 1.02 away in each case, inside the pick's 1.5, so the elevation alone decides.
    m_viewer.targetPoint = m_viewer.position + mlVector3D(0.0f, 0.0f, 1.2f);
    Target* soldier = Add(0x400, {Ahead(0.0f, 1.0f, 1.0f)});
    Update();
    ASSERT_EQ(m_list.GetTargets().size(), 1u);
    EXPECT_NEAR(m_list.GetTargets()[0].elevation, std::atan2(1.0f - c.eyeHeight, 1.0f), 1e-4f);
    EXPECT_EQ(m_list.PickTarget(1.5f, 0.7853982f, 0.8726646f, false), c.picked ? soldier : nullptr);
  }
}

// The distance between the target points is less the collision radii of both actors: the range's cut, the
// entries and the current target's distance alike. An actor without a collision body counts 0.
TEST_F(TargetList, TheDistanceIsLessTheCollisionRadiiOfBothActors) {
  struct Case {
    float playerRadius;
    float targetRadius;
  };
  for (const Case& c : {Case{0.0f, 0.0f}, Case{0.0f, 0.75f}, Case{0.5f, 0.0f}, Case{0.5f, 0.75f}}) {
    SCOPED_TRACE(testing::Message() << c.playerRadius << " " << c.targetRadius);
    m_targets.clear();
    Target player(0x2, {m_viewer.targetPoint}, 100.0f, c.playerRadius);
    m_viewer.player = &player;
    Target* soldier = Add(0x400, {Ahead(0.0f, 10.0f)}, 100.0f, c.targetRadius);
    const float expected = 10.0f - (c.playerRadius + c.targetRadius);
    // The range is set 0.01 to either side of the expected distance. With radii 0.5 and 0.75 that
    // is 10 - 1.25 = 8.75: listed at 8.76, gone at 8.74.
    Update(expected + 0.01f);
    ASSERT_EQ(m_list.GetTargets().size(), 1u);
    EXPECT_NEAR(m_list.GetTargets()[0].distance, expected, 1e-4f);
    m_list.SetCurrentTarget(soldier);
    EXPECT_NEAR(m_list.GetCurrentTargetDistance(), expected, 1e-4f);
    Update(expected - 0.01f);
    EXPECT_TRUE(m_list.GetTargets().empty());
    // The list and the viewer must let go here: player dies at the end of this round, and the
    // soldier when the next round clears m_targets.
    m_list.SetCurrentTarget(nullptr);
    m_viewer.player = nullptr;
  }
}

TEST_F(TargetList, ACreatureBeyondTheRangeIsLeftOutWhole) {
  // Point 1 is only 5 away, yet it falls with point 0 at range 29.9 and comes back with it at
  // 30.1; points are not cut one by one.
  Add(0x10, {Ahead(0.0f, 30.0f), Ahead(0.0f, 5.0f)});
  Update(29.9f);
  EXPECT_TRUE(m_list.GetTargets().empty()) << "its point 0 decides";
  Update(30.1f);
  EXPECT_EQ(m_list.GetTargets().size(), 2u);
}

TEST_F(TargetList, PickingSkipsTheDeadAndTakesTheSmallestAngle) {
  // Without health but at angle 0, this one would win each pick if the dead were not skipped.
  Target* dead = Add(0x10, {Ahead(0.0f, 10.0f)}, 0.0f);
  Target* two = Add(0x10, {Ahead(-0.2f, 10.0f), Ahead(0.1f, 10.0f)});
  Target* far = Add(0x10, {Ahead(0.05f, 40.0f)});
  Update();
  EXPECT_EQ(m_list.PickTarget(100.0f, 1.0f, 1.0f, false), far) << "0.05 beats 0.1; the dead one at 0 never";
  EXPECT_EQ(m_list.PickTarget(20.0f, 1.0f, 1.0f, false), two) << "in range, the point at 0.1 answers";
  EXPECT_EQ(m_list.PickTarget(20.0f, 0.15f, 1.0f, false), two);
  // Within 20 the smallest angle left is 0.1, over this limit; the one at 0.05 is 40 away and is
  // cut by the range.
  EXPECT_EQ(m_list.PickTarget(20.0f, 0.05f, 1.0f, false), nullptr);
  EXPECT_TRUE(m_list.AvailableTarget(20.0f, 0.1001f, 1.0f, false));
  EXPECT_FALSE(m_list.AvailableTarget(20.0f, 0.0999f, 1.0f, false));
  EXPECT_NE(m_list.PickTarget(100.0f, 10.0f, 10.0f, false), dead);
  // There is no Update after this, so the entries still stand in the list: the picking itself has
  // to check that the creature still has an actor.
  two->Drop();
  far->Drop();
  EXPECT_FALSE(m_list.AvailableTarget(100.0f, 10.0f, 10.0f, false)) << "no actor, no target";
}

TEST_F(TargetList, AZeroAngleTakesOnlyAnAngleOfExactlyZero) {
  // At yaw 0 the sine is exactly 0, so the angle is exactly 0 and can be compared without a
  // tolerance. The other target is nearer but 0.001 off, and a limit of 0 must refuse it.
  Add(0x10, {Ahead(0.0f, 10.0f)});
  Add(0x10, {Ahead(0.001f, 5.0f)});
  Update();
  ASSERT_EQ(m_list.GetTargets().size(), 2u);
  EXPECT_EQ(m_list.GetTargets()[0].aimAngle, 0.0f);
  EXPECT_EQ(m_list.PickTarget(100.0f, 0.0f, 1.0f, false), m_targets[0].get());
  EXPECT_EQ(m_list.PickTarget(100.0f, 0.0f, 1.0f, true), m_targets[0].get()) << "camera along the aim";
}

TEST_F(TargetList, TheCameraAngleAnswersWhenAsked) {
  Aim(0.0f, 0.8f);
  // Each target is at 0 by one measure and 0.8 away by the other, so with a limit of 0.1 exactly
  // one can answer each question.
  Target* seen = Add(0x10, {Ahead(0.8f, 10.0f)});
  Target* aimed = Add(0x10, {Ahead(0.0f, 10.0f)});
  Update();
  EXPECT_EQ(m_list.PickTarget(100.0f, 0.1f, 1.0f, true), seen);
  EXPECT_EQ(m_list.PickTarget(100.0f, 0.1f, 1.0f, false), aimed);
}

TEST_F(TargetList, TheAimDirectionKeepsTheCurrentTargetInRangeButNoDropShip) {
  const mlVector3D forward(0.0f, 1.0f, 0.0f);
  Target* ahead = Add(0x10, {Ahead(1.5708f, 10.0f, 0.0f)});
  Target* aside = Add(0x10, {Ahead(0.0f, 6.0f, 0.0f)});
  Target* ship = Add(0x200000, {Ahead(-1.5708f, 6.0f, 0.0f)});
  Update();
  // The second argument is a bound the alignment must exceed, not an angle. A target straight
  // ahead reaches 1 at most and fails 1.0, but passes 0.5.
  EXPECT_EQ(m_list.PickTargetByAimDirection(100.0f, 1.0f, m_viewer.position, forward), nullptr)
      << "nothing is better aligned than exactly ahead";
  EXPECT_EQ(m_list.PickTargetByAimDirection(100.0f, 0.5f, m_viewer.position, forward), ahead);
  m_list.SetCurrentTarget(aside);
  EXPECT_NEAR(m_list.GetCurrentTargetDistance(), std::sqrt(36.0f + 16.0f), 1e-3f);
  // The current target is kept on range alone: aside lies square to the direction, with no
  // alignment at all, and still answers.
  EXPECT_EQ(m_list.PickTargetByAimDirection(100.0f, 1.0f, m_viewer.position, forward), aside);
  // The current target is about 7.2 away here, since its point lies 4 below the viewer's, so a
  // range of 5 drops it.
  EXPECT_EQ(m_list.PickTargetByAimDirection(5.0f, 0.5f, m_viewer.position, forward), nullptr)
      << "out of range, the current target goes; the others are out of range too";
  // Only the target point moves, and the direction test below still starts from m_viewer.position.
  // So ahead remains straight ahead although the distances have grown to about 100.
  m_viewer.targetPoint = m_viewer.targetPoint + mlVector3D(100.0f, 0.0f, 0.0f);
  Update(1000.0f);
  EXPECT_GT(m_list.GetCurrentTargetDistance(), 90.0f) << "the list refreshes the current target's distance";
  m_list.SetCurrentTarget(ship);
  EXPECT_EQ(m_list.PickTargetByAimDirection(1000.0f, 0.5f, m_viewer.position, forward), ahead)
      << "a drop ship is not kept";
}

}  // namespace morphonTargetListTest
