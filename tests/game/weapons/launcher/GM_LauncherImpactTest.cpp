// The launcher impacts: the cannon's blast growing with the charge, its rings, each target once and at
// most sixteen, the objects reached only by the inner rings; the scrambler's sphere reaching 25 and
// scrambling only until then; the dark vitrion's pull growing with its charge, holding, shrinking, and
// dragging by how deep a creature lies; the basic impact's normal.
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/weapons/launcher/GM_LauncherImpactBasic.h"
#include "game/weapons/launcher/GM_LauncherImpactCannon.h"
#include "game/weapons/launcher/GM_LauncherImpactDarkVitrion.h"
#include "game/weapons/launcher/GM_LauncherImpactHandler.h"
#include "game/weapons/launcher/GM_LauncherImpactScrambler.h"
#include "game/weapons/launcher/GM_LauncherManager_Cannon.h"
#include "game/weapons/launcher/GM_LauncherManager_DarkVitrion.h"
#include "game/weapons/launcher/GM_LauncherManager_Scrambler.h"
#include "tests/game/weapons/launcher/TS_LauncherFamily.h"

#include <gtest/gtest.h>

#include <deque>

namespace launcherImpactTest {

using tsLauncher::Family;
using tsDamage::Victim;

// Impacts are taken straight from the manager's pool instead of being opened by a landing shot,
// and contacts are handed to their handler directly. A target is therefore reached only when a
// test calls the handler, whatever the size the volume has grown to by then.
class Impacts : public ::testing::Test {
 protected:
  // The first impact of the manager's pool, reserved, given the owner and charge and started at the origin.
  template <class Manager, class Impact>
  Impact* Open(float charge) {
    family.Start<Manager>(1, true);
    auto* impact = static_cast<Impact*>(family.manager->ReserveImpact());
    // The charge has to be in before the first radius is read: with the cannon, a charge of 0.5
    // already shows in the radius straight after Open.
    impact->SetData(&family.shooter, charge);
    // The 2 is the lifetime given to the impact; the dark vitrion's pull uses it as its holding
    // time.
    impact->Start(2.0f, mlVector3DZero, mlQuaternionIdentity);
    return impact;
  }
  // A creature of body radius `r` at `at` touching the impact's volume.
  void Touch(gmLauncherAreaImpact& impact, Victim& victim, float r = 0.0f, int bits = tsLauncher::c_enemyBody) {
    // With `r` left at 0 the event keeps the entity Contact gave it; with a body it points at one
    // that has an extent.
    plCollisionEvent event = family.Contact(bits, &victim, victim.at);
    if (r > 0.0f) {
      bodies.emplace_back(victim.at, r);
      event.otherEntity = bodies.back().Entity();
    }
    impact.GetHandler()->ObjectCollisionHandler(event);
  }

