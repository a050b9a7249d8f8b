// The soldiers' death on the level's ragdoll manager, over flat ground: the kill chooses the
// death, a ragdoll of the enemies' pool is pushed by the weapon and bursts into limbs on touching the scene after half
// a second or at its time limit, a body bursts at once when no ragdoll is free, and plays its death animation when it
// cannot burst; the limbs' end or the 10 s cap ends the death and marks the actor dead.
#include "game/enemies/commands/GM_ShadelingDeath.h"

#include "collision/PL_PhysicsDynamicBody.h"
#include "game/actors/animation/GM_ProceduralAnimData.h"
#include "game/ai/pathfinding/GM_PathfindManager.h"
#include "game/ai/pathfinding/GM_PathfindMap.h"
#include "game/ai/pathfinding/GM_PathfindSector.h"
#include "game/enemies/commands/GM_HeavyGruntDeath.h"
#include "game/flow/collision/GM_CollisionManager.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameHeliantData.h"
#include "game/flow/metagame/GM_MetaGameProgressData.h"
#include "game/weapons/dismember/GM_AnimationControllerDismember.h"
#include "game/weapons/dismember/GM_AnimationSourceDismember.h"
#include "game/weapons/dismember/GM_AnimationSourceDismember_Template.h"
#include "game/weapons/dismember/GM_DismemberPhysicsPool.h"
#include "game/weapons/dismember/GM_LimbNode.h"
#include "game/weapons/dismember/GM_LimbType.h"
#include "game/weapons/dismember/UT_NodeNameList.h"
#include "game/weapons/ragdoll/GM_AnimationControllerRagdoll.h"
#include "game/weapons/ragdoll/GM_RagDoll.h"
#include "game/weapons/ragdoll/GM_RagDollManager.h"
#include "sound/game/GM_EventSystem.h"
#include "tests/game/ai/TS_AICreature.h"
#include "tests/game/ai/commands/TS_CommandActor.h"
#include "tests/support/TS_CollisionScene.h"
#include "tests/support/TS_StripScene.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tools/pathfinder/TL_PathfinderMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace shadelingDeathTest {

using S = gmShadelingDeath;

class ShadelingDeath : public tsCommand::Fixture {
 protected:
  ShadelingDeath() {
    EXPECT_NE(ts::LoadStripScene({ts::FlatStrip(-40, -40, 40, 40, 0.0f, "Ground")}, {"Ground"}), nullptr);
    gmCollisionManager::Startup();
    gmDismemberPhysicsPool::Startup();
    ragdolls.Startup();
    utNodeNameList names;
    for (const char* name : {"Hips", "body", "BoundingVolume", "Spine", "head", "Nothing", "Leg", "leftLeg", "Nothing"})
      names.push_back(name);
    source = std::make_unique<gmAnimationSourceDismember>(
        new gmAnimationSourceDismember_Template(m_prototype.get(), names), nullptr, nullptr);
  }
  ~ShadelingDeath() override {
    m_actors.clear();
    source.reset();
    gmPhysicsPoolManager<gmDismemberDummy>::Shutdown();
    gmCollisionManager::Shutdown();
  }

  // A body with the light grunt's configuration: death animation HIT, ragdoll slot 2, explosion slot 1. Its
  // ragdoll controller is the one the manager's source gives its animation actor.
  template <class Death = S>
  Death& Body() {
    tsCommand::Actor& actor = Make();
    auto* death = new Death(&actor);
    death->deathAnimation = tsCommand::Hit;
    death->ragdollSlot = 2;
    death->explosionSlot = 1;
    death->SetExplosionSource(source.get(), table, 2);
    actor.AddCommand(death);
    actor.death = death;
    actor.SetDead(false);  // as placed in the level
    return *death;
  }
  // The killing damage, recorded by the body first as its damage handling records it.
  static gmDamageDetails Kill(S& death, int hitType, int weaponType,
                              const mlVector3D& position = mlVector3D(1.0f, 0.0f, 1.0f)) {
    gmDamageDetails damage;
    damage.hitType = hitType;
    damage.weaponType = weaponType;
    damage.position = position;
    damage.direction = mlVector3D(0.0f, 1.0f, 0.0f);
    damage.pushStrength = 25.0f;
    death.GetActor()->TakeDamage(damage);
    return damage;
  }
  // Frames of the body as a soldier's run them: its mixer, then its commands.
  static void Run(S& death, float seconds) {
    const float dt = 1.0f / 30.0f;
    for (float t = 0.0f; t < seconds; t += dt) {
      death.GetActor()->GetMixer()->UpdateAnimation(dt);
      death.GetActor()->Update(dt);
    }
  }

