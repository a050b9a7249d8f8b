/*
 * Checks how an actor's weapon borrows a gun from a manager, aims it and decides whether it may
 * fire. The first fixture mounts plain, ballistic and homing weapons on a test actor and follows a
 * shot from the point of interest through target, muzzle and arc to the lent gun. The second
 * places real creatures round a fixed line of fire to test the protection of friends. Setup values
 * such as the weapon type have to be filled in before Initialise, which reserves the gun.
 */
#include "game/ai/commands/GM_ActorWeapon.h"

#include "game/actors/actors/GM_ActorInterestPointInfo.h"
#include "game/actors/GM_CreatureDataManager.h"
#include "game/actors/GM_CreatureSystem.h"
#include "game/ai/commands/GM_ActorWeaponBallistic.h"
#include "game/ai/commands/GM_ActorWeaponHoming.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/cutscenes/GM_CutSceneSystem.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/player/GM_PlayerManager.h"
#include "game/weapons/homingmissile/GM_HomingMissileWeapon.h"
#include "game/weapons/GM_WeaponBase2.h"
#include "game/weapons/GM_WeaponLogicAttributeArtillery.h"
#include "game/weapons/GM_WeaponManagerBase2.h"
#include "game/weapons/GM_WeaponSystem2.h"
#include "tests/game/actors/TS_ActorsData.h"
#include "tests/game/actors/TS_CreatureLife.h"
#include "tests/game/actors/TS_LevelCollision.h"
#include "tests/game/ai/commands/TS_CommandActor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace {

// An actor weapon of the test weapon type on the test actor's first node, lent by a manager of recording
// weapons over an artillery attribute of mass 1.
class ActorWeapon : public tsCommand::Fixture {
 protected:
  ActorWeapon() : actor(Make()) {
    artillery.projectileMass = 1.0f;
    // The pool lends the weapon added last first: the plain one, then the homing one.
    manager.AddWeapon(new gmHomingMissileWeapon(nullptr, &artillery));
    // Both guns point at the artillery attribute, which is declared before the manager and so is
    // destroyed after it.
    manager.AddWeapon(new gmWeaponBase2(&artillery));
    weapons.SetWeaponManager(gmWeaponTypes::WeaponType_TestWeapon, &manager);
  }
  template <class W>
  std::unique_ptr<W> Mount(int aimMode = 0) {
    auto weapon = std::make_unique<W>(&actor);
    weapon->GetSetup()->weaponType = gmWeaponTypes::WeaponType_TestWeapon;
    weapon->GetSetup()->aimMode = aimMode;
    // Type and aim mode are set first because this call uses them: the type picks the manager to
    // borrow from, and the mode decides whether the gun hangs on the node or on a transform.
    weapon->Initialise(nullptr, actor.GetAnimationActor()->GetNodeData(0));
    return weapon;
  }

  gmWeaponSystem2 weapons;
  gmWeaponLogicAttributeArtillery artillery;
  gmWeaponManagerBase2 manager;
  tsCommand::Actor& actor;
  gxSceneNode scene;
};

TEST_F(ActorWeapon, ItReservesItsWeaponAndGivesItBackAndATypeWithoutAManagerHasNone) {
  auto weapon = Mount<gmActorWeapon>();
  ASSERT_NE(weapon->GetWeapon(), nullptr);
  // The manager starts with two guns; one is lent while the weapon is mounted, and both are free
  // again after Uninitialise.
  EXPECT_EQ(manager.GetFreeCount(), 1);
  EXPECT_EQ(weapon->GetWeapon()->GetMuzzleNode(), actor.GetAnimationActor()->GetNodeData(0)) << "aim mode 0";
  weapon->Uninitialise();
  EXPECT_EQ(manager.GetFreeCount(), 2);
  EXPECT_EQ(weapon->GetWeapon(), nullptr);

  // With no manager for its type the weapon stays uninitialised. Its calls must still be harmless:
  // no shot, a range of 0, and no crash in UnFire or Reset.
  gmActorWeapon unmanaged(&actor);
  unmanaged.GetSetup()->weaponType = gmWeaponTypes::WeaponType_Flare;
  unmanaged.Initialise(nullptr, actor.GetAnimationActor()->GetNodeData(0));
  EXPECT_FALSE(unmanaged.IsInitialised());
  EXPECT_FALSE(unmanaged.Fire(mlVector3DZero));
  unmanaged.UnFire(0.0f);
  unmanaged.Reset();
  EXPECT_EQ(unmanaged.GetWeaponRange(), 0.0f);

  // A missing node is treated differently from a missing manager: it ends the program.
  gmActorWeapon nodeless(&actor);
  nodeless.GetSetup()->weaponType = gmWeaponTypes::WeaponType_TestWeapon;
  EXPECT_EXIT(nodeless.Initialise(nullptr, nullptr), ::testing::ExitedWithCode(1), "Generic fatal error");
}

