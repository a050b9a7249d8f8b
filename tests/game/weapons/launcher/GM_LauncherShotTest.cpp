// The launcher shots: the bolt, the scrambler and the cannon shell at the end of a long flight; what the
// cannon and the impact-gun shells do on their owner, a body without a damage taker, a reflection shield and
// an enemy; the impact gun's burst in open air and its shrapnel off a reflection shield and into an enemy;
// the ultimate bolt's charged damage; the vortex's launch, pull, life and pull positions.
#include "game/weapons/launcher/GM_LauncherImpactBasic.h"
#include "game/weapons/launcher/GM_LauncherImpactCannon.h"
#include "game/weapons/launcher/GM_LauncherManager_Cannon.h"
#include "game/weapons/launcher/GM_LauncherManager_DarkVitrion.h"
#include "game/weapons/launcher/GM_LauncherManager_ImpactGun.h"
#include "game/weapons/launcher/GM_LauncherManager_Scrambler.h"
#include "game/weapons/launcher/GM_LauncherManager_UltimateSecondary.h"
#include "game/weapons/launcher/GM_LauncherManager_VortexCannon.h"
#include "game/weapons/launcher/GM_LauncherProjectile_Cannon.h"
#include "game/weapons/launcher/GM_LauncherProjectile_Damage.h"
#include "game/weapons/launcher/GM_LauncherProjectile_ImpactGun.h"
#include "game/weapons/launcher/GM_LauncherProjectile_ImpactShrapnel.h"
#include "game/weapons/launcher/GM_LauncherProjectile_Vortex.h"
#include "game/weapons/logic/GM_WeaponLogic2.h"
#include "game/weapons/logic/GM_WeaponLogic2_Vortex.h"
#include "game/weapons/managers/GM_WeaponProjectile2Pool.h"
#include "tests/game/weapons/launcher/TS_LauncherFamily.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace launcherShotTest {

using tsLauncher::Family;
using tsDamage::Victim;

// Updates the manager in steps of 0.05 s until its first projectile has gone or `seconds` have passed.
void FlyOut(gmLauncherManager& manager, float seconds) {
  // Two conditions can end the loop and nothing reports which one did, so callers check the pool
  // afterwards. The time limit keeps a shot that never ends from hanging the test.
  for (float t = 0.0f; t < seconds && manager.GetProjectilePool()->GetFirstActiveProjectile() != nullptr; t += 0.05f)
    manager.Update(0.05f);
}

TEST(LauncherShot, ABoltOrAScramblerFlyingThreeHundredUnitsEndsWithoutAnImpact) {
  for (int kind = 0; kind < 2; ++kind) {
    // A fresh family for each kind keeps the pools separate, so a shot or an impact left by the
    // bolt can't be counted for the scrambler.
    Family family;
    gmLauncherManager* manager = kind == 0 ? static_cast<gmLauncherManager*>(family.Start<gmLauncherManager_DarkVitrion>(1, true))
                                           : family.Start<gmLauncherManager_Scrambler>(1, true);
    // The bolt is charged: Fire starts the charge, and UnFire releases it and returns the number
    // of shots, here one. The scrambler leaves on Fire itself.
    if (kind == 0) {
      family.weapon->Fire();
      family.weapon->SetCharge(1.0f);
      ASSERT_EQ(family.weapon->UnFire(1.0f), 1);
    } else {
      ASSERT_TRUE(family.weapon->Fire());
    }
    // Taken while the shot is in flight, because Shot reads the first active projectile and would
    // find none afterwards. The pointer is read again after the shot has ended, which relies on
    // the pool keeping its objects.
    auto* shot = family.Shot<gmLauncherProjectile>();
    // Start gives the arc a starting speed of 90, so 300 units take roughly 3.3 s and the 20 s
    // limit leaves a wide margin.
    FlyOut(*manager, 20.0f);
    EXPECT_EQ(manager->GetProjectilePool()->GetFirstActiveProjectile(), nullptr) << kind;
    EXPECT_GT(shot->GetDistanceTravelled(), gmLauncherProjectile::c_fizzleDistance) << kind;
    EXPECT_EQ(family.ActiveImpacts(), 0) << kind;
  }
}

