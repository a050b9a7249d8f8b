// The looping attack (turning by the twist, aiming, volleys and continuous fire, the retry delay, when it may
// be interrupted and stopped), the grenade throw (short throws, speed, turns), the mortar's two barrels (the
// reload wait, the squad order's clean shot) and the missile volley that need not be the active command.
#include "game/ai/commands/GM_AttackLooping.h"

#include "game/enemies/others/GM_ActorArtilleryGuy.h"
#include "game/actors/actors/GM_ActorInterestPointInfo.h"
#include "game/actors/animation/GM_MeleeHitReaction.h"
#include "game/ai/commands/GM_ActorWeapon.h"
#include "game/ai/commands/GM_ActorWeaponBallistic.h"
#include "game/ai/commands/GM_AttackArtilleryGuyMortar.h"
#include "game/ai/commands/GM_AttackHeavyGruntMissile.h"
#include "game/ai/commands/GM_ThrowGrenadeCommand.h"
#include "game/ai/creature/GM_CreatureMessageManager.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/player/GM_PlayerManager.h"
#include "game/weapons/GM_WeaponBase2.h"
#include "game/weapons/GM_WeaponLogicAttributeArtillery.h"
#include "game/weapons/GM_WeaponManagerBase2.h"
#include "game/weapons/GM_WeaponSystem2.h"
#include "sound/game/GM_SoundRandom.h"
#include "tests/game/ai/TS_AICreature.h"
#include "tests/game/ai/commands/TS_CommandActor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;
constexpr float kDegree = 0.017453292f;

// The heading (radians) the body faces.
float Heading(const gmActorBase& actor) {
  const mlVector3D x = actor.GetOrientation().TransformVectorX();
  return std::atan2(x.y, x.x);
}

// A looping attack on the test actor (with or without a mixer) with two actor weapons of the test weapon
// type; the opponent is known at a chosen bearing.
class Looping : public tsCommand::Fixture {
 protected:
  // Builds the whole chain: a manager with weapons, two actor weapons drawing on it, and the
  // attack that holds them by raw pointer. Only the positive turn gets an animation; -1 stands for
  // none, so a negative turn has to manage without.
  explicit Looping(bool withMixer = true) : actor(Make(withMixer)), soldier(actor) {
    artillery.projectileMass = 1.0f;
    for (int i = 0; i < 4; ++i) manager.AddWeapon(new gmWeaponBase2(&artillery));
    weapons.SetWeaponManager(gmWeaponTypes::WeaponType_TestWeapon, &manager);
    for (auto& w : actorWeapons) {
      w = std::make_unique<gmActorWeapon>(&actor);
      w->GetSetup()->weaponType = gmWeaponTypes::WeaponType_TestWeapon;
      w->Initialise(&soldier, actor.GetAnimationActor()->GetNodeData(0));
    }
    attack = new gmAttackLooping(&actor);
    gmAttackLoopingSetup& s = *attack->GetSetup();
    s.weapons[0] = actorWeapons[0].get();
    s.weapons[1] = actorWeapons[1].get();
    s.turnAnimPositive = tsCommand::Alert;
    s.turnAnimNegative = -1;
    s.aimAnim = -1;
    s.aimHoldAnim = tsCommand::Loop;
    s.idleAnim = tsCommand::Idle;
    s.extraAnim = -1;
    actor.AddCommand(attack);  // the actor owns its commands
  }
  ~Looping() override {
    for (auto& w : actorWeapons) w.reset();
    // The player manager is static and its player was built on this fixture's scene, so the player
    // goes before the scene does and is not carried into the next test.
    gmPlayerManager::Clear();
  }
  // The opponent known `degrees` off the body's x axis, 10 away.
  void OpponentAt(float degrees, float distance = 10.0f) {
    // The bearing is laid out in world axes around the actor's position, without regard to the
    // body's orientation. It equals the twist only for a body at the identity orientation, which
    // is why tests that loop over cases reset the orientation first.
    const float a = degrees * kDegree;
    soldier.GetKnowledgeModel()->m_lastKnownPosition =
        actor.GetPosition() + mlVector3D(distance * std::cos(a), distance * std::sin(a), 0.0f);
  }
  // The opponent must be placed before this call, because the twist is worked out here from the
  // last known position. A failed ASSERT leaves only this helper, not the test that called it.
  void Begin() {
    actor.AddCommand(attack);
    ASSERT_TRUE(attack->Start());
    attack->UpdateTwist();
  }
  // Each step advances the mixer first, so the attack sees the animation progress of the same
  // frame. The check for null lets the fixture without a mixer use the same loop.
  void Run(int n, float dt = 0.1f) {
    for (int i = 0; i < n; ++i) {
      if (actor.GetMixer() != nullptr) actor.GetMixer()->UpdateAnimation(dt);
      attack->Update(dt);
    }
  }
  // The test weapon logs its calls as text, which lets a test compare what was fired, and in which
  // order, as a whole.
  Log& Calls(int i) { return actorWeapons[i]->GetWeapon()->calls; }

