// The electric arc guns: the two levels and their pools; a held beam that grows along the gun's aim, damages what
// it ends on every frame by the material struck (an enemy's body or hit location, a riot shield, an object)
// and flashes there once per place; the sub-arcs to the enemies standing near the struck one, no more than
// the level's count damaged and drawn; and the beam's own end, which only its weapon brings.
#include "collision/PL_CollisionSubEntity.h"
#include "game/enemies/soldiers/GM_ActorMediumGrunt.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/weapons/attributes/GM_WeaponAttribute.h"
#include "game/weapons/attributes/GM_WeaponDamageAttribute_DirectContinuous.h"
#include "game/weapons/attributes/GM_WeaponLogicAttribute_Beam.h"
#include "game/weapons/electricarc/GM_ElectricArcCollisionHandler.h"
#include "game/weapons/electricarc/GM_ElectricArcImpact.h"
#include "game/weapons/electricarc/GM_ElectricArcManager.h"
#include "game/weapons/electricarc/GM_ElectricArcProjectile.h"
#include "game/weapons/electricarc/GM_ElectricArcWeapon.h"
#include "game/weapons/logic/GM_WeaponLogic2_BeamRay.h"
#include "game/weapons/managers/GM_WeaponImpactPool.h"
#include "game/weapons/managers/GM_WeaponProjectile2Pool.h"
#include "foundation/util/UT_Localisation.h"
#include "tests/game/weapons/TS_BeamFamily.h"
#include "tests/game/weapons/TS_WeaponFamily.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace electricArcTest {

using EAM = gmElectricArcManager;
using WT = gmWeaponTypes;

// At the fixture's speed of 200 a frame of 0.1 s grows the beam by 20 units. That just reaches the
// near side of a sphere centred 20 units away (19.5), so targets there are struck from the first
// frame. A smaller step or speed would lower the hit counts the tests expect.
constexpr float kDt = 0.1f;
constexpr float kDamagePerSecond = 30.0f;

// A creature whose body the test may give an actor.
class Soldier : public tsDamage::Victim {
 public:
  using Victim::Victim;
  using gmCreatureBase::SetActor;
};

// Each test fires real weapons from a real manager at spheres placed in the collision scene, then
// reads the damage the victims recorded. The manager is declared after the services, attribute,
// owner and victims, so it is destroyed before them.
class ElectricArc : public ::testing::Test {
 protected:
  ElectricArc() {
    m_logic = new gmWeaponLogicAttribute_Beam;
    m_logic->speed = 200.0f;
    m_logic->maxTravelDistance = 100.0f;
    m_damage = new gmWeaponDamageAttribute_DirectContinuous;
    m_damage->damagePerSecond = kDamagePerSecond;
    // A sub-arc's share: 30 * 0.5 = 15 damage per second, against 30 for the creature the beam
    // itself strikes.
    m_damage->secondaryPercent = 0.5f;
    m_attribute.logicAttribute = m_logic;
    m_attribute.damageAttribute = m_damage;
    // With no rotation set the gun aims along +x from a height of 1, which is why the targets
    // stand at z = 1 and distances along the beam are read from x.
    m_muzzle.SetTranslation(mlVector3D(0.0f, 0.0f, 1.0f));
  }
  // Makes a fresh manager with two weapons and `beams` beams; the default of one lets a test run
  // the pool dry with a second weapon. Replacing m_manager destroys the former one, so weapon,
  // beam and flash pointers from an earlier call must not be used afterwards. Only the returned
  // weapon gets a muzzle and an owner.
  gmElectricArcWeapon* Start(EAM::WeaponLevel level, int beams = 1) {
    m_manager = std::make_unique<EAM>(level);
    m_manager->Startup(&m_attribute, 2, beams);
    auto* weapon = static_cast<gmElectricArcWeapon*>(m_manager->ReserveWeapon());
    weapon->SetMuzzleByTransform(&m_muzzle);
    weapon->SetWeaponOwner(&m_owner);
    return weapon;
  }
  // Walks the pool's active list, so flashes that have run out are not in it. The cast relies on
  // the electric arc manager filling its pool with its own impact type.
  std::vector<gmElectricArcImpact*> Flashes() const {
    std::vector<gmElectricArcImpact*> flashes;
    for (gmWeaponImpactBase* i = m_manager->GetImpactPool()->GetFirstActiveImpact(); i != nullptr;
         i = m_manager->GetImpactPool()->GetNextImpact(i))
      flashes.push_back(static_cast<gmElectricArcImpact*>(i));
    return flashes;
  }
  // A creature of the type standing with its body (a sphere of the material's bits) at `at`.
  Soldier& Creature(const mlVector3D& at, int bits = 0x8, std::uint64_t type = 0x400) {
    // Held by pointer so that the returned reference stays valid while later calls grow the
    // vector. Victims and their spheres stay in the scene until the test ends, so tests that loop
    // over cases move each case to a new line.
    m_victims.push_back(std::make_unique<Soldier>(type, at));
    // The material's name is built from its bits ("Body8" for 0x8), so different bits never share
    // a name.
    m_services.Sphere(m_victims.back().get(), at, m_services.Material("Body" + std::to_string(bits), bits));
    return *m_victims.back();
  }
  // One step is the manager's update followed by its effects' update, both needed for a full
  // frame: damage, beam length and the flashes' remaining life are all checked after whole steps.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      m_manager->Update(kDt);
      m_manager->UpdateEffects();
    }
  }
  // The game's own time step. Damage to bodies and objects is expected per frame as rate * Step(),
  // whereas the beam's growth and the riot shield's loss follow the kDt handed to Update.
  static float Step() { return utLocalisation::GetTimeStep(); }
  // The impact effect's longest component.
  float FlashLength() const { return gmWeaponManagerBase2::GetEffectLength(m_manager->GetImpactEffect(), -1.0f); }

  tsBeamFamily::Services m_services{{"ElectricArc1Muzzle", "ElectricArc1Bullet", "ElectricArc1Bullet2",
                                     "ElectricArc1Impact", "ElectricArc2Bullet2"}};
  gmWeaponAttribute m_attribute;
  gmWeaponLogicAttribute_Beam* m_logic = nullptr;
  gmWeaponDamageAttribute_DirectContinuous* m_damage = nullptr;
  tsDamage::Victim m_owner{0x2, mlVector3D(0.0f, 0.0f, 0.0f)};
  std::vector<std::unique_ptr<Soldier>> m_victims;
  std::unique_ptr<EAM> m_manager;
  mlTransform m_muzzle;
};

