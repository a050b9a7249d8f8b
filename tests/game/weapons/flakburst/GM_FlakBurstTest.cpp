// The flak burst family: the manager's effects and its two burst impacts, a shot's launch along the gun with
// its sound and its two collision volumes, the sensor widening to 40, the detonation by range or by a
// contact that the body's and the sensor's masks let through, the sensor meeting every creature in the
// collision world, the one burst per shell with its area damage
// and effect, the third burst that shows nothing, the weapon that forgets its shell on release, and the shell
// freed when its area damage or its linger ends.
#include "collision/PL_CollisionEvent.h"
#include "collision/PL_CollisionHelper.h"
#include "collision/PL_CollisionManager.h"
#include "collision/PL_CollisionMaterial.h"
#include "collision/PL_CollisionModelSphere.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/effects/datadriven/GM_DataDrivenEffectSystem.h"
#include "game/flow/collision/GM_CollisionMaterial.h"
#include "game/weapons/attributes/GM_WeaponAttribute.h"
#include "game/weapons/attributes/GM_WeaponDamageAttribute_AreaFlakBurst.h"
#include "game/weapons/attributes/GM_WeaponLogicAttribute_FlakBurst.h"
#include "game/weapons/damage/GM_AreaDamageCollisionHandler.h"
#include "game/weapons/damage/GM_AreaDamageSystem.h"
#include "game/weapons/flakburst/GM_FlakBurstImpact.h"
#include "game/weapons/flakburst/GM_FlakBurstManager.h"
#include "game/weapons/flakburst/GM_FlakBurstProjectile.h"
#include "game/weapons/flakburst/GM_FlakBurstWeapon.h"
#include "game/weapons/flakburst/GM_WeaponEmptyCollisionHandler.h"
#include "game/weapons/logic/GM_WeaponLogic2_FlakBurst.h"
#include "game/weapons/managers/GM_WeaponImpactPool.h"
#include "game/weapons/managers/GM_WeaponProjectile2Pool.h"
#include "tests/game/effects/TS_EffectFixture.h"
#include "tests/game/weapons/TS_WeaponFamily.h"
#include "tests/game/weapons/logic/TS_MotionFlight.h"
#include "tests/sound/TS_SoundGame.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace flakBurstTest {

using Logic = gmWeaponLogic2_FlakBurst;
using Handler = gmWeaponEmptyCollisionHandler;

// The gun points along +y.
using tsMotion::kFacingY;

// An effect file of one component whose configuration lives `life` seconds (the fixture's file says 2.5).
std::string EffectLiving(float life) {
  // The life has no field to set here, so it is patched in the finished bytes. The search takes
  // the four bytes of 2.5f as the machine stores them, and the second search proves they occur
  // once. If the fixture's file came to hold another 2.5, the wrong value could be replaced.
  std::string file = tsEffects::EffectFile(5, true, {{.end = 0.2f}});
  const float written = 2.5f;
  const std::string from(reinterpret_cast<const char*>(&written), sizeof written);
  const std::size_t at = file.find(from);
  EXPECT_NE(at, std::string::npos);
  EXPECT_EQ(file.find(from, at + 1), std::string::npos) << "the life is the only 2.5";
  // Four bytes replace four bytes, so the file keeps its length and every offset after the life
  // still holds.
  if (at != std::string::npos) file.replace(at, sizeof life, reinterpret_cast<const char*>(&life), sizeof life);
  return file;
}

// The family's effects on the test's disc (the sound layer's data root): bursts of 0.8 and 0.5 s;
// `withSecondBurst` false leaves the second out.
template <class Disc>
void WriteEffects(const Disc& disc, bool withSecondBurst) {
  disc.Write("effects/FlakBurst1Muzzle.fxb", EffectLiving(0.2f));
  disc.Write("effects/FlakBurst1Bullet.fxb", EffectLiving(1.0f));
  // The two bursts get different lives, so a test can tell which one a burst was given: 0.8 s
  // leaves 0.7 after one frame of 0.1, where 0.5 s would leave 0.4.
  disc.Write("effects/FlakBurst1Impact1.fxb", EffectLiving(0.8f));
  if (withSecondBurst) disc.Write("effects/FlakBurst1Impact2.fxb", EffectLiving(0.5f));
}

