// The plasma cannon: its manager's types; the weapon's cycle of ready, charging, firing and recovering with the
// charge-up and fire sounds, each played once as several voices; the beam that follows the gun and ends on
// the first creature or ground it strikes, damaging a creature once and raising a surface impact only on the
// ground; and the cannon that finds no free beam.
#include "game/effects/GM_ScheduledObjectArchive.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/weapons/attributes/GM_WeaponAttribute.h"
#include "game/weapons/attributes/GM_WeaponDamageAttribute_Direct.h"
#include "game/weapons/attributes/GM_WeaponLogicAttribute_Beam.h"
#include "game/weapons/handlers/GM_WeaponDirectCollisionHandler.h"
#include "game/weapons/logic/GM_WeaponLogic2_BeamRay.h"
#include "game/weapons/managers/GM_WeaponImpactPool.h"
#include "game/weapons/plasmacannon/GM_PlasmaCannonImpact.h"
#include "game/weapons/plasmacannon/GM_PlasmaCannonManager.h"
#include "game/weapons/plasmacannon/GM_PlasmaCannonProjectile.h"
#include "game/weapons/plasmacannon/GM_PlasmaCannonWeapon.h"
#include "tests/game/weapons/TS_BeamCannon.h"

#include <gtest/gtest.h>

#include <memory>

namespace plasmaCannonTest {

using PCW = gmPlasmaCannonWeapon;
using WT = gmWeaponTypes;

// The fixture gives the cannon direct damage, hands out a started weapon through Start and a beam
// in flight through Shoot, so a test has to set up just its targets, its aim and the frames it
// lets pass.
class PlasmaCannon : public tsBeamFamily::Cannon<gmPlasmaCannonManager, PCW> {
 protected:
  PlasmaCannon()
      : Cannon({{"PlasmaSTMuzzle", "PlasmaSTBullet", "PlasmaSTImpact"},
                WT::WeaponType_PlasmaCannon1,
                50.0f,
                1.0f,
                0x2000}) {
    m_damage = new gmWeaponDamageAttribute_Direct;
    // The creature test expects this same amount back from its one hit.
    m_damage->damageValue = 25.0f;
    m_attribute.damageAttribute = m_damage;
  }
  PCW* Start(int beams = 1) { return StartCannon(beams); }
  // Charged and released: the beam in flight.
  gmPlasmaCannonProjectile* Shoot(PCW* weapon) {
    // The ASSERT macros leave a function without a value, so a function that returns the beam has
    // to use EXPECT. The callers check the pointer themselves.
    EXPECT_TRUE(weapon->Fire());
    // This frame goes to the charge, not to the flight. The caller gets a beam still at the
    // muzzle, and its own first frame carries it to 10.
    Frames(1);
    EXPECT_EQ(weapon->UnFire(0.0f), 1);
    return weapon->GetBeam();
  }