TEST_F(ElectricArc, EachLevelHasItsTypeSubArcsAndEffectsAndMakesItsPools) {
  const struct {
    EAM::WeaponLevel level;
    WT::WeaponType type;
    int subArcs;
    const char* subArcEffect;  // null: no names
  } cases[] = {
      {EAM::Level_0, WT::WeaponType_ElectricArc1, 2, "ElectricArc1Bullet2"},
      {EAM::Level_1, WT::WeaponType_ElectricArc2, 4, "ElectricArc2Bullet2"},
      {static_cast<EAM::WeaponLevel>(2), WT::WeaponType_ElectricArc2, 4, nullptr},
  };
  // The third case is a level outside the two named ones: it takes the second level's type and
  // sub-arc count but has no effect names, so callers of GetEffectNames must allow for null.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    EAM manager(c.level);
    EXPECT_EQ(manager.GetWeaponType(), c.type);
    EXPECT_EQ(manager.GetHitType(), WT::HitType_Bullet);
    EXPECT_EQ(manager.GetImpactType(), gmSurfaceImpactManager::ImpactType_Contact);
    EXPECT_EQ(manager.GetSubArcCount(), c.subArcs);
    if (c.subArcEffect == nullptr) {
      EXPECT_EQ(EAM::GetEffectNames(c.level), nullptr);
    } else {
      // Index 2 of a level's names is the sub-arc's effect.
      EXPECT_STREQ(EAM::GetEffectNames(c.level)[2], c.subArcEffect);
    }
  }
  // One beam: six flashes; two or more: six beyond one per beam.
  for (const auto& [beams, flashes] : std::vector<std::pair<int, int>>{{1, 6}, {2, 8}, {3, 9}}) {
    SCOPED_TRACE(beams);
    Start(EAM::Level_0, beams);
    // Nothing has been fired yet, so the free list is the whole pool and its length is the pool's
    // size.
    int impacts = 0;
    for (gmWeaponImpactBase* i = m_manager->GetImpactPool()->GetFirstFreeImpact(); i != nullptr;
         i = m_manager->GetImpactPool()->GetNextImpact(i))
      ++impacts;
    EXPECT_EQ(impacts, flashes);
    auto* beam = static_cast<gmElectricArcProjectile*>(m_manager->ReserveProjectile());
    // Given back at once; the pool keeps the object, so its beam, handler and sub-arc instances
    // can still be inspected.
    m_manager->ReclaimProjectile(beam);
    ASSERT_NE(beam->GetBeam(), nullptr);
    EXPECT_EQ(beam->GetBeam()->GetCollisionTypeMask(), EAM::c_beamMask);
    EXPECT_EQ(beam->GetBeam()->GetLogicAttribute(), m_logic);
    EXPECT_NE(dynamic_cast<gmElectricArcCollisionHandler*>(beam->GetCollisionHandler()), nullptr);
    EXPECT_EQ(beam->GetCollisionHelper(), nullptr) << "the beam tests its ray itself";
    EXPECT_NE(beam->GetSubArcInstance(1), nullptr);
    EXPECT_EQ(beam->GetSubArcInstance(2), nullptr) << "level 0 draws two";
  }
}

