// The EMP blast: a sphere on the "EMPWeapon" material that grows from "StartRadius" to "EndRadius" in half a
// second (or stops at "TimeDuration"), hits each enemy it reaches once with a record of no damage and hit type
// 0x100, never the player's side, plays its sound three times, and runs one blast at a time.
#include "game/weapons/explosions/GM_EMPManager.h"

#include "collision/PL_CollisionEvent.h"
#include "collision/PL_CollisionHelper.h"
#include "collision/PL_CollisionMaterial.h"
#include "game/flow/collision/GM_CollisionManager.h"
#include "game/flow/collision/GM_CollisionMaterial.h"
#include "game/weapons/attributes/GM_WeaponAttribute.h"
#include "game/weapons/attributes/GM_WeaponDamageAttribute_EMP.h"
#include "game/weapons/explosions/GM_EMPCollisionHandler.h"
#include "game/weapons/explosions/GM_EMPHandler.h"
#include "game/weapons/hitlocations/GM_HitLocationCollisionSubEntity.h"
#include "sound/game/GM_SoundSystem3.h"
#include "sound/library/AU_AudioDeviceBase.h"
#include "tests/game/weapons/TS_DamageVictims.h"
#include "tests/sound/TS_SoundGame.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace empManagerTest {

using WT = gmWeaponTypes;
using CM = gmCollisionMaterial;
using tsDamage::Victim;

// Builds the least a collision report needs: the struck material, the struck creature as user data
// and, for hit locations, the part that was touched. The part is null for a touch on the whole
// body.
plCollisionEvent Touch(plCollisionMaterial* material, void* struck, plCollisionSubEntity* sub = nullptr) {
  plCollisionEvent event;
  event.material = material;
  event.userData = struck;
  event.subEntityThat = sub;
  return event;
}

// Reports touches straight to the blast's collision handler instead of running collision, so each
// test decides who is touched, on which material and how often.
class EMPBlast : public ::testing::Test {
 protected:
  void SetUp() override {
    sound.Start(tsSoundListFile({{"EMPBlast", 10.0f, 0.8f, 1.0f, 1.0f, 2, {"EMPBlast"}}}));
    gmSoundSystem3::BeginFrame();
    gmCollisionManager::Startup();
    emp = new gmWeaponDamageAttribute_EMP;
    // Two seconds is well past the half second of growth, so unless a test shortens it, reaching
    // the end radius is what ends a blast.
    emp->timeDuration = 2.0f;
    emp->startRadius = 10.0f;
    emp->endRadius = 40.0f;
    emp->maxHitCreature = 24;
    attribute.damageAttribute = emp;
  }
  void TearDown() override {
    // Shut down before the collision manager, while the blast's entity can still be taken out of
    // it.
    manager.Shutdown();
    gmCollisionManager::Shutdown();
    if (gmSoundSystem3::GetAudioDevice() && gmSoundSystem3::GetAudioDevice()->IsInFrame()) gmSoundSystem3::EndFrame();
  }
  gmEMPHandler& Start() {
    manager.Startup(&attribute, 0, 0);
    // EXPECT is used because gtest's ASSERT macros return without a value, which a function
    // returning a reference cannot do.
    EXPECT_NE(manager.GetHandler(), nullptr);
    return *manager.GetHandler();
  }
  // Needs Start to have run, because the handler is used without a null check.
  void Hit(plCollisionMaterial* material, void* struck, plCollisionSubEntity* sub = nullptr) {
    manager.GetHandler()->GetCollisionHandler()->ObjectCollisionHandler(Touch(material, struck, sub));
  }

  tsSoundGame sound;
  gmWeaponAttribute attribute;  // owns the EMP tuning
  // Points at the tuning the attribute owns, so a test can change values before calling Start.
  gmWeaponDamageAttribute_EMP* emp = nullptr;
  gmEMPManager manager;
  Victim player{0x2, mlVector3D(1, 2, 0)};
};