TEST(LauncherShot, ACannonShellFlyingThreeHundredUnitsBurstsFacingUpWhereItIs) {
  Family family;
  gmLauncherManager* manager = family.Start<gmLauncherManager_Cannon>(1, true);
  family.weapon->Fire();
  family.weapon->SetCharge(1.0f);
  ASSERT_EQ(family.weapon->UnFire(1.0f), 1);
  auto* shell = family.Shot<gmLauncherProjectile_Cannon>();
  mlVector3D last;
  while (manager->GetProjectilePool()->GetFirstActiveProjectile() != nullptr) {
    // Read before each update, so after the loop it holds the position from which the final update
    // began. The blast must be centred there within 0.001. One more step at about 90 units per
    // second would carry the shell some 4.5 units past it.
    last = shell->GetLogic()->GetPosition();
    manager->Update(0.05f);
  }
  EXPECT_GT(shell->GetDistanceTravelled(), gmLauncherProjectile::c_fizzleDistance);
  auto* blast = family.FirstImpact<gmLauncherImpactCannon>();
  ASSERT_NE(blast, nullptr);
  EXPECT_LT((blast->GetCentre() - last).Magnitude(), 1e-3f);
  // The x axis of the impact's orientation is the way it faces. With no surface struck there is no
  // normal to take, and the expected facing is world up.
  const mlVector3D up = blast->GetImpactBlock().orientation.Get().TransformVectorX();
  EXPECT_NEAR(up.z, 1.0f, 1e-5f);
}

// Each row hands the shell one contact and expects a burst whatever was struck. Only the damage
// differs: it takes a damage taker that is not the owner, on a material that is not a reflection
// shield.
TEST(LauncherShot, ACannonShellBurstsOnWhateverItTouchesAndHurtsOnlyAnEnemy) {
  Victim enemy(0x400, mlVector3D(5, 0, 1));
  const struct {
    const char* what;
    int bits;
    bool hasTaker;
    bool owner;
    bool hurt;
  } rows[] = {
      {"its owner", tsLauncher::c_enemyBody, true, true, false},
      {"a reflection shield", tsLauncher::c_reflectionShield, true, false, false},
      {"a body without a damage taker", tsLauncher::c_enemyBody, false, false, false},
      {"an enemy", tsLauncher::c_enemyBody, true, false, true},
  };
  for (const auto& row : rows) {
    Family family;
    // The enemy outlives the family built for each row, so hits from an earlier row have to be
    // dropped before counting.
    enemy.hits.clear();
    gmLauncherManager* manager = family.Start<gmLauncherManager_Cannon>(1, true);
    family.weapon->Fire();
    family.weapon->SetCharge(0.5f);
    ASSERT_EQ(family.weapon->UnFire(1.0f), 1);
    auto* shell = family.Shot<gmLauncherProjectile_Cannon>();
    // The shield row passes the enemy as its damage taker too, so only the material bits can spare
    // it. A null taker stands for plain bodies.
    void* struck = !row.hasTaker ? nullptr : row.owner ? static_cast<gmTakeDamageBase*>(&family.shooter)
                                                       : static_cast<gmTakeDamageBase*>(&enemy);
    plCollisionEvent hit = family.Contact(row.bits, struck, enemy.at, mlVector3D(-1, 0, 0));
    // The handler is called directly, so the shell need not fly to the target and the contact is
    // exactly the one built above. The material it points to belongs to the family and lives as
    // long as it does.
    shell->GetCollisionHandler()->ObjectCollisionHandler(hit);
    SCOPED_TRACE(row.what);
    EXPECT_EQ(family.ActiveImpacts(), 1) << "it bursts";
    // The pool holds one shell, so one free means that the shell went back within the handler,
    // without waiting for an update.
    EXPECT_EQ(manager->GetFreeProjecitleCount(0), 1);
    EXPECT_FLOAT_EQ(family.FirstImpact<gmLauncherImpactCannon>()->GetCharge(), 0.5f);
    ASSERT_EQ(enemy.hits.size(), row.hurt ? 1u : 0u);
    if (row.hurt) {
      // The full 30 of "Damage1" arrives although the charge is 0.5. The cannon's charge goes into
      // the blast, checked above, and does not scale the direct hit.
      EXPECT_FLOAT_EQ(enemy.hits[0].amount, 30.0f);
      EXPECT_EQ(enemy.hits[0].hitType, 8);
      EXPECT_EQ(enemy.hits[0].weaponType, gmWeaponTypes::WeaponType_Cannon);
      EXPECT_EQ(enemy.hits[0].attacker, &family.shooter);
    }
    EXPECT_TRUE(family.shooter.hits.empty());
  }
}

