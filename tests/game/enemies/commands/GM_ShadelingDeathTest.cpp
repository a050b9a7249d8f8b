// The soldiers' death on the level's ragdoll manager, over flat ground: the kill chooses the
// death, a ragdoll of the enemies' pool is pushed by the weapon and bursts into limbs on touching the scene after half a second or
// at its time limit, a body bursts at once when no ragdoll is free, and plays its death animation when it cannot
// burst; the limbs' end or the 10 s cap ends the death and marks the actor dead.
#include "game/enemies/commands/GM_ShadelingDeath.h"

#include "game/actors/animation/GM_ProceduralAnimData.h"
#include "game/flow/collision/GM_CollisionManager.h"
#include "game/weapons/dismember/GM_AnimationControllerDismember.h"
#include "game/weapons/dismember/GM_AnimationSourceDismember.h"
#include "game/weapons/dismember/GM_AnimationSourceDismember_Template.h"
#include "game/weapons/dismember/GM_DismemberPhysicsPool.h"
#include "game/weapons/dismember/GM_LimbNode.h"
#include "game/weapons/dismember/UT_NodeNameList.h"
#include "collision/PL_PhysicsDynamicBody.h"
#include "game/weapons/ragdoll/GM_AnimationControllerRagdoll.h"
#include "game/weapons/ragdoll/GM_RagDoll.h"
#include "game/weapons/ragdoll/GM_RagDollManager.h"
#include "tests/game/ai/commands/TS_CommandActor.h"
#include "tests/support/TS_CollisionScene.h"
#include "tests/support/TS_StripScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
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
  S& Body() {
    tsCommand::Actor& actor = Make();
    auto* death = new S(&actor);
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
  // The pushes waiting in the ragdoll's joints for its next step.
  static std::vector<mlVector3D> Forces(const gmRagDoll& ragdoll) {
    std::vector<mlVector3D> forces;
    for (int j = 0; j < ragdoll.GetJointCount(); ++j) forces.push_back(ragdoll.m_particles[j].m_force);
    return forces;
  }

  ts::CollisionSceneRun scene;
  gmRagDollManager ragdolls;
  std::vector<gmRagDoll*> taken;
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

}  // namespace shadelingDeathTest