  // Lends every free ragdoll of the enemies' pool.
  void TakeAllRagDolls() {
    while (gmRagDoll* ragdoll = ragdolls.GetRagDoll(1)) taken.push_back(ragdoll);
  }
  // Lends every free ragdoll and every limb body, so that a death can only be animated; and gives them back.
  void SpendThePools() {
    TakeAllRagDolls();
    gmPhysicsPool* pool = gmPhysicsPoolManager<gmDismemberDummy>::GetPool();
    while (pool->GetDynamicBodyObjectGetFreeCount() > 0) bodies.push_back(pool->GetDynamicBodyObject());
  }
  void GiveBackThePools() {
    for (plPhysicsDynamicBody* body : bodies)
      gmPhysicsPoolManager<gmDismemberDummy>::GetPool()->ReturnDynamicBodyObject(body);
    for (gmRagDoll* ragdoll : taken) ragdolls.ReleaseRagDoll(ragdoll);
    bodies.clear();
    taken.clear();
  }
  // The pushes waiting in the ragdoll's joints for its next step.
  static std::vector<mlVector3D> Forces(const gmRagDoll& ragdoll) {
    std::vector<mlVector3D> forces;
    for (int j = 0; j < ragdoll.GetJointCount(); ++j) forces.push_back(ragdoll.m_particles[j].m_force);
    return forces;
  }

  ts::CollisionSceneRun scene;
  gmRagDollManager ragdolls;
  std::vector<gmRagDoll*> taken;
  std::vector<plPhysicsDynamicBody*> bodies;
  std::unique_ptr<gmAnimationSourceDismember> source;
  gmProceduralAnimData table[2] = {{"EXPLODE", 1, gmProceduralAnimData::c_unresolved},
                                   {"ragdoll", 2, gmProceduralAnimData::c_unresolved}};
};

TEST_F(ShadelingDeath, AMachineGunKillBurstsAtOnce) {
  S& death = Body();
  EXPECT_TRUE(death.Start(Kill(death, 0x8, 0), nullptr));
  EXPECT_EQ(death.GetDeathState(), S::DeathState_Explosion) << "a bullet asks for no ragdoll";
  EXPECT_TRUE(death.IsActive());
  TakeAllRagDolls();
  EXPECT_EQ(taken.size(), 8u) << "no ragdoll was lent";
  gmAnimationControllerDismember* limbs = death.GetExplosionController();
  ASSERT_NE(limbs, nullptr);
  EXPECT_TRUE(limbs->IsPlaying());
  EXPECT_EQ(limbs->GetPhase(), gmAnimationControllerDismember::Phase_Flying) << "advanced once to show the limbs";
  EXPECT_EQ(death.GetActor()->GetMixer()->GetProceduralAnimationController(1), limbs);
  EXPECT_FALSE(death.GetActor()->IsDead());
  // The limbs fly on until the 10 s cap, which ends the death.
  Run(death, 9.8f);
  EXPECT_TRUE(death.IsActive());
  Run(death, 0.3f);
  EXPECT_FALSE(death.IsActive());
  EXPECT_EQ(death.GetDeathState(), S::DeathState_None);
  EXPECT_TRUE(death.GetActor()->IsDead());
  EXPECT_FALSE(limbs->IsPlaying());
}