  Family family;
  // A deque, because events hold pointers to the bodies' entities and adding at its end does not
  // move the earlier ones.
  std::deque<tsLauncher::Body> bodies;
};

TEST_F(Impacts, ACannonBlastGrowsFromItsSmallestRingAtFifteenASecondAndEndsPastItsLargest) {
  auto* blast = Open<gmLauncherManager_Cannon, gmLauncherImpactCannon>(0.5f);
  // The smallest ring is 2 at full charge, so 2 × 0.5 = 1.
  EXPECT_FLOAT_EQ(blast->GetRadius(), 1.0f) << "RadiusMin × charge";
  EXPECT_TRUE(blast->GetHandler()->IsEnabled());
  // 1, 2.5, 4 (the largest ring, 8 × 0.5, still counts), then past it.
  int growing = 0;
  while (blast->Update(0.1f)) ++growing;
  // Four calls are made in all: three return true and the last false. Between them the radius
  // grows three times by 15 × 0.1 = 1.5, from 1 to 5.5, past the largest ring of 4.
  EXPECT_EQ(growing, 3);
  EXPECT_FLOAT_EQ(blast->GetRadius(), 5.5f);
  EXPECT_FALSE(blast->GetHandler()->IsEnabled());
  // One unit from the centre, well inside the rings, so only the switched-off handler can keep it
  // from being hit.
  Victim late(0x400, mlVector3D(1, 0, 0));
  Touch(*blast, late);
  EXPECT_TRUE(late.hits.empty()) << "over: nobody is reached";
}

TEST_F(Impacts, ACannonBlastHurtsByTheRingATargetsNearSideLiesIn) {
  auto* blast = Open<gmLauncherManager_Cannon, gmLauncherImpactCannon>(1.0f);
  // Rings 2, 4 and 8; damages 80 (max) and 50 (mid); the middle ring rises towards the middle radius.
  const struct {
    // The ring is chosen by centre minus body radius: 3 - 1.5 = 1.5 lies in the inner ring of 2,
    // and 9 - 1.5 = 7.5 still in the outer one of 8, while 9 with no body lies beyond it. In the
    // middle ring 2.1 gives 65.75 and 3.95 gives 79.625. The outer ring does no damage but still
    // counts as a hit, of type 0x100.
    float centre;
    float body;
    bool reached;
    float damage;
    int hit;
  } rows[] = {
      {1.0f, 0.0f, true, 80.0f, 0x10},
      {3.0f, 1.5f, true, 80.0f, 0x10},  // its near side 1.5 from the centre
      {2.1f, 0.0f, true, 50.0f + 2.1f / 4.0f * 30.0f, 0x10},
      {3.95f, 0.0f, true, 50.0f + 3.95f / 4.0f * 30.0f, 0x10},
      {6.0f, 0.0f, true, 0.0f, 0x100},
      {9.0f, 1.5f, true, 0.0f, 0x100},
      {9.0f, 0.0f, false, 0.0f, 0},
  };
  // Each target lives on: the blast remembers whom it reached by address.
  std::deque<Victim> targets;
  // One blast serves every row and is never updated, so targets out to 7.5 are reached although it
  // has not grown: the contact is judged by the rings for its charge, not by its present radius.
  for (const auto& row : rows) {
    Victim& target = targets.emplace_back(0x400, mlVector3D(0, row.centre, 0));
    Touch(*blast, target, row.body);
    SCOPED_TRACE(row.centre);
    // Asserted rather than expected, since the lines below read the first hit.
    ASSERT_EQ(target.hits.size(), row.reached ? 1u : 0u);
    if (!row.reached) continue;
    EXPECT_NEAR(target.hits[0].amount, row.damage, 1e-3f);
    EXPECT_EQ(target.hits[0].hitType, row.hit);
    EXPECT_EQ(target.hits[0].weaponType, gmWeaponTypes::WeaponType_Cannon);
    EXPECT_EQ(target.hits[0].attacker, &family.shooter);
  }
}

// Twenty targets, 12 creatures and 8 objects, are offered three times over, so both the once-each
// rule and the limit of sixteen come into play.
TEST_F(Impacts, ACannonBlastReachesEachTargetOnceAndSixteenAtMost) {
  auto* blast = Open<gmLauncherManager_Cannon, gmLauncherImpactCannon>(1.0f);
  std::deque<Victim> crowd;
  // One unit out, inside the inner ring of 2, so that distance excludes nobody.
  for (int i = 0; i < 12; ++i) crowd.emplace_back(0x400, mlVector3D(1, 0, 0));
  std::deque<tsDamage::Object> crates;
  for (int i = 0; i < 8; ++i) crates.emplace_back(mlVector3D(0, 1, 0));
  for (int pass = 0; pass < 3; ++pass) {
    for (Victim& v : crowd) Touch(*blast, v);
    for (tsDamage::Object& crate : crates) {
      plCollisionEvent event = family.Contact(tsLauncher::c_background, &crate, crate.at);
      blast->GetHandler()->ObjectCollisionHandler(event);
    }
  }
  int reached = 0;
  for (const Victim& v : crowd) {
    EXPECT_LE(v.hits.size(), 1u);
    reached += static_cast<int>(v.hits.size());
  }
  for (const tsDamage::Object& crate : crates) {
    EXPECT_LE(crate.hits.size(), 1u);
    reached += static_cast<int>(crate.hits.size());
  }
  // The creatures are offered first and take 12 places, which leaves 4 for the crates; the later
  // passes add nothing.
  EXPECT_EQ(reached, 16);
  // Started again, it forgets them.
  blast->SetData(&family.shooter, 1.0f);
  Touch(*blast, crowd.back());
  EXPECT_EQ(crowd.back().hits.size(), 2u);
}

TEST_F(Impacts, AnObjectIsHurtOnlyByTheCannonsInnerRings) {
  auto* blast = Open<gmLauncherManager_Cannon, gmLauncherImpactCannon>(1.0f);
  // A distance of 3 falls in the middle ring, 50 + 3/4 × 30 = 72.5. A distance of 6 falls in the
  // outer ring, which gives a creature a hit without damage and an object no hit.
  tsDamage::Object near(mlVector3D(0, 3, 0));
  tsDamage::Object far(mlVector3D(0, 6, 0));
  for (tsDamage::Object* crate : {&near, &far}) {
    plCollisionEvent event = family.Contact(tsLauncher::c_background, crate, crate->at);
    blast->GetHandler()->ObjectCollisionHandler(event);
  }
  ASSERT_EQ(near.hits.size(), 1u);
  EXPECT_NEAR(near.hits[0].amount, 50.0f + 0.75f * 30.0f, 1e-3f);
  EXPECT_TRUE(far.hits.empty());
}

TEST_F(Impacts, AScramblerSphereReachesTwentyFiveInHalfASecondAndScramblesOnlyUntilThen) {
  auto* sphere = Open<gmLauncherManager_Scrambler, gmLauncherImpactScrambler>(1.0f);
  EXPECT_FLOAT_EQ(sphere->GetRadius(), 1.0f);
  // Ten units away while the sphere's radius is still 1: the contact itself is enough, and the
  // handler does not compare the distance with the radius.
  Victim inside(0x400, mlVector3D(10, 0, 0));
  // Two contacts give two hits, as the scrambler, unlike the cannon's blast, keeps no record of
  // whom it reached.
  for (int frame = 0; frame < 2; ++frame) Touch(*sphere, inside);
  ASSERT_EQ(inside.hits.size(), 2u) << "every contact counts";
  EXPECT_EQ(inside.hits[0].hitType, 0x400);
  EXPECT_FLOAT_EQ(inside.hits[0].amount, 0.0f);
  float t = 0.0f;
  while (sphere->GetHandler()->IsEnabled()) {
    sphere->Update(0.02f);
    t += 0.02f;
  }
  EXPECT_GT(sphere->GetRadius(), 25.0f);
  // The tolerance is one frame of 0.02 and a little for rounding, since the sphere ends on the
  // first frame past its limit.
  EXPECT_NEAR(t, 0.5f, 0.021f);
  // The same creature at the same place is no longer hit once the handler is off.
  Touch(*sphere, inside);
  EXPECT_EQ(inside.hits.size(), 2u);
}

TEST_F(Impacts, ADarkVitrionPullGrowsToFortyTimesItsChargeHoldsAndShrinksAway) {
  const struct {
    float charge;
    float widest;
  } rows[] = {{0.1f, 4.0f}, {1.0f, 40.0f}};
  // The widest radius is 40 × the charge: 0.1 gives 4 and 1.0 gives 40.
  for (const auto& row : rows) {
    auto* pull = Open<gmLauncherManager_DarkVitrion, gmLauncherImpactDarkVitrion>(row.charge);
    EXPECT_EQ(pull->GetPhase(), gmLauncherImpactDarkVitrion::Phase_Growing);
    while (pull->GetPhase() == gmLauncherImpactDarkVitrion::Phase_Growing) pull->Update(0.01f);
    // Growth goes in steps of 0.01 s, so the radius where it stops may miss the exact limit by
    // part of a step.
    EXPECT_NEAR(pull->GetRadius(), row.widest, 0.21f) << row.charge;
    // The hold lasts the time it was started with (2 s here).
    int holding = 0;
    while (pull->GetPhase() == gmLauncherImpactDarkVitrion::Phase_Holding) {
      pull->Update(0.1f);
      ++holding;
    }
    EXPECT_EQ(holding, 20);
    bool alive = true;
    while (alive) alive = pull->Update(0.1f);
    EXPECT_LE(pull->GetRadius(), 1.0f);
    EXPECT_FALSE(pull->GetHandler()->IsEnabled());
    // The pull goes back to its pool before the next row's Open starts the manager again.
    family.manager->ReclaimImpact(pull);
  }
}

TEST_F(Impacts, ADarkVitrionPullDragsHarderTheDeeperACreatureLies) {
  auto* pull = Open<gmLauncherManager_DarkVitrion, gmLauncherImpactDarkVitrion>(0.5f);
  while (pull->GetPhase() == gmLauncherImpactDarkVitrion::Phase_Growing) pull->Update(0.05f);
  // Read after the growth has ended, because the rows are placed relative to the radius really
  // reached, about 0.5 × 40 = 20. No update follows, so it stays the same for every row.
  const float R = pull->GetRadius();
  const struct {
    // Each creature has a body radius of 1. At R - 2 its far side is at R - 1, wholly inside; at R
    // + 0.5 its near side is at R - 0.5 and just touches; at R + 1.5 the near side is at R + 0.5
    // and nothing is pulled.
    float distance;
    bool reached;
    int hit;
    float damage;
  } rows[] = {
      {R - 2.0f, true, 0x1000, 1.25f},  // wholly inside
      {R - 0.5f, true, 0x8, 0.65f},     // its centre inside
      {R + 0.5f, true, 0x8, 0.45f},     // touching
      {R + 1.5f, false, 0, 0.0f},
  };
  for (const auto& row : rows) {
    Victim creature(0x400, mlVector3D(row.distance, 0, 0));
    Touch(*pull, creature, 1.0f);
    SCOPED_TRACE(row.distance);
    ASSERT_EQ(creature.hits.size(), row.reached ? 1u : 0u);
    if (!row.reached) continue;
    EXPECT_EQ(creature.hits[0].hitType, row.hit);
    EXPECT_NEAR(creature.hits[0].amount, row.damage, 1e-4f);
    // The creature stands on +x and the pull at the origin, so inwards is -x.
    EXPECT_NEAR(creature.hits[0].direction.x, -1.0f, 1e-5f) << "towards the centre";
    EXPECT_FLOAT_EQ(creature.hits[0].pushStrength, 1.0f);
  }
}

TEST(LauncherImpact, AnImpactUpdatedWithoutAStartEndsAtOnce) {
  // No Start has given it a lifetime, so the very first update reports the end, for this type and
  // the basic one alike.
  gmLauncherImpactDarkVitrion pull(nullptr);
  EXPECT_FALSE(pull.Update(0.1f));
  gmLauncherImpactBasic basic(nullptr);
  EXPECT_FALSE(basic.Update(0.1f));
  basic.Start(0.25f, mlVector3D(1, 2, 3), mlQuaternionIdentity);
  // The second member is the surface normal, which SetExtraData passes on to the effect's block.
  gmSurfaceImpactManager::ImpactEvent event{mlVector3DZero, mlVectorY, mlVectorX, 8, nullptr, 0u, 0u};
  basic.SetExtraData(event, 0.5f);
  EXPECT_LT((basic.GetImpactBlock().normal.Get() - mlVectorY).Magnitude(), 1e-6f);
  // Of the 0.25 s given, 0.2 leaves 0.05, and the next 0.1 uses that up.
  EXPECT_TRUE(basic.Update(0.2f));
  EXPECT_FALSE(basic.Update(0.1f));
}

}  // namespace launcherImpactTest