// Shared ground for the shell tests. SetUp prepares the records, the area system and the gun but
// no manager, so a test can alter m_record first and then call Start. Frames are driven by hand
// through Update; the areas age only when a test calls CleanupAfterCallbacks.
class FlakBurst : public ::testing::Test {
 protected:
  void SetUp() override {
    m_services.effects.RegisterComponentType(new gmComponentType<tsEffects::FixtureComponent>("Fixture"));
    m_areas.Startup(8, 2);
    m_record = new gmWeaponLogicAttribute_FlakBurst;
    // At 60 units a second the range of 120 lasts 2 s, or twenty frames of 0.1. Tests that fly
    // longer, or want the range reached sooner, change maxTravelDistance before Start.
    m_record->startingSpeed = 60.0f;
    m_record->maxTravelDistance = 120.0f;
    m_record->secondDetonationTime = 0.5f;
    m_damage = new gmWeaponDamageAttribute_AreaFlakBurst;
    // This one number is expected back twice after a burst: as the radius of the area damage and
    // as the radius in the burst effect's block.
    m_damage->damageRange1 = 10.0f;
    m_attribute.logicAttribute = m_record;
    m_attribute.damageAttribute = m_damage;
    m_attribute.weaponMaterialType = 3;
    m_attribute.broadcastRangeImpact = 15.0f;
    // The gun's y of 2 is part of every expected position along the flight: a shell that has flown
    // 6 units is at y = 8.
    m_muzzle.SetTranslation(mlVector3D(1.0f, 2.0f, 3.0f));
    m_muzzle.SetRotation(kFacingY);
  }
  void TearDown() override {
    // The manager and its shells go while the area system they register their damage with is still
    // running.
    m_manager.reset();
    m_areas.Shutdown();
  }
  // The manager with two weapons and `shells` shells over the test's disc.
  gmFlakBurstWeapon* Start(int shells = 3, bool withSecondBurst = true) {
    // The files must be on the disc before Startup, which looks the effects up; one that is
    // missing then stays missing for this manager.
    WriteEffects(m_services.game.sound.disc, withSecondBurst);
    // A test may call Start again. The assignment destroys the previous manager with its weapons
    // and shells, so pointers taken from it are dead from here on.
    m_manager = std::make_unique<gmFlakBurstManager>();
    // Start itself takes one of the two weapons, which leaves a test one more call of Weapon. The
    // result of the reservation is used unchecked there.
    m_manager->Startup(&m_attribute, 2, shells);
    return Weapon();
  }
  gmFlakBurstWeapon* Weapon() {
    auto* weapon = static_cast<gmFlakBurstWeapon*>(m_manager->ReserveWeapon());
    // Both weapons are given the same gun, so it makes no difference to a shell's path which of
    // them fired it.
    weapon->SetMuzzleByTransform(&m_muzzle);
    return weapon;
  }
  // The newest shell comes first. Tests rely on this when they read Shells()[0] straight after
  // Fire while an older shell is still lingering.
  std::vector<gmFlakBurstProjectile*> Shells() const {
    return tsWeaponFamily::Active<gmFlakBurstProjectile>(*m_manager);
  }
  // Counts the burst effects now playing, not the shells that have burst. It needs an impact pool,
  // so it must not be called on a manager started without the second burst effect.
  int Bursts() const {
    int n = 0;
    for (const gmWeaponImpactBase* i = m_manager->GetImpactPool()->GetFirstActiveImpact(); i != nullptr;
         i = m_manager->GetImpactPool()->GetNextImpact(i))
      ++n;
    return n;
  }
  int FreeShells() const { return m_manager->GetProjectilePool()->GetFreeProjectileCount(0); }
  // A contact reported to the handler by a material of these type bits.
  void Touch(Handler* handler, int typeBits, bool scene) {
    // The event carries only a pointer to the material, so the fixture keeps the material alive
    // after the call. The next Touch replaces it.
    m_touched = std::make_unique<plCollisionMaterial>(qorString("Touched"), typeBits, scene);
    plCollisionEvent event;
    event.material = m_touched.get();
    event.position = mlVector3DZero;
    event.normal = mlVectorZ;
    // The handler has separate entries for the level's scene and for moving objects. The flag
    // picks the entry and also marks the material, so the two agree.
    if (scene)
      handler->SceneCollisionHandler(event);
    else
      handler->ObjectCollisionHandler(event);
  }

