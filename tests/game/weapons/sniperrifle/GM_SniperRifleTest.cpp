// The sniper rifles' family: each type's hit type, level and effects; the companion rifle's shot on Fire and
// its idle UnFire; the targeting rifle's charge while held and its shot on release (three voices), with the
// charge, rate and target cleared even when no shot is free; the beam switched by its strength; the targeting
// line from 3 behind the muzzle out to 500, resting on creatures, stopped by walls, passing other objects and a
// robot in stealth; the beam's colour; and the flashes where shots strike.
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameHeliantData.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/player/GM_PlayerManager.h"
#include "game/player/abilities/GM_GizmiteAbility.h"
#include "game/player/abilities/GM_GizmiteAbilityStealth.h"
#include "game/weapons/attributes/GM_WeaponAttribute.h"
#include "game/weapons/attributes/GM_WeaponDamageAttribute_Direct.h"
#include "game/weapons/attributes/GM_WeaponLogicAttribute_StraightProjectile.h"
#include "game/weapons/managers/GM_WeaponImpactPool.h"
#include "game/weapons/managers/GM_WeaponProjectile2Pool.h"
#include "game/weapons/sniperrifle/GM_SniperRifleImpact.h"
#include "game/weapons/sniperrifle/GM_SniperRifleManager.h"
#include "game/weapons/sniperrifle/GM_SniperRifleProjectile.h"
#include "game/weapons/sniperrifle/GM_SniperRifleWeapon.h"
#include "graphics/scene/GX_SceneNode.h"
#include "sound/game/GM_SoundSystem3.h"
#include "sound/library/AU_AudioDeviceBase.h"
#include "tests/game/actors/TS_LevelCollision.h"
#include "tests/game/weapons/TS_DamageVictims.h"
#include "tests/game/weapons/TS_WeaponFamily.h"
#include "tests/sound/TS_SoundGame.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace sniperRifleTest {

using WT = gmWeaponTypes;
using SW = gmSniperRifleWeapon;

// A wall across x = 10 facing -x, over a floor below the line.
std::vector<ts::StripData> Wall() {
  // The wall spans y from -4 to 4 and z from 0 to 6, so lines at height 2 meet it on y lanes from
  // -3 to 3, which is what the targeting line test relies on.
  return {ts::Quad({10, -4, 0}, {10, 4, 0}, {10, -4, 6}, {10, 4, 6}, "Wall")};
}

// Holds the sounds, effects, level and muzzle that the family needs, but no weapon: a test calls
// Make for the type it wants. Tests that need creatures add their bodies to the level afterwards.
class SniperRifle : public ::testing::Test {
 protected:
  void SetUp() override {
    m_effects.StartupPhase1();
    m_game.Start(tsSoundListFile({
        {"SniperRifle_Fire", 10.0f, 0.8f, 1.0f, 1.0f, 2, {"ImpactRock"}},
        {"JetSniper_Snipe", 10.0f, 0.8f, 1.0f, 1.0f, 2, {"ImpactRock"}},
    }));
    // The audio device is left inside a frame for the whole test, so that shots can start voices
    // at once; TearDown ends that frame.
    gmSoundSystem3::BeginFrame();
    m_level = std::make_unique<tsLevelCollision::LevelCollision>(Wall(), std::vector<std::string>{"Wall"});
    // The speeds and range must be in the attribute before Make, because Startup is handed the
    // attribute there.
    m_logic = new gmWeaponLogicAttribute_StraightProjectile;
    m_logic->startingSpeed = 400.0f;
    m_logic->maxSpeed = 400.0f;
    m_logic->maxTravelDistance = 200.0f;
    m_attribute.logicAttribute = m_logic;
    m_attribute.damageAttribute = new gmWeaponDamageAttribute_Direct;
    m_attribute.weaponMaterialType = 2;
    // The muzzle sits at the origin, 2 up, and is not turned, so its forward is +x and the unaimed
    // beam runs straight at the wall.
    m_muzzle.SetTranslation(mlVector3D(0.0f, 0.0f, 2.0f));
  }
  void TearDown() override {
    // The manager goes first, because its weapons and shots hold effect instances and the effect
    // system is shut down two steps later.
    m_manager.reset();
    m_level.reset();
    m_effects.Shutdown();
    // EndFrame is called just when a device exists and has a frame open, so a test that ended its
    // frame or lost its device still tears down.
    if (gmSoundSystem3::GetAudioDevice() && gmSoundSystem3::GetAudioDevice()->IsInFrame()) gmSoundSystem3::EndFrame();
  }
  // Builds a manager with one weapon and `shots` projectiles and reserves that weapon. A second
  // call replaces the manager, so weapon and shot pointers from an earlier call must not be used
  // after it.
  SW* Make(WT::WeaponType type, int shots = 2) {
    m_manager = std::make_unique<gmSniperRifleManager>(type);
    m_manager->Startup(&m_attribute, 1, shots);
    auto* weapon = static_cast<SW*>(m_manager->ReserveWeapon());
    weapon->SetMuzzleByTransform(&m_muzzle);
    return weapon;
  }
  // Counts the projectiles in use. They move when the manager is updated, not the weapon, so a
  // test that updates the weapon alone keeps its shots in flight.
  int Flying() const { return static_cast<int>(tsWeaponFamily::Active<gmSniperRifleProjectile>(*m_manager).size()); }
  // A body of the type bits on the line x axis at height 2, from x `from` to `to`, owned by `owner`.
  void Body(float from, float to, int typeBits, gmTakeDamageBase* owner) {
    // The box is 1 wide around y = 0 and reaches from the floor to 4, so the line at height 2 goes
    // through its middle.
    m_level->AddBox({from, -0.5f, 0.0f}, {to, 0.5f, 4.0f}, typeBits, owner);
  }
  // Gun states travel as a gmWeaponState whatever their kind; the beam's strength uses its value
  // field.
  static gmWeaponState Strength(float v) {
    gmWeaponState s;
    s.value = v;
    return s;
  }

