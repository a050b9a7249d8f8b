// The artillery family: the type table's hit types, impact kinds, bounces and sounds; a shell's contacts with
// the level (detonation on lava, hard objects and for the shells that never bounce, the bounce off each
// surface and the rest, the sinking on water, the push on the rickety bridge), with objects (its own shooter
// ignored), the fuse and its edge, the EMP grenade's second detonation, the boss mortar kept while its trail
// fades, and the whistle's pitch.
#include "collision/PL_CollisionEvent.h"
#include "collision/PL_CollisionHelper.h"
#include "collision/PL_CollisionMaterial.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/flow/collision/GM_CollisionMaterial.h"
#include "game/flow/executor/GM_CallRecord.h"
#include "game/weapons/GM_WeaponLogicAttributeArtillery.h"
#include "game/weapons/GM_WeaponSystem2.h"
#include "game/weapons/artillery/GM_ArtilleryCollisionHandler.h"
#include "game/weapons/artillery/GM_ArtilleryImpact.h"
#include "game/weapons/artillery/GM_ArtilleryManager.h"
#include "game/weapons/artillery/GM_ArtilleryProjectile.h"
#include "game/weapons/artillery/GM_ArtilleryWeapon.h"
#include "game/weapons/attributes/GM_WeaponAttribute.h"
#include "game/weapons/attributes/GM_WeaponDamageAttribute_Area.h"
#include "game/weapons/attributes/GM_WeaponDamageAttribute_EMP.h"
#include "game/weapons/attributes/GM_WeaponLogicAttribute_GrenadeLauncher.h"
#include "game/weapons/damage/GM_AreaDamageSystem.h"
#include "game/weapons/explosions/GM_ExplosionManager.h"
#include "game/weapons/explosions/GM_ExplosionObject.h"
#include "game/weapons/logic/GM_WeaponLogicArtillery.h"
#include "game/weapons/managers/GM_WeaponImpactPool.h"
#include "game/weapons/managers/GM_WeaponProjectile2Pool.h"
#include "game/world/GM_IncidentalObjectRicketyBridge.h"
#include "tests/support/TS_RicketyBridge.h"
#include "tests/game/weapons/TS_DamageVictims.h"
#include "tests/game/weapons/TS_WeaponFamily.h"
#include "tests/sound/TS_SoundGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace artilleryTest {

using WT = gmWeaponTypes;
using AH = gmArtilleryCollisionHandler;