  gmWeaponSystem2 weapons;
  gmWeaponLogicAttributeArtillery artillery;
  gmWeaponManagerBase2 manager;
  tsCommand::Actor& actor;
  tsCommand::Soldier soldier;
  std::unique_ptr<gmActorWeapon> actorWeapons[2];
  gmAttackLooping* attack = nullptr;
  gxSceneNode scene;
};

struct TurnCase {
  float degrees;
  bool turns;
  int turnAnim;
  float duration;    // of the turn, seconds
  bool animPlays;    // the turn animation started
  float speed;       // its playback speed when started
};

TEST_F(Looping, TheTwistChoosesNoTurnOrATurnWithItsAnimationDurationAndSpeed) {
  // The duration is |degrees| / 180 seconds but at least 0.25: 15 degrees would give 0.083 and is
  // raised to 0.25, while 120 gives 0.667. The 1 s animation is sped up to fit, so 30 degrees in
  // 0.25 s plays at speed 4.
  const TurnCase cases[] = {
      {0.5f, false, -1, 0.0f, false, 0.0f},
      {-0.9f, false, -1, 0.0f, false, 0.0f},
      {15.0f, true, tsCommand::Alert, 0.25f, false, 0.0f},  // not above 20 degrees: no animation
      {-30.0f, true, -1, 0.25f, false, 0.0f},               // negative: the turn-in-place time scale
      {-120.0f, true, -1, 120.0f / 180.0f, false, 0.0f},
      // (an animation stopped fades out: those that start one come last)
      {30.0f, true, tsCommand::Alert, 0.25f, true, 4.0f},   // f = 30/180 clamped to 0.25
      {179.999f, true, tsCommand::Alert, 1.0f, true, 1.0f},  // whole length at normal speed
  };
  for (const TurnCase& c : cases) {
    SCOPED_TRACE(c.degrees);
    // Undoes the previous case: the heading it reached, its active state and its turn animation
    // would all distort the twist or the playing check of the next one.
    actor.GetAnimationActor()->SetOrientation(mlQuaternionIdentity);
    attack->SnapStop();
    actor.GetMixer()->StopAnim(tsCommand::Alert);
    OpponentAt(c.degrees);
    Begin();
    EXPECT_NEAR(attack->GetTwist(), c.degrees * kDegree, 1e-4f);
    Run(1);
    if (!c.turns) {
      // Below the turning threshold a single update already moves on to the weapon, with the retry
      // delay set.
      EXPECT_EQ(attack->GetMode(), &gmAttackLooping::Mode_AwaitWeaponReadyToFire);
      EXPECT_EQ(attack->GetDelay(), gmAttackLooping::c_retryDelay);
      continue;
    }
    ASSERT_EQ(attack->GetMode(), &gmAttackLooping::Mode_Turning);
    EXPECT_EQ(attack->GetTurnAnim(), c.turnAnim);
    EXPECT_NEAR(attack->GetTurnDuration(), c.duration, 1e-3f);
    EXPECT_EQ(actor.GetMixer()->IsPlaying(tsCommand::Alert), c.animPlays);
    if (c.animPlays) {
      EXPECT_NEAR(actor.GetMixer()->GetPlaybackSpeed(tsCommand::Alert), c.speed, 1e-3f);
    }
    EXPECT_TRUE(attack->IsMoving());
  }
}

TEST_F(Looping, ATurnEasesTheBodyRoundUntilItFacesTheOpponent) {
  // No case reaches 180 degrees, so the heading read back with atan2 cannot jump from pi to -pi
  // and the comparison of magnitudes below stays valid.
  for (float degrees : {-90.0f, -40.0f, 60.0f, 170.0f}) {
    SCOPED_TRACE(degrees);
    actor.GetAnimationActor()->SetOrientation(mlQuaternionIdentity);
    attack->SnapStop();
    OpponentAt(degrees);
    Begin();
    float previous = 0.0f;
    bool monotonic = true;
    // The release mode is reached only after the turn is done and the weapon has been asked to
    // fire; 40 updates of 0.1 s allow 4 s for that.
    for (int i = 0; i < 40 && attack->GetMode() != &gmAttackLooping::Mode_AwaitReleaseTrigger; ++i) {
      Run(1);
      const float h = Heading(actor);
      // Comparing magnitudes serves turns to either side; the 1e-4 allows for rounding in the
      // orientation.
      if (std::fabs(h) + 1e-4f < std::fabs(previous)) monotonic = false;
      previous = h;
    }
    EXPECT_TRUE(monotonic) << "never turns back";
    EXPECT_NEAR(Heading(actor), degrees * kDegree, 2e-3f);
  }
}