// Steps a whole blast in eighths of a second. These steps are exact in binary, so the radii can be
// compared for equality.
TEST_F(EMPBlast, TheSphereGrowsToTheEndRadiusInHalfASecondWithItsEffectFollowing) {
  gmEMPHandler& blast = Start();
  EXPECT_EQ(blast.material, CM::s_cmEMPWeapon);
  EXPECT_FALSE(blast.IsActive());
  manager.RegisterEMPBlast(mlVector3D(1, 2, 0), &player);
  ASSERT_TRUE(blast.IsActive());
  ASSERT_NE(blast.entity, nullptr);
  EXPECT_EQ(blast.GetRadius(), 10.0f);
  EXPECT_EQ(blast.transform.GetTranslation().y, 2.0f);
  EXPECT_EQ(blast.GetEffectParameters().invLife.Get(), 1.0f);
  EXPECT_EQ(tsSoundGame::Voices("EMPBlast"), 3) << "played three times at once";

  // 10 + (2t)^2 x 30 at t = 0, 1/8, ..., 1/2; then (2t)^2 passes 1 and the blast ends.
  const float radii[] = {10.0f, 11.875f, 17.5f, 26.875f, 40.0f};
  for (float radius : radii) {
    SCOPED_TRACE(radius);
    // Each update sets the radius from the time before its own step is added. The first therefore
    // still gives 10, and the third, at t = 0.25, gives 10 + 0.25 x 30 = 17.5.
    manager.Update(0.125f);
    EXPECT_TRUE(blast.IsActive());
    EXPECT_EQ(blast.GetRadius(), radius);
    EXPECT_EQ(blast.GetEffectParameters().size.Get(), radius);
    EXPECT_EQ(blast.GetEffectParameters().size3D.Get().z, 0.35f * radius);
    // The value is 1 when the blast is registered, drops to 0.75 at radius 10 and reaches 0 at
    // radius 40.
    EXPECT_FLOAT_EQ(blast.GetEffectParameters().invLife.Get(), 1.0f - radius / 40.0f);
  }
  // The sixth update works at t = 0.625, where (2t)^2 is 1.5625, so the blast ends and its entity
  // is gone.
  manager.Update(0.125f);
  EXPECT_FALSE(blast.IsActive());
  EXPECT_EQ(blast.entity, nullptr);
}

TEST_F(EMPBlast, AShortDurationStopsTheBlastBeforeItsEndRadius) {
  emp->timeDuration = 0.3f;
  gmEMPHandler& blast = Start();
  manager.RegisterEMPBlast(mlVector3DZero, &player);
  manager.Update(0.125f);
  manager.Update(0.125f);
  EXPECT_TRUE(blast.IsActive());
  manager.Update(0.125f);  // 0.375 s is past 0.3
  EXPECT_FALSE(blast.IsActive());
  // The third update sets the radius for t = 0.25 and then finds the duration passed, so the blast
  // stops at 17.5 and not at the 11.875 of the update before.
  EXPECT_EQ(blast.GetRadius(), 17.5f);
  EXPECT_LT(blast.GetRadius(), emp->endRadius);
  EXPECT_EQ(blast.entity, nullptr);
}

// Touches the soldier three times on two materials and the drone once, then the player on five
// materials and the sidekick on one. Hits are counted per creature, not per material or body part.
TEST_F(EMPBlast, EachEnemyIsHitOnceAndThePlayersSideNever) {
  Start();
  manager.RegisterEMPBlast(mlVector3D(1, 2, 0), &player);
  Victim soldier(0x400, mlVector3D(5, 0, 0)), drone(0x1000000, mlVector3D(0, 5, 0));
  Victim sidekick(0x40000000, mlVector3D(2, 2, 0));
  gmHitLocationCollisionSubEntity chest(nullptr, nullptr, 0x4, 1.0f);
  Hit(CM::s_cmEnemyHitLocation, &soldier, &chest);
  Hit(CM::s_cmEnemy, &soldier);
  Hit(CM::s_cmEnemyHitLocation, &soldier, &chest);
  Hit(CM::s_cmEnemySentryDrone, &drone);
  for (plCollisionMaterial* material : {CM::s_cmPlayerVSWorld, CM::s_cmGlidingPlayerVSWorld, CM::s_cmPlayerHitLocation,
                                        CM::s_cmCarPhysicsPlayer, CM::s_cmReflectionShield_Player})
    Hit(material, &player);
  Hit(CM::s_cmSideKickVSWorld, &sidekick);
  // An enemy material with no creature behind it must be passed over.
  Hit(CM::s_cmEnemy, nullptr);
  EXPECT_TRUE(player.hits.empty());
  EXPECT_TRUE(sidekick.hits.empty());
  ASSERT_EQ(drone.hits.size(), 1u);
  ASSERT_EQ(soldier.hits.size(), 1u);
  const gmDamageDetails& hit = soldier.hits[0];
  EXPECT_EQ(hit.amount, 0.0f);
  EXPECT_EQ(hit.hitType, WT::HitType_EMP);
  EXPECT_EQ(hit.weaponType, WT::WeaponType_EMPBlast);
  EXPECT_EQ(hit.weapon, nullptr);
  // The attacker is the creature given to RegisterEMPBlast; the weapon stays null.
  EXPECT_EQ(hit.attacker, &player);
  // The hit's position is the blast's centre (1, 2), not the soldier's place at (5, 0).
  EXPECT_EQ(hit.position.x, 1.0f);
  EXPECT_EQ(hit.position.y, 2.0f);

  // The next blast hits them again.
  manager.ResetWeapon();
  manager.RegisterEMPBlast(mlVector3D(1, 2, 0), &player);
  // A new blast starts with an empty hit list, so the soldier's count goes from 1 to 2.
  Hit(CM::s_cmEnemy, &soldier);
  EXPECT_EQ(soldier.hits.size(), 2u);
}

