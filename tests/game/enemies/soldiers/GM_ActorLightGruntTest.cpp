// The light soldier's body: what it lacks, the side each hit comes from and the flinch it plays, its gun's aim
// error under the difficulty scale, its two runs (the steering each follows, switched by alertness) and its
// search, which ends by itself.
#include "game/enemies/soldiers/GM_ActorLightGrunt.h"
#include "game/enemies/soldiers/GM_CreatureLightGrunt.h"

#include "game/actors/GM_DamageDetails.h"
#include "game/actors/actors/GM_ActorInterestPointInfo.h"
#include "game/actors/commands/GM_SearchCommand_Animated.h"
#include "game/ai/commands/GM_ActorWeapon.h"
#include "game/ai/commands/GM_MoveBiped.h"
#include "game/ai/commands/UT_SteeringPath.h"
#include "game/enemies/commands/GM_ShadelingMeleeHitReaction.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameDifficultyData.h"
#include "game/flow/metagame/GM_MetaGameStaticData.h"

#include <gtest/gtest.h>

#include <string>

namespace lightBodyTest {

// The light soldier's mind with the body the test gives it.
struct Grunt : gmCreatureLightGrunt {
  Grunt() : gmCreatureLightGrunt(nullptr) {}
  // The tests pair Wear(&body) with Wear(nullptr) at their end. The body is declared after the
  // mind and so is destroyed first, and without the second call the mind would still point at a
  // body that is gone.
  void Wear(gmActorBase* actor) { SetActor(actor); }
};

TEST(LightSoldierBody, ItHasNoPunchComboEvadeCrouchOrShield) {
  gmActorLightGrunt body;
  // Startup alone is enough for the commands to be there: the body has neither a creature nor a
  // place in the world yet.
  body.Startup();
  EXPECT_EQ(body.GetPunchCommand(), nullptr);
  EXPECT_EQ(body.GetMeleeComboCommand(), nullptr);
  EXPECT_EQ(body.GetEvadeCommand(), nullptr);
  EXPECT_EQ(body.GetCrouchCommand(), nullptr);
  EXPECT_EQ(body.GetShieldCommand(), nullptr);
  // What it has.
  EXPECT_NE(body.GetDropFromSkyCommand(), nullptr);
  EXPECT_NE(body.GetJumpCommand(), nullptr);
  EXPECT_NE(body.GetKnockDownCommand(), nullptr);
  EXPECT_NE(body.GetDeathCommand(), nullptr);
  EXPECT_NE(body.GetTurnCommand(), nullptr);
  EXPECT_NE(body.GetIdleCommand(), nullptr);
}

TEST(LightSoldierBody, EachSideOfAHitChoosesItsFlinchAndThereIsNoKnockBack) {
  struct Case {
    const char* name;
    // The clip names the side the blow came from, which is opposite to the push. A blow from the
    // left, where +y is, drives the body toward -y, so the push (0, -1, 0) has to give IMPACTL.
    mlVector3D push;
    const char* clip;
  };
  // The body faces +x, its left is +y; the push is the way the blow drives it.
  const Case cases[] = {
      {"from behind", mlVector3D(1.0f, 0.0f, 0.0f), "IMPACTREAR"},
      {"from the front", mlVector3D(-1.0f, 0.0f, 0.0f), "IMPACTFRONT"},
      {"from its left", mlVector3D(0.0f, -1.0f, 0.0f), "IMPACTL"},
      {"from its right", mlVector3D(0.0f, 1.0f, 0.0f), "IMPACTR"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Grunt grunt;
    gmActorLightGrunt body;
    body.Startup();
    // With the identity rotation the body's own axes are the world's, so the pushes in the table
    // can be written as world directions without turning them.
    body.Initialise(mlVector3DZero, mlQuaternionIdentity, &grunt);
    grunt.Wear(&body);
    // Health far above the blow's 5, so that the hit does not spend it and the case stays one of
    // flinching.
    body.SetHealth(100.0f);
    // The cast checks which kind of command the body made, and the clip it chose can only be read
    // through that type.
    auto* flinch = dynamic_cast<gmShadelingMeleeHitReaction*>(body.GetMeleeHitReactionCommand());
    ASSERT_NE(flinch, nullptr);
    // -1 is no row of the animation table, which is how the flinch's data says that there is no
    // knock back.
    EXPECT_EQ(flinch->GetData()->knockBackAnim, -1);
    gmDamageDetails hit;
    hit.amount = 5.0f;
    hit.direction = c.push;
    body.TakeDamage(hit);
    // The row is checked against both ends of the table before it is used as an index. These are
    // ASSERTs because a row of -1 would make the lookup below read outside the table.
    const int row = flinch->GetHitAnimID();
    ASSERT_GE(row, 0);
    ASSERT_LT(row, gmActorLightGrunt::Anim_Count);
    // Made into a std::string so that the letters are compared; two plain char pointers would be
    // compared by address.
    EXPECT_EQ(std::string(gmActorLightGrunt::c_animTable[row].name), c.clip);
    body.Uninitialise();
    grunt.Wear(nullptr);
  }
}

TEST(LightSoldierBody, ItsGunsAimErrorIsTwentyTwentyFiveTimesTheDifficultyScale) {
  auto* difficulty = const_cast<gmMetaGameDifficultyData*>(gmMetaGame::GetStaticData()->GetDifficultyData(0));
  ASSERT_NE(difficulty, nullptr);
  // The difficulty record belongs to the game's static data and not to this test, so it is copied
  // whole before the loop writes to it.
  const gmMetaGameDifficultyData saved = *difficulty;
  struct Case {
    float scale;
    mlVector3D error;
  };
  // The full error is (20, 20, 5) at scale 1. At scale 0.5 each axis is halved, giving (10, 10,
  // 2.5), so the second case shows that the scale reaches z as well as x and y.
  for (const Case& c : {Case{1.0f, mlVector3D(20.0f, 20.0f, 5.0f)}, Case{0.5f, mlVector3D(10.0f, 10.0f, 2.5f)}}) {
    SCOPED_TRACE(c.scale);
    // Written before Startup, with a new body for each scale, so that no weapon made under the
    // former scale is read again.
    difficulty->m_hitPredictionErrorScale = c.scale;
    gmActorLightGrunt body;
    body.Startup();
    ASSERT_NE(body.GetMainWeapon(), nullptr);
    const mlVector3D& error = body.GetMainWeapon()->GetInterest()->GetPredictionError();
    EXPECT_FLOAT_EQ(error.x, c.error.x);
    EXPECT_FLOAT_EQ(error.y, c.error.y);
    EXPECT_FLOAT_EQ(error.z, c.error.z);
    // The gun: friends protected, fired from its forearm at its offset.
    const gmActorWeaponSetup& gun = *body.GetMainWeapon()->GetSetup();
    EXPECT_EQ(gun.weaponType, gmWeaponTypes::WeaponType_LaserLG);
    EXPECT_TRUE(gun.protectFriends);
    EXPECT_EQ(gun.protectedCreatureTypes, 0x79D0FFC00ull);
    EXPECT_FLOAT_EQ(gun.muzzleOffset.x, 1.4f);
    EXPECT_FLOAT_EQ(gun.muzzleOffset.y, 0.2f);
    EXPECT_FLOAT_EQ(gun.muzzleOffset.z, 0.15f);
  }
  *difficulty = saved;
}

TEST(LightSoldierBody, ItRunsOnItsPatrolSteeringUntilAlertAndOnItsAlertSteeringWhileAlert) {
  struct Record {
    const char* name;
    // Held by reference, since the steering records are single static objects; the second half of
    // the test tells them apart by their addresses.
    const utSteeringPath_StaticData& steering;
    float speed, turnRate, turnAcceleration, lookAhead, slow, radius;
  };
  const Record records[] = {
      {"patrol", gmActorLightGrunt::GetPatrolSteering(), 5.625f, 2.0943952f, 25.132742f, 2.25f, 0.4f, 5.5f},
      {"alert", gmActorLightGrunt::GetAlertSteering(), 7.5f, 7.5398226f, 140.0f, 4.0f, 0.5f, 6.5f},
  };
  for (const Record& r : records) {
    SCOPED_TRACE(r.name);
    EXPECT_FLOAT_EQ(r.steering.maxSpeed, r.speed);
    EXPECT_FLOAT_EQ(r.steering.maxTurnRate, r.turnRate);
    EXPECT_FLOAT_EQ(r.steering.maxTurnAcceleration, r.turnAcceleration);
    EXPECT_FLOAT_EQ(r.steering.forceLookAhead, r.lookAhead);
    EXPECT_FLOAT_EQ(r.steering.slowFraction, r.slow);
    EXPECT_FLOAT_EQ(r.steering.influenceRadius, r.radius);
    EXPECT_FLOAT_EQ(r.steering.velocityLookAheadTime, 0.1f);
    // The record defaults stay.
    EXPECT_FLOAT_EQ(r.steering.maxAcceleration, 15.0f);
    EXPECT_EQ(r.steering.avoidCreatureTypes, 0x79D0FFC00ull);
  }
  Grunt grunt;
  gmActorLightGrunt body;
  body.Startup();
  body.Initialise(mlVector3DZero, mlQuaternionIdentity, &grunt);
  grunt.Wear(&body);
  // Asks the body for its move command afresh at each call, because the switch of alertness may
  // change which command or which steering it answers with. A missing link in the chain gives
  // null, so the expectation fails instead of the test crashing.
  auto steeringOf = [&body]() -> const utSteeringPath_StaticData* {
    auto* run = dynamic_cast<gmMoveBiped*>(body.GetMoveCommand());
    return run != nullptr && run->GetSteeringPath() != nullptr ? run->GetSteeringPath()->GetStaticData() : nullptr;
  };
  // Alertness is set outright before the first look, so the test does not lean on the state a new
  // body starts in. Going off, on and off again shows that the switch works in both directions.
  body.SetAlert(false);
  // The addresses are compared, so a copy with equal values would not pass: the run has to follow
  // this very record.
  EXPECT_EQ(steeringOf(), &gmActorLightGrunt::GetPatrolSteering());
  body.SetAlert(true);
  EXPECT_EQ(steeringOf(), &gmActorLightGrunt::GetAlertSteering());
  body.SetAlert(false);
  EXPECT_EQ(steeringOf(), &gmActorLightGrunt::GetPatrolSteering());
  // Both runs play "RUN", aim on "RUNSHOOT" and shoot its gun.
  auto* run = dynamic_cast<gmMoveBiped*>(body.GetMoveCommand());
  ASSERT_NE(run, nullptr);
  EXPECT_EQ(run->GetStaticData().anims[gmMoveBipedStaticData::Anim_Walk], gmActorLightGrunt::Anim_Run);
  EXPECT_EQ(run->GetStaticData().anims[gmMoveBipedStaticData::Anim_AimWalk], gmActorLightGrunt::Anim_RunShoot);
  // The same weapon object the body owns, not another one with the same setup.
  EXPECT_EQ(run->GetStaticData().weapons[0], body.GetMainWeapon());
  body.Uninitialise();
  grunt.Wear(nullptr);
}

TEST(LightSoldierBody, ItsSearchLooksAboutOnItsOwnAnimationsAndABodyWithoutItsFigureEndsAtOnce) {
  gmActorLightGrunt body;
  body.Startup();
  auto* search = dynamic_cast<gmSearchCommand_Animated*>(body.GetSearchCommand());
  ASSERT_NE(search, nullptr);
  // The search command is shared in kind with other bodies, so what makes it this soldier's is the
  // three rows of its own table that it was given.
  EXPECT_EQ(search->GetSearchAnim(), gmActorLightGrunt::Anim_Search);
  EXPECT_EQ(search->GetLeftAnim(), gmActorLightGrunt::Anim_AlertLeft);
  EXPECT_EQ(search->GetRightAnim(), gmActorLightGrunt::Anim_AlertRight);
  // Without a creature it is not searching for a lost enemy: the general look about.
  EXPECT_TRUE(search->Start());
  EXPECT_EQ(search->GetMode(), gmSearchCommand_Animated::Mode_Search);
  EXPECT_EQ(search->GetCurrentAnim(), gmActorLightGrunt::Anim_Search);
  // No figure: nothing plays the look, so the search is over; it neither holds its starter nor fails.
  EXPECT_FALSE(search->IsActive());
  // Updating and stopping a search that is already over must do no harm, and IsActive is asked
  // once more because neither call may bring it back to life.
  search->Update(0.1f);
  search->SnapStop();
  EXPECT_FALSE(search->IsActive());
}

}  // namespace lightBodyTest