TEST_F(Looping, ARestOfUpToFiveDegreesIsTakenAtOnceAndMoreSendsItBackToCheckTheDirection) {
  struct Case {
    float rest;
    bool atOnce;
  };
  for (const Case c : {Case{4.0f, true}, Case{-4.9f, true}, Case{5.2f, false}, Case{-7.0f, false}}) {
    SCOPED_TRACE(c.rest);
    actor.GetAnimationActor()->SetOrientation(mlQuaternionIdentity);
    attack->SnapStop();
    // The attack first gets ready on an opponent dead ahead. Only then does the opponent move, so
    // the rest angle appears after the direction was already accepted.
    OpponentAt(0.0f);
    Begin();
    Run(1);
    ASSERT_EQ(attack->GetMode(), &gmAttackLooping::Mode_AwaitWeaponReadyToFire);
    actorWeapons[0]->GetWeapon()->fireResult = true;
    OpponentAt(c.rest);
    // The twist is a stored value, so it must be refreshed after the opponent has moved or the
    // next update would still work with 0.
    attack->UpdateTwist();
    Run(1);
    if (c.atOnce) {
      // A small rest is applied whole in this one update, without the turning mode, and the weapon
      // goes on to fire in the same step.
      EXPECT_NEAR(Heading(actor), c.rest * kDegree, 1e-4f);
      EXPECT_EQ(attack->GetMode(), &gmAttackLooping::Mode_AwaitReleaseTrigger);
    } else {
      EXPECT_NEAR(Heading(actor), 0.0f, 1e-6f) << "not turned";
      EXPECT_EQ(attack->GetMode(), &gmAttackLooping::Mode_CheckDirection);
    }
  }
}

TEST_F(Looping, AnOpponentKnownOnTheBodysOwnSpotGivesNoTwist) {
  // Straight above the body the horizontal offset is zero and defines no bearing. The twist has to
  // be exactly 0, as a NaN would spread into the body's orientation.
  soldier.GetKnowledgeModel()->m_lastKnownPosition = actor.GetPosition() + mlVector3D(0.0f, 0.0f, 3.0f);
  Begin();
  EXPECT_EQ(attack->GetTwist(), 0.0f);
  Run(3);
  EXPECT_FALSE(std::isnan(Heading(actor)));
  EXPECT_EQ(Heading(actor), 0.0f);
}

TEST_F(Looping, ContinuousFireStartsWithTheAnimationReleasesAtItsInstantAndFiresAgainAtOnce) {
  gmAttackLoopingSetup& s = *attack->GetSetup();
  s.fireAnim = tsCommand::Fire;
  // A positive duration selects continuous fire: the animation is held for that long while the
  // weapon keeps firing. The waiting test below uses -1 for single shots.
  s.fireDuration = 2.0f;
  s.releaseTime = 0.5f;
  OpponentAt(0.0f);
  Begin();
  Run(1);  // facing: ready to fire
  Run(1);  // the firing animation starts, held, and every weapon fires
  EXPECT_EQ(attack->GetMode(), &gmAttackLooping::Mode_AwaitReleaseTrigger);
  EXPECT_EQ(Calls(0), Log{"Fire"});
  EXPECT_TRUE(Calls(1).empty()) << "weapon count 1";
  EXPECT_FLOAT_EQ(attack->GetFireTimer(), 2.0f);
  EXPECT_FALSE(attack->Interruptable()) << "starting the beam is no volley";
  int updates = 0;
  while (Calls(0).size() == 1 && updates < 60) {
    Run(1);
    ++updates;
    // The attack may be interrupted just in the update that releases the weapon, which is when the
    // second entry appears in the log.
    EXPECT_EQ(attack->Interruptable(), Calls(0).size() > 1) << updates;
  }
  // Held for 2 s, then 0.5 s of the animation to the release.
  EXPECT_GE(updates, 24);
  // The expected value is 2.0 s held plus 0.5 s to the release, or 25 updates of 0.1 s; the range
  // allows for a frame lost or gained at the mode changes.
  EXPECT_LE(updates, 27);
  EXPECT_EQ(Calls(0), (Log{"Fire", "UnFire 0.0"}));
  EXPECT_EQ(attack->GetVolleys(), 1);
  Run(1);
  EXPECT_EQ(Calls(0), (Log{"Fire", "UnFire 0.0", "Fire"}));
  // The new burst begins with the release time already taken off: 2.0 - 0.5 = 1.5.
  EXPECT_FLOAT_EQ(attack->GetFireTimer(), 1.5f);
  EXPECT_EQ(attack->GetMode(), &gmAttackLooping::Mode_DummyDelay);
  EXPECT_FALSE(attack->Interruptable());
  Run(1);
  EXPECT_TRUE(attack->Stopping()) << "after a volley";
}

