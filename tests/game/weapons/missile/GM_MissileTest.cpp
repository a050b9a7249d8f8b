// The missile family: the weapon types it serves and their effects, the level it answers, the fire sound
// played twice with one engine loop per shot, the loop stopped by a hit, the two kinds of hit sound, a missile
// ending by range going quietly, and the muzzle flash that only a spider tank's gun carries along.
#include "game/effects/GM_ScheduledObjectArchive.h"
#include "game/weapons/attributes/GM_WeaponAttribute.h"
#include "game/weapons/attributes/GM_WeaponDamageAttribute_Area.h"
#include "game/weapons/attributes/GM_WeaponLogicAttribute_StraightRocket.h"
#include "game/weapons/managers/GM_WeaponImpactPool.h"
#include "game/weapons/managers/GM_WeaponProjectile2Pool.h"
#include "game/weapons/missile/GM_MissileImpact.h"
#include "game/weapons/missile/GM_MissileManager.h"
#include "game/weapons/missile/GM_MissileProjectile.h"
#include "game/weapons/missile/GM_MissileWeapon.h"
#include "tests/game/weapons/TS_DamageVictims.h"
#include "tests/game/weapons/TS_WeaponFamily.h"
#include "tests/sound/TS_SoundGame.h"

#include <gtest/gtest.h>

#include <memory>

namespace missileTest {

using WT = gmWeaponTypes;

// Sets up a manager with one weapon already lent, its muzzle two units up and aiming along +x. The
// members are destroyed in reverse order of declaration, so the manager goes before the attribute,
// surfaces, archive and sound services it was started over.
class Missiles : public ::testing::Test {
 protected:
  void SetUp() override {
    m_archive = std::make_unique<gmScheduledObjectArchive>();
    m_surfaces = std::make_unique<gmSurfaceImpactManager>();
    m_logic = new gmWeaponLogicAttribute_StraightRocket;
    // At 20 a second without acceleration, the range of 30 is used up after 1.5 seconds.
    m_logic->startingSpeed = 20.0f;
    m_logic->acceleration = 0.0f;
    m_logic->maxTravelDistance = 30.0f;
    m_attribute.logicAttribute = m_logic;
    m_attribute.damageAttribute = new gmWeaponDamageAttribute_Area;
    m_attribute.weaponMaterialType = 1;
    m_manager = std::make_unique<gmMissileManager>(WT::WeaponType_SkyrendMissile);
    m_manager->Startup(&m_attribute, 1, 2);
    m_weapon = static_cast<gmMissileWeapon*>(m_manager->ReserveWeapon());
    m_muzzle.SetTranslation(mlVector3D(0.0f, 0.0f, 2.0f));
    // The weapon holds on to the address, so moving m_muzzle later moves the gun.
    m_weapon->SetMuzzleByTransform(&m_muzzle);
  }
  // The missile fired last, since lending puts it at the head of the active list, or null when
  // none is in flight.
  gmMissileProjectile* First() const {
    return static_cast<gmMissileProjectile*>(m_manager->GetProjectilePool()->GetFirstActiveProjectile());
  }
  int LitScorches() const { return tsWeaponFamily::LitScorches(*m_surfaces); }

