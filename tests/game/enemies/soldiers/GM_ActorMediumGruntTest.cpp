// The medium soldier's riot shield on bodies from the battle fixture's pool: who carries it (the level's need
// of the grenade soldier and the placement's "HasShield"), its health never below 0, the break at the update
// after its health runs out, the wobble by where a hit lands, and the regrowth up to its maximum.
#include "game/actors/actors/GM_ActorMediumGrunt.h"

#include "game/actors/creatures/GM_CreatureMediumGrunt.h"
#include "game/flow/level/GM_AnimLevelData.h"
#include "tests/game/ai/goals/TS_Battle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class MediumBody : public tsBattle::Battle {
 protected:
  gmActorMediumGrunt& Shielded() {
    NeedGrenadeSoldier();
    Begin(0, 1, "", {}, {{"HasShield", "true"}});
    Place(10, mlVector3D(100, 100, 1));
    auto* body = dynamic_cast<gmActorMediumGrunt*>(AI(10)->GetActor());
    EXPECT_NE(body, nullptr);
    return *body;
  }
  // Soldier 10's shield: standing at the type's health times the body's multiplier, or absent (maximum 0).
  void ExpectShield(bool shield) {
    auto* body = dynamic_cast<gmActorMediumGrunt*>(AI(10)->GetActor());
    ASSERT_NE(body, nullptr);
    const float full = gmCreatureMediumGrunt::s_riotShieldInitialHealth * body->GetHealthMultiplier();
    EXPECT_FLOAT_EQ(body->GetRiotShieldMaxHealth(), shield ? full : 0.0f);
    EXPECT_FLOAT_EQ(body->GetRiotShieldHealth(), body->GetRiotShieldMaxHealth());
    EXPECT_EQ(body->IsRiotShieldStanding(), shield);
    // Never standing, it never breaks either.
    body->Update(0.1f);
    EXPECT_EQ(body->GetRiotShieldBreaks(), 0);
  }
};

TEST_F(MediumBody, TheGrenadeSoldiersLevelAndTheShieldFieldGiveAShield) {
  NeedGrenadeSoldier();
  Begin(0, 1, "", {}, {{"HasShield", "true"}, {"HasGrenades", "true"}});
  ExpectShield(true);
}

TEST_F(MediumBody, WithoutTheShieldFieldTheMaximumIsNothing) {
  NeedGrenadeSoldier();
  Begin(0, 1, "", {}, {{"HasShield", "false"}, {"HasGrenades", "true"}});
  ExpectShield(false);
}

TEST_F(MediumBody, ALevelWithoutTheGrenadeSoldierHasNoShieldWhateverTheFieldSays) {
  Begin(0, 1, "", {}, {{"HasShield", "true"}, {"HasGrenades", "true"}});
  EXPECT_FALSE(gmActorMediumGrunt::IsShieldVariant());
  ExpectShield(false);
}

TEST_F(MediumBody, AShieldSetBelowNothingHoldsNoneAndBreaksOnceAtTheNextUpdate) {
  gmActorMediumGrunt& body = Shielded();
  ASSERT_TRUE(body.IsRiotShieldStanding());
  body.SetRiotShieldHealth(-5.0f, nullptr);
  EXPECT_EQ(body.GetRiotShieldHealth(), 0.0f);
  EXPECT_TRUE(body.IsRiotShieldStanding()) << "until the body's update";
  body.Update(0.1f);
  EXPECT_FALSE(body.IsRiotShieldStanding());
  EXPECT_EQ(body.GetRiotShieldBreaks(), 1);
  for (int i = 0; i < 20; ++i) body.Update(0.1f);
  EXPECT_EQ(body.GetRiotShieldBreaks(), 1) << "once";
  EXPECT_EQ(body.GetRiotShieldHealth(), 0.0f) << "a broken shield does not regrow";
  // A hit on the broken shield neither revives it nor breaks it again.
  body.SetRiotShieldHealth(30.0f, nullptr);
  body.Update(0.1f);
  EXPECT_FALSE(body.IsRiotShieldStanding());
  EXPECT_EQ(body.GetRiotShieldBreaks(), 1);
}

TEST_F(MediumBody, AHitTiltsTheShieldByWhereItLandsAndTheTiltSettlesInAQuarterSecond) {
  gmActorMediumGrunt& body = Shielded();
  const mlVector3D centre = body.GetRiotShieldPosition();
  struct Case {
    float above;
    float wobble;
  };
  for (const Case c : {Case{0.0f, 0.5f}, Case{0.01f, -0.5f}, Case{-1.0f, 0.5f}, Case{2.0f, -0.5f}}) {
    SCOPED_TRACE(c.above);
    mlVector3D hit = centre;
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

TEST_F(MediumBody, TheShieldRegrowsAtTheTypesRateUpToItsMaximumExactly) {
  gmActorMediumGrunt& body = Shielded();
  const float full = body.GetRiotShieldMaxHealth();
  ASSERT_GT(full, 1.0f);
  body.SetRiotShieldHealth(full - 0.1f, nullptr);
  body.Update(0.1f);
  EXPECT_EQ(body.GetRiotShieldHealth(), full);
  body.Update(1.0f);
  EXPECT_EQ(body.GetRiotShieldHealth(), full);
  body.SetRiotShieldHealth(full / 2.0f, nullptr);
  body.Update(0.5f);
  EXPECT_FLOAT_EQ(body.GetRiotShieldHealth(), full / 2.0f + 0.5f * gmCreatureMediumGrunt::s_riotShieldRegenerationRate);
}

}  // namespace