// Puts a single shell at a time through the real artillery manager, weapon and collision handler,
// then reads the outcome from the shell, the playing voices and the live area damages. Start
// builds a manager for one weapon type, Fire shoots from it, and Land and Touch hand the shell a
// contact built by hand, so no collision scene has to produce one. Tests that tune the launcher
// record do so before firing. Detonating and being freed are separate steps: a detonated shell
// stays active until a later manager Update finds nothing holding it.
class Artillery : public ::testing::Test {
 protected:
  void SetUp() override {
    m_areas.Startup(20, 10);
    // No surface impact manager: the contacts' surface impacts and scorches are left out.
    m_record = new gmWeaponLogicAttribute_GrenadeLauncher;
    // The attribute and m_record point at the same record, so a test can change the fuse or the
    // speed through the typed pointer before it fires.
    m_attribute.logicAttribute = m_record;
    // Type 3 names the PlayerMissileWeapon collision material; a type that names none would leave
    // the shells flying without collision.
    m_attribute.weaponMaterialType = 3;
    m_muzzle.SetTranslation(mlVector3D(0.0f, 0.0f, 1.0f));
  }
  void TearDown() override {
    // The manager goes first, so that no shell is left when the area damage system it registers
    // with shuts down.
    m_manager.reset();
    m_areas.Shutdown();
    // This is set through a static call and would otherwise carry over into the next test.
    gmCallRecord::SetRecord(nullptr);
  }
  // The type's manager with one weapon and two shells; a damage attribute of the type's kind.
  gmArtilleryWeapon* Start(WT::WeaponType type) {
    // The weapon attribute owns its damage attribute: a second start replaces the first, after the manager that
    // reads it has gone.
    m_manager.reset();
    delete m_attribute.damageAttribute;
    // FireEMP casts the attribute back to the EMP class and relies on this branch for it.
    if (type == WT::WeaponType_GrenadeGuerrilla)
      m_attribute.damageAttribute = new gmWeaponDamageAttribute_EMP;
    else
      m_attribute.damageAttribute = new gmWeaponDamageAttribute_Area;
    m_manager = std::make_unique<gmArtilleryManager>(type);
    m_manager->Startup(&m_attribute, 1, 2);
    auto* weapon = static_cast<gmArtilleryWeapon*>(m_manager->ReserveWeapon());
    weapon->SetMuzzleByTransform(&m_muzzle);
    // The owner has to be set before the shot: it is the object whose touch the shell ignores, and
    // the attacker that an EMP blast reports.
    weapon->SetWeaponOwner(&m_shooter);
    return weapon;
  }
  // Each call builds a new manager, so the first active projectile is the shell just fired. A
  // shell pointer kept from an earlier call is dangling afterwards.
  gmArtilleryProjectile* Fire(WT::WeaponType type) {
    gmArtilleryWeapon* weapon = Start(type);
    EXPECT_TRUE(weapon->Fire());
    return Shell();
  }
  // Null while nothing is in flight, as after a Start without a shot.
  gmArtilleryProjectile* Shell() const {
    return static_cast<gmArtilleryProjectile*>(m_manager->GetProjectilePool()->GetFirstActiveProjectile());
  }
  int Active() const { return static_cast<int>(tsWeaponFamily::Active<gmArtilleryProjectile>(*m_manager).size()); }
  // A contact with the level's surface of the flags, facing up, below the shell.
  void Land(gmArtilleryProjectile* shell, unsigned int surface, int typeBits = 0x0F000000) {
    // The event carries only a raw pointer, so the fixture keeps the material alive. A second
    // landing replaces it.
    m_ground = std::make_unique<plCollisionMaterial>(qorString("Ground"), typeBits, true);
    m_ground->surfaceType = static_cast<int>(surface);
    plCollisionEvent event;
    event.material = m_ground.get();
    event.position = shell->GetLogic()->GetPosition() - mlVector3D(0.0f, 0.0f, 0.5f);
    // The normal is straight up in every landing, so the velocity a test sets alone decides
    // whether the shell strikes head-on (along z) or grazes (along x).
    event.normal = mlVectorZ;
    shell->GetCollisionHandler()->SceneCollisionHandler(event);
  }
  void Touch(gmArtilleryProjectile* shell, void* struck) {
    plCollisionEvent event;
    // Null unless the test has landed a shell before; the touch tests depend on the user data, not
    // on the material.
    event.material = m_ground.get();
    event.userData = struck;
    event.position = shell->GetLogic()->GetPosition();
    event.normal = mlVectorX;
    shell->GetCollisionHandler()->ObjectCollisionHandler(event);
  }
  // Ends the area damage the shell registered: two cleanups.
  void SpendAreas() {
    m_areas.CleanupAfterCallbacks();
    m_areas.CleanupAfterCallbacks();
  }
  // A detonation disables the collision handler, which is what this reads. It says nothing about
  // whether the shell has left the pool; Active tells that.
  bool Detonated(gmArtilleryProjectile* shell) const { return !shell->GetCollisionHandler()->IsEnabled(); }

  // Declared first, so it is built before the other members and destroyed after them. The names
  // are the sounds whose voices the tests count.
  tsWeaponFamily::Services m_services{{
      {"GrenadeLauncher_Launch_Player", 10.0f, 0.8f, 1.0f, 1.0f, 2, {"Whoosh"}},
      {"GrenadeLauncher_Explode", 10.0f, 0.8f, 1.0f, 1.0f, 2, {"BoomA"}},
      {"Projectile_Whistle", 10.0f, 0.8f, 1.0f, 1.0f, 2, {"Whoosh"}},
      {"Projectile_Whistle_HLXMortar", 10.0f, 0.8f, 1.0f, 1.0f, 2, {"Whoosh"}},
      {"ArtilleryGuy_Fire", 10.0f, 0.8f, 1.0f, 1.0f, 2, {"Whoosh"}},
      {"Boom", 10.0f, 0.8f, 1.0f, 1.0f, 2, {"BoomA"}},
      {"Boom_Near", 10.0f, 0.8f, 1.0f, 1.0f, 2, {"BoomA"}},
  }};
  gmAreaDamageSystem m_areas;
  std::unique_ptr<plCollisionMaterial> m_ground;
  gmWeaponAttribute m_attribute;
  // Created anew in SetUp, so one test's tuning does not reach the next.
  gmWeaponLogicAttribute_GrenadeLauncher* m_record = nullptr;
  std::unique_ptr<gmArtilleryManager> m_manager;
  mlTransform m_muzzle;
  tsDamage::Victim m_shooter{0x400, mlVector3D(-1.0f, 0.0f, 0.0f)};
};