TEST_F(ElectricArc, FireStartsOneBeamWithItsLoopAndUnFireEndsItWhateverTheState) {
  gmElectricArcWeapon* weapon = Start(EAM::Level_0);
  // UnFire returns 1 whether or not there was a beam to stop, so its result does not tell the two
  // apart.
  EXPECT_EQ(weapon->UnFire(1.0f), 1) << "idle: nothing to stop";
  ASSERT_TRUE(weapon->Fire());
  gmElectricArcProjectile* beam = weapon->GetBeam();
  ASSERT_NE(beam, nullptr);
  EXPECT_EQ(tsSoundGame::Voices("ElectricalArc"), 1);
  EXPECT_NE(beam->GetArcVoice(), 0u);
  EXPECT_TRUE(weapon->GetMuzzleInstance()->IsStarted());
  EXPECT_TRUE(beam->GetBeamInstance()->IsStarted());
  EXPECT_FLOAT_EQ(beam->GetEmitFraction(1), 0.25f);

  EXPECT_FALSE(weapon->Fire()) << "one beam at a time";
  EXPECT_EQ(weapon->GetBeam(), beam);
  EXPECT_EQ(tsSoundGame::Voices("ElectricalArc"), 1);
  // A second weapon of the same manager, idle itself: its Fire fails because the single beam is
  // taken, not because of its own state.
  auto* other = static_cast<gmElectricArcWeapon*>(m_manager->ReserveWeapon());
  EXPECT_FALSE(other->Fire()) << "no beam free";
  EXPECT_EQ(other->GetBeam(), nullptr);

  // The beam never ends by itself, even at its full range.
  Frames(10);
  EXPECT_FLOAT_EQ(beam->GetBeam()->GetLength(), 100.0f);
  EXPECT_EQ(weapon->GetBeam(), beam);
  EXPECT_EQ(m_manager->GetFreeProjecitleCount(0), 0);

  EXPECT_EQ(weapon->UnFire(1.0f), 1);
  EXPECT_EQ(weapon->GetBeam(), nullptr);
  EXPECT_EQ(tsSoundGame::Voices("ElectricalArc"), 0);
  EXPECT_EQ(beam->GetArcVoice(), 0u);
  EXPECT_FALSE(weapon->GetMuzzleInstance()->IsStarted());
  EXPECT_FALSE(beam->GetBeamInstance()->IsStarted());
  EXPECT_EQ(m_manager->GetFreeProjecitleCount(0), 1);
  ASSERT_TRUE(other->Fire()) << "the beam is free again";
  // Reset gives the beam up as UnFire does, leaving the weapon with none.
  other->Reset();
  EXPECT_EQ(other->GetBeam(), nullptr);
}

TEST_F(ElectricArc, TheBeamGrowsAlongTheGunAndFollowsItEveryFrame) {
  gmElectricArcWeapon* weapon = Start(EAM::Level_0);
  ASSERT_TRUE(weapon->Fire());
  Frames(1);
  const gmWeaponLogic2_BeamRay* ray = weapon->GetBeam()->GetBeam();
  EXPECT_FLOAT_EQ(ray->GetLength(), 20.0f);
  EXPECT_FLOAT_EQ(ray->GetTip().x, 20.0f);
  // The gun turns a quarter to the left and rises: the source and aim follow, the length stays.
  m_muzzle.SetTranslation(mlVector3D(1.0f, 2.0f, 3.0f));
  m_muzzle.SetRotation(mlQuaternion(mlAxis::Z, 1.5707964f));
  // The second frame adds another 20 units, so the length is 40 and the tip lies at y = 2 + 40 =
  // 42. The wider tolerance allows for the rounding of the quarter turn, which grows with the
  // beam's length.
  Frames(1);
  EXPECT_FLOAT_EQ(ray->GetSource().y, 2.0f);
  EXPECT_NEAR(ray->GetDirection().y, 1.0f, 1e-3f);
  EXPECT_NEAR(ray->GetTip().y, 42.0f, 0.02f);
  const gmElectricArcProjectile::BeamBlock& block = weapon->GetBeam()->GetBeamBlock();
  EXPECT_FLOAT_EQ(block.emitPosition.Get().z, 3.0f) << "the glow runs from the source";
  EXPECT_NEAR(block.position.Get().y, 42.0f, 0.02f) << "to the tip";
  EXPECT_NEAR(weapon->GetMuzzleBlock().forward.Get().y, 1.0f, 1e-3f);
}