  // Declared first, so the services exist before the area system and the manager are constructed
  // and outlast both.
  tsWeaponFamily::Services m_services{{{"FlakBurst", 10.0f, 0.8f, 1.0f, 1.0f, 2, {"Knock"}}}};
  gmAreaDamageSystem m_areas;
  gmWeaponAttribute m_attribute;
  gmWeaponLogicAttribute_FlakBurst* m_record = nullptr;
  gmWeaponDamageAttribute_AreaFlakBurst* m_damage = nullptr;
  mlTransform m_muzzle;
  std::unique_ptr<plCollisionMaterial> m_touched;
  std::unique_ptr<gmFlakBurstManager> m_manager;
};

TEST_F(FlakBurst, TheManagerFindsItsFourEffectsAndMakesTwoBurstsOfTheFirstBurstsLife) {
  Start();
  EXPECT_EQ(m_manager->GetWeaponType(), gmWeaponTypes::WeaponType_FlakBurst);
  EXPECT_EQ(m_manager->GetHitType(), gmWeaponTypes::HitType_Bullet);
  EXPECT_EQ(m_manager->GetImpactType(), gmSurfaceImpactManager::ImpactType_Default);
  EXPECT_EQ(m_manager->GetWeaponLevel(), -1);
  EXPECT_NE(m_manager->GetMuzzleEffect(), nullptr);
  EXPECT_NE(m_manager->GetShellEffect(), nullptr);
  EXPECT_FLOAT_EQ(m_manager->GetFirstBurstLife(), 0.8f);
  EXPECT_FLOAT_EQ(m_manager->GetSecondBurstLife(), 0.5f);
  ASSERT_NE(m_manager->GetImpactPool(), nullptr);
  // Reserving without giving back drains the pool; the null that ends the loop is how an empty
  // pool answers.
  int impacts = 0;
  while (m_manager->ReserveImpact() != nullptr) ++impacts;
  EXPECT_EQ(impacts, 2) << "two, whatever the shell count";
  EXPECT_EQ(FreeShells(), 3);
}