TEST_F(ShadelingDeath, ARocketKillRagdollsAndBurstsOnTouchingTheSceneAfterHalfASecond) {
  S& death = Body();
  // Struck from above, the body is driven into the ground at once.
  const gmDamageDetails damage = Kill(death, 0x10, 6, mlVector3D(0.5f, 0.0f, 3.0f));
  death.GetActor()->TakeDamage(damage);
  ASSERT_TRUE(death.Start(damage, nullptr));
  EXPECT_EQ(death.GetDeathState(), S::DeathState_RagdollMissile);
  gmAnimationControllerRagdoll* controller = death.GetRagdollController();
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(death.GetActor()->GetMixer()->GetProceduralAnimationController(2), controller)
      << "the ragdoll plays from the mixer's slot 2";
  EXPECT_TRUE(controller->IsPlaying());
  EXPECT_EQ(controller->GetRagDollType(), 9) << "a body without a creature takes the last joint set";
  EXPECT_EQ(controller->GetRagDollPool(), 1) << "an enemy's ragdoll comes from the pool of 8";
  EXPECT_EQ(controller->GetRagDollActor(), death.GetActor()->GetAnimationActor());
  gmRagDoll* ragdoll = controller->GetRagDoll();
  ASSERT_NE(ragdoll, nullptr);
  EXPECT_GE(death.GetRagdollTimeLimit(), 2.0f);
  EXPECT_LE(death.GetRagdollTimeLimit(), 4.0f);
  // Two recorded events, each pushing with 2400 / 2 from the hit, away from it and weaker with distance.
  const mlVector3D centre = damage.position;
  const std::vector<mlVector3D> forces = Forces(*ragdoll);
  ASSERT_EQ(forces.size(), 15u);
  for (int j = 0; j < ragdoll->GetJointCount(); ++j) {
    const mlVector3D d = ragdoll->GetJointPosition(j) - centre;
    const float r = std::max(d.Magnitude(), 1.0f);
    const mlVector3D expected = d * (2.0f * 1200.0f / (r * d.Magnitude()));
    EXPECT_NEAR(forces[j].x, expected.x, 1e-2f) << "joint " << j;
    EXPECT_NEAR(forces[j].y, expected.y, 1e-2f) << "joint " << j;
    EXPECT_NEAR(forces[j].z, expected.z, 1e-2f) << "joint " << j;
  }
  Run(death, 0.4f);
  EXPECT_EQ(death.GetDeathState(), S::DeathState_RagdollMissile) << "a touch in the first half second counts not";
  EXPECT_NE(controller->GetRagDoll(), nullptr);
  Run(death, 0.2f);
  EXPECT_EQ(death.GetDeathState(), S::DeathState_Explosion);
  EXPECT_FALSE(controller->IsPlaying()) << "the ragdoll goes back as the limbs leave";
  TakeAllRagDolls();
  EXPECT_EQ(taken.size(), 8u);
}

TEST_F(ShadelingDeath, ARagdollThatNeverTouchesBurstsAtItsTimeLimitAndDamageBurstsItAtOnce) {
  S& first = Body();
  ASSERT_TRUE(first.Start(Kill(first, 0x10, 6), nullptr));
  const float limit = first.GetRagdollTimeLimit();
  Run(first, limit - 0.1f);
  EXPECT_LT(first.GetDeathState(), S::DeathState_Explosion);
  Run(first, 0.15f);
  EXPECT_EQ(first.GetDeathState(), S::DeathState_Explosion);

  S& second = Body();
  const gmDamageDetails blast = Kill(second, 0x1, 15);
  ASSERT_TRUE(second.Start(blast, nullptr));
  EXPECT_EQ(second.GetDeathState(), S::DeathState_RagdollBlast);
  const gmRagDoll* ragdoll = second.GetRagdollController()->GetRagDoll();
  ASSERT_NE(ragdoll, nullptr);
  // A grenade pushes with twice its force of 25, from a centre turned below the body: the sum of the pushes
  // is at most 50 per joint and lifts the body.
  mlVector3D total = mlVector3DZero;
  for (const mlVector3D& force : Forces(*ragdoll)) {
    EXPECT_LE(force.Magnitude(), 50.0f + 1e-3f);
    total += force;
  }
  EXPECT_GT(total.Magnitude(), 0.0f);
  EXPECT_GT(total.z, 0.0f) << "a blast beside the feet throws the body up";
  second.AddDamage(blast);
  EXPECT_EQ(second.GetDeathState(), S::DeathState_Explosion);
  EXPECT_FALSE(second.GetRagdollController()->IsPlaying());
}