TEST_F(Looping, SingleShotsRepeatAndStoppingHoldsFromAVolleyToTheNextStart) {
  gmAttackLoopingSetup& s = *attack->GetSetup();
  s.fireAnim = tsCommand::Fire;
  s.releaseTime = 0.2f;
  s.weaponCount = 2;
  OpponentAt(0.0f);
  Begin();
  std::vector<int> volleys;
  std::vector<bool> stopping;
  for (int update = 1; update <= 60; ++update) {
    // A log that grows during the update marks a volley, so the check does not depend on the exact
    // frame of the release.
    const size_t before = Calls(0).size();
    Run(1);
    if (Calls(0).size() > before) {
      volleys.push_back(update);
      EXPECT_TRUE(attack->Interruptable());
    } else {
      EXPECT_FALSE(attack->Interruptable()) << update;
    }
    stopping.push_back(attack->Stopping());
    if (attack->GetMode() == &gmAttackLooping::Mode_AwaitReleaseTrigger) {
      EXPECT_FALSE(attack->Stopping()) << update;
    }
  }
  // Must stop the test on failure, because the first entry is used as an index below.
  ASSERT_GE(volleys.size(), 2u);
  EXPECT_EQ(Calls(0).size(), Calls(1).size()) << "both weapons each volley";
  // Volleys are numbered from 1 and the vector is indexed from 0. For a volley in update v, v - 1
  // is its own entry, v - 2 the one before it and v + 1 the one two updates later.
  EXPECT_FALSE(stopping[static_cast<size_t>(volleys[0] - 2)]) << "never before the first volley";
  // The volley's update, the animation's end, then the delay marks it.
  EXPECT_FALSE(stopping[static_cast<size_t>(volleys[0] - 1)]);
  EXPECT_TRUE(stopping[static_cast<size_t>(volleys[0] + 1)]);
  EXPECT_TRUE(attack->IsActive()) << "never ends by itself";
  attack->SnapStop();
  EXPECT_FALSE(attack->IsActive());
}

TEST_F(Looping, AWeaponNotReadyWaitsLongerTheLessTheRobotHasLeftToRecover) {
  gmPlayerManager::SetPlayer(std::make_unique<gmMorphonCreature>(0, scene, 0, mlVector3DZero, 0.0f, 1.0f));
  gmMorphonCreature* player = gmPlayerManager::GetPlayerCreature(0);
  struct Case {
    float recovery;
    float fireDuration;
    float delay;
  };
  // For single shots the wait is 1.75 s less the recovery time: 1.75 - 0.4 = 1.35. With continuous
  // fire there is no wait at all.
  for (const Case c : {Case{0.0f, -1.0f, 1.75f}, Case{0.4f, -1.0f, 1.35f}, Case{0.4f, 2.0f, 0.0f}}) {
    SCOPED_TRACE(c.recovery);
    attack->SnapStop();
    attack->GetSetup()->fireDuration = c.fireDuration;
    // The ragdoll state is what makes the weapon not ready, and it also allows an interruption.
    // That is why setting the state back to 0 below changes the answer without another update.
    player->SetState(gmMorphonCreature::c_ragdollState);  // not ready
    player->GetMorphonData().ragdollExitTimer = c.recovery;
    OpponentAt(0.0f);
    Begin();
    // The first update finds the opponent ahead; the second asks the weapon and gets the refusal
    // that sets the delay.
    Run(2);
    EXPECT_EQ(attack->GetMode(), &gmAttackLooping::Mode_DummyDelay);
    EXPECT_NEAR(attack->GetDelay(), c.delay, 1e-5f);
    EXPECT_TRUE(attack->Interruptable()) << "a ragdoll player";
    player->SetState(0);
    EXPECT_FALSE(attack->Interruptable());
  }
  EXPECT_TRUE(Calls(0).empty());
}