TEST_F(FlakBurst, AShotLeavesAlongTheGunWithItsSoundAndBothVolumesOn) {
  gmFlakBurstWeapon* weapon = Start();
  ASSERT_TRUE(weapon->Fire());
  EXPECT_EQ(tsSoundGame::Voices("FlakBurst"), 1);
  ASSERT_EQ(Shells().size(), 1u);
  gmFlakBurstProjectile* shell = Shells()[0];
  EXPECT_EQ(weapon->GetLastShell(), shell);
  EXPECT_TRUE(weapon->HasFired());
  const Logic* logic = shell->GetFlakLogic();
  ASSERT_NE(logic, nullptr);
  EXPECT_NEAR(logic->GetFlightVelocity().y, 60.0f, 1e-4f);
  EXPECT_NEAR(logic->GetFlightVelocity().x, 0.0f, 1e-4f);
  EXPECT_EQ(shell->GetSensorRadius(), 1.0f);
  ASSERT_NE(shell->GetSensorHelper(), nullptr);
  EXPECT_NE(shell->GetSensorHelper()->entity, nullptr);
  EXPECT_EQ(shell->GetSensorHelper()->material, gmCollisionMaterial::s_cmCreatureDetector);
  EXPECT_TRUE(shell->GetSensorHandler()->IsEnabled());
  // The body's mask below holds these four bits and five more: 0x1000, 0x10000, 0x1000000,
  // 0x4000000 and 0x8000000. Whatever sets off the sensor would therefore set off the body too,
  // but not the reverse.
  EXPECT_EQ(shell->GetSensorHandler()->GetTriggerMask(), 0x78u);
  ASSERT_NE(shell->GetBodyHandler(), nullptr);
  EXPECT_TRUE(shell->GetBodyHandler()->IsEnabled());
  EXPECT_EQ(shell->GetBodyHandler()->GetTriggerMask(), 0x0D011078u);
  EXPECT_NE(shell->GetCollisionHelper()->entity, nullptr);
  EXPECT_EQ(weapon->GetMuzzleInstance()->GetState(), gmDataDrivenEffectInstance::State_Running);
  EXPECT_NEAR(weapon->GetMuzzleBlock().forward.Get().y, 1.0f, 1e-5f);

  // Update moves the shell and UpdateEffects then fills its effect block, so both must run before
  // the block is read. 60 x 0.1 = 6 units from y = 2 gives 8.
  m_manager->Update(0.1f);
  m_manager->UpdateEffects();
  const gmFlakBurstProjectile::ShellBlock& block = shell->GetShellBlock();
  EXPECT_NEAR(block.position.Get().y, 8.0f, 1e-4f) << "6 units along the gun";
  EXPECT_EQ(block.curvePosition.Get().y, block.position.Get().y);
  EXPECT_NEAR(block.curveDirection.Get().y, 1.0f, 1e-5f);
  EXPECT_NEAR(shell->GetSensorHelper()->transform.GetTranslation().y, 8.0f, 1e-4f) << "the sensor follows";
  EXPECT_NEAR(shell->GetSensorHelper()->transform.GetRotation().z, kFacingY.z, 1e-6f);
}

TEST_F(FlakBurst, TheSensorReachesFortyAfterTwoPointSixSeconds) {
  // The 26 frames to full width cover 156 units, past the fixture's range of 120; without the
  // longer range the shell would burst before its sensor is at its widest.
  m_record->maxTravelDistance = 10000.0f;
  ASSERT_TRUE(Start()->Fire());
  gmFlakBurstProjectile* shell = Shells()[0];
  for (int frame = 0; frame < 25; ++frame) m_manager->Update(0.1f);
  // The radius starts at 1 and grows by 15 a second: 1 + 15 x 2.5 = 38.5, and 1 + 15 x 2.6 = 40,
  // where it stops.
  EXPECT_NEAR(shell->GetSensorRadius(), 38.5f, 1e-3f);
  m_manager->Update(0.1f);
  EXPECT_NEAR(shell->GetSensorRadius(), 40.0f, 1e-3f);
  for (int frame = 0; frame < 10; ++frame) m_manager->Update(0.1f);
  EXPECT_EQ(shell->GetSensorRadius(), 40.0f) << "never wider";
  EXPECT_EQ(shell->GetFlakLogic()->GetState(), Logic::State_Flying);
}