  gmWeaponDamageAttribute_Direct* m_damage = nullptr;
};

TEST_F(PlasmaCannon, TypeFortySevenHitsAsABlastAndEveryTypeRaisesContactImpacts) {
  // The second type shows the other outcome: the hit type falls back to the default, while the
  // impact type stays the same.
  for (const auto& [type, hit] : {std::pair{WT::WeaponType_PlasmaCannon1, WT::HitType_Blast},
                                  std::pair{WT::WeaponType_LaserTankSpider, WT::HitType_Default}}) {
    gmPlasmaCannonManager manager(type);
    EXPECT_EQ(manager.GetWeaponType(), type);
    EXPECT_EQ(manager.GetHitType(), hit);
    EXPECT_EQ(manager.GetImpactType(), gmSurfaceImpactManager::ImpactType_Contact);
  }
  PCW* weapon = Start(1);
  EXPECT_EQ(weapon->GetState(), PCW::State_Ready);
  // The beam is taken straight from the pool with no shot fired, so the checks see what the pool
  // hands out: the mask, a direct handler and no collision helper. The area cannon's beam differs
  // here, as it does carry a helper.
  auto* beam = static_cast<gmPlasmaCannonProjectile*>(m_manager->ReserveProjectile());
  ASSERT_NE(beam->GetBeam(), nullptr);
  EXPECT_EQ(beam->GetBeam()->GetCollisionTypeMask(), gmPlasmaCannonManager::c_beamMask);
  EXPECT_NE(dynamic_cast<gmWeaponDirectCollisionHandler*>(beam->GetCollisionHandler()), nullptr);
  EXPECT_EQ(beam->GetCollisionHelper(), nullptr);
  // No weapon holds this beam, so the test has to give it back itself.
  m_manager->ReclaimProjectile(beam);
}

// Walks from Ready through Charging to Firing and tries the calls that each state must refuse:
// UnFire when ready, Fire when charging, both when firing. A refused call returns false or 0 and
// leaves the state as it was.
TEST_F(PlasmaCannon, TheChargeStartsOnceWithItsSoundOnceAsThreeVoicesAndOnlyACharge) {
  PCW* weapon = Start();
  EXPECT_EQ(weapon->UnFire(0.0f), 0) << "nothing charged";
  EXPECT_EQ(weapon->GetState(), PCW::State_Ready);
  ASSERT_TRUE(weapon->Fire());
  EXPECT_EQ(weapon->GetState(), PCW::State_Charging);
  EXPECT_TRUE(weapon->GetMuzzleInstance()->IsStarted());
  Frames(1);
  EXPECT_EQ(tsSoundGame::Voices("SpiderTank_ChargeUp"), 3) << "three voices at once";
  EXPECT_FALSE(weapon->Fire()) << "already charging";
  Frames(3);
  EXPECT_EQ(tsSoundGame::Voices("SpiderTank_ChargeUp"), 3) << "only on the first charging frame";
  // One frame ran before the refused Fire and three after it, which makes 4. A restarted charge
  // would read 3 * kDt.
  EXPECT_NEAR(weapon->GetTimer(), 4 * kDt, 1e-5f) << "the second Fire did not restart the charge";
  EXPECT_EQ(weapon->UnFire(0.0f), 1);
  EXPECT_EQ(weapon->GetState(), PCW::State_Firing);
  // No frame runs between UnFire and this count, so the six voices start within the release
  // itself.
  EXPECT_EQ(tsSoundGame::Voices("Enemy_Bolt_Plasma"), 6);
  ASSERT_NE(weapon->GetBeam(), nullptr);
  EXPECT_EQ(weapon->GetBeam()->GetBeam()->GetOwner(), &m_owner) << "the beam passes its firer";
  EXPECT_FALSE(weapon->Fire());
  EXPECT_EQ(weapon->UnFire(0.0f), 0) << "firing: nothing changes";
  EXPECT_EQ(weapon->GetState(), PCW::State_Firing);
}

// The creature stands 20 ahead and the beam grows by 10 a frame, so the first frame falls short
// and the second strikes. The rest follows the recovery until the beam is back in the pool.
TEST_F(PlasmaCannon, ACreatureStruckTakesTheDamageOnceAndFlashesWithoutASurfaceImpact) {
  PCW* weapon = Start();
  tsDamage::Victim prey(0x400, mlVector3D(20.0f, 0, 1));
  m_services.Sphere(&prey, prey.at, m_services.Material("PlasmaPrey", 0x8, 0x2));
  // The ground is there as well, so that the silence of Impact_Earth means something: the level
  // beam passes 1 above it and ends on the creature.
  m_services.Ground(0x2);
  gmPlasmaCannonProjectile* beam = Shoot(weapon);
  ASSERT_NE(beam, nullptr);
  Frames(1);
  EXPECT_EQ(weapon->GetState(), PCW::State_Firing) << "10 of the way, nothing yet";
  EXPECT_NEAR(beam->GetBeamBlock().position.Get().x, 10.0f, 1e-4f);
  EXPECT_FLOAT_EQ(beam->GetBeamBlock().emitPosition.Get().z, 1.0f);
  Frames(1);
  // An ASSERT, because the next lines read hits[0] and must not run on an empty list.
  ASSERT_EQ(prey.hits.size(), 1u);
  EXPECT_FLOAT_EQ(prey.hits[0].amount, 25.0f);
  EXPECT_EQ(prey.hits[0].hitType, WT::HitType_Blast);
  EXPECT_EQ(weapon->GetState(), PCW::State_Recovering);
  EXPECT_EQ(Flashes(), 1);
  EXPECT_EQ(tsSoundGame::Voices("Impact_Earth"), 0) << "no surface impact on a creature";
  EXPECT_TRUE(beam->GetBeamInstance()->IsStarted()) << "the glow stays while the cannon recovers";
  Frames(3);
  EXPECT_EQ(prey.hits.size(), 1u) << "once";
  // Ready on the first update after 0.5 s of recovery.
  Frames(1);
  // The three frames above and this one bring the timer to 0.5. The weapon leaves recovery when
  // the timer has passed that value, not when it equals it, so one more frame is needed.
  EXPECT_FLOAT_EQ(weapon->GetTimer(), 0.5f);
  EXPECT_EQ(weapon->GetState(), PCW::State_Recovering) << "0.5 s exactly";
  Frames(1);
  EXPECT_EQ(weapon->GetState(), PCW::State_Ready);
  EXPECT_EQ(weapon->GetBeam(), nullptr);
  EXPECT_FALSE(beam->GetBeamInstance()->IsStarted());
  // Start made a single beam, so a count of 1 shows that it went back when the weapon let go of
  // it.
  EXPECT_EQ(m_manager->GetFreeProjecitleCount(0), 1);
}

TEST_F(PlasmaCannon, TheGroundStruckFlashesAndRaisesASurfaceImpactOfItsSurface) {
  PCW* weapon = Start();
  m_services.Ground(0x2);
  // Aimed down at 45 degrees from 1 up: the ground 1 ahead.
  m_muzzle.SetRotation(mlQuaternion(mlAxis::Y, 0.7853982f));
  gmPlasmaCannonProjectile* beam = Shoot(weapon);
  ASSERT_NE(beam, nullptr);
  // One frame is enough: at 45 degrees the drop from height 1 to the ground takes 1 along x, well
  // inside the 10 that a frame covers.
  Frames(1);
  EXPECT_EQ(weapon->GetState(), PCW::State_Recovering);
  EXPECT_NEAR(beam->GetBeam()->GetTip().x, 1.0f, 1e-3f);
  EXPECT_NEAR(beam->GetBeam()->GetTip().z, 0.0f, 1e-3f);
  EXPECT_EQ(Flashes(), 1);
  EXPECT_EQ(tsSoundGame::Voices("Impact_Earth"), 1) << "the surface impact of a surface without its own reaction";
}

// Two weapons share one beam. The first has it in flight, so the second can charge but gets
// nothing at its release and falls back to Ready with its muzzle effect stopped.
TEST_F(PlasmaCannon, WithNoFreeBeamTheCannonResetsAndReportsFalse) {
  PCW* weapon = Start(1);
  auto* other = static_cast<PCW*>(m_manager->ReserveWeapon());
  other->SetMuzzleByTransform(&m_muzzle);
  ASSERT_NE(Shoot(weapon), nullptr);
  // Fire succeeds with the pool empty, since the charge needs no beam. The shortage shows at
  // UnFire.
  ASSERT_TRUE(other->Fire());
  EXPECT_EQ(other->UnFire(0.0f), 0);
  EXPECT_EQ(other->GetState(), PCW::State_Ready);
  EXPECT_FALSE(other->GetMuzzleInstance()->IsStarted());
  // Reset frees the beam at any point.
  weapon->Reset();
  EXPECT_EQ(weapon->GetState(), PCW::State_Ready);
  // No frame has run since the shot, so the beam was still in flight, and Reset alone brings the
  // count back to 1.
  EXPECT_EQ(m_manager->GetFreeProjecitleCount(0), 1);
}

TEST_F(PlasmaCannon, NoFreeImpactMeansNoFlashButTheGroundStillReacts) {
  Start(1);
  gmSurfaceImpactManager::ImpactEvent ground{mlVector3D(5, 0, 0), mlVectorZ, mlVectorX, -1, nullptr, 0x2, 0};
  m_manager->ApplyImpact(ground, nullptr);
  EXPECT_EQ(Flashes(), 1);
  // No frame passes between the two calls, so the first flash still holds the single impact. The
  // flash count stays at 1 while the ground sound goes from 1 to 2: this manager raises the
  // surface impact whether or not a flash could be had.
  m_manager->ApplyImpact(ground, nullptr);
  EXPECT_EQ(Flashes(), 1) << "one impact a beam";
  EXPECT_EQ(tsSoundGame::Voices("Impact_Earth"), 2);
}

using PlasmaCannonDeathTest = PlasmaCannon;

// Constructing the manager with this type is accepted; the exit comes from CreateVisualEffects.
// EXPECT_EXIT runs that call in a child process, so the test program itself goes on.
TEST_F(PlasmaCannonDeathTest, AManagerOfAnotherTypeStopsWhenItsEffectsAreMade) {
  gmPlasmaCannonManager manager(WT::WeaponType_LaserTankSpider);
  EXPECT_EXIT(manager.CreateVisualEffects(), ::testing::ExitedWithCode(1), "no plasma cannon effects");
}

}  // namespace plasmaCannonTest