TEST_F(Looping, AHitAwaitingTheReleaseBreaksOffAndComesBackToAim) {
  gmAttackLoopingSetup& s = *attack->GetSetup();
  s.fireAnim = tsCommand::Fire;
  s.releaseTime = 0.5f;
  gmMeleeHitReaction reaction(&actor);
  reaction.SetHitAnimID(tsCommand::Hit);
  // The actor only borrows this local object, so the pointer is cleared again at the end of the
  // test, before the object goes.
  actor.meleeHit = &reaction;
  OpponentAt(0.0f);
  Begin();
  Run(3);
  ASSERT_EQ(attack->GetMode(), &gmAttackLooping::Mode_AwaitReleaseTrigger);
  // Raised while the shot is still pending, well ahead of the release at 0.5 s, so the next update
  // must drop the shot as well as change the mode.
  soldier.GetKnowledgeModel()->m_damageKnowledge.flags |= gmCreatureDamageKnowledge::c_flagBigHit;
  Run(1);
  EXPECT_EQ(attack->GetMode(), &gmAttackLooping::Mode_HitReaction);
  EXPECT_TRUE(Calls(0).empty());
  int updates = 0;
  while (attack->GetMode() == &gmAttackLooping::Mode_HitReaction && updates < 20) {
    Run(1);
    ++updates;
  }
  EXPECT_EQ(attack->GetMode(), &gmAttackLooping::Mode_AwaitWeaponReadyToFire);
  // Two seconds are enough to aim again and pass the release, which shows that the dropped shot
  // does not block later ones.
  Run(20);
  EXPECT_FALSE(Calls(0).empty()) << "fires after the reaction";
  actor.meleeHit = nullptr;
}

class LoopingWithoutMixer : public Looping {
 protected:
  LoopingWithoutMixer() : Looping(false) {}
};

TEST_F(LoopingWithoutMixer, FacingItWaitsADummyDelayBeforeAimingAndFiresWithoutATrigger) {
  // Half a degree is within the tolerance, so no turn comes before the delay.
  OpponentAt(0.5f);
  Begin();
  Run(1);
  EXPECT_EQ(attack->GetMode(), &gmAttackLooping::Mode_DummyDelay);
  EXPECT_EQ(attack->GetDelay(), gmAttackLooping::c_retryDelay);
  // The retry delay has run out within these 0.8 s.
  Run(8);
  EXPECT_EQ(attack->GetMode(), &gmAttackLooping::Mode_AwaitWeaponReadyToFire);
  Run(2);
  EXPECT_EQ(Calls(0), Log{"Fire"}) << "no firing animation: no trigger, the volley leaves at once";
}

// --- grenades ---

class Grenade : public Looping {
 protected:
  // Adds a third, ballistic actor weapon and a second command to the same actor. The negative turn
  // animation is left unset, so a turn to the right falls back on the turn-in-place animation.
  Grenade() {
    thrower = std::make_unique<gmActorWeaponBallistic>(&actor);
    thrower->GetSetup()->weaponType = gmWeaponTypes::WeaponType_TestWeapon;
    thrower->Initialise(&soldier, actor.GetAnimationActor()->GetNodeData(0));
    grenade = new gmThrowGrenadeCommand(&actor);
    gmThrowGrenadeSetup& s = *grenade->GetSetup();
    s.fireAnim = tsCommand::Fire;
    s.releaseTime = 0.3f;
    s.turnAnimPositive = tsCommand::Alert;
    s.turnInPlaceAnim = tsCommand::Loop;
    s.weaponCount = 1;
    s.weapons[0] = thrower.get();
    actor.AddCommand(grenade);
  }
  ~Grenade() override { thrower.reset(); }
  // Drives only the grenade command; the looping attack of the base fixture is never started in
  // these tests.
  void RunGrenade(int n, float dt = 0.1f) {
    for (int i = 0; i < n; ++i) {
      actor.GetMixer()->UpdateAnimation(dt);
      grenade->Update(dt);
    }
  }
  Log& Thrown() { return thrower->GetWeapon()->calls; }

  std::unique_ptr<gmActorWeaponBallistic> thrower;
  gmThrowGrenadeCommand* grenade = nullptr;
};