  gmDataDrivenEffectSystem m_effects;
  tsSoundGame m_game;
  std::unique_ptr<tsLevelCollision::LevelCollision> m_level;
  // Startup receives the address of this attribute, so it is declared before the manager and
  // outlives it.
  gmWeaponAttribute m_attribute;
  gmWeaponLogicAttribute_StraightProjectile* m_logic = nullptr;
  std::unique_ptr<gmSniperRifleManager> m_manager;
  mlTransform m_muzzle;
};

TEST_F(SniperRifle, EachTypeHasTheSniperHitTypeItsOwnLevelAndEffectsAndOnlyTheTargetingRifleABeam) {
  const struct {
    WT::WeaponType type;
    const char* shot;
    const char* beam;
    bool hasBeam;
  } cases[] = {{WT::WeaponType_SniperRifle, "SniperRifleBullet", "", false},
               {WT::WeaponType_SniperJS, "SniperJSBullet", "SniperJSBeam", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shot);
    // Replaces the manager of the previous pass, so the weapon has to be fetched anew for the
    // second type.
    SW* weapon = Make(c.type);
    EXPECT_EQ(m_manager->GetHitType(), WT::HitType_Sniper);
    EXPECT_EQ(m_manager->GetImpactType(), gmSurfaceImpactManager::ImpactType_Default);
    EXPECT_EQ(m_manager->GetWeaponLevel(), c.type);
    EXPECT_STREQ(gmSniperRifleManager::GetEffectNames(c.type)->shot, c.shot);
    EXPECT_STREQ(gmSniperRifleManager::GetEffectNames(c.type)->beam, c.beam);
    EXPECT_EQ(weapon->HasBeam(), c.hasBeam);
    // A rifle without a beam answers null for both the beam and the charge-up instance, so callers
    // must ask HasBeam or test the pointer before using either.
    EXPECT_EQ(weapon->GetBeamInstance() != nullptr, c.hasBeam);
    EXPECT_EQ(weapon->GetChargeUpInstance() != nullptr, c.hasBeam);
    EXPECT_EQ(m_manager->GetImpactDuration(), 1.5f) << "no impact effect configuration";
  }
  // A type outside the family has no entry and gives null, not a default set of names.
  EXPECT_EQ(gmSniperRifleManager::GetEffectNames(WT::WeaponType_MachineGun1), nullptr);
}

