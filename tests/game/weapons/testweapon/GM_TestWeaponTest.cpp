// The turret's laser bolt, built by the weapon system from its record: its manager keeps weapon type 0, which
// its hits name, reserves no impacts, and its bolt's effect follows it while it flies.
#include "collision/PL_CollisionEvent.h"
#include "collision/PL_CollisionHelper.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/flow/collision/GM_CollisionManager.h"
#include "game/flow/collision/GM_CollisionMaterial.h"
#include "game/flow/executor/GM_GameTime.h"
#include "game/weapons/GM_WeaponSystem2.h"
#include "game/weapons/attributes/GM_WeaponAttribute.h"
#include "game/weapons/attributes/GM_WeaponDamageAttribute_Direct.h"
#include "game/weapons/attributes/GM_WeaponLogicAttribute_StraightProjectile.h"
#include "game/weapons/handlers/GM_WeaponDirectCollisionHandler.h"
#include "game/weapons/managers/GM_WeaponProjectile2Pool.h"
#include "game/weapons/testweapon/GM_TestWeaponManager.h"
#include "game/weapons/testweapon/GM_TestWeaponProjectile.h"
#include "game/weapons/testweapon/GM_TestWeaponWeapon.h"
#include "tests/game/weapons/TS_DamageVictims.h"

#include <gtest/gtest.h>

namespace testWeaponTest {

using WT = gmWeaponTypes;

// The manager is a plain member here, so the fixture starts it and shuts it down by hand. All
// tests share its set-up of two weapons and three bolts.
class TestWeapon : public ::testing::Test {
 protected:
  void SetUp() override {
    // The collision manager is up before the weapon manager and goes down after it, so the bolts
    // have it for their whole life.
    gmCollisionManager::Startup();
    m_logic = new gmWeaponLogicAttribute_StraightProjectile;
    // With no acceleration and the top speed equal to the starting one, the bolt covers exactly 10
    // units in each half second, until its range of 30 is used up.
    m_logic->startingSpeed = 20.0f;
    m_logic->acceleration = 0.0f;
    m_logic->maxSpeed = 20.0f;
    m_logic->maxTravelDistance = 30.0f;
    m_attribute.logicAttribute = m_logic;
    // The turret bolt's record: 12 a hit.
    auto* damage = new gmWeaponDamageAttribute_Direct;
    damage->damageValue = 12.0f;
    m_attribute.damageAttribute = damage;
    m_time.SetTickDuration(1.0f / 30.0f);
    m_time.Tick();
    // This must precede Startup. It changes the name the weapons report, while the manager goes on
    // answering with its own type 0, which its hits carry.
    m_manager.SetBuiltFor(WT::WeaponType_TurretLaserBolt);
    m_manager.Startup(&m_attribute, 2, 3);
  }
  void TearDown() override {
    // The manager lets go of its weapons and bolts while the collision manager still exists.
    m_manager.Shutdown();
    gmCollisionManager::Shutdown();
  }