TEST_F(Grenade, NearTargetsAreAimedAtFarOnesFiveToTenShortAlwaysAtHorizontalSpeedTwenty) {
  struct Case {
    mlVector3D target;
    bool shortened;
  };
  const Case cases[] = {{mlVector3D(20, 0, 0), false},  {mlVector3D(0, -20, 2), false}, {mlVector3D(30, 0, 0), false},
                        {mlVector3D(40, 0, 0), true},   {mlVector3D(-30, 30, 0), true}, {mlVector3D(0, 80, -4), true}};
  // The shortfall is random. A fixed seed makes the sequence repeatable, and eight trials for each
  // target sample the range.
  gmSoundRandom::OwnSeed() = 77;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.target.x) + " " + std::to_string(c.target.y));
    for (int trial = 0; trial < 8; ++trial) {
      thrower->GetInterest()->SetInterest(c.target);
      // Calls the throw directly, without modes or animation, so that only the choice of target
      // and speed is tested.
      grenade->DoFire(thrower.get());
      const mlVector3D aimed = thrower->GetTarget();
      const mlVector3D flat(c.target.x, c.target.y, 0.0f);
      const float d = std::sqrt(flat.MagnitudeSquared());
      const mlVector3D shortBy = c.target - aimed;
      // Targets up to 30 away are aimed at as they are and those from 40 on are shortened; no case
      // lies in between.
      if (!c.shortened) {
        EXPECT_EQ(aimed.x, c.target.x);
        EXPECT_EQ(aimed.y, c.target.y);
      } else {
        const float r = std::sqrt(shortBy.MagnitudeSquared());
        EXPECT_GE(r, 5.0f - 1e-3f);
        EXPECT_LE(r, 10.0f + 1e-3f);
        // Along the line from the thrower.
        EXPECT_NEAR(shortBy.x * c.target.y - shortBy.y * c.target.x, 0.0f, 1e-2f * d);
        // The cross product above is near zero when the shortfall lies on the line to the target,
        // with a tolerance that grows with the distance. It cannot tell the two ends apart, so the
        // positive dot product shows that the aimed point falls on the near side.
        EXPECT_GT(shortBy.x * c.target.x + shortBy.y * c.target.y, 0.0f) << "short, not long";
      }
      // The throw writes its launch speed into the shared weapon attributes, scaled by the arc: at
      // an elevation of 60 degrees it would be 20 / 0.5 = 40.
      EXPECT_NEAR(artillery.startingSpeed * std::cos(thrower->GetElevation()), 20.0f, 1e-3f);
    }
  }
  // Six targets with eight trials each, and every throw reached the weapon.
  EXPECT_EQ(Thrown().size(), 48u);
}

TEST_F(Grenade, FacingTheOpponentItThrowsAtTheReleaseAndEnds) {
  OpponentAt(0.0f, 20.0f);
  // The weapon aims at its own interest point, which is separate from the knowledge that directs
  // the body, so both are given the same position.
  thrower->GetInterest()->SetInterest(soldier.GetKnowledgeModel()->m_lastKnownPosition);
  EXPECT_TRUE(grenade->Start(nullptr));
  EXPECT_FALSE(grenade->Start(nullptr)) << "active";
  EXPECT_EQ(actor.GetActiveCommand(), grenade);
  RunGrenade(1);
  EXPECT_EQ(grenade->GetMode(), &gmThrowGrenadeCommand::Mode_AwaitReleaseTrigger);
  EXPECT_TRUE(grenade->Interruptable());
  EXPECT_FALSE(grenade->Stopping());
  int updates = 0;
  while (Thrown().empty() && updates < 20) {
    RunGrenade(1);
    ++updates;
  }
  EXPECT_EQ(Thrown(), Log{"Fire"});
  // The release lies at 0.3 s and one update is already spent, so a throw before the second one
  // here would be early.
  EXPECT_GE(updates, 2);
  RunGrenade(1);
  EXPECT_FALSE(grenade->IsActive()) << "one throw per start";
  EXPECT_FALSE(grenade->Stopping());
}

TEST_F(Grenade, ATurnComesFirstAndAWeaponNotReadyAtTheReleaseThrowsNothing) {
  gmPlayerManager::SetPlayer(std::make_unique<gmMorphonCreature>(0, scene, 0, mlVector3DZero, 0.0f, 1.0f));
  OpponentAt(-90.0f, 20.0f);
  grenade->Start(nullptr);
  RunGrenade(1);
  EXPECT_EQ(grenade->GetMode(), &gmThrowGrenadeCommand::Mode_Turning);
  EXPECT_TRUE(grenade->IsMoving());
  EXPECT_TRUE(actor.GetMixer()->IsPlaying(tsCommand::Loop)) << "no negative turn animation: the turn in place";
  int updates = 0;
  while (grenade->GetMode() == &gmThrowGrenadeCommand::Mode_Turning && updates < 30) {
    RunGrenade(1);
    ++updates;
  }
  EXPECT_NEAR(Heading(actor), -90.0f * kDegree, 0.03f);
  // The player is made a ragdoll only after the turn, so the refusal comes at the release and not
  // before. The command still has to end, or it would keep the actor busy.
  gmPlayerManager::GetPlayerCreature(0)->SetState(gmMorphonCreature::c_ragdollState);
  RunGrenade(20);
  EXPECT_TRUE(Thrown().empty());
  EXPECT_FALSE(grenade->IsActive()) << "ends all the same";
}

// --- mortar ---

// An artillery soldier's body over the test prototype, with a mixer over the test set, whose attack command 0
// is the mortar.
class TestArtillery : public gmActorArtilleryGuy {
 public:
  // The prototype is stored before the body runs Startup, so MakeAnimationActor can rely on it.
  // During this constructor virtual calls resolve to this class, so a class derived from it could
  // not replace that function here.
  explicit TestArtillery(anAnimationPrototype* prototype) : m_prototype(prototype) {
    Startup();
    auto* mixer = new gmAnimationMixer;
    mixer->Startup(GetAnimationActor(), "CommandTest", nullptr);
    mixer->SetupAnimations(tsCommand::c_table, tsCommand::AnimCount, nullptr);
    SetMixer(mixer);
  }
  // Stays null until the fixture has built the mortar, since the command needs this finished body
  // first.
  gmCommandBase* GetAttackCommand(int index) override { return index == 0 ? mortar : nullptr; }
  gmCommandBase* mortar = nullptr;