  tsWeaponFamily::Services m_services{{
      {"HeavyGrunt_MissileFire", 10.0f, 0.8f, 1.0f, 1.0f, 2, {"Whoosh"}},
      {"HeavyGrunt_MissileTrail", 10.0f, 0.8f, 1.0f, 1.0f, 2, {"Whoosh"}},
      {"Boom_Near", 10.0f, 0.8f, 1.0f, 1.0f, 2, {"BoomA"}},
      {"Explosion_Debris", 10.0f, 0.8f, 1.0f, 1.0f, 2, {"BoomA"}},
  }};
  std::unique_ptr<gmScheduledObjectArchive> m_archive;
  std::unique_ptr<gmSurfaceImpactManager> m_surfaces;
  gmWeaponAttribute m_attribute;
  gmWeaponLogicAttribute_StraightRocket* m_logic = nullptr;
  std::unique_ptr<gmMissileManager> m_manager;
  gmMissileWeapon* m_weapon = nullptr;
  mlTransform m_muzzle;
};

TEST_F(Missiles, TheSkyBossesMissileAnswersItsTypeAsItsLevel) {
  EXPECT_EQ(m_manager->GetWeaponLevel(), 52);
  EXPECT_EQ(m_manager->GetHitType(), WT::HitType_Bullet);
  EXPECT_EQ(m_manager->GetImpactType(), gmSurfaceImpactManager::ImpactType_Default);
}

TEST_F(Missiles, EachShotPlaysItsFireSoundTwiceAndOneEngineLoopThatAHitStops) {
  ASSERT_TRUE(m_weapon->Fire());
  // No update has run yet, so these voices were started by Fire itself.
  EXPECT_EQ(tsSoundGame::Voices("HeavyGrunt_MissileFire"), 2);
  EXPECT_EQ(tsSoundGame::Voices("HeavyGrunt_MissileTrail"), 1);
  gmMissileProjectile* missile = First();
  ASSERT_NE(missile, nullptr);
  // Update moves the missile by 0.1 * 20 = 2 units, and the effects are brought up to date before
  // the trail block is read.
  m_manager->Update(0.1f);
  m_manager->UpdateEffects();
  EXPECT_NEAR(missile->GetTrailBlock().position.Get().x, 2.0f, 1e-4f) << "20 a second, straight on";
  EXPECT_EQ(missile->GetTrailBlock().back.Get().x, -1.0f);
  gmSurfaceImpactManager::ImpactEvent event{mlVector3D(2.0f, 0.0f, 2.0f), mlVectorZ, mlVectorX, -1, nullptr, 0, 0};
  // The hit is reported by hand. The checks follow without another update, so the loop must stop
  // and the impact be lent within this call.
  missile->ObjectImpactOccur(event);
  EXPECT_EQ(tsSoundGame::Voices("HeavyGrunt_MissileTrail"), 0) << "at once";
  EXPECT_EQ(tsSoundGame::Voices("Boom_Near"), 1);
  EXPECT_EQ(tsSoundGame::Voices("Explosion_Debris"), 0);
  EXPECT_EQ(LitScorches(), 1);
  auto* impact = static_cast<gmMissileImpact*>(m_manager->GetImpactPool()->GetFirstActiveImpact());
  ASSERT_NE(impact, nullptr);
  EXPECT_EQ(impact->GetLifeLeft(), gmMissileManager::c_defaultImpactDuration) << "no effect configuration";
  EXPECT_EQ(impact->GetImpactBlock().position.Get().x, 2.0f);

  ASSERT_TRUE(m_weapon->Fire());
  gmSurfaceImpactManager::ImpactEvent ground{mlVector3D(1.0f, 0.0f, 0.0f), mlVectorZ, mlVectorX, -1, nullptr, 0, 0};
  // A hit on an object plays Boom_Near and one on the world Explosion_Debris, which was still
  // silent after the first missile.
  First()->WorldImpactOccur(ground);
  EXPECT_EQ(tsSoundGame::Voices("Explosion_Debris"), 1) << "the world's hit sound";
}

TEST_F(Missiles, AMissileEndingByRangeGoesQuietlyAndIsFreedAtOnce) {
  ASSERT_TRUE(m_weapon->Fire());
  // Fifteen steps of 2 units reach the range of 30; the sixteenth leaves room for rounding in the
  // sum.
  for (int frame = 0; frame < 16; ++frame) m_manager->Update(0.1f);
  EXPECT_EQ(First(), nullptr) << "30 units at 20 a second";
  EXPECT_EQ(tsSoundGame::Voices("HeavyGrunt_MissileTrail"), 0);
  EXPECT_EQ(tsSoundGame::Voices("Boom_Near"), 0);
  EXPECT_EQ(tsSoundGame::Voices("Explosion_Debris"), 0);
  EXPECT_EQ(m_manager->GetImpactPool()->GetFirstActiveImpact(), nullptr);
  EXPECT_EQ(LitScorches(), 0);
}

TEST_F(Missiles, OnlyASpiderTanksMuzzleFlashFollowsItsGun) {
  const struct {
    std::uint64_t type;
    float x;
  } owners[] = {{0x400, 0.0f}, {gmMissileWeapon::c_spiderTank, 5.0f}};
  for (const auto& o : owners) {
    tsDamage::Victim owner(o.type);
    m_weapon->SetWeaponOwner(&owner);
    // An earlier pass leaves the muzzle at 5, so it goes back to 0 before the shot.
    m_muzzle.SetTranslation(mlVector3D(0.0f, 0.0f, 2.0f));
    ASSERT_TRUE(m_weapon->Fire());
    m_muzzle.SetTranslation(mlVector3D(5.0f, 0.0f, 2.0f));
    // The gun has moved since the shot. The flash stays at 0, where it was fired, unless the
    // owner's type makes it follow to 5.
    m_weapon->Update(0.1f);
    EXPECT_EQ(m_weapon->GetFireBlock().position.Get().x, o.x) << std::hex << o.type;
    m_manager->ReclaimAllProjectile();
    // The owner lives for one pass of the loop, so the weapon must let go of it before it is
    // destroyed.
    m_weapon->SetWeaponOwner(nullptr);
  }
}

TEST(MissileManager, ATypeWithoutEffectsStopsTheProgramWhenItStarts) {
  gmMissileManager manager(WT::WeaponType_LaserLG);
  // The call runs in a child process and must leave with exit code 1, so a crash on the null
  // attribute would fail the test. The manager is built outside the expectation: the constructor
  // accepts the type and Startup rejects it.
  EXPECT_EXIT(manager.Startup(nullptr, 0, 0), ::testing::ExitedWithCode(1), "");
}

}  // namespace missileTest