TEST(LauncherShot, AnImpactGunShellPassesItsOwnerAndBodiesWithoutATakerAndGlancesOffAReflectionShield) {
  Victim enemy(0x400, mlVector3D(5, 0, 1));
  for (int row = 0; row < 3; ++row) {
    Family family;
    // Must be set before Start, which reads it when it builds the launcher tuning. "Damage2" then
    // becomes a fixed 12 instead of the cannon's rings.
    family.cannonRings = false;
    auto* manager = family.Start<gmLauncherManager_ImpactGun>(1, false);
    ASSERT_TRUE(family.weapon->Fire());
    auto* shell = family.Shot<gmLauncherProjectile_ImpactGun>();
    // Row 0 is the owner, row 1 a body without a taker and row 2 the shield. The shield again
    // carries the enemy as its taker, so an unhurt enemy shows that the bits decide.
    const int bits = row == 2 ? tsLauncher::c_reflectionShield : tsLauncher::c_enemyBody;
    void* struck = row == 0 ? static_cast<gmTakeDamageBase*>(&family.shooter)
                            : row == 1 ? nullptr : static_cast<gmTakeDamageBase*>(&enemy);
    // The shield faces the shell and leans 45° towards +y.
    const mlVector3D normal = row == 2 ? mlVector3D(-0.70710678f, 0.70710678f, 0.0f) : mlVector3D(-1, 0, 0);
    plCollisionEvent hit = family.Contact(bits, struck, enemy.at, normal);
    shell->GetCollisionHandler()->ObjectCollisionHandler(hit);
    SCOPED_TRACE(row);
    EXPECT_TRUE(shell->GetCollisionHandler()->IsEnabled()) << "it flies on";
    EXPECT_EQ(manager->GetFreeProjecitleCount(0), 0);
    EXPECT_EQ(manager->GetShrapnelPool()->GetFirstActiveProjectile(), nullptr);
    EXPECT_EQ(family.ActiveImpacts(), 0);
    EXPECT_TRUE(enemy.hits.empty());
    if (row == 2) {
      // Mirrored: from +x to +y, two units out from the contact.
      const mlVector3D heading = shell->GetLogic()->GetMatrix().row0;
      // Mirroring is d - 2(d·n)n. With d = (1, 0, 0) and n = (-0.707, 0.707, 0), d·n is -0.707, so
      // the result is (1, 0, 0) + 1.414n = (0, 1, 0).
      EXPECT_NEAR(heading.y, 1.0f, 1e-4f);
      EXPECT_LT((shell->GetLogic()->GetPosition() - (enemy.at + mlVector3D(0, 2, 0))).Magnitude(), 1e-3f);
    }
  }
}

TEST(LauncherShot, AnImpactGunShellThatHitsAnEnemyHurtsItAndBurstsIntoEightPieces) {
  Family family;
  family.cannonRings = false;
  Victim enemy(0x400, mlVector3D(5, 0, 1));
  auto* manager = family.Start<gmLauncherManager_ImpactGun>(1, false);
  ASSERT_TRUE(family.weapon->Fire());
  plCollisionEvent hit = family.Contact(tsLauncher::c_enemyBody, &enemy, enemy.at, mlVector3D(-1, 0, 0));
  family.Shot<gmLauncherProjectile_ImpactGun>()->GetCollisionHandler()->ObjectCollisionHandler(hit);
  ASSERT_EQ(enemy.hits.size(), 1u);
  EXPECT_FLOAT_EQ(enemy.hits[0].amount, 30.0f);
  EXPECT_EQ(enemy.hits[0].weaponType, gmWeaponTypes::WeaponType_ImpactGun);
  EXPECT_EQ(manager->GetFreeProjecitleCount(0), 1);
  // No free piece left means that the burst used the whole shrapnel pool. The enemy still has a
  // single hit, so the pieces did not strike it as they were spawned.
  EXPECT_EQ(manager->GetShrapnelPool()->GetFreeProjectileCount(0), 0);
  ASSERT_EQ(family.ActiveImpacts(), 1);
  EXPECT_FLOAT_EQ(family.FirstImpact<gmLauncherImpactBasic>()->GetImpactBlock().charge.Get(), 1.0f);
}