 protected:
  anAnimationActor* MakeAnimationActor() override {
    auto* actor = new anAnimationActor(m_prototype, false);
    actor->KeepTransformAllocated();
    return actor;
  }

 private:
  anAnimationPrototype* m_prototype;
};

class Mortar : public tsCommand::Fixture {
 protected:
  // The body comes first, then the two barrels on it, and the mortar that refers to both last. The
  // barrels share one animation and release time, so any difference in when they fire comes from
  // the command itself.
  Mortar() : body(m_prototype.get()), soldier(body) {
    artillery.projectileMass = 1.0f;
    for (int i = 0; i < 2; ++i) manager.AddWeapon(new gmWeaponBase2(&artillery));
    weapons.SetWeaponManager(gmWeaponTypes::WeaponType_TestWeapon, &manager);
    for (auto& b : barrels) {
      b = std::make_unique<gmActorWeaponBallistic>(&body);
      b->GetSetup()->weaponType = gmWeaponTypes::WeaponType_TestWeapon;
      b->Initialise(&soldier, body.GetAnimationActor()->GetNodeData(0));
      b->GetInterest()->SetInterest(mlVector3D(60, 0, 0));
    }
    mortar = new gmAttackArtilleryGuyMortar(&body);
    for (int i = 0; i < 2; ++i) {
      WeaponInfo& info = mortar->GetSetup()->barrels[static_cast<size_t>(i)];
      info.weapon = barrels[i].get();
      info.anim = tsCommand::Alert;
      info.releaseTime = 0.2f;
    }
    body.mortar = mortar;
    body.AddCommand(mortar);
  }
  ~Mortar() override {
    for (auto& b : barrels) b.reset();
  }
  // Updates until `barrel` has fired or `limit` seconds pass; the seconds taken.
  float RunUntilFired(int barrel, float limit) {
    // Returns 0 if the barrel had fired already and about `limit` if it never did, so callers
    // compare the result with a bound below the limit.
    float t = 0.0f;
    while (barrels[barrel]->GetWeapon()->calls.empty() && t < limit) {
      if (body.GetMixer() != nullptr) body.GetMixer()->UpdateAnimation(0.05f);
      mortar->Update(0.05f);
      t += 0.05f;
    }
    return t;
  }

  TestArtillery body;
  tsCommand::Soldier soldier;
  gmWeaponSystem2 weapons;
  gmWeaponLogicAttributeArtillery artillery;
  gmWeaponManagerBase2 manager;
  std::unique_ptr<gmActorWeaponBallistic> barrels[2];
  gmAttackArtilleryGuyMortar* mortar = nullptr;
};

TEST_F(Mortar, TheFirstBarrelWaitsForTheReloadTimeAndTheSecondFollowsItsAnimation) {
  // The bounds below are built on this value: 3 s of reloading, then 0.2 s of animation to the
  // release, which should fall between 3.0 and 3.5.
  EXPECT_EQ(gmAttackArtilleryGuyMortar::g_reloadTime, 3.0f);
  EXPECT_EQ(body.GetWeaponError(), 50.0f) << "no creature data";
  ASSERT_TRUE(mortar->Start());
  EXPECT_FALSE(mortar->Start());
  EXPECT_TRUE(body.CanStartAttack()) << "its own salvo does not hold it back";
  const float first = RunUntilFired(0, 10.0f);
  EXPECT_GE(first, 3.0f - 1e-3f);
  EXPECT_LE(first, 3.5f);
  EXPECT_TRUE(barrels[1]->GetWeapon()->calls.empty());
  const float second = RunUntilFired(1, 10.0f);
  EXPECT_LT(second, 2.0f) << "no second reload wait";
  for (int i = 0; i < 40 && mortar->IsActive(); ++i) {
    body.GetMixer()->UpdateAnimation(0.05f);
    mortar->Update(0.05f);
  }
  EXPECT_FALSE(mortar->IsActive()) << "a salvo of two";
  EXPECT_EQ(barrels[0]->GetWeapon()->calls, Log{"Fire"});
  EXPECT_EQ(barrels[1]->GetWeapon()->calls, Log{"Fire"});
}

