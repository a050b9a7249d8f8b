// The robot's effect instances for a level's companions: which exist, the shields' shared block set for their
// first hit, the jet pack's boosters burning from the start in episode 7 and driven by engines 3 and 1 only,
// the contrails' blocks from the wing tips, the boost jump's fading power, one fist glow per "Hand" name lit and
// put out with the melee companion, and nothing left after the release.
#include "game/effects/datadriven/GM_DataDrivenEffectArchive.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/effects/datadriven/GM_DataDrivenEffectSystem.h"
#include "game/player/abilities/GM_GizmiteShieldEffectBlock.h"
#include "game/player/effects/GM_MorphonEffectInstances.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace morphonEffectInstancesTest {

// Init takes the level's companions as a 64-bit mask, one bit per index. The 1 is widened before
// the shift because indices such as 35 and 46 lie past the width of an int, where the shift would
// be undefined.
constexpr std::uint64_t Bit(int bit) { return std::uint64_t(1) << bit; }

TEST(MorphonEffectInstances, EachCompanionOfTheLevelGetsItsInstancesAndTheReleaseLeavesOnlyTheWake) {
  // The shield block is one static object for the whole process, so values left by another test
  // would still be in it. The reset puts it back to its defaults before the first-hit values are
  // checked below.
  gmGizmiteShieldEffectBlock::Reset();
  gmDataDrivenEffectSystem system;
  system.StartupPhase1();
  gmMorphonEffectInstances effects;
  effects.Startup();
  ASSERT_NE(effects.GetWake(), nullptr);
  // Asked for by name: the test disc has no effect file, so the entry stays empty and the wake inert.
  ASSERT_NE(gmDataDrivenEffectArchive::GetInstance()->FindEffect("Player Ripple"), nullptr);
  EXPECT_EQ(effects.GetWake()->GetEffect(), nullptr);
  // One mask with three companions. Bit 24 alone gives the contrails and bit 46 alone the boost
  // jump in the tests further down, which leaves bit 35 for the shield. No bit here asks for the
  // revive, the electro field or melee, so those getters must stay null or zero.
  effects.Init(Bit(24) | Bit(35) | Bit(46), 0, {});
  EXPECT_NE(effects.GetContrail(0), nullptr);
  EXPECT_NE(effects.GetContrail(1), nullptr);
  EXPECT_NE(effects.GetContrail(0), effects.GetContrail(1));
  EXPECT_NE(effects.GetShield(0), nullptr);
  EXPECT_EQ(effects.GetShield(1), nullptr);
  // Compared by address, not by value: the instance has to read the very block that the static
  // Get() hands out, so that a later write to it reaches the effect. A copy with equal numbers
  // would fail here.
  EXPECT_EQ(effects.GetShield(0)->GetParameters(), &gmGizmiteShieldEffectBlock::Get()) << "the shared block";
  EXPECT_FLOAT_EQ(gmGizmiteShieldEffectBlock::Get().impactIntensity, 0.1f);
  EXPECT_FLOAT_EQ(gmGizmiteShieldEffectBlock::Get().impactDirection->z, 1.0f);
  EXPECT_NE(effects.GetBoost(0), nullptr);
  EXPECT_NE(effects.GetBoostSmoke(), nullptr);
  EXPECT_EQ(effects.GetRevive(), nullptr);
  EXPECT_EQ(effects.GetElectroFieldImpact(), nullptr);
  EXPECT_EQ(effects.GetMeleeCount(), 0);
  // Uninit drops what Init made and sets the pointers back to null, so the getters can be asked
  // afterwards. The wake comes from Startup instead, which is why it is still there at the end.
  effects.Uninit();
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(effects.GetContrail(i), nullptr);
    EXPECT_EQ(effects.GetBoost(i), nullptr);
  }
  EXPECT_EQ(effects.GetShield(0), nullptr);
  EXPECT_EQ(effects.GetBoostSmoke(), nullptr);
  EXPECT_NE(effects.GetWake(), nullptr) << "the wake lives with the actor";
  system.Shutdown();
}