TEST_F(Artillery, EachTypeOfTheTableTakesItsHitTypeImpactKindAndBounce) {
  // A rebound of 0 marks a type that never bounces. In these rows the two types with a rebound
  // above 0 are also the two that spin.
  const struct {
    WT::WeaponType type;
    WT::HitType hit;
    gmSurfaceImpactManager::gmImpactType kind;
    float rebound;
    bool spins;
  } rows[] = {
      {WT::WeaponType_GrenadeLauncher, WT::HitType_Explosion, gmSurfaceImpactManager::ImpactType_Explosion, 1.0f, true},
      {WT::WeaponType_Mortar, WT::HitType_Explosion, gmSurfaceImpactManager::ImpactType_Mortar, 0.0f, false},
      {WT::WeaponType_GrenadeJS, WT::HitType_Blast, gmSurfaceImpactManager::ImpactType_Default, 0.0f, false},
      {WT::WeaponType_GrenadeMG, WT::HitType_Explosion, gmSurfaceImpactManager::ImpactType_Default, 0.67f, true},
      {WT::WeaponType_GrenadeGuerrilla, WT::HitType_EMP, gmSurfaceImpactManager::ImpactType_Mortar, 0.0f, false},
      {WT::WeaponType_Flare, WT::HitType_Bullet, gmSurfaceImpactManager::ImpactType_Default, 0.0f, false},
      {WT::WeaponType_GravmaulMortar, WT::HitType_Blast, gmSurfaceImpactManager::ImpactType_Mortar, 0.0f, false},
      {WT::WeaponType_HulloxBurningBeam, WT::HitType_Blast, gmSurfaceImpactManager::ImpactType_Default, 0.0f, false},
      {WT::WeaponType_HulloxMortar, WT::HitType_Blast, gmSurfaceImpactManager::ImpactType_HulloxWeapon, 0.0f, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(WT::GetWeaponStringFromType(row.type));
    Start(row.type);
    EXPECT_EQ(m_manager->GetHitType(), row.hit);
    EXPECT_EQ(m_manager->GetImpactType(), row.kind);
    EXPECT_EQ(m_manager->GetWeaponLevel(), row.type);
    EXPECT_EQ(Shell(), nullptr);
    // Reserving takes a shell from the pool without a shot, which is enough to read what the type
    // table gave it.
    auto* shell = static_cast<gmArtilleryProjectile*>(m_manager->ReserveProjectile());
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(shell->GetArtilleryHandler()->GetReboundAngle(), row.rebound);
    EXPECT_EQ(shell->Spins(), row.spins);
    m_manager.reset();
  }
  EXPECT_EQ(gmArtilleryManager::FindTypeData(WT::WeaponType_RocketLauncher1), nullptr);
  // A type outside the table ends the process with code 1 at Startup, not at construction, so the
  // manager can be built here and only the Startup call runs as the death test.
  gmArtilleryManager outside(WT::WeaponType_RocketLauncher1);
  EXPECT_EXIT(outside.Startup(nullptr, 0, 0), ::testing::ExitedWithCode(1), "");
}

TEST_F(Artillery, AShellThatNeverBouncesDetonatesAtItsFirstContactWithTheMortarsSounds) {
  gmArtilleryProjectile* shell = Fire(WT::WeaponType_Mortar);
  ASSERT_NE(shell, nullptr);
  EXPECT_EQ(tsSoundGame::Voices("Projectile_Whistle"), 1) << "its flight sound";
  Land(shell, AH::c_grass);
  EXPECT_TRUE(Detonated(shell));
  EXPECT_EQ(m_areas.GetLiveAreaCount(), 1);
  // The whistle stops at the detonation itself, while the shell is still active.
  EXPECT_EQ(tsSoundGame::Voices("Projectile_Whistle"), 0);
  EXPECT_EQ(tsSoundGame::Voices("Boom_Near"), 3);
  EXPECT_EQ(tsSoundGame::Voices("Boom"), 2);
  EXPECT_NE(m_manager->GetImpactPool()->GetFirstActiveImpact(), nullptr);
  SpendAreas();
  // Spending the areas does not free the shell; the next Update notices that its area has ended
  // and returns it to the pool.
  m_manager->Update(0.1f);
  EXPECT_EQ(Active(), 0) << "freed once its area damage ended";
}

TEST_F(Artillery, AGrenadeBouncesOffEachSurfaceByItsFactorLosingAQuarterMoreHeadOn) {
  // The speed left is the old speed times the surface's factor, times 0.75 more when head-on. Rock
  // has 0.8: 80 grazing leaves 64, and 80 head-on leaves 80 x 0.8 x 0.75 = 48. With grass and rock
  // both flagged, grass decides: 80 x 0.65 = 52. No flag at all gives 0.7, the same as metal.
  const struct {
    unsigned int surface;
    mlVector3D velocity;
    float leaves;
  } cases[] = {
      {AH::c_rock, {0.0f, 0.0f, -80.0f}, 48.0f},
      {AH::c_rock, {80.0f, 0.0f, 0.0f}, 64.0f},
      {AH::c_grass, {0.0f, 0.0f, -80.0f}, 80.0f * 0.65f * 0.75f},
      {AH::c_grass | AH::c_rock, {80.0f, 0.0f, 0.0f}, 80.0f * 0.65f},
      {AH::c_metal, {80.0f, 0.0f, 0.0f}, 56.0f},
      {AH::c_sand, {80.0f, 0.0f, 0.0f}, 44.0f},
      {AH::c_snow, {80.0f, 0.0f, 0.0f}, 40.0f},
      {AH::c_wood, {80.0f, 0.0f, 0.0f}, 60.0f},
      {0u, {80.0f, 0.0f, 0.0f}, 56.0f},
  };
  for (const auto& c : cases) {
    gmArtilleryProjectile* shell = Fire(WT::WeaponType_GrenadeLauncher);
    ASSERT_NE(shell, nullptr);
    gmWeaponLogicArtillery* logic = shell->GetArtilleryLogic();
    // Replaces the velocity of the shot, so the result depends on the surface and the angle alone.
    logic->SetVelocity(c.velocity);
    Land(shell, c.surface);
    EXPECT_FALSE(Detonated(shell)) << std::hex << c.surface;
    EXPECT_TRUE(logic->IsInFlight());
    EXPECT_NEAR(logic->GetVelocity().Magnitude(), c.leaves, 1e-3f) << std::hex << c.surface;
    EXPECT_GE(logic->GetVelocity().z, 0.0f) << "mirrored off the surface";
    // The step goes from 0.3 to 0.225. Each case fires a fresh shell, so the slowing does not add
    // up over the loop.
    EXPECT_FLOAT_EQ(shell->GetSpinStep(), 0.3f * 0.75f) << "nothing in the way: the spin slows by a quarter";
    m_manager.reset();
  }
}

TEST_F(Artillery, ABounceLeavingAtExactlyEightAndAHalfIsARestAndTheFirstContactStartsAWaitingFuse) {
  // In this mode the shot leaves the fuse stopped, and the first landing sets it running.
  m_record->fuseStartMode = gmWeaponLogicAttributeArtillery::Fuse_FirstContact;
  gmArtilleryProjectile* shell = Fire(WT::WeaponType_GrenadeLauncher);
  gmWeaponLogicArtillery* logic = shell->GetArtilleryLogic();
  EXPECT_FALSE(logic->IsFuseRunning());
  const mlVector3D before = logic->GetPosition();
  // Snow halves a grazing speed, and 17, 0.5 and 8.5 are all exact in binary, so the shell lands
  // right on the limit. That shows the limit itself counts as a rest.
  logic->SetVelocity(mlVector3D(17.0f, 0.0f, 0.0f));
  Land(shell, AH::c_snow);
  EXPECT_FALSE(logic->IsInFlight()) << "17 x 0.5 is exactly 8.5";
  EXPECT_EQ(logic->GetVelocity().Magnitude(), 0.0f);
  // Coming to rest lifts the shell by 0.05 from where it was, besides clearing its velocity and
  // its spin.
  EXPECT_NEAR(logic->GetPosition().z, before.z + 0.05f, 1e-5f);
  EXPECT_EQ(shell->GetSpinStep(), 0.0f);
  EXPECT_TRUE(logic->IsFuseRunning());
  EXPECT_FALSE(Detonated(shell));
  // At rest it waits for its fuse (2 s), which detonates it where it lies.
  for (int frame = 0; frame < 19; ++frame) m_manager->Update(0.1f);
  EXPECT_FALSE(Detonated(shell));
  // 1.9 s have passed by now. A step of 0.2 goes clearly past the 2 s, where a step of 0.1 would
  // leave the outcome to rounding.
  m_manager->Update(0.2f);
  EXPECT_TRUE(Detonated(shell));
  EXPECT_EQ(tsSoundGame::Voices("GrenadeLauncher_Explode"), 2);
  EXPECT_EQ(m_areas.GetLiveAreaCount(), 1);
}

TEST_F(Artillery, AFuseOfExactlyNothingLeftHasNotYetDetonatedTheShell) {
  // Half a second and steps of a quarter are exact in binary: 0.5 - 0.25 - 0.25 is exactly 0, so
  // the equality below is a fair check. Steps of 0.1 would not reach 0 reliably.
  m_record->timeTilDetonation = 0.5f;
  gmArtilleryProjectile* shell = Fire(WT::WeaponType_GrenadeMG);
  m_manager->Update(0.25f);
  m_manager->Update(0.25f);
  ASSERT_EQ(shell->GetArtilleryLogic()->GetFuseTimeLeft(), 0.0f);
  EXPECT_FALSE(Detonated(shell));
  // This step takes the time left below 0, which is what detonates the shell. The fuse is then set
  // back to its full 0.5 s.
  m_manager->Update(0.25f);
  EXPECT_TRUE(Detonated(shell));
  EXPECT_EQ(shell->GetArtilleryLogic()->GetFuseTimeLeft(), 0.5f) << "primed again";
  EXPECT_EQ(tsSoundGame::Voices("Boom_Near"), 3);
}

TEST_F(Artillery, OnWaterAShellKeepsAHundredthOfItsVelocityAndOnlyItsFuseEndsIt) {
  gmArtilleryProjectile* shell = Fire(WT::WeaponType_Mortar);
  // Scaled by a hundredth, (30, 0, -40) becomes (0.3, 0, -0.4): the direction is kept and nothing
  // is mirrored, unlike a bounce.
  shell->GetArtilleryLogic()->SetVelocity(mlVector3D(30.0f, 0.0f, -40.0f));
  // Rock is flagged as well, to show that the water flag is decided first; on rock alone a mortar
  // shell would detonate.
  Land(shell, 0x40000 | AH::c_rock);
  EXPECT_FALSE(Detonated(shell)) << "no detonation, though a mortar never bounces";
  EXPECT_NEAR(shell->GetArtilleryLogic()->GetVelocity().x, 0.3f, 1e-6f);
  EXPECT_NEAR(shell->GetArtilleryLogic()->GetVelocity().z, -0.4f, 1e-6f);
  // The second water flag is treated like the first, and a repeated contact does not detonate the
  // shell either.
  Land(shell, 0x80000);
  EXPECT_FALSE(Detonated(shell));
}

TEST_F(Artillery, LavaAndTheIncidentalBackgroundDetonateABouncingGrenade) {
  gmArtilleryProjectile* shell = Fire(WT::WeaponType_GrenadeLauncher);
  // Lava takes precedence over the grass flagged with it, off which this grenade would bounce.
  Land(shell, AH::c_lava | AH::c_grass);
  EXPECT_TRUE(Detonated(shell));
  m_manager.reset();
  shell = Fire(WT::WeaponType_GrenadeLauncher);
  // The surface is plain grass and only the material's type bits differ from Land's default, so
  // the detonation comes from the type bits.
  Land(shell, AH::c_grass, 0x1000);
  EXPECT_TRUE(Detonated(shell));
}

TEST_F(Artillery, AShellLandingOnTheRicketyBridgePushesItAndBouncesOn) {
  // A plank under (1, 2, 0): the bridge runs along x through y 2, its planks reaching from 1.2 below to 0.1
  // above the line.
  ts::RicketyBridgeFixture bridge(mlVector3D(-15.0f, 2.0f, -0.2f), mlVector3D(15.0f, 2.0f, -0.2f));
  ASSERT_NE(gmIncidentalObjectRicketyBridge::s_material, nullptr);
  gmArtilleryProjectile* shell = Fire(WT::WeaponType_GrenadeLauncher);
  shell->GetArtilleryLogic()->SetVelocity(mlVector3D(0.0f, 0.0f, -50.0f));
  // The bridge's planks are wood (the fixture's own game materials go with it).
  gmIncidentalObjectRicketyBridge::s_material->surfaceType = static_cast<int>(AH::c_wood);
  // Built by hand because Land makes a material of its own, and the push depends on the contact
  // having the bridge's own material. The contact point is also the bridge's here, not the
  // shell's.
  plCollisionEvent event;
  event.material = gmIncidentalObjectRicketyBridge::s_material;
  event.position = mlVector3D(1.0f, 2.0f, 0.0f);
  event.normal = mlVectorZ;
  shell->GetCollisionHandler()->SceneCollisionHandler(event);
  EXPECT_NEAR(bridge.PushedForce().z, -100000.0f, 1e-1f) << "pushed down along the normal";
  // The line runs from x -15 to 15, a length of 30. A landing at x 1 is 14 from the far end, so
  // the node at the near end takes 14/30 of the push, about -46667.
  EXPECT_NEAR(bridge.Bridge().GetBridgeNode(0).force.z, -100000.0f * 14.0f / 30.0f, 1.0f) << "split by where it landed";
  EXPECT_FALSE(Detonated(shell));
  // Wood keeps 0.75 and the head-on strike another 0.75: 50 becomes 28.125, now upwards.
  EXPECT_NEAR(shell->GetArtilleryLogic()->GetVelocity().z, 50.0f * 0.75f * 0.75f, 1e-3f);
  Land(shell, AH::c_wood);
  EXPECT_NEAR(bridge.PushedForce().z, -100000.0f, 1e-1f) << "only the bridge's material pushes it";
}

TEST_F(Artillery, AGrenadeTouchingItsOwnShooterFliesOnAndAnyOtherObjectDetonatesIt) {
  gmArtilleryProjectile* shell = Fire(WT::WeaponType_GrenadeMG);
  // User data is an untyped pointer, so the cast settles which base's address goes into it before
  // the type is lost.
  Touch(shell, static_cast<gmTakeDamageBase*>(&m_shooter));
  EXPECT_FALSE(Detonated(shell));
  tsDamage::Victim other(0x400, mlVector3D(3.0f, 0.0f, 0.0f));
  Touch(shell, static_cast<gmTakeDamageBase*>(&other));
  EXPECT_TRUE(Detonated(shell));
  m_manager.reset();
  shell = Fire(WT::WeaponType_GrenadeMG);
  // Without user data there is nothing to match against the shooter, so the object counts as any
  // other.
  Touch(shell, nullptr);
  EXPECT_TRUE(Detonated(shell)) << "an object with no user data";
}

TEST_F(Artillery, AnEMPGrenadeDetonatedOnContactStartsItsFuseSoThatItsSecondDetonationFreesIt) {
  // With this mode the first detonation also starts the fuse. Since that detonation registers no
  // area damage, the fuse is what leads to the shell being freed.
  m_record->fuseStartMode = gmWeaponLogicAttributeArtillery::Fuse_FirstContact;
  m_record->timeTilDetonation = 1.0f;
  gmArtilleryProjectile* shell = Fire(WT::WeaponType_GrenadeGuerrilla);
  Land(shell, AH::c_grass);
  EXPECT_TRUE(Detonated(shell));
  EXPECT_EQ(m_areas.GetLiveAreaCount(), 0) << "an EMP blast, not area damage";
  EXPECT_TRUE(shell->GetArtilleryLogic()->IsFuseRunning());
  int frames = 0;
  // The cap makes a shell that is never freed fail the test instead of hanging it. A fuse of 1 s
  // in steps of 0.1 takes about ten frames, plus a few for the area to end, hence the limit of 15.
  while (Active() > 0 && frames < 40) {
    m_manager->Update(0.1f);
    // The area of the second detonation ends only through these cleanups, and until it does the
    // shell stays active.
    m_areas.CleanupAfterCallbacks();
    ++frames;
  }
  EXPECT_EQ(Active(), 0) << "its fuse detonated it again and the area freed it";
  EXPECT_LT(frames, 15);
}

// The EMP grenade with a level's explosions: the weapon system's type-2 manager.
class EMPGrenade : public Artillery {
 protected:
  void SetUp() override {
    // The base has to run first, because it creates the record tuned below.
    Artillery::SetUp();
    m_system = std::make_unique<gmWeaponSystem2>();
    m_explosions.Startup(nullptr, 0, 8);
    // The shell reaches the explosions through this slot of the weapon system. With the slot empty
    // it still detonates, but places no blast.
    m_system->SetWeaponManager(WT::WeaponType_ExplosionBlast, &m_explosions);
    m_record->fuseStartMode = gmWeaponLogicAttributeArtillery::Fuse_FirstContact;
    m_record->timeTilDetonation = 1.0f;
  }
  void TearDown() override {
    // The shells go first, while the explosions and the weapon system still exist. The explosion
    // manager then leaves its slot before it shuts down, and the system goes last.
    Artillery::TearDown();
    // One test has already emptied the slot, so it is cleared only if it still holds this manager.
    if (m_system->GetWeaponManager(WT::WeaponType_ExplosionBlast) == &m_explosions)
      m_system->SetWeaponManager(WT::WeaponType_ExplosionBlast, nullptr);
    m_explosions.Shutdown();
    m_system.reset();
  }
  gmArtilleryProjectile* FireEMP() {
    gmArtilleryWeapon* weapon = Start(WT::WeaponType_GrenadeGuerrilla);
    // The tuning goes between Start and the shot: Start replaces the damage attribute, so values
    // set earlier would be lost.
    auto* emp = static_cast<gmWeaponDamageAttribute_EMP*>(m_attribute.damageAttribute);
    emp->startRadius = 2.0f;
    emp->endRadius = 8.0f;
    emp->minDamage = 5.0f;
    emp->maxDamage = 30.0f;
    EXPECT_TRUE(weapon->Fire());
    return Shell();
  }
  std::vector<gmExplosionObject*> Blasts() const { return tsWeaponFamily::Active<gmExplosionObject>(m_explosions); }

  std::unique_ptr<gmWeaponSystem2> m_system;
  gmExplosionManager m_explosions{WT::WeaponType_ExplosionBlast};
};

TEST_F(EMPGrenade, ItsContactPlacesAnEMPBlastOfItsTuningThatDisablesTheSoldiersAroundIt) {
  gmArtilleryProjectile* shell = FireEMP();
  // Worked out before the landing with the same half unit that Land uses, to compare with the
  // blast's centre.
  const mlVector3D at = shell->GetLogic()->GetPosition() - mlVector3D(0.0f, 0.0f, 0.5f);
  Land(shell, AH::c_grass);
  ASSERT_TRUE(Detonated(shell));
  const std::vector<gmExplosionObject*> blasts = Blasts();
  ASSERT_EQ(blasts.size(), 1u);
  gmExplosionObject* blast = blasts[0];
  EXPECT_EQ(blast->GetCollisionHelper()->material, gmCollisionMaterial::s_cmEnemyEMPWeapon) << "the EMP material";
  EXPECT_EQ(blast->GetHitType(), WT::HitType_EMP);
  EXPECT_EQ(blast->GetWeaponType(), WT::WeaponType_GrenadeGuerrilla);
  EXPECT_EQ(blast->GetAttacker(), &m_shooter);
  EXPECT_TRUE(blast->HasEffect());
  EXPECT_EQ(blast->GetIgnoreMask(), 0);
  EXPECT_EQ(blast->GetStartRadius(), 2.0f);
  EXPECT_EQ(blast->GetEndRadius(), 8.0f);
  EXPECT_EQ(blast->GetEdgeDamage(), 5.0f);
  EXPECT_EQ(blast->GetFullDamage(), 30.0f);
  EXPECT_NEAR((blast->GetCentre() - at).Magnitude(), 0.0f, 1e-4f) << "where it touched the grass";
  EXPECT_EQ(m_areas.GetLiveAreaCount(), 0) << "no area damage on the contact";

  // Soldiers at the centre, within the start radius and at the edge take the blast as an EMP hit of the
  // grenade's type.
  struct Case {
    float distance;
    float damage;
  };
  // Full damage holds from the centre out to the start radius of 2 and has dropped to the edge
  // damage of 5 at the end radius of 8.
  const Case cases[] = {{0.0f, 30.0f}, {2.0f, 30.0f}, {8.0f, 5.0f}};
  std::vector<std::unique_ptr<tsDamage::Victim>> soldiers;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    // Each soldier is allocated on its own, so its address, handed over as user data, stays valid
    // when the vector grows.
    soldiers.push_back(std::make_unique<tsDamage::Victim>(0x400, at + mlVector3D(0.0f, c.distance, 0.0f)));
    plCollisionEvent event;
    event.material = gmCollisionMaterial::s_cmEnemy;
    event.userData = soldiers.back().get();
    event.position = soldiers.back()->at;
    blast->GetCollisionHandler()->ObjectCollisionHandler(event);
    ASSERT_EQ(soldiers.back()->hits.size(), 1u);
    const gmDamageDetails& hit = soldiers.back()->hits[0];
    EXPECT_FLOAT_EQ(hit.amount, c.damage);
    EXPECT_EQ(hit.hitType, WT::HitType_EMP);
    EXPECT_EQ(hit.weaponType, WT::WeaponType_GrenadeGuerrilla);
    EXPECT_EQ(hit.attacker, &m_shooter);
  }

  // The fuse the contact started detonates the shell a second time; that detonation's area damage frees it.
  EXPECT_TRUE(shell->GetArtilleryLogic()->IsFuseRunning());
  int frames = 0;
  while (Active() > 0 && frames < 40) {
    m_manager->Update(0.1f);
    m_explosions.Update(0.1f);
    m_areas.CleanupAfterCallbacks();
    ++frames;
  }
  EXPECT_EQ(Active(), 0);
  EXPECT_LT(frames, 15);
}