TEST_F(ActorWeapon, AZeroOffsetNeverAsksForCollisionAndAnOffsetInsideABoxStopsTheShot) {
  // A box like the sample level's BoxA (x 2.5 to 3.5 about y 0, z 0 to 1) of scene type 0x01000000.
  const float x0 = 2.5f, x1 = 3.5f;
  // Three faces are enough for these lines: the front at x 2.5, the back at x 3.5 and the top at z
  // 1.
  std::vector<ts::StripData> box = {
      ts::Quad({x0, -0.5f, 0}, {x0, 0.5f, 0}, {x0, -0.5f, 1}, {x0, 0.5f, 1}, "BoxA"),
      ts::Quad({x1, -0.5f, 0}, {x1, 0.5f, 0}, {x1, -0.5f, 1}, {x1, 0.5f, 1}, "BoxA"),
      ts::Quad({x0, -0.5f, 1}, {x1, -0.5f, 1}, {x0, 0.5f, 1}, {x1, 0.5f, 1}, "BoxA")};
  tsLevelCollision::LevelCollision level(box, {"BoxA"});
  plCollisionScene::FindSceneMaterial("BoxA")->SetTypeAttributes(0x01000000);
  auto weapon = Mount<gmActorWeapon>();
  struct Case {
    mlVector3D offset;
    bool clear;
  };
  // In order: no offset, a point inside the box, one half a unit short of its front, one half a
  // unit above its top, and one well to the side.
  const Case cases[] = {{mlVector3DZero, true},
                        {mlVector3D(3.0f, 0.0f, 0.5f), false},
                        {mlVector3D(2.0f, 0.0f, 0.5f), true},
                        {mlVector3D(3.0f, 0.0f, 1.5f), true},
                        {mlVector3D(0.0f, 3.0f, 0.5f), true}};
  for (const Case& k : cases) {
    // The gun's record grows over the cases, so each one compares against the size it found.
    const size_t before = weapon->GetWeapon()->calls.size();
    EXPECT_EQ(weapon->IsWeaponClearOfCollision(k.offset), k.clear) << k.offset.x << " " << k.offset.z;
    EXPECT_EQ(weapon->Fire(k.offset), k.clear);
    EXPECT_EQ(weapon->GetWeapon()->calls.size(), before + (k.clear ? 1u : 0u)) << "fired only when clear";
  }
  // Standing in the box, the zero offset still fires: it makes no test.
  actor.GetAnimationActor()->SetPosition(mlVector3D(3.0f, 0.0f, 0.0f));
  EXPECT_TRUE(weapon->Fire(mlVector3DZero));
  // From x 3 an offset of 1 reaches beyond the back face at 3.5, so the way to the muzzle crosses
  // the box.
  EXPECT_FALSE(weapon->Fire(mlVector3D(1.0f, 0.0f, 0.5f)));
}

TEST_F(ActorWeapon, ARagdollPlayerOrACutSceneMakesItNotReady) {
  auto weapon = Mount<gmActorWeapon>();
  // The player manager is global state, so the player set here is cleared again at the end of the
  // test.
  gmPlayerManager::SetPlayer(std::make_unique<gmMorphonCreature>(0, scene, 0, mlVector3DZero, 0.0f, 1.0f));
  EXPECT_TRUE(weapon->IsReadyToFire());
  gmPlayerManager::GetPlayerCreature(0)->SetState(gmMorphonCreature::c_ragdollState);
  EXPECT_FALSE(weapon->IsReadyToFire());
  // The ragdoll state is undone first, so the refusal that follows comes from the cut scene alone.
  gmPlayerManager::GetPlayerCreature(0)->SetState(0);
  gmCutSceneSystem::SetCutSceneActive(true);
  EXPECT_FALSE(weapon->IsReadyToFire());
  gmCutSceneSystem::SetCutSceneActive(false);
  EXPECT_TRUE(weapon->IsReadyToFire());
  gmPlayerManager::Clear();
}