TEST(MorphonEffectInstances, TheBoostersBurnFromTheStartInEpisodeSevenAndFollowEnginesThreeAndOne) {
  gmMorphonEffectInstances effects;
  effects.Init(Bit(25), 0, {});
  EXPECT_EQ(effects.GetBooster(0), nullptr) << "no boosters outside episode 7";
  // Without boosters an engine writes nothing.
  mlTransform world;
  world.SetTranslation(mlVector3D(10.0f, 0.0f, 0.0f));
  // Nothing is asserted after this call. It passes by returning, since both booster pointers are
  // null outside episode 7 and the engine update has to cope with that.
  effects.UltimateGlideEngine(3, world, 0.5f);

  // Init runs again on the same object with no Uninit between, so a second Init has to work from
  // whatever the first one left.
  effects.Init(Bit(25), 7, {});
  ASSERT_NE(effects.GetBooster(0), nullptr);
  ASSERT_NE(effects.GetBooster(1), nullptr);
  EXPECT_TRUE(effects.GetBooster(0)->IsStarted());
  EXPECT_TRUE(effects.GetBooster(1)->IsStarted());
  // A quarter turn about Z and scale 2: the nozzle offsets turn and grow, the translation adds.
  world.SetRotation(mlQuaternion(mlAxis::Z, 1.5707963f));
  world.SetScale(2.0f);
  // The expected places are worked out by hand. The quarter turn swaps the x and y offsets and the
  // scale doubles them: 0.93 sideways becomes 1.86 along x, with opposite signs for the two
  // boosters, 0.15 becomes 0.3 along y, and -0.85 becomes -1.7 along z, which the turn leaves
  // alone. The translation of 10 is added last and so is not doubled.
  struct Case {
    int engine, booster;
    float x, y;
  };
  for (const Case c : {Case{3, 0, 10.0f - 1.86f, 0.3f}, Case{1, 1, 10.0f + 1.86f, 0.3f}}) {
    // The power differs per engine, 0.75 for engine 3 and 0.25 for engine 1, so boosters wired the
    // wrong way round would show. Both values are looked at again after the idle engines have run.
    effects.UltimateGlideEngine(c.engine, world, 0.25f * static_cast<float>(c.engine));
    const auto& block = effects.GetBoosterBlock(c.booster);
    EXPECT_NEAR(block.position->x, c.x, 2e-3f) << c.engine;
    EXPECT_NEAR(block.position->y, c.y, 2e-3f) << c.engine;
    EXPECT_NEAR(block.position->z, -1.7f, 2e-3f) << c.engine;
    EXPECT_FLOAT_EQ(block.power, 0.25f * static_cast<float>(c.engine));
  }
  // Engines 0 and 2 drive nothing.
  const mlVector3D before = effects.GetBoosterBlock(0).position;
  effects.UltimateGlideEngine(0, mlTransform(), 9.0f);
  effects.UltimateGlideEngine(2, mlTransform(), 9.0f);
  EXPECT_FLOAT_EQ(effects.GetBoosterBlock(0).position->x, before.x);
  EXPECT_FLOAT_EQ(effects.GetBoosterBlock(0).power, 0.75f);
  EXPECT_FLOAT_EQ(effects.GetBoosterBlock(1).power, 0.25f);
}