TEST_F(ShadelingDeath, WithoutAFreeRagdollTheBodyBurstsAtOnceAndWithoutABurstItPlaysItsDeath) {
  TakeAllRagDolls();
  ASSERT_TRUE(ragdolls.IsRagDollAvailable(0)) << "the player's ragdoll stays free";
  S& burst = Body();
  ASSERT_TRUE(burst.Start(Kill(burst, 0x10, 6), nullptr));
  EXPECT_EQ(burst.GetDeathState(), S::DeathState_Explosion) << "the enemies' pool is empty";

  // The dismember pool spent: the death animation, and the actor dead when it ends.
  gmPhysicsPool* pool = gmPhysicsPoolManager<gmDismemberDummy>::GetPool();
  std::vector<plPhysicsDynamicBody*> bodies;
  while (pool->GetDynamicBodyObjectGetFreeCount() > 2) bodies.push_back(pool->GetDynamicBodyObject());
  S& animated = Body();
  ASSERT_TRUE(animated.Start(Kill(animated, 0x10, 6), nullptr));
  EXPECT_EQ(animated.GetDeathState(), S::DeathState_Animated);
  EXPECT_TRUE(animated.GetActor()->GetMixer()->IsPlaying(tsCommand::Hit));
  EXPECT_NEAR(animated.GetSlideDistance(), 0.49f * 25.0f, 1e-4f);
  Run(animated, 0.6f);
  EXPECT_FALSE(animated.IsActive());
  EXPECT_TRUE(animated.GetActor()->IsDead());

  // Nothing possible: Start answers false and the actor is dead at once.
  S& none = Body();
  none.deathAnimation = -1;
  EXPECT_FALSE(none.Start(Kill(none, 0x10, 6), nullptr));
  EXPECT_EQ(none.GetDeathState(), S::DeathState_None);
  EXPECT_TRUE(none.GetActor()->IsDead());
  for (plPhysicsDynamicBody* body : bodies) pool->ReturnDynamicBodyObject(body);
  for (gmRagDoll* ragdoll : taken) ragdolls.ReleaseRagDoll(ragdoll);
}

TEST_F(ShadelingDeath, ALimpetMineNeverRagdollsAndAWeakKillIsThrownBackAlongTheBodysFacing) {
  S& death = Body();
  gmDamageDetails limpet = Kill(death, 0x20, 19);
  limpet.pushStrength = 0.5f;
  EXPECT_FALSE(death.IsRagDollDeathRequired(limpet));
  ASSERT_TRUE(death.Start(limpet, nullptr));
  EXPECT_EQ(death.GetDeathState(), S::DeathState_Explosion);
  // Thrown back along the body's own facing (-x), at 25.
  EXPECT_NEAR(death.GetThrowDirection().x, -1.0f, 1e-4f);
  EXPECT_NEAR(death.GetThrowDirection().y, 0.0f, 1e-4f);
}

// A thinking creature of the given type word as the body's owner; the body goes back when it goes.
class Owner : public tsAI::Thinker {
 public:
  Owner(gmActorBase& actor, std::uint64_t type) : tsAI::Thinker(type), m_actor(actor) {
    actor.Initialise(mlVector3DZero, mlQuaternionIdentity, this);
    SetActor(&actor);
  }
  ~Owner() override {
    m_actor.Uninitialise();
    SetActor(nullptr);
  }

 private:
  gmActorBase& m_actor;
};