  gmWeaponAttribute m_attribute;
  gmWeaponLogicAttribute_StraightProjectile* m_logic = nullptr;
  gmTestWeaponManager m_manager;
  gmGameTime m_time;
};

TEST_F(TestWeapon, TheManagerKeepsType0AndHasNoImpacts) {
  EXPECT_EQ(m_manager.GetWeaponType(), WT::WeaponType_TestWeapon);
  EXPECT_EQ(m_manager.GetHitType(), WT::HitType_Bullet);
  // There is no impact pool at all, not an empty one, so code that walks the impacts of a manager
  // has to check for null first.
  EXPECT_EQ(m_manager.GetImpactPool(), nullptr);
  EXPECT_EQ(m_manager.GetFreeCount(), 2);
  EXPECT_EQ(m_manager.GetFreeProjecitleCount(0), 3);
  gmWeaponBase2* weapon = m_manager.ReserveWeapon();
  // The dynamic cast checks the class the manager really built, and fails on a null weapon as
  // well.
  ASSERT_NE(dynamic_cast<gmTestWeaponWeapon*>(weapon), nullptr);
  EXPECT_EQ(weapon->GetReportName(), "TurretLaserBolt") << "shots named by the type it was built for";
  ASSERT_TRUE(weapon->Fire());
  auto* bolt = static_cast<gmTestWeaponProjectile*>(m_manager.GetProjectilePool()->GetFirstActiveProjectile());
  ASSERT_NE(bolt, nullptr);
  gmSurfaceImpactManager::ImpactEvent event{mlVector3D(1.0f, 0.0f, 0.0f), mlVectorZ, mlVectorX, 1, nullptr, 0, 0};
  // Both ways a hit can arrive, through the manager and through the bolt, have to cope with the
  // absent pool and leave it absent.
  m_manager.ApplyImpact(event, bolt);
  bolt->WorldImpactOccur(event);
  EXPECT_EQ(m_manager.GetImpactPool(), nullptr) << "a hit reserves no impact";
}

// The effect reads its place from the bolt's block, so the test follows the block: x = 10, 20 and
// 30 after 0.5, 1.0 and 1.5 s, with y staying at the muzzle's 5.
TEST_F(TestWeapon, TheBoltsEffectIsWhereTheBoltIsWhileItFlies) {
  gmWeaponBase2* weapon = m_manager.ReserveWeapon();
  mlTransform muzzle;
  muzzle.SetTranslation(mlVector3D(0.0f, 5.0f, 1.0f));
  weapon->SetMuzzleByTransform(&muzzle);
  ASSERT_TRUE(weapon->Fire());
  auto* bolt = static_cast<gmTestWeaponProjectile*>(m_manager.GetProjectilePool()->GetFirstActiveProjectile());
  ASSERT_NE(bolt, nullptr);
  EXPECT_TRUE(bolt->GetEffectInstance()->IsStarted());
  m_manager.Update(0.5f);
  EXPECT_NEAR(bolt->GetBlock().position.Get().x, 10.0f, 1e-4f);
  EXPECT_EQ(bolt->GetBlock().position.Get().y, 5.0f);
  m_manager.Update(0.5f);
  EXPECT_NEAR(bolt->GetBlock().position.Get().x, 20.0f, 1e-4f);
  // The flight ends past 30: the effect keeps the last place the bolt flew to.
  m_manager.Update(0.5f);
  // A further half second would carry the bolt to 40, past its range, so it is back in the pool by
  // now. Its block still says 30, and the pointer stays good because the pool keeps its bolts.
  m_manager.Update(0.5f);
  EXPECT_EQ(m_manager.GetFreeProjecitleCount(0), 3);
  EXPECT_NEAR(bolt->GetBlock().position.Get().x, 30.0f, 1e-4f);
}

TEST_F(TestWeapon, ABoltDealsItsRecordsDamageNamingType0AndGoesBackToItsPool) {
  tsDamage::Victim turret(0x400, mlVector3D(-5.0f, 0.0f, 0.0f));
  tsDamage::Victim player(0x2, mlVector3D(5.0f, 0.0f, 0.0f));
  gmWeaponBase2* weapon = m_manager.ReserveWeapon();
  // The owner set on the weapon is what the hit names as its attacker, so it must be set before
  // the shot.
  weapon->SetWeaponOwner(&turret);
  mlTransform muzzle;
  weapon->SetMuzzleByTransform(&muzzle);
  ASSERT_TRUE(weapon->Fire());
  auto* bolt = static_cast<gmTestWeaponProjectile*>(m_manager.GetProjectilePool()->GetFirstActiveProjectile());
  ASSERT_NE(bolt, nullptr);
  ASSERT_NE(dynamic_cast<gmWeaponDirectCollisionHandler*>(bolt->GetCollisionHandler()), nullptr);
  // The strike is delivered by hand, without an Update, so the damage and the return to the pool
  // both happen inside the collision's handling.
  tsDamage::StrikeObject(*bolt, gmCollisionMaterial::s_cmPlayerVSWorld, &player, mlVector3D(5.0f, 0.0f, 1.0f));
  ASSERT_EQ(player.hits.size(), 1u);
  EXPECT_EQ(player.hits[0].amount, 12.0f) << "the turret bolt's record";
  EXPECT_EQ(player.hits[0].weaponType, WT::WeaponType_TestWeapon) << "the manager's type, not the record's";
  EXPECT_EQ(player.hits[0].hitType, WT::HitType_Bullet);
  EXPECT_EQ(player.hits[0].attacker, &turret);
  EXPECT_EQ(m_manager.GetFreeProjecitleCount(0), 3) << "back in its pool";
  EXPECT_EQ(m_manager.GetImpactPool(), nullptr) << "and no impact reserved";
}

}  // namespace testWeaponTest