TEST_F(SniperRifle, TheCompanionRifleShootsOnFireOnceHeardAndItsUnFireDoesNothing) {
  SW* weapon = Make(WT::WeaponType_SniperRifle);
  ASSERT_TRUE(weapon->Fire());
  EXPECT_EQ(Flying(), 1);
  EXPECT_EQ(tsSoundGame::Voices("SniperRifle_Fire"), 1);
  EXPECT_TRUE(weapon->GetMuzzleInstance()->IsStarted());
  // Here 0 means that the release fired nothing, not that it failed: this rifle's shot already
  // left on Fire.
  EXPECT_EQ(weapon->UnFire(0.0f), 0);
  EXPECT_EQ(Flying(), 1) << "no second shot";
  EXPECT_EQ(weapon->GetChargeRate(), 0.0f);
  // This takes the second and last projectile of the pool, so the next Fire finds none free and
  // returns false.
  ASSERT_TRUE(weapon->Fire());
  EXPECT_FALSE(weapon->Fire()) << "both shots in flight";
}

TEST_F(SniperRifle, TheTargetingRifleChargesWhileHeldAndShootsOnReleaseThreeVoicesAtOnce) {
  SW* weapon = Make(WT::WeaponType_SniperJS, 1);
  ASSERT_TRUE(weapon->Fire());
  EXPECT_EQ(Flying(), 0) << "charging fires nothing";
  EXPECT_TRUE(weapon->GetChargeUpInstance()->IsStarted());
  // The rate is charge per second: at 0.5 a full charge of 1 takes two seconds of holding.
  EXPECT_EQ(weapon->GetChargeRate(), 0.5f);
  // After 1 s the charge is 0.5 and after 2 s it is 1.0. Another half second would make 1.25, but
  // the charge stops at 1.
  const struct {
    float seconds;
    float charge;
  } steps[] = {{1.0f, 0.5f}, {1.0f, 1.0f}, {0.5f, 1.0f}};
  for (const auto& s : steps) {
    weapon->Update(s.seconds);
    EXPECT_FLOAT_EQ(weapon->GetCharge(), s.charge);
  }
  // The release returns 1 because a shot left. It also ends the charge-up effect and empties the
  // charge, so the next hold starts from zero.
  EXPECT_EQ(weapon->UnFire(0.0f), 1);
  EXPECT_EQ(Flying(), 1);
  EXPECT_EQ(tsSoundGame::Voices("JetSniper_Snipe"), 3);
  EXPECT_EQ(tsSoundGame::Voices("SniperRifle_Fire"), 0);
  EXPECT_FALSE(weapon->GetChargeUpInstance()->IsStarted());
  EXPECT_EQ(weapon->GetCharge(), 0.0f);

  // Again with the one shot still in flight: no shot, but the charge, its rate and the target go all the same.
  tsDamage::Victim soldier(0x400);
  Body(5.0f, 6.0f, 0x8, &soldier);
  // The beam needs a strength above zero, or Update would not look for a target and there would be
  // none to clear below.
  ASSERT_EQ(weapon->SetGunState(SW::c_gunStateBeamStrength, Strength(1.0f)), 1);
  ASSERT_TRUE(weapon->Fire());
  // One update both charges to 0.5 and finds the soldier, so the release below has a charge, a
  // rate and a target to clear. The first shot keeps the pool's one slot meanwhile, as the manager
  // is not updated.
  weapon->Update(1.0f);
  ASSERT_EQ(weapon->GetTarget(), &soldier);
  EXPECT_EQ(weapon->UnFire(0.0f), 0);
  EXPECT_EQ(weapon->GetCharge(), 0.0f);
  EXPECT_EQ(weapon->GetChargeRate(), 0.0f);
  EXPECT_EQ(weapon->GetTarget(), nullptr);
  EXPECT_EQ(Flying(), 1);
}