TEST_F(ElectricArc, WhatTheBeamEndsOnTakesDamageByItsMaterialEveryFrameAndFlashesOnce) {
  // One actor serves every case, its shield health set back to 100 each time. It is a local and
  // dies before the fixture's victims, so each victim must let go of it at the end of its case.
  gmActorMediumGrunt shieldBody;
  struct Case {
    const char* what;
    int bits;
    std::uint64_t type;
    float perSecond;  // the damage record's, or 0: none
    float bodyDamage;
    float shieldAfter;
  };
  // Worked for three frames of 0.1 s: a shield loses 30 * 0.1 * 3 = 9 and ends at 91. Without a
  // damage record the rate falls back to 40 per second and it ends at 88. Type 0x801 differs from
  // the shield soldier's 0x800, so its shield keeps all 100, and the detector's material passes no
  // damage on at all.
  const Case cases[] = {
      {"an enemy's body", 0x8, 0x400, kDamagePerSecond, kDamagePerSecond, 100.0f},
      {"a riot shield", 0x200000, 0x800, kDamagePerSecond, 0.0f, 100.0f - kDamagePerSecond * kDt * 3},
      {"a riot shield, no damage record", 0x200000, 0x800, 0.0f, 0.0f, 100.0f - 40.0f * kDt * 3},
      {"the shield of a creature that is not the shield soldier", 0x200000, 0x801, kDamagePerSecond, 0.0f, 100.0f},
      {"a mine's weapon detector", 0x8000, 0x400, kDamagePerSecond, 0.0f, 100.0f},
  };
  float y = 0.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case on a line of its own, far from the others'.
    y += 10.0f;
    m_muzzle.SetTranslation(mlVector3D(0.0f, y, 1.0f));
    // Chosen before Start so that the weapon made there works from this case's damage record, or
    // from none.
    m_attribute.damageAttribute = c.perSecond > 0.0f ? m_damage : nullptr;
    gmElectricArcWeapon* weapon = Start(EAM::Level_0);
    Soldier& victim = Creature(mlVector3D(20.0f, y, 1.0f), c.bits, c.type);
    shieldBody.SetRiotShieldHealth(100.0f, nullptr);
    victim.SetActor(&shieldBody);
    ASSERT_TRUE(weapon->Fire());
    Frames(3);
    EXPECT_EQ(victim.hits.size(), c.bodyDamage > 0.0f ? 3u : 0u) << "every frame on the body, else none";
    for (const gmDamageDetails& hit : victim.hits) {
      EXPECT_FLOAT_EQ(hit.amount, c.bodyDamage * Step());
      EXPECT_EQ(hit.weaponType, WT::WeaponType_ElectricArc1);
      EXPECT_EQ(hit.hitType, WT::HitType_Bullet);
    }
    EXPECT_NEAR(shieldBody.GetRiotShieldHealth(), c.shieldAfter, 1e-4f);
    // Every frame strikes the same place: one flash, made on the first.
    ASSERT_EQ(Flashes().size(), 1u);
    // The beam stops at the sphere's surface, 0.5 short of its centre at x = 20.
    EXPECT_NEAR(Flashes()[0]->GetImpactBlock().position.Get().x, 19.5f, 1e-3f);
    // All three frames have come off the flash's life, including the one that made it. Had a later
    // strike renewed or replaced it, more time would be left.
    EXPECT_NEAR(Flashes()[0]->GetTimeLeft(), FlashLength() - 3 * kDt, 1e-5f);
    // The beam is ended while its manager still exists; only then are the actor and the manager
    // released.
    weapon->Reset();
    victim.SetActor(nullptr);
    m_manager.reset();
  }
  m_attribute.damageAttribute = m_damage;
}