TEST_F(ShadelingDeath, TheRecordedHitsChooseTheDeath) {
  // The hits the body took before the kill, in order (the kill is the last); each case on a fresh body.
  struct Hit {
    int hitType, weapon;
  };
  const struct Case {
    const char* what;
    std::vector<Hit> hits;
    int state;
  } cases[] = {
      {"Cannon, a plain hit", {{0x1, 17}}, S::DeathState_RagdollHeavyShot},
      {"SniperJS", {{0x1, 39}}, S::DeathState_RagdollHeavyShot},
      {"GravmaulCannon", {{0x1, 56}}, S::DeathState_RagdollHeavyShot},
      {"GrenadeLauncher", {{0x10, 15}}, S::DeathState_RagdollBlast},
      {"ExplosionBlast", {{0x10, 2}}, S::DeathState_RagdollBlast},
      {"LimpetMine stuck on (not a limpet's blast)", {{0x10, 19}}, S::DeathState_RagdollBlast},
      {"RocketLauncher1", {{0x10, 6}}, S::DeathState_RagdollMissile},
      {"HomingMissile2", {{0x10, 8}}, S::DeathState_RagdollMissile},
      {"no group", {{0x1, 27}}, S::DeathState_RagdollOther},
      {"the heavy shot's group is searched first", {{0x10, 6}, {0x1, 17}}, S::DeathState_RagdollHeavyShot},
      {"the blast's before the missile's", {{0x10, 6}, {0x10, 15}}, S::DeathState_RagdollBlast},
      {"a Cannon shot whose hit types all lie in 0x40C8 bursts", {{0x8, 17}, {0x40, 17}}, S::DeathState_Explosion},
      {"0x80 and 0x4000 ask for no ragdoll either", {{0x80, 6}, {0x4000, 6}}, S::DeathState_Explosion},
      {"one hit outside 0x40C8 is enough", {{0x8, 27}, {0x10, 17}}, S::DeathState_RagdollHeavyShot},
      {"a hit with one bit of 0x40C8 counts not, whatever else it has",
       {{0x8, 27}, {0x4010, 17}},
       S::DeathState_Explosion},
      {"a limpet's blast (0x20, 19) as the kill never ragdolls", {{0x1, 17}, {0x20, 19}}, S::DeathState_Explosion},
  };
  for (const Case& c : cases) {
    S& death = Body();
    gmDamageDetails kill;
    for (const Hit& hit : c.hits) kill = Kill(death, hit.hitType, hit.weapon);
    ASSERT_TRUE(death.Start(kill, nullptr)) << c.what;
    EXPECT_EQ(death.GetDeathState(), c.state) << c.what;
    const bool ragdoll = c.state < S::DeathState_Explosion;
    EXPECT_EQ(death.GetRagdollController()->IsPlaying(), ragdoll) << c.what;
    EXPECT_EQ(death.GetExplosionController()->IsPlaying(), !ragdoll) << c.what;
    death.SnapStop();
    EXPECT_TRUE(death.GetActor()->IsDead()) << c.what;
    EXPECT_FALSE(death.GetRagdollController()->IsPlaying()) << c.what;
  }
  TakeAllRagDolls();
  EXPECT_EQ(taken.size(), 8u) << "each stopped death gave its ragdoll back";
}

TEST_F(ShadelingDeath, ACannonShotPushesTheTwoJointsOfItsZoneWith1500TimesItsImpulse) {
  // The body stands at the origin facing +x (left is +y, up +z); the hit's side of its centre picks the zone.
  const struct Case {
    const char* what;
    mlVector3D at;
    int joints[2];
  } cases[] = {
      {"high left: left upper arm and chest", {0.5f, 0.4f, 0.6f}, {9, 6}},
      {"high right: right upper arm and chest", {0.5f, -0.4f, 0.6f}, {12, 7}},
      {"low left: left thigh and shin", {0.5f, 0.4f, -0.6f}, {3, 4}},
      {"low right: right thigh and shin", {0.5f, -0.4f, -0.6f}, {0, 1}},
  };
  for (const Case& c : cases) {
    S& death = Body();
    gmDamageDetails shot = Kill(death, 0x1, 17, c.at);
    ASSERT_TRUE(death.Start(shot, nullptr)) << c.what;
    ASSERT_EQ(death.GetDeathState(), S::DeathState_RagdollHeavyShot) << c.what;
    EXPECT_EQ(death.GetHitZone(), static_cast<int>(&c - cases)) << c.what;
    const gmRagDoll* ragdoll = death.GetRagdollController()->GetRagDoll();
    ASSERT_NE(ragdoll, nullptr) << c.what;
    const std::vector<mlVector3D> forces = Forces(*ragdoll);
    for (int j = 0; j < ragdoll->GetJointCount(); ++j) {
      const bool pushed = j == c.joints[0] || j == c.joints[1];
      // The shot's direction (+y) times its force (25) times 1500.
      EXPECT_FLOAT_EQ(forces[j].y, pushed ? 25.0f * 1500.0f : 0.0f) << c.what << ", joint " << j;
      EXPECT_FLOAT_EQ(forces[j].x, 0.0f) << c.what << ", joint " << j;
    }
    death.SnapStop();
  }
}