TEST(MorphonEffectInstances, AWingTipWritesItsOwnSidesContrail) {
  gmMorphonEffectInstances effects;
  effects.Init(Bit(24), 0, {});
  // The arguments are the tip's position, the centre it trails towards, the density, the side (0
  // or 1) and the tip's velocity. The side picks the block, and here only block 1 may change.
  effects.GliderWingtip(mlVector3D(0.0f, 2.0f, 0.0f), mlVector3D(0.0f, 1.0f, 0.0f), 0.5f, 1,
                        mlVector3D(1.0f, 0.0f, 0.0f));
  const auto& right = effects.GetContrailBlock(1);
  EXPECT_FLOAT_EQ(right.position->y, 2.0f);
  EXPECT_FLOAT_EQ(right.centerPosition->y, 1.0f);
  EXPECT_FLOAT_EQ(right.contrailDensity, 0.5f);
  // d = wing − rudder = (0, −1, 0): v = 0.28 × |d| along d.
  EXPECT_NEAR(right.positionOffset1->y, -0.28f, 1e-6f);
  EXPECT_NEAR(right.positionOffset2->y, -0.56f, 1e-6f);
  EXPECT_NEAR(right.positionOffset3->y, -1.12f, 1e-6f);
  EXPECT_FLOAT_EQ(effects.GetContrailBlock(0).contrailDensity, 0.0f) << "the left side untouched";
  // The tip on the wing: no length, the offsets along X by nothing; a side of 2 writes nothing.
  effects.GliderWingtip(mlVector3D(1.0f, 1.0f, 1.0f), mlVector3D(1.0f, 1.0f, 1.0f), 0.2f, 0, mlVector3D());
  // With both points equal d has no direction, and normalising it would divide by zero. Comparing
  // the length with 0 also catches a NaN, which equals nothing.
  EXPECT_FLOAT_EQ(effects.GetContrailBlock(0).positionOffset3->Magnitude(), 0.0f);
  // A tip with no speed keeps the heading it had: the right side's, set above along x, stays finite and equal.
  const mlQuaternion heading = effects.GetContrailBlock(1).orientation.Get();
  effects.GliderWingtip(mlVector3D(0.0f, 2.0f, 0.0f), mlVector3D(0.0f, 1.0f, 0.0f), 0.5f, 1, mlVector3D());
  const mlQuaternion still = effects.GetContrailBlock(1).orientation.Get();
  EXPECT_TRUE(std::isfinite(still.x) && std::isfinite(still.y) && std::isfinite(still.z) && std::isfinite(still.w));
  EXPECT_FLOAT_EQ(still.x, heading.x);
  EXPECT_FLOAT_EQ(still.w, heading.w);
  effects.GliderWingtip(mlVector3D(), mlVector3D(), 0.9f, 2, mlVector3D());
  // The call with side 2 carried a density of 0.9. Finding 0.2 and 0.5, the values of the last
  // valid calls, proves that it landed in neither block.
  EXPECT_FLOAT_EQ(effects.GetContrailBlock(0).contrailDensity, 0.2f);
  EXPECT_FLOAT_EQ(effects.GetContrailBlock(1).contrailDensity, 0.5f);
  effects.StartContrails();
  EXPECT_TRUE(effects.GetContrail(0)->IsStarted() && effects.GetContrail(1)->IsStarted());
  effects.EndContrails();
  EXPECT_FALSE(effects.GetContrail(0)->IsStarted() || effects.GetContrail(1)->IsStarted());
}