TEST_F(ElectricArc, AnObjectThatIsNoCreatureTakesIncidentalDamage) {
  gmElectricArcWeapon* weapon = Start(EAM::Level_0);
  tsDamage::Object crate(mlVector3D(15.0f, 0, 1));
  m_services.Sphere(&crate, crate.at, m_services.Material("Crate", 0x1000));
  ASSERT_TRUE(weapon->Fire());
  // The crate's near side is well within the first frame's 20 units, so both frames strike it.
  Frames(2);
  ASSERT_EQ(crate.hits.size(), 2u);
  EXPECT_FLOAT_EQ(crate.hits[0].amount, kDamagePerSecond * Step());
  EXPECT_EQ(crate.hits[0].victim, &crate);
}

TEST_F(ElectricArc, AFlashIsMadeOnlyWhereNoLiveFlashLiesWithinHalfAUnitOnEveryAxis) {
  Start(EAM::Level_0);
  // Hands impacts straight to the manager without firing, so place and normal can be chosen
  // exactly.
  auto flash = [&](const mlVector3D& at, const mlVector3D& normal = mlVectorZ, std::uint32_t surface = 0) {
    gmSurfaceImpactManager::ImpactEvent event{at, normal, mlVectorX, -1, nullptr, surface, 0};
    m_manager->ApplyImpact(event, nullptr);
  };
  flash(mlVector3D(10, 0, 0));
  // Its straight distance from the first is about 0.85, yet it is refused: the test is per axis, a
  // box and not a sphere.
  flash(mlVector3D(10.49f, -0.49f, 0.49f));
  EXPECT_EQ(Flashes().size(), 1u) << "within 0.5 on every axis";
  // Exactly 0.5 away on x already counts as a new place, so the limit itself lies outside the box.
  flash(mlVector3D(10.5f, 0, 0));
  flash(mlVector3D(10, 0, -0.6f));
  EXPECT_EQ(Flashes().size(), 3u) << "0.5 or more away on one axis";
  // A flash whose life has run out no longer holds its place.
  ASSERT_GT(FlashLength(), 0.0f);
  // The cast drops any part frame, so one more is run: a life of 0.75 s would give 7 + 1 = 8
  // frames, or 0.8 s.
  Frames(static_cast<int>(FlashLength() / kDt) + 1);
  EXPECT_TRUE(Flashes().empty());
  flash(mlVector3D(10, 0, 0), mlVectorX);
  ASSERT_EQ(Flashes().size(), 1u);
  const mlVector3D up = Flashes()[0]->GetImpactBlock().orientation.Get().TransformVectorZ();
  EXPECT_NEAR(up.x, 1.0f, 1e-5f) << "turned from +z onto the normal";
  // The pool holds six: the seventh place gets no flash.
  for (int i = 1; i < 7; ++i) flash(mlVector3D(10.0f + 2.0f * static_cast<float>(i), 0, 0));
  EXPECT_EQ(Flashes().size(), 6u);
}

TEST_F(ElectricArc, ABeamThatStrikesNothingMakesNoSubArcsEvenWithEnemiesNearItsEnd) {
  gmElectricArcWeapon* weapon = Start(EAM::Level_1);
  // Changed after Start but before Fire: the manager was given the attribute by pointer, so the
  // beam sees the shorter range. It now ends at x = 20, level with the first creature, whose
  // sphere stays 0.7 clear of the line.
  m_logic->maxTravelDistance = 20.0f;
  // Beside the beam's line and near its end, but not on it.
  Creature(mlVector3D(20.0f, 1.2f, 1.0f));
  Creature(mlVector3D(24.0f, -1.2f, 1.0f));
  ASSERT_TRUE(weapon->Fire());
  Frames(3);
  EXPECT_EQ(weapon->GetBeam()->GetBeam()->GetHitCreature(), nullptr);
  // The search for neighbours starts from a struck creature; with none, the list stays empty
  // however close others stand.
  EXPECT_EQ(weapon->GetBeam()->GetSubTargetCount(), 0);
  for (const auto& v : m_victims) EXPECT_TRUE(v->hits.empty());
  EXPECT_FALSE(weapon->GetBeam()->GetSubArcInstance(0)->IsStarted());
  m_logic->maxTravelDistance = 100.0f;
}