TEST_F(ShadelingDeath, ARagdollsLimbsLeaveWithItsJointsAndTheBodyWithTheChestsMean) {
  // The limbs' velocities as the burst hands them over, before the blast's first step adds its own.
  struct Watching : S {
    using S::S;
    std::map<int, mlVector3D> byType;
    void StopProceduralControllers() override {
      gmAnimationControllerDismember* limbs = GetExplosionController();
      for (int i = 0; i < limbs->GetLimbCount(); ++i)
        byType[limbs->GetLimb(i)->limbType] = limbs->GetLimb(i)->body->GetVelocity();
    }
  };
  Watching& death = Body<Watching>();
  const gmDamageDetails kill = Kill(death, 0x10, 6);
  ASSERT_TRUE(death.Start(kill, nullptr));
  gmRagDoll* ragdoll = death.GetRagdollController()->GetRagDoll();
  ASSERT_NE(ragdoll, nullptr);
  for (int j = 0; j < ragdoll->GetJointCount(); ++j) ragdoll->SetJointVelocity(j, mlVector3D(j, 2.0f * j, 1.0f));
  death.AddDamage(kill);
  ASSERT_EQ(death.GetDeathState(), S::DeathState_Explosion) << "further damage bursts the ragdoll";
  ASSERT_EQ(death.byType.size(), 3u) << "the test body's limbs: body, head, left leg";
  const struct {
    int type;
    mlVector3D expected;
  } expect[] = {{LimbType_Body, {6.5f, 13.0f, 1.0f}},
                {LimbType_Head, {8.0f, 16.0f, 1.0f}},
                {LimbType_LeftLeg, {3.0f, 6.0f, 1.0f}}};
  for (const auto& e : expect) {
    const mlVector3D v = death.byType[e.type];
    EXPECT_NEAR(v.x, e.expected.x, 1e-3f) << "limb type " << e.type;
    EXPECT_NEAR(v.y, e.expected.y, 1e-3f) << "limb type " << e.type;
    EXPECT_NEAR(v.z, e.expected.z, 1e-3f) << "limb type " << e.type;
  }

  // Without a ragdoll every limb leaves along the kill: its direction times its force.
  Watching& burst = Body<Watching>();
  ASSERT_TRUE(burst.Start(Kill(burst, 0x8, 0), nullptr));
  ASSERT_EQ(burst.GetDeathState(), S::DeathState_Explosion);
  for (const auto& [type, v] : burst.byType) {
    EXPECT_FLOAT_EQ(v.x, 0.0f) << "limb type " << type;
    EXPECT_FLOAT_EQ(v.y, 25.0f) << "limb type " << type;
    EXPECT_FLOAT_EQ(v.z, 0.0f) << "limb type " << type;
  }
  // Damage after the burst changes nothing.
  burst.byType.clear();
  burst.AddDamage(kill);
  EXPECT_TRUE(burst.byType.empty());
}

TEST_F(ShadelingDeath, AWeakAnimatedDeathSlides12Point25BackAlongTheFacingAndTheBodyTurnsToFaceTheThrow) {
  SpendThePools();
  S& death = Body();
  gmDamageDetails weak = Kill(death, 0x10, 6);
  weak.pushStrength = 0.5f;
  ASSERT_TRUE(death.Start(weak, nullptr));
  ASSERT_EQ(death.GetDeathState(), S::DeathState_Animated) << "neither a ragdoll nor a burst is free";
  EXPECT_FLOAT_EQ(death.GetSlideDistance(), 12.25f) << "the force of 25 over 0.49 s";
  EXPECT_FLOAT_EQ(death.GetSlideSpeed(), 25.0f);
  EXPECT_EQ(death.GetActor()->GetGroundMode(), 0);
  // Full speed to 28% of the half-second death, easing to a stop at 70%: back along -x, the body's facing.
  Run(death, 0.1f);
  const float early = death.GetActor()->GetPosition().x;
  EXPECT_LT(early, -2.0f);
  Run(death, 0.3f);
  const mlVector3D end = death.GetActor()->GetPosition();
  EXPECT_LT(end.x, early - 2.0f);
  EXPECT_NEAR(end.y, 0.0f, 1e-4f);
  Run(death, 0.2f);
  EXPECT_FALSE(death.IsActive());
  EXPECT_TRUE(death.GetActor()->IsDead());

  // Thrown along +y, the body turns 5% a frame towards facing back along the throw (-y) as it slides.
  S& turned = Body();
  ASSERT_TRUE(turned.Start(Kill(turned, 0x10, 6), nullptr));
  ASSERT_EQ(turned.GetDeathState(), S::DeathState_Animated);
  Run(turned, 0.3f);
  const mlVector3D forward = turned.GetActor()->GetOrientation().TransformVector(mlVector3D(1.0f, 0.0f, 0.0f));
  EXPECT_LT(forward.y, -0.3f);
  EXPECT_GT(forward.x, 0.0f) << "a tenth of the way per two frames, not at once";
  EXPECT_GT(turned.GetActor()->GetPosition().y, 3.0f);
  GiveBackThePools();
}