TEST_F(EMPBlast, WithEveryEntryOfTheHitListTakenFurtherEnemiesAreHitAtEveryReport) {
  // Set before Start, so that the list is made with room for a single creature.
  emp->maxHitCreature = 1;
  Start();
  manager.RegisterEMPBlast(mlVectorZ, &player);
  Victim first(0x400), second(0x400);
  // In the first round the first enemy takes the only entry, and its later touches are ignored.
  // The second never gets an entry, so each of its three touches hits.
  for (int i = 0; i < 3; ++i) {
    Hit(CM::s_cmEnemy, &first);
    Hit(CM::s_cmEnemy, &second);
  }
  EXPECT_EQ(first.hits.size(), 1u);
  EXPECT_EQ(second.hits.size(), 3u) << "not listed: hit again (kept as the game has it)";
  EXPECT_EQ(manager.GetHandler()->GetCollisionHandler()->GetHitCount(), 1);
}

TEST_F(EMPBlast, ASecondBlastWhileOneRunsIsIgnored) {
  gmEMPHandler& blast = Start();
  Victim other(0x2);
  manager.RegisterEMPBlast(mlVector3D(1, 0, 0), &player);
  manager.Update(0.125f);
  // The different centre and creature would show at once if the running blast were overwritten.
  manager.RegisterEMPBlast(mlVector3D(9, 9, 0), &other);
  EXPECT_EQ(blast.GetCollisionHandler()->GetCentre().x, 1.0f);
  EXPECT_EQ(blast.GetCollisionHandler()->GetCreature(), &player);
  // The clock keeps the one update already made; a restart would have set it back to 0.
  EXPECT_EQ(blast.GetElapsed(), 0.125f);
  // Still three voices: an ignored blast adds no sound, where an accepted one would add three
  // more.
  EXPECT_EQ(tsSoundGame::Voices("EMPBlast"), 3);
  // Reset, the blast stops and the next one starts afresh.
  manager.ResetWeapon();
  EXPECT_FALSE(blast.IsActive());
  EXPECT_EQ(blast.entity, nullptr);
  manager.RegisterEMPBlast(mlVector3D(9, 9, 0), &other);
  EXPECT_EQ(blast.GetCollisionHandler()->GetCreature(), &other);
  EXPECT_EQ(blast.GetElapsed(), 0.0f);
}

TEST_F(EMPBlast, WithoutItsEMPTuningTheManagerMakesNoBlast) {
  // Cleared before the delete, because the attribute owns the tuning and would otherwise be left
  // holding a freed object.
  attribute.damageAttribute = nullptr;
  delete emp;
  // Startup is called directly because Start dereferences the handler, which is null here.
  manager.Startup(&attribute, 0, 0);
  EXPECT_EQ(manager.GetHandler(), nullptr);
  // Registering and updating must both do nothing without a handler; the sound count of 0 confirms
  // it.
  manager.RegisterEMPBlast(mlVectorZ, &player);
  manager.Update(0.1f);
  EXPECT_EQ(tsSoundGame::Voices("EMPBlast"), 0);
}

}  // namespace empManagerTest