TEST_F(Mortar, AStopAfterTheStartFiresWithoutTheWait) {
  mortar->Start();
  mortar->Update(0.05f);
  // Here a stop clears the reload timer instead of ending the command, so only the 0.2 s to the
  // release and a few frames remain.
  mortar->Stop();
  EXPECT_EQ(mortar->GetReloadTimer(), 0.0f);
  EXPECT_TRUE(mortar->IsActive()) << "the salvo goes on";
  EXPECT_LT(RunUntilFired(0, 10.0f), 1.0f);
}

TEST_F(Mortar, ASquadAttackOrderRemovesTheSpreadOfTheNextShotOnly) {
  gmKnowledgeModel* knows = soldier.GetKnowledgeModel();
  gmCreatureMessageManager::Startup();
  gmCreatureMessageManager::SendMessage(&soldier, gmCreatureMessage::MSG_SQUAD_ATTACK, nullptr);
  ASSERT_TRUE(knows->ReceivedMessage(gmCreatureMessage::MSG_SQUAD_ATTACK, false));
  // The spread shows in the solved arc: the same target and weapon give another elevation when spread.
  mortar->Start();
  // Skips the reload wait, so the first barrel fires well within the limit.
  mortar->Stop();
  RunUntilFired(0, 5.0f);
  EXPECT_FALSE(knows->ReceivedMessage(gmCreatureMessage::MSG_SQUAD_ATTACK, false)) << "consumed";
  const float clean = barrels[0]->GetElevation();
  // Solves the same shot again with the spread switched off. An equal elevation shows that the
  // shot just fired had none either.
  barrels[0]->SetRandomiseTargetInRange(0.0f);
  barrels[0]->Aim();
  EXPECT_NEAR(clean, barrels[0]->GetElevation(), 1e-6f) << "no spread";
  // Fixes the spread of the second shot, so that the inequality below cannot fail by a chance draw
  // close to zero.
  gmSoundRandom::OwnSeed() = 5;
  RunUntilFired(1, 5.0f);
  EXPECT_NE(barrels[1]->GetElevation(), clean) << "spread by the weapon error";
  gmCreatureMessageManager::Shutdown();
}

// --- missiles ---

class Missile : public Looping {
 protected:
  // Both launchers share one firing animation and differ only in their release instants, 0.2 s and
  // 0.5 s.
  void Mount(gmAttackHeavyGruntMissile& missile) {
    missile.GetSetup()->fireAnim = tsCommand::Fire;
    for (int i = 0; i < 2; ++i) {
      WeaponInfo& info = missile.GetSetup()->barrels[static_cast<size_t>(i)];
      info.weapon = actorWeapons[i].get();
      info.releaseTime = 0.2f + 0.3f * static_cast<float>(i);
    }
  }
};

TEST_F(Missile, BuiltNotToBeTheActiveCommandItFiresBothLaunchersInOneAnimation) {
  auto& missile = *new gmAttackHeavyGruntMissile(&actor, false);
  Mount(missile);
  actor.AddCommand(&missile);
  auto& other = *new gmAttackHeavyGruntMissile(&actor, true);
  Mount(other);
  actor.AddCommand(&other);
  // Cleared so that the check after Start shows what this command did, not what an earlier step
  // left behind.
  actor.SetActiveCommand(nullptr);
  EXPECT_TRUE(missile.Start());
  EXPECT_EQ(actor.GetActiveCommand(), nullptr) << "not made the active command";
  EXPECT_TRUE(missile.IsActive());
  // At most 1.5 s, which covers both releases and the end of the animation.
  for (int i = 0; i < 30 && missile.IsActive(); ++i) {
    actor.GetMixer()->UpdateAnimation(0.05f);
    missile.Update(0.05f);
  }
  EXPECT_FALSE(missile.IsActive()) << "one volley per start";
  EXPECT_EQ(Calls(0), Log{"Fire"});
  EXPECT_EQ(Calls(1), Log{"Fire"});
  EXPECT_EQ(missile.GetShotsFired(), 2);
  EXPECT_TRUE(other.Start());
  EXPECT_EQ(actor.GetActiveCommand(), &other);
  // Unlike the mortar and the grenade throw, which refuse a second start while active.
  EXPECT_TRUE(other.Start()) << "restarts while active";
}

TEST_F(Missile, ABarrelWithoutATriggerIsFatal) {
  gmAttackHeavyGruntMissile missile(&actor, true);
  // No animation of the set has this id, so Initialise cannot set up the triggers for the
  // releases. The mortar below fails in the same way with its barrels left as constructed.
  missile.GetSetup()->fireAnim = 99;
  EXPECT_EXIT(missile.Initialise(), ::testing::ExitedWithCode(1), "Generic fatal error");
  gmAttackArtilleryGuyMortar mortar(&actor);
  EXPECT_EXIT(mortar.Initialise(), ::testing::ExitedWithCode(1), "Generic fatal error");
}

}  // namespace
