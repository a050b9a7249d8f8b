// The launcher managers and weapon: each type's hit type, weapon settings and pools, the charge's limits,
// the charging fire sequence and its lost charge, the impact gun's shrapnel and impact counts, the dark
// vitrion's life by charge, and the mines' shots that nobody hears.
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/flow/UT_RandomSeed.h"
#include "game/weapons/launcher/GM_LauncherCollisionHandler.h"
#include "game/weapons/launcher/GM_LauncherImpactDarkVitrion.h"
#include "game/weapons/launcher/GM_LauncherManager_Cannon.h"
#include "game/weapons/launcher/GM_LauncherManager_DarkVitrion.h"
#include "game/weapons/launcher/GM_LauncherManager_ImpactGun.h"
#include "game/weapons/launcher/GM_LauncherManager_Scrambler.h"
#include "game/weapons/launcher/GM_LauncherManager_UltimateSecondary.h"
#include "game/weapons/launcher/GM_LauncherProjectile.h"
#include "game/weapons/launcher/GM_LauncherProjectile_Decoy.h"
#include "game/weapons/managers/GM_WeaponProjectile2Pool.h"
#include "tests/game/weapons/launcher/TS_LauncherFamily.h"

#include <gtest/gtest.h>

namespace launcherManagerTest {

using WT = gmWeaponTypes;

// Starts one manager type in a family of its own and compares the manager's answers and the
// settings its weapon received. Each call builds a new family, so no pool or weapon state carries
// over from one type to the next.
template <class Manager>
struct Expect {
  static void Check(WT::WeaponType type, int hit, bool release, float shake, bool arc) {
    tsLauncher::Family family;
    Manager* manager = family.Start<Manager>(2, arc);
    SCOPED_TRACE(WT::GetWeaponStringFromType(type));
    EXPECT_EQ(manager->GetWeaponType(), type);
    EXPECT_EQ(manager->GetHitType(), hit);
    // The weapon level is simply the number of the type in the enumeration.
    EXPECT_EQ(manager->GetWeaponLevel(), static_cast<int>(type));
    // With release on fire set, Fire shoots by itself; otherwise it only starts a charge and
    // UnFire shoots.
    EXPECT_EQ(family.weapon->GetReleaseOnFire(), release);
    EXPECT_FLOAT_EQ(family.weapon->GetChargeShakeScale(), shake);
    EXPECT_EQ(family.weapon->GetArcAim(), arc);
    // Two projectiles were asked for and none has been fired, so both are still free.
    EXPECT_EQ(manager->GetFreeProjecitleCount(0), 2);
  }
};

// Among these five, the types that shoot at the press are the impact gun and the scrambler, the
// same two that have no charge effect in the table tested below. Only the ultimate secondary has
// hit type 16 instead of 8.
TEST(LauncherManager, EachTypeGivesItsWeaponsTheirSettingsAndItsHitsTheirType) {
  Expect<gmLauncherManager_Cannon>::Check(WT::WeaponType_Cannon, 8, false, 0.75f, true);
  Expect<gmLauncherManager_ImpactGun>::Check(WT::WeaponType_ImpactGun, 8, true, 1.0f, false);
  Expect<gmLauncherManager_DarkVitrion>::Check(WT::WeaponType_DarkVitrion, 8, false, 1.0f, true);
  Expect<gmLauncherManager_Scrambler>::Check(WT::WeaponType_Scrambler, 8, true, 1.0f, true);
  Expect<gmLauncherManager_UltimateSecondary>::Check(WT::WeaponType_UltimateSecondary, 16, false, 1.0f, false);
}

TEST(LauncherManager, TheTableNamesFourEffectsForEveryTypeAndAChargeOnlyForTheChargingOnes) {
  const struct {
    WT::WeaponType type;
    bool charges;
  } rows[] = {{WT::WeaponType_Cannon, true},       {WT::WeaponType_ImpactGun, false},
              {WT::WeaponType_LimpetMine, false},  {WT::WeaponType_DropMine, false},
              {WT::WeaponType_DarkVitrion, true},  {WT::WeaponType_Scrambler, false},
              {WT::WeaponType_VortexCannon, false}, {WT::WeaponType_UltimateSecondary, true}};
  // `charge` is null for a type that does not charge, so code using the table has to test it
  // first; the impact description is set in all eight rows.
  for (const auto& row : rows) {
    const gmLauncherManager::TypeData* data = gmLauncherManager::FindTypeData(row.type);
    ASSERT_NE(data, nullptr) << row.type;
    EXPECT_EQ(data->charge != nullptr, row.charges) << row.type;
    EXPECT_NE(data->impactDescription, nullptr);
  }
  // A type outside the table gives null, not a default row.
  EXPECT_EQ(gmLauncherManager::FindTypeData(WT::WeaponType_MachineGun1), nullptr);
  // A type outside the table loads nothing and keeps hit type 8.
  gmLauncherManager other(WT::WeaponType_MachineGun1);
  // Loading effects for an unknown type must do nothing, not fail: the muzzle effect stays null.
  other.CreateVisualEffects();
  EXPECT_EQ(other.GetMuzzleEffect(), nullptr);
  EXPECT_EQ(other.GetHitType(), 8);
}

TEST(LauncherWeapon, TheChargeStaysWithinATenthAndOne) {
  tsLauncher::Family family;
  family.Start<gmLauncherManager_Cannon>(1, true);
  const struct {
    float given;
    float kept;
  } rows[] = {{0.0f, 0.1f}, {-3.0f, 0.1f}, {0.1f, 0.1f}, {0.55f, 0.55f}, {1.0f, 1.0f}, {1.5f, 1.0f}};
  // One weapon takes all the rows in turn, so each call replaces the charge and does not add to
  // it. Zero and -3 are raised to 0.1, and 1.5 is lowered to 1.
  for (const auto& row : rows) {
    family.weapon->SetCharge(row.given);
    EXPECT_FLOAT_EQ(family.weapon->GetCharge(), row.kept) << row.given;
  }
}

// Pressing starts a charge without taking a shot from the pool, updates count the time, and UnFire
// takes the shot, gives it the charge and returns how many were fired.
TEST(LauncherWeapon, AChargingWeaponFiresOnlyOnReleaseWithTheChargeItReached) {
  tsLauncher::Family family;
  gmLauncherManager* manager = family.Start<gmLauncherManager_Cannon>(1, true);
  gmLauncherWeapon* weapon = family.weapon;
  // Never charged: nothing to release.
  EXPECT_EQ(weapon->UnFire(1.0f), 0);
  // The one shot is still in the pool, so the release took nothing.
  EXPECT_EQ(manager->GetFreeProjecitleCount(0), 1);

  EXPECT_TRUE(weapon->Fire());
  EXPECT_TRUE(weapon->IsCharging());
  EXPECT_EQ(manager->GetFreeProjecitleCount(0), 1) << "pressing only charges";
  weapon->SetCharge(0.7f);
  // Updating adds to the charge time, 0.25 + 0.25 = 0.5, but leaves the charge at the 0.7 it was
  // set to; it also copies that charge to the effect's block.
  weapon->Update(0.25f);
  weapon->Update(0.25f);
  EXPECT_FLOAT_EQ(weapon->GetChargeTime(), 0.5f);
  EXPECT_FLOAT_EQ(weapon->GetChargeBlock().charge.Get(), 0.7f);
  EXPECT_EQ(weapon->UnFire(1.0f), 1);
  EXPECT_FALSE(weapon->IsCharging());
  auto* shot = family.Shot<gmLauncherProjectile>();
  ASSERT_NE(shot, nullptr);
  // The shot carries the charge away with it, so what the weapon does next cannot change it.
  EXPECT_FLOAT_EQ(shot->GetChargePower(), 0.7f);
  // Released once: a second release fires nothing.
  EXPECT_EQ(weapon->UnFire(1.0f), 0);
}

TEST(LauncherWeapon, AChargeReleasedWithNoFreeShotIsLostAndAResetEndsCharging) {
  tsLauncher::Family family;
  family.Start<gmLauncherManager_Cannon>(1, true);
  gmLauncherWeapon* weapon = family.weapon;
  weapon->Fire();
  weapon->SetCharge(1.0f);
  // This takes the only projectile and the family is not updated afterwards, so the pool stays
  // empty for the next charge.
  ASSERT_EQ(weapon->UnFire(1.0f), 1);
  // The one shell is flying: the next charge has nothing to leave in.
  weapon->Fire();
  EXPECT_EQ(weapon->UnFire(1.0f), 0);
  // The charge ends even though nothing was fired; it is not kept for a later release.
  EXPECT_FALSE(weapon->IsCharging());
  weapon->Fire();
  // Half a second is counted first so that the zero after Reset means something.
  weapon->Update(0.5f);
  weapon->Reset();
  EXPECT_FALSE(weapon->IsCharging());
  EXPECT_FLOAT_EQ(weapon->GetChargeTime(), 0.0f);
  // Reset has dropped the charge, so the release finds none and fires nothing.
  EXPECT_EQ(weapon->UnFire(1.0f), 0);
}

TEST(LauncherWeapon, AWeaponThatFiresAtOnceIgnoresTheRelease) {
  tsLauncher::Family family;
  gmLauncherManager* manager = family.Start<gmLauncherManager_ImpactGun>(2, false);
  EXPECT_TRUE(family.weapon->Fire());
  EXPECT_FALSE(family.weapon->IsCharging());
  // Fire itself took a shot, 2 to 1, and the release below takes no second one.
  EXPECT_EQ(manager->GetFreeProjecitleCount(0), 1);
  EXPECT_EQ(family.weapon->UnFire(1.0f), 0);
  EXPECT_EQ(manager->GetFreeProjecitleCount(0), 1);
}

// Eight for each shell, but never over sixteen: one shell gives 8, two give 16, three still 16,
// and none gives empty pools.
TEST(LauncherManager, TheImpactGunHasEightPiecesAndImpactsForOneShellAndSixteenForMore) {
  const struct {
    int shells;
    int pieces;
  } rows[] = {{1, 8}, {2, 16}, {3, 16}, {0, 0}};
  for (const auto& row : rows) {
    tsLauncher::Family family;
    auto* manager = family.Start<gmLauncherManager_ImpactGun>(row.shells, false);
    EXPECT_EQ(manager->GetShrapnelPool()->GetFreeProjectileCount(0), row.pieces) << row.shells;
    int impacts = 0;
    // Walks the free list without reserving; as nothing has been fired, the free impacts are all
    // there are.
    for (gmWeaponImpactBase* i = manager->GetImpactPool()->GetFirstFreeImpact(); i != nullptr;
         i = manager->GetImpactPool()->GetNextImpact(i))
      ++impacts;
    EXPECT_EQ(impacts, row.pieces) << row.shells;
  }
}

TEST(LauncherManager, ThreeBurstsAtOnceLeaveTheThirdsPiecesUnspawned) {
  tsLauncher::Family family;
  auto* manager = family.Start<gmLauncherManager_ImpactGun>(3, false);
  // Pieces in flight, counted as the pool's 16 less those still free.
  auto pieces = [&] { return 16 - manager->GetShrapnelPool()->GetFreeProjectileCount(0); };
  gmSurfaceImpactManager::ImpactEvent event{mlVector3D(5, 0, 0), mlVectorZ, mlVectorX, 8, nullptr, 0u, 0u};
  // Three bursts of eight would need 24 pieces. The first two take all 16 and the third finds
  // none, so the counts run 8, 16, 16.
  for (int burst = 1; burst <= 3; ++burst) {
    ASSERT_TRUE(family.weapon->Fire());
    // The burst ends the shell it is given, so on the next turn Shot finds the shell just fired
    // and not an old one.
    manager->SpawnShrapnel(event, family.Shot<gmWeaponProjectileBase2>());
    EXPECT_EQ(pieces(), std::min(8 * burst, 16)) << burst;
  }
  // Each burst leaves one impact of its own; the pieces leave theirs where they strike.
  EXPECT_EQ(family.ActiveImpacts(), 3);
  // Every shell was ended by its burst.
  EXPECT_EQ(manager->GetFreeProjecitleCount(0), 3);
}

TEST(LauncherManager, ADarkVitrionPullHoldsFiveSecondsAndTenMoreAtFullCharge) {
  const struct {
    float charge;
    // The life is 5 + 10 × the charge: 15 at 1.0, 6 at the smallest charge of 0.1, and 10 at 0.5.
    float life;
  } rows[] = {{1.0f, 15.0f}, {0.1f, 6.0f}, {0.5f, 10.0f}};
  for (const auto& row : rows) {
    tsLauncher::Family family;
    gmLauncherManager* manager = family.Start<gmLauncherManager_DarkVitrion>(1, true);
    family.weapon->Fire();
    // The charge is set between the press and the release, because the release hands it to the
    // bolt.
    family.weapon->SetCharge(row.charge);
    ASSERT_EQ(family.weapon->UnFire(1.0f), 1);
    auto* bolt = family.Shot<gmLauncherProjectile_Decoy>();
    const mlVector3D at(10.0f, 0.0f, 0.0f);
    plCollisionEvent hit = family.Contact(tsLauncher::c_scene, nullptr, at);
    // Meeting the scene opens the pull within this very call, so no update is needed before
    // looking for it.
    bolt->GetCollisionHandler()->SceneCollisionHandler(hit);
    auto* pull = family.FirstImpact<gmLauncherImpactDarkVitrion>();
    ASSERT_NE(pull, nullptr);
    EXPECT_FLOAT_EQ(pull->GetTimeRemaining(), row.life) << row.charge;
    // Opened 3 units off the surface, and the bolt is back in the pool.
    EXPECT_NEAR(pull->GetCentre().z, 3.0f, 1e-5f);
    EXPECT_EQ(manager->GetFreeProjecitleCount(0), 1);
  }
}

TEST(LauncherCollisionHandler, TheMinesShotsAreNeverHeardAndTheOthersAre) {
  const struct {
    WT::WeaponType type;
    bool heard;
  } rows[] = {{WT::WeaponType_LimpetMine, false}, {WT::WeaponType_DropMine, false}, {WT::WeaponType_Cannon, true}};
  for (const auto& row : rows) {
    gmWeaponAttribute attribute;
    attribute.broadcastRangeImpact = 10.0f;
    gmLauncherManager manager(row.type);
    // The qualified call runs the base class's own Startup and bypasses any override in the
    // launcher manager.
    manager.gmWeaponManagerBase2::Startup(&attribute, 0, 0);
    gmLauncherWeapon weapon(nullptr, nullptr);
    // The handler finds the type by way of its shot, the shot's weapon and that weapon's manager,
    // so all three are linked before it is used.
    weapon.SetWeaponManager(&manager);
    gmLauncherProjectile shot(nullptr);
    shot.SetWeapon(&weapon);
    gmLauncherCollisionHandler handler(&shot);
    // Being heard takes one draw of the shared generator.
    const std::uint32_t before = StepRandomSeed();
    handler.BroadcastImpactMessage(mlVector3DZero);
    // If nobody draws in between, the next seed is exactly one step on from `before`, in unsigned
    // arithmetic that wraps at 32 bits. Any other value shows that the broadcast drew.
    const bool drew = StepRandomSeed() != before * 1664525u + 1013904223u;
    EXPECT_EQ(drew, row.heard) << row.type;
    attribute.logicAttribute = nullptr;
  }
}


}  // namespace launcherManagerTest