TEST_F(ShadelingDeath, ASlideThatWouldLeaveItsSectorOfTheYardsMapStopsAtTheBoundary) {
  const char* source = std::getenv("ROBOTS_SOURCE_DIR");
  if (source == nullptr) GTEST_SKIP() << "no source folder";
  // The yard's navigation map as the disc tools make it, served as the level's: its open ground is cut into
  // sectors round the pens (the south wall, x -12 to 12 and y -42 to -38, among them).
  gmEventSystem::Startup();
  std::string error;
  std::unique_ptr<gmPathfinderMap> yard = tl::BuildLevelPathfinderMap(std::string(source) + "/data", "Yard", error);
  ASSERT_EQ(error, "");
  tsTempDataRoot root;
  root.Write("Levels/DeathTest/pathfinder.gbin", tl::WritePathfinderMap(*yard, true));
  gmPathfinderManager::Startup("Levels/DeathTest/");
  const gmPathfinderMap* map = gmPathfinderManager::GetInstance()->GetMap();
  ASSERT_NE(map, nullptr);
  SpendThePools();
  const struct Case {
    const char* what;
    mlVector3D at, direction;
    float force;
    bool clipped;
  } cases[] = {
      {"thrown south, towards the wall", {0.0f, -30.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 25.0f, true},
      {"thrown north", {0.0f, -30.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, 25.0f, true},
      {"thrown west beside the wall", {-14.0f, -34.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, 25.0f, true},
      {"a short throw inside the sector", {0.0f, -30.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 2.0f, false},
  };
  for (const Case& c : cases) {
    const gmPathfindSector* sector = map->GetSector(c.at, nullptr, 0);
    ASSERT_NE(sector, nullptr) << c.what;
    S& death = Body();
    death.GetActor()->SetPosition(c.at);
    gmDamageDetails kill = Kill(death, 0x10, 6);
    kill.direction = c.direction;
    kill.pushStrength = c.force;
    ASSERT_TRUE(death.Start(kill, nullptr)) << c.what;
    ASSERT_EQ(death.GetDeathState(), S::DeathState_Animated) << c.what;
    const float unclipped = 0.49f * c.force;
    if (c.clipped) {
      EXPECT_LT(death.GetSlideDistance(), unclipped - 0.5f) << c.what;
      EXPECT_GT(death.GetSlideDistance(), 0.5f) << c.what;
    } else {
      EXPECT_NEAR(death.GetSlideDistance(), unclipped, 1e-5f) << c.what;
    }
    EXPECT_FLOAT_EQ(death.GetSlideSpeed(), death.GetSlideDistance() / 0.49f) << c.what;
    // The slide's end lies on the sector's boundary, or inside it.
    const mlVector3D end = c.at + c.direction * death.GetSlideDistance();
    EXPECT_GE(end.x, sector->GetMin().x - 1e-3f) << c.what;
    EXPECT_LE(end.x, sector->GetMax().x + 1e-3f) << c.what;
    EXPECT_GE(end.y, sector->GetMin().y - 1e-3f) << c.what;
    EXPECT_LE(end.y, sector->GetMax().y + 1e-3f) << c.what;
    if (c.clipped) {
      const bool onEdge =
          std::fabs(end.x - sector->GetMin().x) < 1e-3f || std::fabs(end.x - sector->GetMax().x) < 1e-3f ||
          std::fabs(end.y - sector->GetMin().y) < 1e-3f || std::fabs(end.y - sector->GetMax().y) < 1e-3f;
      EXPECT_TRUE(onEdge) << c.what << ": clipped at the boundary";
    }
    // The body slides along the throw, never past the slide's end.
    Run(death, 0.6f);
    EXPECT_FALSE(death.IsActive()) << c.what;
    const mlVector3D moved = death.GetActor()->GetPosition() - c.at;
    EXPECT_GT(moved * c.direction, 0.4f * death.GetSlideDistance()) << c.what;
    EXPECT_LE(moved.Magnitude(), death.GetSlideDistance() + 1e-3f) << c.what;
  }
  GiveBackThePools();
  gmPathfinderManager::Shutdown();
  gmEventSystem::Shutdown();
}

TEST_F(ShadelingDeath, HoldAtEndKeepsTheLastFrameAndTheSkyBossEndsItsEpisodeWhileThePlayerLives) {
  gmMetaGameEpisodeData* episode = gmMetaGame::GetEpisodeData();
  episode->GetHeliantData()->SetHeliant(0);
  episode->SetEpisode(2);
  const struct Case {
    const char* what;
    std::uint64_t type;
    float energy;
    bool completed;
  } cases[] = {
      {"the sky boss, the player alive", 0x8000000, 1.0f, true},
      {"the sky boss, the player out of energy", 0x8000000, 0.0f, false},
      {"another owner holding its end", 0x400, 1.0f, false},
  };
  for (const Case& c : cases) {
    gmMetaGame::GetProgressData()->ClearData();
    episode->SetMissionStatus(gmMetaGameEpisodeData::c_statusPlaying);
    gmMetaGameHeliantData* player = episode->GetHeliantData();
    player->ResetData();
    if (c.energy == 0.0f) player->DecrementVitrionLevel(player->GetVitrionMaximum());
    tsCommand::Actor& actor = Make();
    Owner owner(actor, c.type);
    auto* death = new S(&actor);
    death->deathAnimation = tsCommand::Hit;
    death->slide = false;
    death->holdAtEnd = true;
    death->completionDelay = 2.0f;
    actor.AddCommand(death);
    actor.death = death;
    actor.SetDead(false);
    ASSERT_TRUE(death->Start(Kill(*death, 0x10, 6), nullptr)) << c.what;
    ASSERT_EQ(death->GetDeathState(), S::DeathState_Animated)
        << c.what << ": a body with neither a ragdoll nor a burst";
    EXPECT_EQ(actor.IsDead(), c.type == 0x8000000) << c.what << ": the sky boss is dead at once";
    EXPECT_EQ(actor.GetPosition().x, 0.0f) << c.what << ": no slide";
    // Held on its last frame: 0.5 s of animation, then 1.9 s short of the delay.
    Run(*death, 2.3f);
    EXPECT_TRUE(death->IsActive()) << c.what;
    EXPECT_FALSE(gmMetaGame::GetProgressData()->IsEpisodeCompleted(2)) << c.what << ": before the delay";
    death->SnapStop();
    EXPECT_TRUE(death->IsActive()) << c.what << ": SnapStop does nothing while the end is held";
    Run(*death, 0.4f);
    EXPECT_TRUE(death->IsActive()) << c.what;
    EXPECT_EQ(gmMetaGame::GetProgressData()->IsEpisodeCompleted(2), c.completed) << c.what;
    EXPECT_EQ(episode->GetMissionStatus() == gmMetaGameEpisodeData::c_statusCompleted, c.completed) << c.what;
    actor.Uninitialise();
  }
  gmMetaGame::GetProgressData()->ClearData();
  episode->SetMissionStatus(gmMetaGameEpisodeData::c_statusNone);
  episode->SetEpisode(gmMetaGameEpisodeData::c_noEpisode);
  episode->GetHeliantData()->ClearData();
}

TEST_F(ShadelingDeath, TheHeavySoldiersBurstStopsItsPlateControllers) {
  gmHeavyGruntDeath& death = Body<gmHeavyGruntDeath>();
  death.ragdollSlot = -1;
  death.deathAnimation = -1;
  anAnimationActor* body = death.GetAnimActor();
  // Three of the five plates on this body, and one more controller of another name.
  std::vector<std::unique_ptr<an_test::TestSource>> sources;
  std::map<std::string, anAnimationController*> plates;
  for (const char* name : {"Chest", "LeftLeg", "RightArm", "Visor"}) {
    sources.push_back(std::make_unique<an_test::TestSource>(name, 1.0f));
    plates[name] = body->RegisterAnimation(sources.back().get());
    ASSERT_NE(plates[name], nullptr) << name;
    plates[name]->SetPlaying(true);
  }
  ASSERT_TRUE(death.Start(Kill(death, 0x1, 17), nullptr));
  EXPECT_EQ(death.GetDeathState(), S::DeathState_Explosion) << "no ragdoll slot: a burst at once";
  EXPECT_FALSE(plates["Chest"]->IsPlaying());
  EXPECT_FALSE(plates["LeftLeg"]->IsPlaying());
  EXPECT_FALSE(plates["RightArm"]->IsPlaying());
  EXPECT_TRUE(plates["Visor"]->IsPlaying()) << "only the five plates stop";
  death.SnapStop();
  m_actors.clear();
}

}  // namespace shadelingDeathTest