TEST(MorphonEffectInstances, AnElectroFieldStrikeStartsItsImpactWhereItStruckTurnedFromZToTheBlow) {
  gmDataDrivenEffectSystem system;
  system.StartupPhase1();
  gmMorphonEffectInstances effects;
  effects.Startup();
  // Without the electro-field companion there is no instance and a strike is skipped.
  effects.Init(Bit(24), 0, {});
  ASSERT_EQ(effects.GetElectroFieldImpact(), nullptr);
  effects.ElectroFieldHit(mlVector3D(1.0f, 2.0f, 3.0f), mlVector3D(1.0f, 0.0f, 0.0f));
  // The block belongs to the effects object and not to the instance, so it can be read with no
  // instance there. Its x still at 0 shows that the skipped strike did not even write the place.
  EXPECT_FLOAT_EQ(effects.GetElectroFieldBlock().position->x, 0.0f);
  effects.Init(Bit(23), 0, {});
  ASSERT_NE(effects.GetElectroFieldImpact(), nullptr);
  EXPECT_FALSE(effects.GetElectroFieldImpact()->IsStarted());
  // Both blows have length 1 (0.6² + 0.8² = 1), which the check below needs: a rotated unit Z can
  // only match a blow of unit length. One blow is square to Z, the other oblique.
  const struct {
    mlVector3D at, blow;
  } strikes[] = {{{1.0f, 2.0f, 3.0f}, {1.0f, 0.0f, 0.0f}}, {{-4.0f, 0.5f, 0.0f}, {0.0f, -0.6f, 0.8f}}};
  for (const auto& strike : strikes) {
    // The second strike comes while the instance is still started from the first. It must
    // overwrite place, normal and orientation all the same.
    effects.ElectroFieldHit(strike.at, strike.blow);
    EXPECT_TRUE(effects.GetElectroFieldImpact()->IsStarted());
    const auto& block = effects.GetElectroFieldBlock();
    EXPECT_FLOAT_EQ(block.position->x, strike.at.x);
    EXPECT_FLOAT_EQ(block.position->y, strike.at.y);
    EXPECT_FLOAT_EQ(block.normal->z, strike.blow.z);
    // The orientation is tested by what it does to Z, not by its components. A quaternion and its
    // negative are the same rotation, and the spin about the blow is left open, so several answers
    // are right.
    const mlVector3D turned = block.orientation->TransformVector(mlVector3D(0.0f, 0.0f, 1.0f));
    EXPECT_NEAR(turned.x, strike.blow.x, 1e-4f);
    EXPECT_NEAR(turned.y, strike.blow.y, 1e-4f);
    EXPECT_NEAR(turned.z, strike.blow.z, 1e-4f);
  }
  effects.Uninit();
  system.Shutdown();
}

TEST(MorphonEffectInstances, TheReviveStartsAtTheRobotOnlyWithItsCompanion) {
  gmDataDrivenEffectSystem system;
  system.StartupPhase1();
  gmMorphonEffectInstances effects;
  effects.Startup();
  const mlQuaternion turned(mlVector3D(0.0f, 0.0f, 1.0f), 1.0f);
  effects.Init(Bit(24), 0, {});
  effects.StartRevive(mlVector3D(1.0f, 2.0f, 3.0f), turned);
  EXPECT_EQ(effects.GetRevive(), nullptr);
  EXPECT_FLOAT_EQ(effects.GetReviveBlock().position->x, 0.0f) << "no companion: nothing placed";
  // Having the companion makes the instance but does not play it; StartRevive does both the
  // placing and the starting.
  effects.Init(Bit(45), 0, {});
  ASSERT_NE(effects.GetRevive(), nullptr);
  EXPECT_FALSE(effects.GetRevive()->IsStarted());
  effects.StartRevive(mlVector3D(1.0f, 2.0f, 3.0f), turned);
  EXPECT_TRUE(effects.GetRevive()->IsStarted());
  EXPECT_FLOAT_EQ(effects.GetReviveBlock().position->y, 2.0f);
  EXPECT_FLOAT_EQ(effects.GetReviveBlock().orientation->w, turned.w);
  EXPECT_FLOAT_EQ(effects.GetReviveBlock().orientation->z, turned.z);
  effects.Uninit();
  system.Shutdown();
}

TEST(MorphonEffectInstances, TheBoostJumpsFlamesFadeWithTheJump) {
  gmMorphonEffectInstances effects;
  effects.Init(Bit(46), 0, {});
  // The two nozzles sit on opposite sides of the origin, so a mix-up of the flames shows in the
  // sign of x.
  mlTransform a, b;
  a.SetTranslation(mlVector3D(1.0f, 0.0f, 0.0f));
  b.SetTranslation(mlVector3D(-1.0f, 0.0f, 0.0f));
  effects.BoostJumpStart(a, b, mlVector3D(0.0f, 0.0f, -3.0f));
  EXPECT_FLOAT_EQ(effects.GetBoostBlock(0).power, 1.0f);
  EXPECT_FLOAT_EQ(effects.GetBoostBlock(1).position->x, -1.0f);
  EXPECT_FLOAT_EQ(effects.GetBoostSmokeBlock().position->z, -3.0f);
  EXPECT_TRUE(effects.GetBoost(0)->IsStarted() && effects.GetBoost(1)->IsStarted() && effects.GetBoostSmoke()->IsStarted());
  effects.BoostJumping(a, b, 0.75f);
  // The power is one minus the jump's progress: 1 at the start, 1 − 0.75 = 0.25 here.
  EXPECT_FLOAT_EQ(effects.GetBoostBlock(1).power, 0.25f);
  effects.BoostJumpStop();
  EXPECT_FALSE(effects.GetBoost(0)->IsStarted());
  EXPECT_TRUE(effects.GetBoostSmoke()->IsStarted()) << "the smoke runs out by itself";
}