TEST_F(FlakBurst, AShellPastItsRangeBurstsOnceWithItsAreaDamageAndEffect) {
  m_record->maxTravelDistance = 12.0f;
  ASSERT_TRUE(Start()->Fire());
  gmFlakBurstProjectile* shell = Shells()[0];
  m_manager->Update(0.1f);
  m_manager->Update(0.1f);
  EXPECT_EQ(m_areas.GetLiveAreaCount(), 0) << "12 units: exactly its range";
  // The third frame takes the shell to 18 units, past 12, and only marks it as detonating. The
  // burst itself waits for the next update, which is why there is still no area here.
  m_manager->Update(0.1f);
  EXPECT_EQ(shell->GetFlakLogic()->GetState(), Logic::State_Detonating);
  EXPECT_EQ(m_areas.GetLiveAreaCount(), 0);
  m_manager->Update(0.1f);
  ASSERT_EQ(m_areas.GetLiveAreaCount(), 1) << "the frame of the burst";
  const gmAreaDamageCollisionHandler* area = m_areas.GetAreaHandler(0);
  EXPECT_EQ(area->GetProjectile(), shell);
  // The shell does not move in the frame of its burst: the centre is where the third frame left
  // it, 2 + 18 = 20.
  EXPECT_NEAR(area->GetCentre().y, 20.0f, 1e-4f);
  EXPECT_EQ(area->GetRadius(), 10.0f) << "the damage record's explosion radius";
  ASSERT_EQ(Bursts(), 1);
  auto* burst = static_cast<gmFlakBurstImpact*>(m_manager->GetImpactPool()->GetFirstActiveImpact());
  EXPECT_NEAR(burst->GetBurstBlock().position.Get().y, 20.0f, 1e-4f);
  EXPECT_EQ(burst->GetBurstBlock().radius.Get(), 10.0f);
  EXPECT_EQ(burst->GetBurstBlock().charge.Get(), 1.0f);
  EXPECT_EQ(burst->GetBurstBlock().normal.Get().x, 1.0f);
  EXPECT_FLOAT_EQ(burst->GetLifeLeft(), 0.7f) << "the first burst's 0.8 s, aged in the same update";
  EXPECT_EQ(shell->GetSensorHelper()->entity, nullptr) << "no more contacts";
  EXPECT_FALSE(shell->GetSensorHandler()->IsEnabled());
  EXPECT_EQ(shell->GetCollisionHelper()->entity, nullptr);
  EXPECT_FALSE(shell->GetBodyHandler()->IsEnabled());

  // The shell is still lingering through these frames and nothing ages the area, so a second
  // registration would show as a count of 2. The burst has 0.7 - 0.5 = 0.2 s left; the four frames
  // after that use it up.
  for (int frame = 0; frame < 5; ++frame) m_manager->Update(0.1f);
  EXPECT_EQ(m_areas.GetLiveAreaCount(), 1) << "only one area for the shell";
  EXPECT_EQ(Bursts(), 1);
  for (int frame = 0; frame < 4; ++frame) m_manager->Update(0.1f);
  EXPECT_EQ(Bursts(), 0) << "the burst's 0.8 s are over";
}

TEST_F(FlakBurst, WhatTheBodyAndTheSensorReactTo) {
  // A contact counts when its type bits share at least one bit with the handler's mask. For the
  // ground, 0x0F000000 & 0x0D011078 = 0x0D000000 sets off the body, while 0x0F000000 & 0x78 = 0
  // leaves the sensor unmoved.
  const struct {
    const char* what;
    int typeBits;
    bool scene;
    bool body;
    bool sensor;
  } cases[] = {
      {"an enemy body", 0x8, false, true, true},
      {"a hit location", 0x40, false, true, true},
      {"the level's ground", 0x0F000000, true, true, false},
      {"an incidental background object", 0x1000, false, true, false},
      {"a warp gate", 0x8000000, false, true, false},
      {"the player", 0x1, false, false, false},
      {"a sidekick", 0x4, false, false, false},
      {"a shield", 0x80000, false, false, false},
  };
  gmFlakBurstWeapon* weapon = Start(2);
  for (const auto& c : cases) {
    for (bool sensor : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (sensor ? " on the sensor" : " on the body"));
      // Each contact needs a fresh shell, since one that has reacted is detonating with that
      // handler off. Taking all back also makes Shells()[0] the shell just fired.
      m_manager->ReclaimAllProjectile();
      ASSERT_TRUE(weapon->Fire());
      gmFlakBurstProjectile* shell = Shells()[0];
      Handler* handler = sensor ? shell->GetSensorHandler() : shell->GetBodyHandler();
      Touch(handler, c.typeBits, c.scene);
      const bool detonates = sensor ? c.sensor : c.body;
      // No update runs between the contact and this check: the handler changes the shell's state
      // at once.
      EXPECT_EQ(shell->GetFlakLogic()->GetState(), detonates ? Logic::State_Detonating : Logic::State_Flying);
      EXPECT_EQ(handler->IsEnabled(), !detonates) << "a handler that reacted is off";
    }
  }
}

