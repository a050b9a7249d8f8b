// The medium soldier's body on bodies from the battle fixture's pool: who carries the riot shield, the grenade
// and the block (the level's need of the grenade soldier and the placement's "HasShield" and "HasGrenades"), the
// shield's health never below 0, the break at the update after its health runs out (its effect once, its
// collision off, its plate no longer drawn), the shield lost with the soldier's own health, the wobble by where
// a hit lands, the regrowth up to its maximum, and the commands by index.
#include "game/enemies/soldiers/GM_ActorMediumGrunt.h"

#include "collision/PL_CollisionHelper.h"
#include "game/ai/commands/GM_ActorWeapon.h"
#include "game/ai/commands/GM_ActorWeaponBallistic.h"
#include "game/ai/commands/GM_EvadeCommand.h"
#include "game/actors/GM_DamageDetails.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/enemies/soldiers/GM_CreatureMediumGrunt.h"
#include "game/flow/level/GM_AnimLevelData.h"
#include "game/weapons/GM_WeaponTypes.h"
#include "game/flow/models/GM_ModelArchive.h"
#include "graphics/scene/GX_SceneManager.h"
#include "tests/game/ai/goals/TS_Battle.h"
#include "tests/support/TS_GraphicsLibrary.h"
#include "tests/support/TS_SampleFigure.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

class MediumBody : public tsBattle::Battle {
 protected:
  void TearDown() override {
    tsBattle::Battle::TearDown();
    m_archive.reset();
    m_scene.reset();
    m_graphics.reset();
  }
  // Before the body: the soldiers wear their figure (the disc's, made from data/Anim/MediumGrunt.figure), so
  // that the figure's shield plate is there to be shown or hidden.
  void WearFigure() {
    const ts::SampleFigure figure{"MediumGrunt"};
    if (!figure.Found()) GTEST_SKIP() << "no source folder";
    ASSERT_EQ(figure.error, "");
    m_graphics = std::make_unique<ts::GraphicsLibrary>();
    m_root.Write("Anim/MediumGrunt.gbin", figure.Write(true));
    m_scene.reset(gxSceneManager::LoadSceneNode("Anim/MediumGrunt", gxSceneFileFormat_Binary));
    ASSERT_NE(m_scene, nullptr);
    // The animation manager makes the soldiers' models through the level's model archive.
    m_archive = std::make_unique<gmModelArchive>();
  }
  gmActorMediumGrunt& Body(bool shieldLevel, const Fields& fields) {
    if (shieldLevel) NeedGrenadeSoldier();
    Begin(0, 1, "", {}, fields);
    Place(10, mlVector3D(100, 100, 1));
    auto* body = dynamic_cast<gmActorMediumGrunt*>(AI(10)->GetActor());
    EXPECT_NE(body, nullptr);
    return *body;
  }
  gmActorMediumGrunt& Shielded() { return Body(true, {{"HasShield", "true"}}); }
  static gmCommandBase* Command(gmActorMediumGrunt& body, int index) {
    return body.GetCommand(static_cast<gmActorSimple::CommandIndex>(index));
  }

  std::unique_ptr<ts::GraphicsLibrary> m_graphics;
  std::unique_ptr<gxSceneNode> m_scene;
  std::unique_ptr<gmModelArchive> m_archive;
};

struct EquipCase {
  const char* name;
  bool shieldLevel;
  Fields fields;
  bool shield, grenades, variant;
};

class MediumEquipment : public MediumBody, public testing::WithParamInterface<EquipCase> {};