TEST_F(ActorWeapon, TheBallisticArcPicksItsSpeedByRangeAndItsElevationFromGravity) {
  auto weapon = Mount<gmActorWeaponBallistic>();
  struct Case {
    float d;
    float dz;
    float speed;
  };
  // The rows at 1000 and 1000.1 mark the change of speed: up to and including 1000 it is 60,
  // beyond that 150. The last two rows aim above and below the launch point.
  for (const Case& k : {Case{10.0f, 0.0f, 60.0f}, Case{500.0f, 0.0f, 60.0f}, Case{1000.0f, 0.0f, 60.0f},
                        Case{1000.1f, 0.0f, 150.0f}, Case{300.0f, 20.0f, 60.0f}, Case{300.0f, -40.0f, 60.0f}}) {
    const mlVector3D launch(1.0f, 2.0f, 3.0f);
    // The factors 0.6 and 0.8 form a 3-4-5 triangle, so the horizontal distance is exactly d
    // although the shot runs along neither axis.
    const mlVector3D aim(launch.x + k.d * 0.6f, launch.y + k.d * 0.8f, launch.z + k.dz);
    weapon->SolveArc(launch, aim);
    const float t = k.d / k.speed;
    // The speed is the horizontal part only, and w is the upward speed needed to arrive at height
    // dz after t. For d 300 and dz 20, t is 5 and w is 4 + 24.5 = 28.5.
    const float w = k.dz / t + 0.5f * 9.8f * t;
    EXPECT_NEAR(weapon->GetElevation(), std::atan2(w, k.speed), 1e-4f) << k.d;
    // The solver writes the full launch speed into the shared attribute. For d 300 on level ground
    // that is the root of 60² + 24.5², about 64.8.
    EXPECT_NEAR(artillery.startingSpeed, std::sqrt(k.speed * k.speed + w * w), 1e-2f) << k.d;
    if (k.dz == 0.0f && k.d <= 1000.0f) {
      EXPECT_NEAR(weapon->GetElevation(), std::atan2(4.9f * k.d / 60.0f, 60.0f), 1e-4f);
    }
  }
  // A speed set by hand replaces the choice by range: 100 units at 20 take 5 s, so the upward
  // speed is 4.9 * 5 = 24.5.
  weapon->SetLaunchSpeed(20.0f);
  weapon->SolveArc(mlVector3DZero, mlVector3D(100.0f, 0.0f, 0.0f));
  EXPECT_NEAR(weapon->GetElevation(), std::atan2(4.9f * 5.0f, 20.0f), 1e-4f) << "a set launch speed";
}

TEST_F(ActorWeapon, ABallisticTargetStraightAboveOrBelowIsAimedStraightUpOrDown) {
  auto weapon = Mount<gmActorWeaponBallistic>();
  // The horizontal distance is 0 here, and so is the flight time, by which the height would be
  // divided. The elevation must become a quarter turn, and the speed must stay finite.
  weapon->SolveArc(mlVector3D(4, 4, 0), mlVector3D(4, 4, 30));
  EXPECT_FLOAT_EQ(weapon->GetElevation(), 1.5707964f);
  EXPECT_TRUE(std::isfinite(artillery.startingSpeed));
  weapon->SolveArc(mlVector3D(4, 4, 0), mlVector3D(4, 4, -30));
  EXPECT_FLOAT_EQ(weapon->GetElevation(), -1.5707964f);
  EXPECT_TRUE(std::isfinite(artillery.startingSpeed));
}

TEST_F(ActorWeapon, AConstraintOfMinusOneOrZeroLeavesTheMuzzleFree) {
  // Only a positive limit constrains the muzzle. Both -1 and 0 let it turn all the way.
  for (float limit : {-1.0f, 0.0f, 0.2f}) {
    auto weapon = Mount<gmActorWeapon>(gmActorWeaponSetup::AimMode_NodeLocal);
    weapon->GetSetup()->muzzleConstraintAngle = limit;
    weapon->GetInterest()->SetInterest(mlVector3D(0.0f, 50.0f, 1.0f));
    weapon->CalculateTarget();
    weapon->Aim();
    const mlEulerAngles e = mlEulerAnglesFromQuaternion(weapon->GetMuzzleTransform().GetRotation());
    // The turn may show up on any axis, so the largest of the three angles is held against the
    // limit, in radians.
    const float largest = std::max({std::fabs(e.x), std::fabs(e.y), std::fabs(e.z)});
    if (limit > 0.0f)
      EXPECT_LE(largest, limit + 1e-4f);
    else
      EXPECT_GT(largest, 1.0f) << limit << ": about a quarter turn to the left";
    // The manager has two guns and the loop mounts three times, so each round gives its gun back.
    weapon->Uninitialise();
  }
}