TEST_F(EMPGrenade, WithoutTheLevelsExplosionsItsContactStillDetonatesItWithoutABlast) {
  // Emptied before the shot, so the contact finds no explosion manager.
  m_system->SetWeaponManager(WT::WeaponType_ExplosionBlast, nullptr);
  gmArtilleryProjectile* shell = FireEMP();
  Land(shell, AH::c_grass);
  EXPECT_TRUE(Detonated(shell));
  EXPECT_TRUE(Blasts().empty());
  EXPECT_EQ(m_areas.GetLiveAreaCount(), 0);
  EXPECT_TRUE(shell->GetArtilleryLogic()->IsFuseRunning()) << "its fuse still ends it";
}

TEST_F(Artillery, TheBossMortarShellStaysActiveUntilItsTrailHasStopped) {
  gmArtilleryProjectile* shell = Fire(WT::WeaponType_HulloxMortar);
  EXPECT_EQ(tsSoundGame::Voices("ArtilleryGuy_Fire"), 1);
  EXPECT_EQ(tsSoundGame::Voices("Projectile_Whistle_HLXMortar"), 1);
  gmDataDrivenEffectInstance* trail = shell->GetShellInstance();
  Land(shell, AH::c_rock);
  // The state is written by hand, so the test decides when the trail ends instead of waiting for
  // the effect to play out.
  trail->m_state = gmDataDrivenEffectInstance::State_Ending;
  // With the area damage spent, the trail is the only thing left that can hold the shell through
  // the next five updates.
  SpendAreas();
  for (int frame = 0; frame < 5; ++frame) m_manager->Update(0.1f);
  EXPECT_EQ(Active(), 1) << "its trail still fades";
  trail->m_state = gmDataDrivenEffectInstance::State_Stopped;
  m_manager->Update(0.1f);
  EXPECT_EQ(Active(), 0);
}