TEST(MorphonEffectInstances, OneFistGlowPerHandNameLitAndPutOutTheSwingAndImpactOnEveryNode) {
  gmMorphonEffectInstances effects;
  // The list tries each case: a hand, the same hand name again, a node that is no hand, and
  // another hand. The repeated name gets no second glow, so nodes 0 and 3 have one, while swing
  // and impact exist for all four.
  const std::vector<std::string> nodes = {"RHand", "RHand", "LFoot", "LHand"};
  effects.Init(Bit(32), 0, nodes);
  ASSERT_EQ(effects.GetMeleeCount(), 4);
  const bool enhanced[4] = {true, false, false, true};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(effects.GetMelee(i)->enhance != nullptr, enhanced[i]) << i;
    EXPECT_NE(effects.GetMelee(i)->swing, nullptr) << i;
    EXPECT_NE(effects.GetMelee(i)->impact, nullptr) << i;
  }
  EXPECT_EQ(effects.GetMelee(4), nullptr);
  std::vector<mlTransform> places(4);
  // Places are indexed by node and not by glow. The second glow belongs to node 3 and must take
  // the fourth place, x = 3; counting glows would give it x = 1.
  for (int i = 0; i < 4; ++i) places[static_cast<std::size_t>(i)].SetTranslation(mlVector3D(static_cast<float>(i), 0.0f, 0.0f));
  effects.MeleeFists(true, places, gmMorphonMeleeEffects::EffectType(1, true));
  EXPECT_TRUE(effects.GetMelee(0)->enhance->IsStarted());
  EXPECT_TRUE(effects.GetMelee(3)->enhance->IsStarted());
  EXPECT_FLOAT_EQ(effects.GetMelee(3)->enhanceBlock.position->x, 3.0f);
  EXPECT_EQ(effects.GetMelee(3)->enhanceBlock.type, 3);
  // Putting the glows out passes no places at all, so this path must not index the list.
  effects.MeleeFists(false, {}, 0);
  EXPECT_FALSE(effects.GetMelee(0)->enhance->IsStarted());
  EXPECT_FALSE(effects.GetMelee(3)->enhance->IsStarted());
  // The swing starts once while it plays; the impact faces back along the blow.
  effects.MeleeSwing(2, mlVector3D(1.0f, 2.0f, 3.0f), mlVector3D(0.0f, 0.0f, 3.0f), 4);
  EXPECT_TRUE(effects.GetMelee(2)->swing->IsStarted());
  EXPECT_EQ(effects.GetMelee(2)->swingBlock.type, 4);
  effects.MeleeImpact(1, mlVector3D(), mlVector3D(0.0f, 1.0f, 0.0f), 2);
  // The stored direction is the blow negated: (0, 1, 0) goes in and y = -1 comes out.
  EXPECT_FLOAT_EQ(effects.GetMelee(1)->impactBlock.direction->y, -1.0f);
  EXPECT_TRUE(effects.GetMelee(1)->impact->IsStarted());
  effects.MeleeSwing(9, mlVector3D(), mlVector3D(), 0);  // no such node: nothing
  // The four records of the earlier Init have to go, since the count follows the new, empty node
  // list.
  effects.Init(Bit(37), 0, {});
  EXPECT_EQ(effects.GetMeleeCount(), 0) << "no hit nodes, no records";
}

}  // namespace morphonEffectInstancesTest