// What counts is the change between zero and non-zero. Going from 0.5 to 1.0 must not start the
// effect again, nor zero after zero end it again.
TEST_F(SniperRifle, TheBeamStartsWithItsFirstStrengthAndEndsWithItsFirstZero) {
  SW* weapon = Make(WT::WeaponType_SniperJS);
  gmDataDrivenEffectInstance* beam = weapon->GetBeamInstance();
  // Between the calls the instance is switched by hand the other way: a second start or end would undo that.
  const struct {
    // `started` is the state expected straight after the call. Step 2 expects false at strength
    // 1.0 because the effect was ended by hand after step 1, and step 4 expects true at 0 because
    // it was started by hand after step 3.
    float strength;
    bool started;
    bool thenFlip;
  } steps[] = {
      {0.5f, true, true}, {1.0f, false, false}, {0.0f, false, true}, {0.0f, true, false}, {0.25f, true, false}};
  for (const auto& s : steps) {
    SCOPED_TRACE(s.strength);
    EXPECT_EQ(weapon->SetGunState(SW::c_gunStateBeamStrength, Strength(s.strength)), 1);
    EXPECT_EQ(beam->IsStarted(), s.started);
    gmWeaponState read;
    EXPECT_EQ(weapon->GetGunState(SW::c_gunStateBeamStrength, read), 1);
    EXPECT_EQ(read.value, s.strength);
    if (s.thenFlip) {
      if (beam->IsStarted())
        beam->EndEffect();
      else
        beam->StartEffect();
    }
  }
  // Reset from 0.25 clears the strength and ends the effect together; were the strength left, the
  // next non-zero one would not start the beam.
  weapon->Reset();
  EXPECT_EQ(weapon->GetBeamStrength(), 0.0f);
  EXPECT_FALSE(beam->IsStarted());
}

TEST_F(SniperRifle, TheTargetingLineRunsFromBehindTheMuzzleToTheFirstCreatureOrWall) {
  const mlVector3D forward(1.0f, 0.0f, 0.0f);
  const mlVector3D back(-1.0f, 0.0f, 0.0f);
  tsDamage::Victim soldier(0x400);
  int crate = 0;
  struct Case {
    const char* name;
    mlVector3D direction;
    float bodyFrom, bodyTo;
    int bodyType;
    bool soldiers;  // the body is the soldier's (else the crate's)
    // The expected return value: true when anything stopped the line, a wall as well as a
    // creature, so a caller must read the target to tell them apart.
    bool hit;
    bool targeted;
    // Where the line ends on x. On a creature it goes 1.5 / 500 = 0.003 of the whole line past the
    // near side, and 0.003 x 503 = 1.509.
    float endX;
  };
  // Each case on its own line across the wall at x = 10; along -x nothing stops the line before 500 out. 1.5
  // of the 500 beyond a creature's surface is 1.509 of the 503 long line.
  const Case cases[] = {
      {"nothing: the full range behind", back, 0, 0, 0, false, false, false, -500.0f},
      {"the wall", forward, 0, 0, 0, false, true, false, 10.0f},
      {"a soldier before the wall", forward, 5, 6, 0x8, true, true, true, 5.0f + 1.509f},
      {"a soldier 2 behind the muzzle", forward, -2.5f, -2, 0x8, true, true, true, -2.5f + 1.509f},
      {"a soldier 4 behind the muzzle is not seen", forward, -4.5f, -4, 0x8, true, true, false, 10.0f},
      {"a soldier beyond the wall is hidden", forward, 15, 16, 0x8, true, true, false, 10.0f},
      {"a crate is no target and does not stop the line", forward, 5, 6, 0x01000000, false, true, false, 10.0f},
  };
  SW* weapon = Make(WT::WeaponType_SniperJS);
  // Boxes stay in the level from case to case, so each case moves one unit along y. At 0.4 to
  // either side neighbouring boxes keep 0.2 apart, and the seven lanes from -3 to 3 all meet the
  // wall.
  float lane = -3.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The soldier is cast to gmTakeDamageBase before it becomes a plain pointer, so that the
    // address stored is that of the base, as in Body.
    if (c.bodyType != 0)
      m_level->AddBox({c.bodyFrom, lane - 0.4f, 0.0f}, {c.bodyTo, lane + 0.4f, 4.0f}, c.bodyType,
                      c.soldiers ? static_cast<void*>(static_cast<gmTakeDamageBase*>(&soldier)) : &crate);
    mlVector3D end;
    EXPECT_EQ(weapon->UpdateTargetingBeam(mlVector3D(0.0f, lane, 2.0f), c.direction, 500.0f, end), c.hit);
    // One weapon serves all the cases, so the null expected after a soldier's case also shows that
    // each call drops the previous target.
    EXPECT_EQ(weapon->GetTarget(), c.targeted ? &soldier : nullptr);
    EXPECT_NEAR(end.x, c.endX, 0.01f);
    EXPECT_NEAR(end.y, lane, 1e-4f);
    EXPECT_NEAR(end.z, 2.0f, 1e-4f);
    lane += 1.0f;
  }
}