TEST(LauncherShot, AShellEndingInOpenAirBurstsIntoEightPiecesAroundTheVertical) {
  Family family;
  family.cannonRings = false;
  // The straight sub-logic flies at 100 units per second and ends after 20 units, about 0.2 s,
  // well inside the 2 s given to FlyOut.
  auto* manager = family.Start<gmLauncherManager_ImpactGun>(1, false, 20.0f);
  ASSERT_TRUE(family.weapon->Fire());
  FlyOut(*manager, 2.0f);
  ASSERT_EQ(manager->GetFreeProjecitleCount(0), 1);
  std::set<int> headings;
  for (gmWeaponProjectileBase2* piece = manager->GetShrapnelPool()->GetFirstActiveProjectile(); piece != nullptr;
       piece = manager->GetShrapnelPool()->GetNextProjectile(piece)) {
    const mlVector3D x = piece->GetLogic()->GetMatrix().row0;
    EXPECT_NEAR(x.z, 0.0f, 1e-5f);
    // Rounded to whole degrees and brought into 0 to 359, so -45 becomes 315, and -180 and 180
    // both become 180. Being a set, it ignores the order of the pieces, while two pieces sharing a
    // heading would leave fewer than eight entries.
    headings.insert((static_cast<int>(std::lround(std::atan2(x.y, x.x) * 180.0 / 3.14159265)) + 360) % 360);
    // Thrown from the burst point plus its normal (the shell's heading): about 20 + 1 out along x.
    EXPECT_GT(piece->GetLogic()->GetPosition().x, 20.0f);
  }
  EXPECT_EQ(headings, (std::set<int>{0, 45, 90, 135, 180, 225, 270, 315}));
  EXPECT_EQ(family.ActiveImpacts(), 1);
}

TEST(LauncherShot, ShrapnelOffAReflectionShieldLeavesAnImpactAndFliesOnMirroredIntoAnEnemyItStops) {
  Family family;
  family.cannonRings = false;
  Victim enemy(0x400, mlVector3D(30, 0, 1));
  auto* manager = family.Start<gmLauncherManager_ImpactGun>(1, false);
  ASSERT_TRUE(family.weapon->Fire());
  gmSurfaceImpactManager::ImpactEvent burst{mlVector3D(10, 0, 1), mlVectorZ, mlVectorX, 8, nullptr, 0u, 0u};
  // Spawning directly leaves the shell in flight and gives the pieces a known burst point, with no
  // enemy contact needed first.
  manager->SpawnShrapnel(burst, family.Shot<gmWeaponProjectileBase2>());
  auto* piece = static_cast<gmLauncherProjectile_ImpactShrapnel*>(manager->GetShrapnelPool()->GetFirstActiveProjectile());
  ASSERT_NE(piece, nullptr);
  const mlVector3D heading = piece->GetLogic()->GetMatrix().row0;
  // Impacts are counted relative to this, so the checks don't depend on whether the burst itself
  // left any.
  const int before = family.ActiveImpacts();
  const mlVector3D at = piece->GetLogic()->GetPosition() + heading;
  // Which piece comes first is not assumed. The contact is built from its own heading, one unit
  // ahead with the normal facing back, so it is head-on in any direction.
  plCollisionEvent shield = family.Contact(tsLauncher::c_reflectionShield, &enemy, at, heading * -1.0f);
  piece->GetCollisionHandler()->ObjectCollisionHandler(shield);
  EXPECT_EQ(family.ActiveImpacts(), before + 1);
  EXPECT_TRUE(enemy.hits.empty());
  EXPECT_TRUE(piece->GetLogic()->IsActive());
  EXPECT_TRUE(piece->GetCollisionHandler()->IsEnabled());
  EXPECT_LT((piece->GetLogic()->GetMatrix().row0 + heading).Magnitude(), 1e-3f) << "head-on: straight back";

  plCollisionEvent body = family.Contact(tsLauncher::c_enemyBody, &enemy, enemy.at, mlVector3D(-1, 0, 0));
  piece->GetCollisionHandler()->ObjectCollisionHandler(body);
  ASSERT_EQ(enemy.hits.size(), 1u);
  EXPECT_FLOAT_EQ(enemy.hits[0].amount, 12.0f) << "the pieces deal Damage2";
  EXPECT_FALSE(piece->GetLogic()->IsActive());
  EXPECT_EQ(family.ActiveImpacts(), before + 2);
  // The handler only makes the piece inactive; its return to the pool is checked after an update.
  // Exactly one free also means that the other seven are still out.
  manager->Update(0.05f);
  EXPECT_EQ(manager->GetShrapnelPool()->GetFreeProjectileCount(0), 1) << "the stopped piece went back";
}