TEST_F(ElectricArc, AStruckEnemyThrowsSubArcsToItsNeighboursButTheLevelDamagesAndDrawsOnlyItsCount) {
  float y = 0.0f;
  for (const EAM::WeaponLevel level : {EAM::Level_0, EAM::Level_1}) {
    SCOPED_TRACE(level);
    // Each level on a line of its own.
    y += 20.0f;
    m_muzzle.SetTranslation(mlVector3D(0.0f, y, 1.0f));
    gmElectricArcWeapon* weapon = Start(level);
    tsDamage::Victim& struck = Creature(mlVector3D(20.0f, y, 1));
    // Four neighbours just off the line beyond the struck one, and one far to the side.
    for (int i = 0; i < 4; ++i)
      Creature(mlVector3D(22.0f + 1.5f * static_cast<float>(i), y + (i % 2 == 0 ? 0.8f : -0.8f), 1));
    // Level with the first neighbour along the beam but 8 units aside, so it shows that the search
    // is bounded sideways.
    tsDamage::Victim& far = Creature(mlVector3D(22.0f, y + 8.0f, 1));
    ASSERT_TRUE(weapon->Fire());
    Frames(2);
    gmElectricArcProjectile* beam = weapon->GetBeam();
    EXPECT_EQ(beam->GetBeam()->GetHitCreature(), &struck);
    // The list is not cut to the level's count: level 0 also lists four, but only the first two
    // entries are damaged and drawn. Code that walks the list must apply the count itself.
    ASSERT_EQ(beam->GetSubTargetCount(), 4) << "all four listed";
    const int drawn = level == EAM::Level_0 ? 2 : 4;
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(i);
      const gmCreatureBase* target = beam->GetSubTarget(i);
      // Every creature in this scene was made by Creature(), so the downcast to the recording
      // victim holds.
      const auto* victim = static_cast<const tsDamage::Victim*>(target);
      EXPECT_NE(target, &struck);
      EXPECT_EQ(victim->hits.size(), i < drawn ? 2u : 0u);
      if (i < drawn) EXPECT_FLOAT_EQ(victim->hits[0].amount, kDamagePerSecond * 0.5f * Step()) << "the secondary share";
      gmDataDrivenEffectInstance* arc = beam->GetSubArcInstance(i);
      if (i >= drawn) {
        EXPECT_EQ(arc, nullptr);
        continue;
      }
      ASSERT_NE(arc, nullptr);
      EXPECT_TRUE(arc->IsStarted());
      const gmElectricArcProjectile::BeamBlock& block = beam->GetSubArcBlock(i);
      // The beam runs from x = 0 to 19.5, so an arc leaves at 19.5 times its fraction: for arc 1,
      // at 0.25, that is x = 4.875.
      EXPECT_NEAR(block.emitPosition.Get().x, 20.0f * beam->GetEmitFraction(i) - 0.5f * beam->GetEmitFraction(i),
                  1e-3f)
          << "leaves the beam at its fraction";
      EXPECT_FLOAT_EQ(block.position.Get().x, victim->at.x) << "and ends at the neighbour";
    }
    EXPECT_TRUE(far.hits.empty());
    EXPECT_EQ(struck.hits.size(), 2u) << "the struck one takes the primary damage only";
    EXPECT_FLOAT_EQ(struck.hits[0].amount, kDamagePerSecond * Step());
    weapon->Reset();
    m_manager.reset();
  }
}

TEST_F(ElectricArc, ACreatureFoundThroughItsBodyAndAHitLocationIsListedOnceForEach) {
  gmElectricArcWeapon* weapon = Start(EAM::Level_1);
  Creature(mlVector3D(20.0f, 0, 1));
  tsDamage::Victim& twice = Creature(mlVector3D(22.0f, 0.8f, 1));
  // A second sphere for the same creature, with a hit location's material. The neighbour search
  // goes by bodies found, so this creature fills two places in the list.
  m_services.Sphere(&twice, mlVector3D(23.0f, 0.8f, 1.0f), m_services.Material("Arm", 0x20));
  ASSERT_TRUE(weapon->Fire());
  Frames(1);
  ASSERT_EQ(weapon->GetBeam()->GetSubTargetCount(), 2);
  EXPECT_EQ(weapon->GetBeam()->GetSubTarget(0), &twice);
  EXPECT_EQ(weapon->GetBeam()->GetSubTarget(1), &twice);
  // Each entry deals its own secondary share, so at 0.5 two of them add up to one full primary
  // hit. Removing duplicates from the list would change the damage dealt.
  EXPECT_EQ(twice.hits.size(), 2u) << "two shares in one frame";
}

}  // namespace electricArcTest