// In the collision world itself: a shell flies past a sphere of a level's material, two units beside its line,
// so that only its widening sensor can reach it. Every creature's body (soldiers on foot carry 0x10 and no 0x8)
// and hit location sets the shell off; a limb or a box does not.
TEST_F(FlakBurst, TheSensorMeetsEveryCreaturesBodyAndHitLocationInTheCollisionWorld) {
  const struct {
    const char* what;
    plCollisionMaterial** material;
    bool bursts;
  } cases[] = {
      {"a light grunt's body", &gmCollisionMaterial::s_cmEnemyLightGrunt, true},
      {"a heavy grunt's body", &gmCollisionMaterial::s_cmEnemyHeavyGrunt, true},
      {"a sarge's body", &gmCollisionMaterial::s_cmEnemySarge, true},
      {"a turret", &gmCollisionMaterial::s_cmEnemyTurret, true},
      {"a hit location", &gmCollisionMaterial::s_cmEnemyHitLocation, true},
      {"a limb", &gmCollisionMaterial::s_cmLimb, false},
      {"an incidental box", &gmCollisionMaterial::s_cmIncidentalBox, false},
  };
  m_record->maxTravelDistance = 10000.0f;
  gmFlakBurstWeapon* weapon = Start(1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(*c.material, nullptr);
    // The pool holds one shell, so the last case's shell must be back before the weapon can fire
    // again.
    m_manager->ReclaimAllProjectile();
    // Beside the line of flight (the gun at (1, 2, 3) along +y), out of the body's reach.
    plCollisionHelper target;
    // The sphere's surface is 2 - 0.5 = 1.5 from the line of flight. The sensor starts at 1 and
    // has grown to about 2.5 after two frames, when the shell is at y = 8, one unit short of the
    // target.
    target.Setup(plCollisionModelSphere(mlVector3DZero, 0.5f), *c.material);
    target.transform.SetTranslation(mlVector3D(3.0f, 9.0f, 3.0f));
    target.Enable();
    ASSERT_TRUE(weapon->Fire());
    gmFlakBurstProjectile* shell = Shells()[0];
    int state = Logic::State_Flying;
    for (int frame = 0; frame < 10 && state == Logic::State_Flying; ++frame) {
      // Update places the volumes for this frame and Tick then lets the world find their contacts;
      // the state is read after both.
      m_manager->Update(0.05f);
      plCollisionManager::Tick(0.05f);
      state = shell->GetFlakLogic()->GetState();
    }
    EXPECT_EQ(state != Logic::State_Flying, c.bursts) << "state " << state;
    if (c.bursts) {
      // The handler that reacted is off and the other still on, which tells which volume met the
      // target. This holds only before the burst, which turns both off, so the loop stops in the
      // frame of the contact.
      EXPECT_FALSE(shell->GetSensorHandler()->IsEnabled()) << "the sensor met it";
      EXPECT_TRUE(shell->GetBodyHandler()->IsEnabled()) << "the body never touched it";
      // At 3 units a frame the shell reaches y = 14 in the fourth frame, so it must have been set
      // off by the third.
      EXPECT_LT(shell->GetFlakLogic()->GetPosition().y, 14.0f) << "set off while passing";
    }
    // The target leaves the world before it goes out of scope and before the next case places its
    // own.
    target.Disable();
  }
}