TEST_F(Artillery, TheWhistleFallsWithSpeedTheBossMortarsLessAndJitteredAndIsClampedAtAQuarter) {
  // A mortar shell's pitch is halved at 100 and stops at the floor of 0.25 at 300, while a flare
  // at 40 still has its full pitch. The boss mortar has a range because its pitch of 1.1 is sent
  // with a jitter of 0.001 to 0.003.
  const struct {
    WT::WeaponType type;
    float speed;
    float low;
    float high;
  } cases[] = {
      {WT::WeaponType_Mortar, 100.0f, 0.5f, 0.5f},
      {WT::WeaponType_HulloxMortar, 100.0f, 1.101f, 1.103f},
      {WT::WeaponType_Mortar, 300.0f, 0.25f, 0.25f},
      {WT::WeaponType_Flare, 40.0f, 1.0f, 1.0f},
  };
  for (const auto& c : cases) {
    gmArtilleryProjectile* shell = Fire(c.type);
    ASSERT_NE(shell->GetFlightVoice(), 0u);
    shell->GetArtilleryLogic()->SetVelocity(mlVector3D(c.speed, 0.0f, 0.0f));
    // Called directly rather than through the manager's Update, so the velocity just set is still
    // the one the pitch is taken from.
    shell->UpdateEffects();
    EXPECT_GE(shell->GetSentPitch(), c.low - 1e-5f) << c.type << " at " << c.speed;
    EXPECT_LE(shell->GetSentPitch(), c.high + 1e-5f) << c.type << " at " << c.speed;
    if (c.type == WT::WeaponType_HulloxMortar) EXPECT_FLOAT_EQ(shell->GetFlightPitch(), 1.1f) << "without the jitter";
    m_manager.reset();
  }
}