TEST_F(SniperRifle, ARobotInStealthIsNeverTargetedAndTheLineRunsOnToTheWall) {
  gxSceneNode scene;
  // The player manager takes ownership, so the robot pointer fetched next is good until Clear at
  // the end of the test.
  gmPlayerManager::SetPlayer(std::make_unique<gmMorphonCreature>(0, scene, 0, mlVector3D(5, 0, 0), 0.0f, 1.0f));
  gmMorphonCreature* robot = gmPlayerManager::GetPlayerCreature(0);
  Body(5.0f, 6.0f, 0x1, static_cast<gmTakeDamageBase*>(robot));
  gmMetaGameHeliantData* heliant = gmMetaGame::GetEpisodeData()->GetHeliantData();
  heliant->SetHeliant(0);
  SW* weapon = Make(WT::WeaponType_SniperJS);
  const mlVector3D origin(0.0f, 0.0f, 2.0f);
  mlVector3D end;
  // The first pass is the control: the same robot and line without the ability give a target, so
  // the null further down is due to stealth alone.
  ASSERT_TRUE(weapon->UpdateTargetingBeam(origin, mlVector3D(1, 0, 0), 500.0f, end));
  EXPECT_EQ(weapon->GetTarget(), robot) << "no stealth companion";
  EXPECT_FALSE(robot->StealthGizmiteActivated());

  heliant->AttachGizmite(2, gmGizmiteAbilityStealth::c_id);
  gmGizmiteAbility* stealth = robot->GetGizmiteAbility(2);
  ASSERT_NE(stealth, nullptr);
  EXPECT_FALSE(robot->StealthGizmiteActivated()) << "attached, not yet active";
  // Attaching is not enough: the ability becomes active in an Update made while its button is
  // down.
  stealth->SetButtonDown(true);
  stealth->Update(robot->GetMorphonData(), 0.1f);
  ASSERT_TRUE(stealth->GetActivated());
  EXPECT_TRUE(robot->StealthGizmiteActivated());
  ASSERT_TRUE(weapon->UpdateTargetingBeam(origin, mlVector3D(1, 0, 0), 500.0f, end));
  EXPECT_EQ(weapon->GetTarget(), nullptr);
  EXPECT_NEAR(end.x, 10.0f, 0.01f) << "on to the wall";
  // The heliant data and the players are reached through statics and outlive the fixture, so they
  // are emptied for the tests that follow.
  heliant->ClearData();
  gmPlayerManager::Clear();
}

