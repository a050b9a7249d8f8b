// The soldiers' death on the ragdoll manager as it stands (its pools filled by the test): the kill chooses the
// death, a ragdoll is pushed by the weapon and bursts into limbs on touching the scene after half a second or
// at its time limit, a body bursts at once when no ragdoll is free, and plays its death animation when it cannot
// burst; the limbs' end or the 10 s cap ends the death and marks the actor dead.
#include "game/ai/commands/GM_ShadelingDeath.h"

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

#include <gtest/gtest.h>

#include <memory>

namespace shadelingDeathTest {

using S = gmShadelingDeath;

class ShadelingDeath : public tsCommand::Fixture {
 protected:
  ShadelingDeath() {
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

  // A body with the light grunt's configuration: death animation HIT, ragdoll slot 2, explosion slot 1.
  S& Body(bool withRagdoll = true) {
    tsCommand::Actor& actor = Make();
    auto* death = new S(&actor);
    death->deathAnimation = tsCommand::Hit;
    death->ragdollSlot = 2;
    death->explosionSlot = 1;
    ragdollController.ragdollPool = 0;
    if (withRagdoll) death->SetRagdollController(&ragdollController);
    death->SetExplosionSource(source.get(), table, 1);
    actor.AddCommand(death);
    actor.death = death;
    actor.SetDead(false);  // as placed in the level
    return *death;
  }
  // The killing damage, recorded by the body first as its damage handling records it.
  static gmDamageDetails Kill(S& death, int hitType, int weaponType) {
    gmDamageDetails damage;
    damage.hitType = hitType;
    damage.weaponType = weaponType;
    damage.position = mlVector3D(1.0f, 0.0f, 1.0f);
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

  gmRagDollManager ragdolls;
  gmAnimationControllerRagdoll ragdollController;
  std::unique_ptr<gmAnimationSourceDismember> source;
  gmProceduralAnimData table[1] = {{"EXPLODE", 1, gmProceduralAnimData::c_unresolved}};
};

TEST_F(ShadelingDeath, AMachineGunKillBurstsAtOnce) {
  ragdolls.AddRagDoll(std::make_unique<gmRagDoll>());
  S& death = Body();
  EXPECT_TRUE(death.Start(Kill(death, 0x8, 0), nullptr));
  EXPECT_EQ(death.GetDeathState(), S::DeathState_Explosion) << "a bullet asks for no ragdoll";
  EXPECT_TRUE(death.IsActive());
  EXPECT_FALSE(ragdollController.IsPlaying());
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
  ragdolls.AddRagDoll(std::make_unique<gmRagDoll>());
  S& death = Body();
  const gmDamageDetails damage = Kill(death, 0x10, 6);
  death.GetActor()->TakeDamage(damage);
  ASSERT_TRUE(death.Start(damage, nullptr));
  EXPECT_EQ(death.GetDeathState(), S::DeathState_RagdollMissile);
  EXPECT_EQ(ragdollController.jointSet, 9) << "a body without a creature takes the last joint set";
  gmRagDoll* ragdoll = ragdollController.GetRagDoll();
  ASSERT_NE(ragdoll, nullptr);
  EXPECT_GE(death.GetRagdollTimeLimit(), 2.0f);
  EXPECT_LE(death.GetRagdollTimeLimit(), 4.0f);
  ASSERT_EQ(ragdoll->GetPushes().size(), 2u) << "one push for each recorded event";
  EXPECT_EQ(ragdoll->GetPushes()[0].kind, "explosion");
  EXPECT_FLOAT_EQ(ragdoll->GetPushes()[0].strength, 1200.0f) << "2400 shared by the two events";
  ragdoll->jointContacts = 1;
  Run(death, 0.4f);
  EXPECT_EQ(death.GetDeathState(), S::DeathState_RagdollMissile) << "a touch in the first half second counts not";
  Run(death, 0.2f);
  EXPECT_EQ(death.GetDeathState(), S::DeathState_Explosion);
  EXPECT_FALSE(ragdollController.IsPlaying()) << "the ragdoll goes back as the limbs leave";
  EXPECT_TRUE(ragdolls.IsRagDollAvailable(0));
}

TEST_F(ShadelingDeath, ARagdollThatNeverTouchesBurstsAtItsTimeLimitAndDamageBurstsItAtOnce) {
  ragdolls.AddRagDoll(std::make_unique<gmRagDoll>());
  ragdolls.AddRagDoll(std::make_unique<gmRagDoll>());
  S& first = Body();
  ASSERT_TRUE(first.Start(Kill(first, 0x10, 6), nullptr));
  const float limit = first.GetRagdollTimeLimit();
  Run(first, limit - 0.1f);
  EXPECT_LT(first.GetDeathState(), S::DeathState_Explosion);
  Run(first, 0.15f);
  EXPECT_EQ(first.GetDeathState(), S::DeathState_Explosion);

  gmAnimationControllerRagdoll other;
  S& second = Body(false);
  other.ragdollPool = 0;
  second.SetRagdollController(&other);
  const gmDamageDetails blast = Kill(second, 0x1, 15);
  ASSERT_TRUE(second.Start(blast, nullptr));
  EXPECT_EQ(second.GetDeathState(), S::DeathState_RagdollBlast);
  ASSERT_NE(other.GetRagDoll(), nullptr);
  ASSERT_FALSE(other.GetRagDoll()->GetPushes().empty());
  EXPECT_EQ(other.GetRagDoll()->GetPushes().back().kind, "explosion");
  EXPECT_FLOAT_EQ(other.GetRagDoll()->GetPushes().back().strength, 50.0f) << "a grenade pushes twice its force";
  second.AddDamage(blast);
  EXPECT_EQ(second.GetDeathState(), S::DeathState_Explosion);
  other.SetPlaying(false);
}

TEST_F(ShadelingDeath, WithoutAFreeRagdollTheBodyBurstsAtOnceAndWithoutABurstItPlaysItsDeath) {
  S& burst = Body();
  ASSERT_TRUE(burst.Start(Kill(burst, 0x10, 6), nullptr));
  EXPECT_EQ(burst.GetDeathState(), S::DeathState_Explosion) << "the pool holds no ragdoll";

  // The dismember pool spent: the death animation, and the actor dead when it ends.
  gmPhysicsPool* pool = gmPhysicsPoolManager<gmDismemberDummy>::GetPool();
  std::vector<plPhysicsDynamicBody*> taken;
  while (pool->GetDynamicBodyObjectGetFreeCount() > 2) taken.push_back(pool->GetDynamicBodyObject());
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
  for (plPhysicsDynamicBody* body : taken) pool->ReturnDynamicBodyObject(body);
}

TEST_F(ShadelingDeath, ALimpetMineNeverRagdollsAndAWeakKillIsThrownBackAlongTheBodysFacing) {
  ragdolls.AddRagDoll(std::make_unique<gmRagDoll>());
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