TEST_F(ActorWeapon, AWorldTransformMuzzleLooksAtTheTargetFromTheNodeAndItsOffset) {
  auto weapon = Mount<gmActorWeapon>(gmActorWeaponSetup::AimMode_World);
  EXPECT_EQ(weapon->GetWeapon()->GetMuzzleTransform(), &weapon->GetMuzzleTransform()) << "mounted by transform";
  mlTransform node;
  actor.GetAnimationActor()->BuildLocalToWorldTransform(node, weapon->GetMuzzleNode());
  weapon->GetSetup()->muzzleOffset = mlVector3D(0.0f, 0.0f, 2.0f);
  const mlVector3D muzzle = node.GetTranslation() + mlVector3D(0.0f, 0.0f, 2.0f);
  // The target lies level with the offset muzzle, not with the node. Aiming from the node would
  // tilt the direction by about 11 degrees and give a y of 0.98, outside the tolerance below.
  weapon->GetInterest()->SetInterest(muzzle + mlVector3D(0.0f, 10.0f, 0.0f));
  weapon->CalculateTarget();
  weapon->Aim();
  const mlTransform& t = weapon->GetMuzzleTransform();
  EXPECT_NEAR(t.GetTranslation().x, muzzle.x, 1e-4f);
  EXPECT_NEAR(t.GetTranslation().z, muzzle.z, 1e-4f);
  // The muzzle looks along its own x axis, so that axis is the direction compared.
  const mlVector3D forward = t.GetRotation().TransformVectorX();
  EXPECT_NEAR(forward.y, 1.0f, 1e-3f) << "looks along +y at the target";
  EXPECT_FLOAT_EQ(weapon->GetWeapon()->GetGunPosition().y, t.GetTranslation().y);
}

TEST_F(ActorWeapon, ABallisticWorldAimTiltsTheMuzzleByTheClampedElevation) {
  auto weapon = Mount<gmActorWeaponBallistic>(gmActorWeaponSetup::AimMode_World);
  mlTransform node;
  actor.GetAnimationActor()->BuildLocalToWorldTransform(node, weapon->GetMuzzleNode());
  const float d = 300.0f;
  weapon->GetInterest()->SetInterest(node.GetTranslation() + mlVector3D(d, 0.0f, 0.0f));
  // For d 300 the upward speed is 24.5 against 60 forward, an elevation of about 0.388 rad. The
  // first limit leaves that alone, and the second cuts it to 0.1.
  const float elevation = std::atan2(4.9f * d / 60.0f, 60.0f);
  for (float limit : {1.5707964f, 0.1f}) {
    weapon->GetSetup()->maxElevation = limit;
    // Neither CalculateTarget nor Aim is called here; asking for the launch direction is enough to
    // bring the elevation up to date.
    const mlVector3D launch = weapon->GetLaunchDirection();
    const float expected = std::min(elevation, limit);
    EXPECT_NEAR(weapon->GetElevation(), expected, 1e-4f) << limit;
    // The direction has length 1 and lies in the x-z plane, so its parts are the sine and cosine
    // of the clamped elevation.
    EXPECT_NEAR(launch.z, std::sin(expected), 1e-3f) << limit;
    EXPECT_NEAR(launch.x, std::cos(expected), 1e-3f) << limit;
    EXPECT_NEAR(launch.y, 0.0f, 1e-3f) << limit;
  }
}