TEST_F(FlakBurst, ASecondContactDoesNotRestartTheDetonationAndADisabledHandlerIgnoresContacts) {
  gmFlakBurstWeapon* weapon = Start();
  ASSERT_TRUE(weapon->Fire());
  gmFlakBurstProjectile* shell = Shells()[0];
  // The contact marks the shell as detonating, the first update bursts it, the second makes it
  // linger. The contacts that follow strike in the last two states.
  Touch(shell->GetSensorHandler(), 0x8, false);
  m_manager->Update(0.1f);
  ASSERT_EQ(shell->GetFlakLogic()->GetState(), Logic::State_Detonated);
  // The body is off since the burst; switched on again, it still cannot restart the burst.
  shell->GetBodyHandler()->Enable();
  Touch(shell->GetBodyHandler(), 0x8, false);
  m_manager->Update(0.1f);
  EXPECT_EQ(shell->GetFlakLogic()->GetState(), Logic::State_Lingering);
  shell->GetBodyHandler()->Enable();
  Touch(shell->GetBodyHandler(), 0x8, false);
  m_manager->Update(0.1f);
  EXPECT_EQ(shell->GetFlakLogic()->GetState(), Logic::State_Lingering);
  // The first burst is still playing after 0.3 s and the pool has room for a second, so a repeated
  // burst would be counted.
  EXPECT_EQ(Bursts(), 1) << "one burst";

  ASSERT_TRUE(weapon->Fire());
  gmFlakBurstProjectile* quiet = Shells()[0];
  // The first shell is still out, lingering, so the weapon had to take another.
  ASSERT_NE(quiet, shell);
  quiet->GetBodyHandler()->Disable();
  Touch(quiet->GetBodyHandler(), 0x8, false);
  EXPECT_EQ(quiet->GetFlakLogic()->GetState(), Logic::State_Flying);
}

TEST_F(FlakBurst, AThirdBurstWhileTwoPlayShowsNothingButStillDamages) {
  Start(3);
  gmFlakBurstWeapon* weapon = Weapon();
  for (int shot = 0; shot < 3; ++shot) ASSERT_TRUE(weapon->Fire());
  EXPECT_FALSE(weapon->Fire()) << "no free shell";
  for (gmFlakBurstProjectile* shell : Shells()) Touch(shell->GetBodyHandler(), 0x0F000000, true);
  m_manager->Update(0.1f);
  EXPECT_EQ(m_areas.GetLiveAreaCount(), 3);
  EXPECT_EQ(Bursts(), 2);
  // Once the two are over, the next shell's burst shows again.
  for (int frame = 0; frame < 8; ++frame) m_manager->Update(0.1f);
  EXPECT_EQ(Bursts(), 0);
  // Two calls end the areas' two frames, and the update after them frees the three shells. Without
  // this they would linger on and the next Fire would find no free shell.
  m_areas.CleanupAfterCallbacks();
  m_areas.CleanupAfterCallbacks();
  m_manager->Update(0.1f);
  ASSERT_TRUE(weapon->Fire());
  Touch(Shells()[0]->GetBodyHandler(), 0x8, false);
  m_manager->Update(0.1f);
  EXPECT_EQ(Bursts(), 1);
}

TEST_F(FlakBurst, WithoutTheSecondBurstEffectShellsBurstUnseen) {
  Start(2, false);
  // A single missing burst effect costs the manager the whole pool, although the first burst's
  // file is there.
  EXPECT_EQ(m_manager->GetImpactPool(), nullptr);
  EXPECT_EQ(m_manager->GetSecondBurstLife(), 0.0f);
  ASSERT_TRUE(Weapon()->Fire());
  Touch(Shells()[0]->GetBodyHandler(), 0x8, false);
  m_manager->Update(0.1f);
  EXPECT_EQ(m_areas.GetLiveAreaCount(), 1) << "the damage still happens";
}

TEST_F(FlakBurst, OnlyTheShellsOwnBurstStartsAnImpact) {
  Start();
  // The two events differ only in their fourth field: with 1 the manager starts no burst, with 0
  // it does.
  gmSurfaceImpactManager::ImpactEvent hit{mlVector3DZero, mlVectorZ, mlVectorX, 1, nullptr, 0u, 0u};
  m_manager->ApplyImpact(hit, nullptr);
  EXPECT_EQ(Bursts(), 0);
  gmSurfaceImpactManager::ImpactEvent own{mlVector3DZero, mlVectorZ, mlVectorX, 0, nullptr, 0u, 0u};
  m_manager->ApplyImpact(own, nullptr);
  EXPECT_EQ(Bursts(), 1);
}