TEST(LauncherShot, TheUltimateBoltDealsItsChargeOfDamage1AndReturnsToItsPool) {
  Family family;
  Victim enemy(0x400, mlVector3D(5, 0, 1));
  gmLauncherManager* manager = family.Start<gmLauncherManager_UltimateSecondary>(1, false);
  family.weapon->Fire();
  family.weapon->SetCharge(0.4f);
  ASSERT_EQ(family.weapon->UnFire(1.0f), 1);
  plCollisionEvent hit = family.Contact(tsLauncher::c_enemyBody, &enemy, enemy.at, mlVector3D(-1, 0, 0));
  family.Shot<gmLauncherProjectile_Damage>()->GetCollisionHandler()->ObjectCollisionHandler(hit);
  ASSERT_EQ(enemy.hits.size(), 1u);
  // The charge scales this bolt's hit: 0.4 of 30 is 12. The cannon shell, by contrast, deals its
  // full amount at half charge.
  EXPECT_FLOAT_EQ(enemy.hits[0].amount, 0.4f * 30.0f);
  EXPECT_EQ(enemy.hits[0].hitType, 16);
  EXPECT_EQ(enemy.hits[0].weaponType, gmWeaponTypes::WeaponType_UltimateSecondary);
  EXPECT_EQ(manager->GetFreeProjecitleCount(0), 1);
  EXPECT_EQ(family.ActiveImpacts(), 1);
}

// Starts each test with one vortex already fired and not yet updated, so its life and position are
// still those of the launch. Both raw pointers refer to objects kept by the family's manager and
// must not be deleted here.
class Vortex : public ::testing::Test {
 protected:
  void SetUp() override {
    // Aimed along +y.
    family.muzzle.SetRotation(mlQuaternion(mlVectorZ, 1.5707964f));
    manager = family.Start<gmLauncherManager_VortexCannon>(1, false);
    // A fatal failure in SetUp makes gtest skip the test body, so the tests can use the vortex
    // pointer without checking it.
    ASSERT_TRUE(family.weapon->Fire());
    vortex = family.Shot<gmLauncherProjectile_Vortex>();
  }
  Family family;
  gmLauncherManager* manager = nullptr;
  gmLauncherProjectile_Vortex* vortex = nullptr;
};

TEST_F(Vortex, ItRollsAlongTheAimAtEightyAndMakesNoImpacts) {
  const mlVector3D v = vortex->GetVortexLogic()->GetRollVelocity();
  EXPECT_NEAR(v.x, 0.0f, 0.05f);
  // The tuning from Start gives the straight sub-logic a speed of 100, so the 80 expected here
  // does not come from that setting.
  EXPECT_NEAR(v.y, 80.0f, 0.05f);
  // With no impact pool, the family's ActiveImpacts and FirstImpact can't be used in these tests,
  // as both dereference it.
  EXPECT_EQ(manager->GetImpactPool(), nullptr);
  Victim enemy(0x400, mlVector3D(0, 5, 1));
  plCollisionEvent wall = family.Contact(tsLauncher::c_scene, nullptr, mlVector3D(0, 2, 1));
  vortex->GetCollisionHandler()->SceneCollisionHandler(wall);
  EXPECT_TRUE(vortex->GetCollisionHandler()->IsEnabled()) << "it passes through the world";
  gmSurfaceImpactManager::ImpactEvent event{mlVector3D(0, 2, 1), mlVectorZ, mlVectorX, 8, nullptr, 0u, 0u};
  // Applying an impact by hand must cope with the missing pool and leave the vortex in flight.
  manager->ApplyImpact(event, vortex);
  EXPECT_EQ(manager->GetProjectilePool()->GetFirstActiveProjectile(), vortex);
}