TEST_F(ActorWeapon, AHomingWeaponTargetsTheCreatureOfInterestWithoutAClearanceTest) {
  manager.ReserveWeapon();  // the plain one: the homing weapon comes next
  auto weapon = Mount<gmActorWeaponHoming>();
  auto* homing = dynamic_cast<gmHomingMissileWeapon*>(weapon->GetWeapon());
  ASSERT_NE(homing, nullptr);
  tsAI::Thinker prey;
  weapon->GetInterest()->SetInterest(&prey);
  tsLevelCollision::LevelCollision level({ts::Quad({0.5f, -5, -5}, {0.5f, 5, -5}, {0.5f, -5, 5}, {0.5f, 5, 5}, "Wall")},
                                         {"Wall"});
  plCollisionScene::FindSceneMaterial("Wall")->SetTypeAttributes(0x0F000000);
  // The offset of 2 passes through the wall at x 0.5, yet the shot goes off, so the homing weapon
  // does without the test the plain one makes.
  EXPECT_TRUE(weapon->Fire(mlVector3D(2.0f, 0.0f, 0.0f)));
  EXPECT_EQ(homing->GetTarget(), &prey);
  weapon->GetInterest()->ClearInterest();
  // The target is passed on with each shot: after the interest is cleared, the next shot sets it
  // to null instead of keeping the old prey.
  EXPECT_TRUE(weapon->Fire(mlVector3DZero));
  EXPECT_EQ(homing->GetTarget(), nullptr);
}

// --- protected friends, among the active creatures of a running creature system ---

class ActorWeaponFriends : public tsCreatureLife::CreatureLife {
 protected:
  void SetUp() override {
    CreatureLife::SetUp();
    Dictionary();
    std::vector<tsCreatureLife::Object> objects;
    for (int id = 1; id <= 3; ++id) objects.push_back({"CreatureLightGrunt", id, {{"Position", "5 0 0"}, {"Generate", "true"}}});
    Start(objects);
    // One second of updates lets the three creatures reach the active status, which the next line
    // insists on before anything is built on them.
    for (int i = 0; i < 10; ++i) gmCreatureSystem::Update(0.1f);
    for (int id = 1; id <= 3; ++id) ASSERT_TRUE(AI(id)->IsStatus(gmCreatureBase::Status_Active)) << id;
    // The muzzle hangs under a scene root, which its world transform is taken against.
    root = std::make_unique<gxSceneNode>();
    auto* muzzle = new gxSceneNode;
    muzzle->SetParent(root.get(), gxSceneNode::kLastChild);
    muzzle->SetPosition(mlVector3D(0.0f, 0.0f, 1.0f));
    muzzleData.sceneNode = muzzle;
    manager.AddWeapon(new gmWeaponBase2);
    weapons.SetWeaponManager(gmWeaponTypes::WeaponType_TestWeapon, &manager);
    weapon = std::make_unique<gmActorWeapon>(AI(1)->GetActor());
    weapon->GetSetup()->weaponType = gmWeaponTypes::WeaponType_TestWeapon;
    weapon->GetSetup()->protectFriends = true;
    weapon->Initialise(AI(1), &muzzleData);
    // The line of fire: from (0, 0, 1) to (20, 0, 1).
    weapon->GetInterest()->SetInterest(mlVector3D(20.0f, 0.0f, 1.0f));
    weapon->CalculateTarget();
    // The shooter stands 3 behind the muzzle and the third creature 30 behind it, so only the
    // second can block the line.
    Place(1, mlVector3D(-3.0f, 0.0f, 0.0f));
    Place(3, mlVector3D(-30.0f, 0.0f, 0.0f));
  }
  void TearDown() override {
    // The weapon goes first because it is mounted on a node under the root and holds an actor of
    // the creature system, which is shut down last.
    weapon.reset();
    root.reset();
    CreatureLife::TearDown();
  }
  // The cast is unchecked: it relies on the ids used here being those of the AI creatures spawned
  // in SetUp.
  gmCreatureAI* AI(int id) { return static_cast<gmCreatureAI*>(gmCreatureSystem::FindCreature(id)); }
  void Place(int id, const mlVector3D& p) { AI(id)->GetActor()->SetPosition(p); }

  std::unique_ptr<gxSceneNode> root;
  anAnimationActorNodeData muzzleData;
  gmWeaponSystem2 weapons;
  gmWeaponManagerBase2 manager;
  std::unique_ptr<gmActorWeapon> weapon;
};