TEST_F(FlakBurst, AShellIsFreedWhenItsAreaDamageEndsOrElseAfterItsLinger) {
  // Frames after the one of the burst: the area lives two frames, the linger 2.0 s.
  const struct {
    bool areaDamage;
    int framesToFree;
  } cases[] = {{true, 2}, {false, 21}};
  // With the area, each pass ages it once and the second update finds it gone: 2 frames. Without
  // it, one update moves the shell to its linger and 2.0 s at 0.1 take twenty more: 21.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.areaDamage);
    gmFlakBurstWeapon* weapon = Start(1);
    ASSERT_TRUE(weapon->Fire());
    Touch(Shells()[0]->GetBodyHandler(), 0x8, false);
    m_manager->Update(0.1f);
    ASSERT_EQ(m_areas.GetLiveAreaCount(), 1);
    // Without the area damage's system only the linger ends the shell.
    if (!c.areaDamage) m_areas.Shutdown();
    int frames = 0;
    // The limit turns a shell that is never freed into a failed count instead of an endless loop.
    while (!Shells().empty() && frames < 100) {
      if (c.areaDamage) m_areas.CleanupAfterCallbacks();
      m_manager->Update(0.1f);
      ++frames;
    }
    EXPECT_EQ(frames, c.framesToFree);
    EXPECT_EQ(FreeShells(), 1);
    // The system is started again because TearDown shuts it down.
    if (!c.areaDamage) m_areas.Startup(8, 2);
  }
}

TEST_F(FlakBurst, UnFireForgetsTheShellSoThatALaterResetLeavesItFlying) {
  Start(2);
  gmFlakBurstWeapon* weapon = Weapon();
  ASSERT_TRUE(weapon->Fire());
  gmFlakBurstProjectile* shell = Shells()[0];
  EXPECT_EQ(weapon->UnFire(1.0f), 0);
  EXPECT_EQ(weapon->GetLastShell(), nullptr);
  // Reset takes back the shell the weapon remembers. After UnFire there is none, so only the
  // muzzle effect is stopped.
  weapon->Reset();
  ASSERT_EQ(Shells().size(), 1u) << "the forgotten shell flies on";
  EXPECT_TRUE(shell->GetFlakLogic()->IsActive());
  EXPECT_EQ(weapon->GetMuzzleInstance()->GetState(), gmDataDrivenEffectInstance::State_Stopped);

  // A shell still remembered is reset and taken back.
  ASSERT_TRUE(weapon->Fire());
  auto* held = static_cast<gmFlakBurstProjectile*>(weapon->GetLastShell());
  ASSERT_NE(held, nullptr);
  weapon->Reset();
  ASSERT_EQ(Shells().size(), 1u);
  EXPECT_EQ(Shells()[0], shell);
  // The shell is already back in the pool here; it can still be read because the pool keeps its
  // shells for reuse.
  EXPECT_FALSE(held->GetFlakLogic()->IsActive());
  EXPECT_EQ(held->GetSensorHelper()->entity, nullptr) << "it no longer collides";
  EXPECT_EQ(held->GetShellInstance()->GetState(), gmDataDrivenEffectInstance::State_Stopped);
}

TEST_F(FlakBurst, AResetLeavesAShellThatHasGoneBackAndFliesForAnotherWeapon) {
  m_record->maxTravelDistance = 0.0f;
  // With a single shell in the pool, the second weapon is bound to get the one the first weapon
  // fired.
  gmFlakBurstWeapon* first = Start(1);
  gmFlakBurstWeapon* second = Weapon();
  ASSERT_TRUE(first->Fire());
  gmFlakBurstProjectile* shell = Shells()[0];
  m_manager->ReclaimAllProjectile();
  ASSERT_TRUE(second->Fire());
  ASSERT_EQ(Shells()[0], shell) << "the one shell, now the second weapon's";
  // The first weapon's last shot was this same object, so a reset that went by the pointer alone
  // would take the second weapon's shell out of the air.
  first->Reset();
  ASSERT_EQ(Shells().size(), 1u);
  EXPECT_TRUE(shell->GetFlakLogic()->IsActive());
  EXPECT_EQ(shell->GetWeapon(), second);
}

}  // namespace flakBurstTest