TEST_F(Vortex, OnlyATargetWhollyWithinTwentyTwoIsPulled) {
  const mlVector3D centre = vortex->GetLogic()->GetPosition();
  const struct {
    float distance;
    float radius;
    // Distance plus radius has to stay below 22: 20.5 + 1 = 21.5 is pulled, while 21.5 + 1 = 22.5
    // is not, although that target's centre lies inside.
    bool pulled;
  } rows[] = {{10.0f, 1.0f, true}, {20.5f, 1.0f, true}, {21.5f, 1.0f, false}, {23.0f, 0.5f, false}};
  for (const auto& row : rows) {
    Victim target(0x400, centre + mlVector3D(row.distance, 0, 0));
    tsLauncher::Body body(target.at, row.radius);
    plCollisionEvent touch = family.Contact(tsLauncher::c_enemyBody, &target, target.at);
    // Contact leaves the other entity unset. The body is supplied here so that the target's radius
    // can be found from its collision sphere.
    touch.otherEntity = body.Entity();
    vortex->GetCollisionHandler()->ObjectCollisionHandler(touch);
    ASSERT_EQ(target.hits.size(), row.pulled ? 1u : 0u) << row.distance;
    if (row.pulled) {
      EXPECT_EQ(target.hits[0].hitType, 0x800);
      // The pull reaches the target as a hit that does no damage; its type and direction carry the
      // effect.
      EXPECT_FLOAT_EQ(target.hits[0].amount, 0.0f);
      EXPECT_NEAR(target.hits[0].direction.x, -1.0f, 1e-5f) << "towards the vortex";
    }
  }
  // Its owner is never pulled.
  plCollisionEvent self = family.Contact(tsLauncher::c_enemyBody, &family.shooter, centre);
  // The contact lies at the vortex's centre, so range can't be what spares the owner.
  vortex->GetCollisionHandler()->ObjectCollisionHandler(self);
  EXPECT_TRUE(family.shooter.hits.empty());
  EXPECT_EQ(manager->GetFreeProjecitleCount(0), 0) << "the vortex is not used up";
}

TEST_F(Vortex, ItEndsAtEightSecondsAndItsPullPositionsCircleAndRise) {
  const mlVector3D c = vortex->GetLogic()->GetPosition();
  EXPECT_LT((vortex->GetVortexPullPosition(0.0f) - (c + mlVector3D(0, 11, 0))).Magnitude(), 1e-5f);
  const mlVector3D half = vortex->GetVortexPullPosition(0.5f) - c;
  // The point stays 11 units from the axis while it turns and climbs. At 0.5 the angle is 1
  // radian, giving about (9.26, 5.94) across and 22 up.
  EXPECT_NEAR(half.x, 11.0f * std::sin(1.0f), 1e-4f);
  EXPECT_NEAR(half.y, 11.0f * std::cos(1.0f), 1e-4f);
  EXPECT_NEAR(half.z, 22.0f, 1e-4f);
  EXPECT_TRUE(vortex->IsInRange(c + mlVector3D(0, 21.9f, 0)));
  // The limit itself is outside: 21.9 is in range, 22 is not.
  EXPECT_FALSE(vortex->IsInRange(c + mlVector3D(0, 22.0f, 0)));
  int updates = 0;
  while (vortex->Update(0.5f)) ++updates;
  // Fifteen updates of 0.5 s reach 7.5 s and return true; the sixteenth reaches 8 s and returns
  // false, so it isn't counted. The launcher's duration is 10 here, so the life of 8 does not come
  // from it.
  EXPECT_EQ(updates, 15);
  EXPECT_FALSE(vortex->IsActive());
  EXPECT_FALSE(vortex->GetCollisionHandler()->IsEnabled());
}

}  // namespace launcherShotTest