TEST_F(Artillery, TheGrenadeLauncherLiftsItsArcAndItsSpinTurnsTheTrailAboutItsFlight) {
  m_record->startingSpeed = 20.0f;
  gmArtilleryProjectile* shell = Fire(WT::WeaponType_GrenadeLauncher);
  // The muzzle is not tilted, so the whole upward part comes from the launcher's lift; the
  // GrenadeJS shell at the end, fired from the same muzzle, has none.
  EXPECT_EQ(shell->GetArtilleryLogic()->GetVelocity().z, 0.5f);
  EXPECT_EQ(tsSoundGame::Voices("GrenadeLauncher_Launch_Player"), 1);
  EXPECT_EQ(shell->GetFlightVoice(), 0u) << "no flight sound";
  m_manager->Update(0.1f);
  const mlQuaternion first = shell->GetShellBlock().orientation.Get();
  // Only the effects are updated between the two readings, so the turn comes from the spin and not
  // from a change in the flight.
  m_manager->UpdateEffects();
  const mlQuaternion second = shell->GetShellBlock().orientation.Get();
  EXPECT_GT(std::abs(first.w - second.w) + std::abs(first.x - second.x), 1e-3f) << "spun";
  m_manager.reset();
  shell = Fire(WT::WeaponType_GrenadeJS);
  EXPECT_EQ(shell->GetArtilleryLogic()->GetVelocity().z, 0.0f) << "only the launcher lifts";
}

}  // namespace artilleryTest