TEST_P(MediumEquipment, TheShieldGrenadeAndBlockComeOnlyWithTheGrenadeSoldiersLevelAndThePlacementsBits) {
  const EquipCase& c = GetParam();
  WearFigure();
  gmActorMediumGrunt& body = Body(c.shieldLevel, c.fields);
  EXPECT_EQ(gmActorMediumGrunt::IsShieldVariant(), c.variant);
  const float full = gmCreatureMediumGrunt::s_riotShieldInitialHealth * body.GetHealthMultiplier();
  EXPECT_FLOAT_EQ(body.GetRiotShieldMaxHealth(), c.shield ? full : 0.0f);
  EXPECT_FLOAT_EQ(body.GetRiotShieldHealth(), body.GetRiotShieldMaxHealth());
  EXPECT_EQ(body.IsRiotShieldStanding(), c.shield);
  EXPECT_EQ(body.IsRiotShieldPlateShown(), c.shield) << "the figure's plate only on a soldier with a shield";
  // The grenade command answers only for a creature with grenades; by its index it is there in every shield
  // variant, and so are the block and the grenade weapon.
  EXPECT_EQ(body.GetGrenadeCommand() != nullptr, c.grenades);
  EXPECT_EQ(Command(body, gmActorMediumGrunt::c_commandGrenade) != nullptr, c.variant);
  EXPECT_EQ(body.GetShieldCommand() != nullptr, c.variant);
  EXPECT_EQ(body.GetGrenadeWeapon() != nullptr, c.variant);
  if (c.variant) {
    EXPECT_EQ(body.GetGrenadeWeapon()->GetSetup()->weaponType, gmWeaponTypes::WeaponType_GrenadeMG);
  }
  // Never standing, it never breaks either.
  body.Update(0.1f);
  EXPECT_EQ(body.GetRiotShieldBreaks(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    LevelAndBits, MediumEquipment,
    testing::Values(
        EquipCase{"BothBits", true, {{"HasShield", "true"}, {"HasGrenades", "true"}}, true, true, true},
        EquipCase{"NoShieldBit", true, {{"HasShield", "false"}, {"HasGrenades", "true"}}, false, true, true},
        EquipCase{"NoGrenadeBit", true, {{"HasShield", "true"}, {"HasGrenades", "false"}}, true, false, true},
        EquipCase{"NoGrenadeSoldierInTheLevel", false, {{"HasShield", "true"}, {"HasGrenades", "true"}}, false, false,
                  false}),
    [](const testing::TestParamInfo<EquipCase>& info) { return std::string(info.param.name); });

TEST_F(MediumBody, EveryMediumSoldierHasItsRifleAndItsCommandsByIndex) {
  gmActorMediumGrunt& body = Body(false, {});
  ASSERT_NE(body.GetMainWeapon(), nullptr);
  const gmActorWeaponSetup& rifle = *body.GetMainWeapon()->GetSetup();
  EXPECT_EQ(rifle.weaponType, gmWeaponTypes::WeaponType_LaserMG);
  EXPECT_TRUE(rifle.protectFriends);
  EXPECT_EQ(rifle.protectedCreatureTypes & 0x400ull, 0u) << "light soldiers in the way do not hold its fire";
  EXPECT_EQ(rifle.protectedCreatureTypes & 0x800ull, 0x800ull) << "medium soldiers do";
  // Dive and seat evade are evades of their own; the ride is there too; other indexes answer nothing.
  auto* dive = dynamic_cast<gmEvadeCommand*>(Command(body, gmActorMediumGrunt::c_commandDive));
  auto* seat = dynamic_cast<gmEvadeCommand*>(Command(body, gmActorMediumGrunt::c_commandSeatEvade));
  ASSERT_NE(dive, nullptr);
  ASSERT_NE(seat, nullptr);
  EXPECT_NE(dive, body.GetEvadeCommand());
  EXPECT_NE(seat, dive);
  EXPECT_EQ(dive->GetData()->arcTime, 0.33f);
  EXPECT_EQ(seat->GetData()->landingDrop, 5.0f);
  EXPECT_EQ(seat->GetData()->animations[gmEvadeCommand::Set_Left][gmEvadeCommand::Slot_Landing],
            gmActorMediumGrunt::Anim_JumpLandOnSeat);
  EXPECT_NE(Command(body, gmActorMediumGrunt::c_commandRide), nullptr);
  for (int other : {0, 29, 31, 42, 44, 47}) EXPECT_EQ(Command(body, other), nullptr) << other;
  EXPECT_NE(body.GetShuffleCommand(), nullptr);
  EXPECT_NE(body.GetMeleeComboCommand(), nullptr) << "its table has the punches and the uppercut";
  EXPECT_EQ(body.GetShieldCommand(), nullptr);
}

TEST_F(MediumBody, AShieldSetBelowNothingHoldsNoneAndBreaksOnceAtTheNextUpdate) {
  WearFigure();
  gmActorMediumGrunt& body = Shielded();
  ASSERT_TRUE(body.IsRiotShieldStanding());
  ASSERT_NE(body.GetRiotShieldEffect(), nullptr);
  EXPECT_TRUE(body.GetRiotShieldEffect()->IsStarted());
  EXPECT_FALSE(body.GetRiotShieldBreakEffect()->IsStarted());
  body.SetRiotShieldHealth(-5.0f, nullptr);
  EXPECT_EQ(body.GetRiotShieldHealth(), 0.0f);
  EXPECT_TRUE(body.IsRiotShieldStanding()) << "until the body's update";
  EXPECT_TRUE(body.IsRiotShieldPlateShown());
  body.Update(0.1f);
  EXPECT_FALSE(body.IsRiotShieldStanding());
  EXPECT_FALSE(body.IsRiotShieldPlateShown()) << "a broken shield's plate is not drawn";
  EXPECT_EQ(body.GetRiotShieldBreaks(), 1);
  EXPECT_TRUE(body.GetRiotShieldBreakEffect()->IsStarted());
  EXPECT_FALSE(body.GetRiotShieldEffect()->IsStarted());
  EXPECT_EQ(body.GetRiotShieldCollision()->entity, nullptr) << "its collision off";
  for (int i = 0; i < 20; ++i) body.Update(0.1f);
  EXPECT_EQ(body.GetRiotShieldBreaks(), 1) << "once";
  EXPECT_EQ(body.GetRiotShieldHealth(), 0.0f) << "a broken shield does not regrow";
  // A hit on the broken shield neither revives it nor breaks it again.
  body.SetRiotShieldHealth(30.0f, nullptr);
  body.Update(0.1f);
  EXPECT_FALSE(body.IsRiotShieldStanding());
  EXPECT_EQ(body.GetRiotShieldBreaks(), 1);
}

// However his health is spent, the soldier's standing shield goes with him at his next update: it stops no
// more shots (collision off), is not drawn, does not shatter, and nothing brings it back on that body.
struct SpentCase {
  const char* name;
  float health;  // his own health before the blow; the blow takes this much and more
  float shield;  // the shield's health when the blow lands; below 0: whole
};

class MediumSpent : public MediumBody, public testing::WithParamInterface<SpentCase> {};

TEST_P(MediumSpent, ASoldierWhoseHealthIsSpentLosesHisShieldWithoutItsShatter) {
  const SpentCase& c = GetParam();
  WearFigure();
  gmActorMediumGrunt& body = Shielded();
  body.Update(0.1f);
  ASSERT_TRUE(body.IsRiotShieldStanding());
  ASSERT_TRUE(body.IsRiotShieldPlateShown());
  if (c.shield >= 0.0f) body.SetRiotShieldHealth(c.shield, nullptr);
  body.SetHealth(c.health);
  gmDamageDetails blow;
  blow.amount = c.health + 10.0f;
  blow.direction = mlVector3D(1.0f, 0.0f, 0.0f);
  body.TakeDamage(blow);
  ASSERT_LE(body.GetHealth(), 0.0f);
  body.Update(0.1f);
  EXPECT_FALSE(body.IsRiotShieldStanding());
  EXPECT_EQ(body.GetRiotShieldCollision()->entity, nullptr) << "its collision off";
  EXPECT_FALSE(body.GetRiotShieldEffect()->IsStarted());
  EXPECT_FALSE(body.IsRiotShieldPlateShown()) << "not drawn where he fell or burst";
  EXPECT_EQ(body.GetRiotShieldHealth(), 0.0f);
  EXPECT_FALSE(body.GetRiotShieldBreakEffect()->IsStarted()) << "no shatter";
  EXPECT_EQ(body.GetRiotShieldBreaks(), 0);
  body.SetRiotShieldHealth(30.0f, nullptr);
  for (int i = 0; i < 10; ++i) body.Update(0.1f);
  EXPECT_FALSE(body.IsRiotShieldStanding());
  EXPECT_FALSE(body.IsRiotShieldPlateShown());
}

INSTANTIATE_TEST_SUITE_P(HowItGoes, MediumSpent,
                         testing::Values(SpentCase{"WholeShield", 60.0f, -1.0f}, SpentCase{"StruckShield", 60.0f, 0.5f},
                                         SpentCase{"LastSliverOfHealth", 0.01f, -1.0f}),
                         [](const testing::TestParamInfo<SpentCase>& info) { return std::string(info.param.name); });

TEST_F(MediumBody, AHitTiltsTheShieldByWhereItLandsAndTheTiltSettlesInAQuarterSecond) {
  gmActorMediumGrunt& body = Shielded();
  body.Update(0.1f);
  struct Case {
    float above;
    float wobble;
  };
  for (const Case c : {Case{0.0f, 0.5f}, Case{0.01f, -0.5f}, Case{-1.0f, 0.5f}, Case{2.0f, -0.5f}}) {
    SCOPED_TRACE(c.above);
    mlVector3D hit = body.GetRiotShieldPosition();
    hit.z += c.above;
    body.SetRiotShieldHealth(body.GetRiotShieldHealth() - 1.0f, &hit);
    EXPECT_EQ(body.GetRiotShieldWobble(), c.wobble);
    body.Update(0.125f);
    EXPECT_NEAR(body.GetRiotShieldWobble(), c.wobble / 2.0f, 1e-5f);
    body.Update(0.1f);
    EXPECT_NE(body.GetRiotShieldWobble(), 0.0f);
    body.Update(0.025f);
    EXPECT_NEAR(body.GetRiotShieldWobble(), 0.0f, 1e-5f);
    body.Update(0.1f);
    EXPECT_EQ(body.GetRiotShieldWobble(), 0.0f) << "without passing 0";
  }
  // Without a hit position the tilt stays as it is.
  body.SetRiotShieldHealth(50.0f, nullptr);
  EXPECT_EQ(body.GetRiotShieldWobble(), 0.0f);
}

TEST_F(MediumBody, TheShieldRegrowsAtTheTypesRateUpToItsMaximumExactlyAndItsEffectShowsWhatIsMissing) {
  gmActorMediumGrunt& body = Shielded();
  const float full = body.GetRiotShieldMaxHealth();
  ASSERT_GT(full, 1.0f);
  body.SetRiotShieldHealth(full - 0.1f, nullptr);
  body.Update(0.1f);
  EXPECT_EQ(body.GetRiotShieldHealth(), full);
  body.Update(1.0f);
  EXPECT_EQ(body.GetRiotShieldHealth(), full);
  EXPECT_EQ(body.GetRiotShieldEffectPower(), 0.0f) << "a whole shield";
  body.SetRiotShieldHealth(full / 4.0f, nullptr);
  body.Update(0.5f);
  EXPECT_FLOAT_EQ(body.GetRiotShieldHealth(), full / 4.0f + 0.5f * gmCreatureMediumGrunt::s_riotShieldRegenerationRate);
  EXPECT_FLOAT_EQ(body.GetRiotShieldEffectPower(), 0.75f) << "the power is what was missing before the regrowth";
}

TEST_F(MediumBody, TheShieldsCollisionRidesBesideTheBodyAndFollowsIt) {
  gmActorMediumGrunt& body = Shielded();
  body.Update(0.1f);
  const mlVector3D at = body.GetRiotShieldPosition();
  EXPECT_LT((at - body.GetPosition()).Magnitude(), 2.0f) << "on the soldier, not where the level began";
  Place(10, mlVector3D(120, 100, 1));
  body.Update(0.1f);
  EXPECT_NEAR(body.GetRiotShieldPosition().x - at.x, 20.0f, 1e-3f);
  EXPECT_EQ(body.GetRiotShieldCollision()->userData, AI(10)) << "a hit on it names the soldier";
}

}  // namespace