TEST_F(SniperRifle, TheBeamFollowsItsAimPointOnceAndTellsTheChargeInItsColourWhileOnACreature) {
  SW* weapon = Make(WT::WeaponType_SniperJS);
  tsDamage::Victim soldier(0x400);
  // Along -x, out of the wall's way: the soldier 5 behind the muzzle.
  Body(-6.0f, -5.0f, 0x8, &soldier);
  ASSERT_EQ(weapon->SetGunState(SW::c_gunStateBeamStrength, Strength(1.0f)), 1);
  // No aim point has been set, so the line follows the muzzle along +x and misses the soldier on
  // the other side.
  weapon->Update(0.0f);
  EXPECT_NEAR(weapon->GetBeamEnd().x, 10.0f, 0.01f) << "along the muzzle, to the wall";
  EXPECT_EQ(weapon->GetTarget(), nullptr);
  // 255 x 0.4 = 102 red without a target.
  EXPECT_EQ(weapon->GetBeamColor(), 0xFF660000u);

  // The aim point's x goes in `value`. The point at x = -20 only gives the direction; the line
  // runs on through it until something stops it.
  gmWeaponState point;
  point.value = -20.0f;
  point.z = 2.0f;
  EXPECT_EQ(weapon->SetGunState(SW::c_gunStateBeamPoint, point), 0) << "kept, answered as the base does";
  ASSERT_TRUE(weapon->Fire());
  // One second of holding gives the charge of 0.5 that the colour below shows, in the same update
  // that finds the soldier.
  weapon->Update(1.0f);
  EXPECT_EQ(weapon->GetTarget(), &soldier);
  gmWeaponState read;
  ASSERT_EQ(weapon->GetGunState(SW::c_gunStateTarget, read), 1);
  EXPECT_EQ(read.creature, &soldier);
  // Reading this state gives the end of the beam and not the point that was set: -20 went in and
  // about -6.509 comes out.
  ASSERT_EQ(weapon->GetGunState(SW::c_gunStateBeamPoint, read), 1);
  EXPECT_NEAR(read.value, -5.0f - 1.509f, 0.01f) << "1.509 on past the soldier's near side";
  EXPECT_NEAR(read.z, 2.0f, 1e-4f);
  // Charge 0.5: 64 green and blue, 255 red at full strength.
  EXPECT_EQ(weapon->GetBeamColor(), 0xFFFF4040u);
  EXPECT_EQ(weapon->GetBeamBlock().emitPosition.Get().z, 2.0f);
  // The point was used up by the update before. Without a new one the beam falls back to the
  // muzzle, so whoever steers it must set the point before every update.
  weapon->Update(0.0f);
  EXPECT_NEAR(weapon->GetBeamEnd().x, 10.0f, 0.01f) << "the aim point steers one frame";
  EXPECT_EQ(weapon->GetTarget(), nullptr);

  // Beam off: the target keeps its last value.
  weapon->SetGunState(SW::c_gunStateBeamPoint, point);
  weapon->Update(0.0f);
  ASSERT_EQ(weapon->GetTarget(), &soldier);
  weapon->SetGunState(SW::c_gunStateBeamStrength, Strength(0.0f));
  // A lit beam would lose the soldier in this update, as no aim point is set. With the strength at
  // zero the line is not run, so the target is no proof that the beam is still on it.
  weapon->Update(0.0f);
  EXPECT_EQ(weapon->GetTarget(), &soldier);
}

TEST_F(SniperRifle, EachStrikeFlashesForTheImpactsLengthTwoAtOneSpotMakeTwo) {
  SW* weapon = Make(WT::WeaponType_SniperRifle);
  ASSERT_TRUE(weapon->Fire());
  ASSERT_TRUE(weapon->Fire());
  std::vector<gmSniperRifleProjectile*> shots = tsWeaponFamily::Active<gmSniperRifleProjectile>(*m_manager);
  ASSERT_EQ(shots.size(), 2u);
  // Both shots get the same event, so that the flashes fall on exactly one spot and any merging
  // would show as a single one.
  gmSurfaceImpactManager::ImpactEvent event{mlVector3D(5.0f, 1.0f, 2.0f), mlVectorZ, mlVectorX, -1, nullptr, 0, 0};
  // One shot strikes an object and the other the world: both ways must end in a flash, and the
  // shot's own effect stops.
  shots[0]->ObjectImpactOccur(event);
  shots[1]->WorldImpactOccur(event);
  EXPECT_FALSE(shots[0]->GetShotInstance()->IsStarted());
  std::vector<gmSniperRifleImpact*> flashes;
  for (gmWeaponImpactBase* i = m_manager->GetImpactPool()->GetFirstActiveImpact(); i != nullptr;
       i = m_manager->GetImpactPool()->GetNextImpact(i))
    flashes.push_back(static_cast<gmSniperRifleImpact*>(i));
  ASSERT_EQ(flashes.size(), 2u) << "not merged";
  for (gmSniperRifleImpact* flash : flashes) {
    EXPECT_EQ(flash->GetTimeLeft(), 1.5f);
    EXPECT_EQ(flash->GetImpactBlock().position.Get().x, 5.0f);
    EXPECT_TRUE(flash->GetImpactInstance()->IsStarted());
  }
  // 1.5 - 1.0 leaves 0.5, so the flash lives on; the next 0.5 leaves exactly zero, which already
  // counts as over and ends the effect.
  EXPECT_TRUE(flashes[0]->Update(1.0f));
  EXPECT_FALSE(flashes[0]->Update(0.5f)) << "none left at exactly its length";
  EXPECT_FALSE(flashes[0]->GetImpactInstance()->IsStarted());
}

}  // namespace sniperRifleTest