TEST_F(ActorWeaponFriends, AFriendBesideTheLineBlocksWithinItsRadiusAndItsHeight) {
  struct Case {
    const char* name;
    mlVector3D at;
    bool blocks;
  };
  // The height comes from the creature's data, with 5 as the fallback. The cases place the feet
  // relative to it, so they hold for whatever height is found.
  const float h = gmCreatureDataManager::GetFloat(AI(2), DataElement_ApproxHeight, 5.0f);
  // The line runs at z 1 from x 0 to x 20. Feet at 0.9 - h put the top 0.1 below it, and 1.1 - h
  // puts it 0.1 above. Feet exactly at 1.0 do not block, so that bound is strict.
  const Case cases[] = {
      {"1.5 beside the line (limit 2.25)", mlVector3D(10.0f, 1.5f, 0.0f), true},
      {"2.2 beside", mlVector3D(10.0f, -2.2f, 0.0f), true},
      {"2.3 beside", mlVector3D(10.0f, 2.3f, 0.0f), false},
      {"its top below the line", mlVector3D(10.0f, 0.0f, 0.9f - h), false},
      {"its feet on the line", mlVector3D(10.0f, 0.0f, 1.0f), false},
      {"its feet above the line", mlVector3D(10.0f, 0.0f, 2.0f), false},
      {"standing across the line", mlVector3D(10.0f, 0.0f, 1.1f - h), true},
      {"beyond the target", mlVector3D(23.0f, 0.0f, 0.0f), false},
      {"behind the gun", mlVector3D(-3.0f, 0.5f, 0.0f), false},
  };
  for (const Case& k : cases) {
    Place(2, k.at);
    EXPECT_EQ(weapon->WillHitProtectedFriends(), k.blocks) << k.name;
    EXPECT_EQ(weapon->PermittedToFire(), !k.blocks) << k.name;
  }
  EXPECT_FLOAT_EQ(weapon->GetMuzzlePosition().z, 1.0f);
  weapon->GetSetup()->protectFriends = false;
  // The friend now stands right on the line, so only the switched-off protection can permit the
  // shot.
  Place(2, mlVector3D(10.0f, 0.0f, 0.0f));
  EXPECT_TRUE(weapon->PermittedToFire()) << "without protection";
  weapon->GetSetup()->protectFriends = true;
  // The friend has not moved and protection is on again; the mask alone now leaves it out.
  weapon->GetSetup()->protectedCreatureTypes = 0x800;
  EXPECT_FALSE(weapon->WillHitProtectedFriends()) << "not of a protected type";
}

TEST_F(ActorWeaponFriends, TheTargetAndDyingCreaturesNeverBlock) {
  Place(2, mlVector3D(10.0f, 0.0f, 0.0f));
  // The friend must block to begin with, otherwise the negative results below would show nothing.
  ASSERT_TRUE(weapon->WillHitProtectedFriends());
  AI(2)->SetStateFlag(gmCreatureAI::AISTATE_DYING);
  EXPECT_FALSE(weapon->WillHitProtectedFriends()) << "dying";
  // The dying flag is taken away again, so the last check depends on the creature being the target
  // and on nothing else.
  AI(2)->ClearStateFlag(gmCreatureAI::AISTATE_DYING);
  weapon->GetInterest()->SetInterest(AI(2));
  weapon->CalculateTarget();
  EXPECT_FALSE(weapon->WillHitProtectedFriends()) << "the target itself";
}

// A weapon with nothing to aim at takes its creature's enemy of interest (the yard's and the sample level's runs
// show the soldiers' bolts striking the robot); a creature or a point it was given stays what it aims at.
TEST_F(ActorWeaponFriends, ACreatureOrAPointGivenStaysWhatItAimsAt) {
  gmActorWeapon fresh(AI(3)->GetActor());
  ASSERT_EQ(fresh.GetInterest()->GetKind(), gmActorInterestPointInfo::Kind_None);
  // Without an enemy at hand, keeping the given interest would prove nothing.
  ASSERT_NE(AI(3)->GetKnowledgeModel()->GetEnemyInterest(), nullptr) << "an enemy it could take";
  fresh.GetInterest()->SetInterest(AI(2));
  fresh.CalculateTarget();
  EXPECT_EQ(fresh.GetInterest()->GetKind(), gmActorInterestPointInfo::Kind_Creature);
  EXPECT_EQ(fresh.GetInterest()->GetInterestCreature(), AI(2)) << "a creature given stays";
  fresh.GetInterest()->SetInterest(mlVector3D(7.0f, 8.0f, 9.0f));
  fresh.CalculateTarget();
  EXPECT_EQ(fresh.GetInterest()->GetKind(), gmActorInterestPointInfo::Kind_Position) << "a point given stays";
  // The target itself must follow the new point, not just the kind of interest.
  EXPECT_FLOAT_EQ(fresh.GetTarget().y, 8.0f);
}

}  // namespace
