// The attack, melee, reaction, crouch, grenade, drop, leap, roll and salvo actions over a test body whose
// commands are the recorded soldier commands (or the least soldier bodies): when each starts, stops and
// finishes, and the states it sets on its owner.
#include "game/actors/GM_DamageDetails.h"
#include "game/enemies/dropship/GM_CreatureDropShip.h"
#include "game/ai/actions/GM_Action_Attack.h"
#include "game/ai/actions/GM_Action_AttackFromCover.h"
#include "game/ai/actions/GM_Action_AttackLoop.h"
#include "game/ai/actions/GM_Action_Wait.h"
#include "game/ai/commands/GM_AttackCommand.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/goals/GM_CoverPoint.h"
#include "game/ai/squads/GM_Squad.h"
#include "game/ai/actions/GM_Action_Crouch.h"
#include "game/ai/actions/GM_Action_Die.h"
#include "game/ai/actions/GM_Action_Dive.h"
#include "game/ai/actions/GM_Action_Evade.h"
#include "game/ai/actions/GM_CreatureComponentsPool.h"
#include "game/ai/actions/GM_CreatureComponentsPool_InternalData.h"
#include "game/ai/actions/GM_Action_ShootOverBarrier.h"
#include "game/actors/GM_CreatureSystem_Testing.h"
#include "game/ai/actions/GM_Action_ArtilleryGuyAttack.h"
#include "game/enemies/others/GM_ActorArtilleryGuy.h"
#include "game/ai/actions/GM_Action_GuerrillaAction.h"
#include "game/enemies/others/GM_ActorGuerrilla.h"
#include "game/ai/commands/GM_GuerrillaMeleeUp.h"
#include "game/ai/commands/GM_MeleeGrabAndSlamCommand.h"
#include "game/weapons/ragdoll/GM_RagDollManager.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/player/GM_PlayerManager.h"
#include "game/ai/actions/GM_Action_SargeTumbleRoll.h"
#include "game/ai/commands/GM_TumbleRollCommand.h"
#include "game/enemies/soldiers/GM_ActorSarge.h"
#include "game/ai/actions/GM_Action_ShieldArmUnwrap.h"
#include "game/ai/commands/GM_EvadeCommand.h"
#include "game/ai/actions/GM_Action_Jump.h"
#include "game/ai/actions/GM_Action_DropFromSky.h"
#include "game/ai/actions/GM_Action_KnockDown.h"
#include "game/ai/actions/GM_Action_MeleeCombo.h"
#include "game/ai/actions/GM_Action_MeleeHitReaction.h"
#include "game/ai/actions/GM_Action_Punch.h"
#include "game/ai/actions/GM_Action_Shield.h"
#include "game/ai/actions/GM_Action_ThrowGrenade.h"
#include "game/ai/commands/GM_CrouchCommand.h"
#include "game/ai/commands/GM_DeathCommand.h"
#include "game/enemies/commands/GM_KnockDownCommand.h"
#include "game/enemies/commands/GM_MeleeComboCommand.h"
#include "game/enemies/commands/GM_PunchCommand.h"
#include "game/enemies/commands/GM_ShadelingMeleeHitReaction.h"
#include "game/ai/pathfinding/GM_PathfindJumpPortal.h"
#include "game/ai/commands/GM_ThrowGrenadeCommand.h"
#include "game/flow/executor/GM_CallRecord.h"
#include "tests/game/actors/TS_LevelCollision.h"
#include "tests/game/ai/TS_AICreature.h"
#include "tests/game/ai/commands/TS_CommandActor.h"
#include "tests/support/TS_NotedDrop.h"
#include "tests/support/TS_NotedJump.h"
#include "tests/support/TS_NotedTurn.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace meleeActionsTest {

using tsCommand::Soldier;

using tsCommand::RecordingDeath;

// A soldier of a chosen type word with the test body.
class TypedSoldier : public tsAI::Thinker {
 public:
  // Puts the body at the origin, unturned, and gives it this creature before the creature is given
  // the body. The body is borrowed, so it must be declared before the soldier and outlive it.
  TypedSoldier(gmActorBase& actor, std::uint64_t type) : tsAI::Thinker(type), m_actor(actor) {
    actor.Initialise(mlVector3DZero, mlQuaternionIdentity, this);
    SetActor(&actor);
  }
  // The plan is cleared while the body is still attached, because an action that is cut short may
  // have to stop a command of that body. Only then is the body uninitialised and let go, so the
  // base class is left without a pointer to something the test owns.
  ~TypedSoldier() override {
    ClearPlan(true);
    m_actor.Uninitialise();
    SetActor(nullptr);
  }

 private:
  gmActorBase& m_actor;
};

// The action pools are static and outlive a single test, so they are emptied after each one. An
// action type newly used in these tests needs its own entry here. The jump's pool is reached
// through GetPool instead of a public member.
void DestroyPools() {
  gmAction_Attack::s_pool.Destroy();
  gmAction_Crouch::s_pool.Destroy();
  gmAction_Die::s_pool.Destroy();
  gmAction_DropFromSky::s_pool.Destroy();
  gmAction_KnockDown::s_pool.Destroy();
  gmAction_MeleeCombo::s_pool.Destroy();
  gmAction_MeleeHitReaction::s_pool.Destroy();
  gmAction_Punch::s_pool.Destroy();
  gmAction_Shield::s_pool.Destroy();
  gmAction_ThrowGrenade::s_pool.Destroy();
  gmAction_Jump::GetPool()->Destroy();
  gmAction_AttackLoop::s_pool.Destroy();
  gmAction_AttackFromCover::s_pool.Destroy();
  gmAction_Wait::s_pool.Destroy();
  gmAction_Dive::s_pool.Destroy();
  gmAction_Evade::s_pool.Destroy();
  gmAction_ShootOverBarrier::s_pool.Destroy();
  gmAction_ArtilleryGuyAttack::s_pool.Destroy();
  gmAction_GuerrillaAction::s_pool.Destroy();
  gmAction_SargeTumbleRoll::s_pool.Destroy();
  gmAction_ShieldArmUnwrap::s_pool.Destroy();
}

// An attack command that is active from its start until the test ends it, and says when it is stopping.
class Gun : public gmAttackCommand {
 public:
  using gmAttackCommand::gmAttackCommand;
  void Update(float) override {}
  // Counts every call, even when the gun has already ended, so a test can tell that an action
  // stops its attack on the way out whether or not it still runs.
  void SnapStop() override {
    ++snapStops;
    active = false;
  }
  bool IsActive() override { return active; }
  bool IsMoving() override { return false; }
  void Initialise() override {}
  // Only notes the start and does not go through StartCommand, as Salvo does further down. After
  // this the gun stays active until SnapStop or the test itself clears the flag.
  bool Start() override {
    ++starts;
    active = true;
    return true;
  }
  // Independent of IsActive: a gun can be stopping and still active, which is the state the loop
  // and barrier tests need to see an attack cut.
  bool Stopping() override { return stopping; }
  bool active = false;
  bool stopping = false;
  int starts = 0;
  int snapStops = 0;
};

class Actions : public tsCommand::Fixture {
 protected:
  // From here on the commands that report to the call record write their names into this fixture's
  // list, which Called and Count then search for exact entries.
  Actions() { gmCallRecord::SetRecord(&calls); }
  // The record is taken away before the list it points to is destroyed. The pools go last:
  // soldiers local to a test are gone by now and have cleared their plans.
  ~Actions() override {
    gmCallRecord::SetRecord(nullptr);
    DestroyPools();
  }
  bool Called(const std::string& call) const { return std::find(calls.begin(), calls.end(), call) != calls.end(); }
  int Count(const std::string& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }
  // Updates the plan's front action until the plan empties or `frames` pass; the frames it took.
  static int RunPlan(gmCreatureAI& creature, int frames, float dt = 0.1f) {
    // The result has three meanings: 0 if the plan was empty at the start, n if it emptied on
    // update n, and frames + 1 if an action is still there. So RunPlan(soldier, 3) == 4 reads as
    // "still waiting after three updates". The current action is fetched again after each update
    // because it may have left the plan in it.
    for (int i = 1; i <= frames; ++i) {
      if (creature.GetCurrentAction() == nullptr) return i - 1;
      creature.GetCurrentAction()->Update(dt);
      if (creature.GetCurrentAction() == nullptr) return i;
    }
    return frames + 1;
  }
  // Filled through the call record. Tests that loop over cases clear it at the start of each case,
  // so that calls of an earlier case are not counted again.
  std::vector<std::string> calls;
};

TEST_F(Actions, AnAttackOfNoneFinishesWithoutTurningAndAnAttackOfTwoTurnsTwice) {
  tsCommand::Actor& actor = Make();
  tsNotedTurn turn(&actor);
  actor.turn = &turn;
  Soldier soldier(actor);
  // With a count of 0 the action has nothing to do and leaves on its first update, before it ever
  // asks for a turn.
  soldier.AddToPlan(gmAction_Attack::GetAction(&soldier, 0, 0));
  EXPECT_EQ(RunPlan(soldier, 5), 1);
  EXPECT_FALSE(Called("gmCommandTurn::Start"));

  soldier.AddToPlan(gmAction_Attack::GetAction(&soldier, 2, 0));
  // Turns finish at once when stopped; the body has no attack command, so each attack ends at once.
  for (int i = 0; i < 10 && soldier.GetCurrentAction() != nullptr; ++i) {
    soldier.GetCurrentAction()->Update(0.1f);
    turn.Stop();
  }
  // Two starts for two attacks show that the soldier turns again before each one instead of once
  // for the whole action. The limit of ten updates only keeps a stuck action from hanging the
  // test.
  EXPECT_EQ(soldier.GetCurrentAction(), nullptr);
  EXPECT_EQ(Count("gmCommandTurn::Start"), 2);
}

TEST_F(Actions, AGrenadeThrowWithoutACommandFinishesOnTheSecondUpdate) {
  tsCommand::Actor& actor = Make();
  Soldier soldier(actor);
  soldier.AddToPlan(gmAction_ThrowGrenade::GetAction(&soldier, nullptr));
  EXPECT_FALSE(soldier.GetCurrentAction()->Interruptable()) << "without a grenade command";
  // The first update tries to start the throw and the second finds no command running, which ends
  // the action.
  EXPECT_EQ(RunPlan(soldier, 5), 2);
  // With one it waits for the throw.
  auto& grenade = *new gmThrowGrenadeCommand(&actor);
  actor.AddCommand(&grenade);  // the actor owns it
  actor.grenade = &grenade;
  soldier.AddToPlan(gmAction_ThrowGrenade::GetAction(&soldier, nullptr));
  // 4 is one more than the three updates asked for: the command is still active, so the action
  // stays in the plan.
  EXPECT_EQ(RunPlan(soldier, 3), 4);
  EXPECT_TRUE(grenade.IsActive()) << "started once, not yet thrown";
  EXPECT_EQ(actor.GetActiveCommand(), &grenade);
  // Ending the command by hand stands for the finished throw. The action notices on its next
  // update and leaves.
  grenade.SnapStop();
  EXPECT_EQ(RunPlan(soldier, 3), 1);
}

TEST_F(Actions, ACrouchOfNoTimeStandsOnTheSecondUpdateAndAReleasedOneStandsAtOnce) {
  tsCommand::Actor& actor = Make();
  gmCrouchCommand crouch(&actor);
  actor.crouch = &crouch;
  Soldier soldier(actor);
  soldier.AddToPlan(gmAction_Crouch::GetAction(&soldier, 0.0f, nullptr));
  // The first update starts the crouch. With a hold time of 0 the second one already finds the
  // time used up, clears the state and asks the command to stand up again.
  soldier.GetCurrentAction()->Update(0.1f);
  EXPECT_TRUE(soldier.IsStateFlagSet(gmCreatureAI::AISTATE_CROUCHING));
  EXPECT_TRUE(crouch.IsActive());
  EXPECT_FALSE(soldier.GetCurrentAction()->Interruptable());
  soldier.GetCurrentAction()->Update(0.1f);
  EXPECT_FALSE(soldier.IsStateFlagSet(gmCreatureAI::AISTATE_CROUCHING));
  EXPECT_EQ(crouch.GetMode(), gmCrouchCommand::Mode_WaitUntilStanding);
  // The action does not leave when it asks to stand; it waits for the command to end, and nothing
  // has updated the command yet.
  EXPECT_EQ(RunPlan(soldier, 1), 2) << "waits while it stands up";
  crouch.Update(0.1f);  // as the body runs it: nothing to play, so up at once
  EXPECT_EQ(RunPlan(soldier, 3), 1);

  // Half way through a long crouch the plan is cleared: it stands up.
  calls.clear();
  soldier.AddToPlan(gmAction_Crouch::GetAction(&soldier, 5.0f, nullptr));
  soldier.GetCurrentAction()->Update(0.1f);
  // 2.1 of the 5 seconds have passed, so the action is still holding. The mode stays at squatting
  // because this test never updates the crouch command here.
  soldier.GetCurrentAction()->Update(2.0f);
  EXPECT_EQ(crouch.GetMode(), gmCrouchCommand::Mode_WaitUntilSquatting);
  soldier.ClearPlan(true);
  EXPECT_EQ(crouch.GetMode(), gmCrouchCommand::Mode_WaitUntilStanding);
  EXPECT_FALSE(soldier.IsStateFlagSet(gmCreatureAI::AISTATE_CROUCHING));
}

TEST_F(Actions, ADropThatLandsOffTheMapDiesThereAndStaysAtTheFront) {
  tsCommand::Actor& actor = Make();
  tsNotedDrop drop(&actor);
  RecordingDeath death(&actor);
  actor.dropFromSky = &drop;
  actor.death = &death;
  // Gives the body health to lose, so that a health of 0 after the landing can only come from the
  // death.
  actor.SetMaxHealth(60.0f);
  actor.SetHealth(60.0f);
  Soldier soldier(actor);
  gmCreatureDropShip ship(nullptr);
  // Two things hold the soldier back here: the dropping state and its carrier. Both are lifted
  // before the next update, and only then does the drop start.
  soldier.SetParent(&ship, 0);
  soldier.SetStateFlag(gmCreatureAI::AISTATE_DROPPING);
  soldier.AddToPlan(gmAction_DropFromSky::GetAction(&soldier));
  auto* action = static_cast<gmAction_DropFromSky*>(soldier.GetCurrentAction());
  action->Update(0.1f);
  EXPECT_EQ(drop.GetStartCount(), 0) << "still held by its carrier";
  soldier.ClearStateFlag(gmCreatureAI::AISTATE_DROPPING);
  soldier.SetParent(nullptr, 0);
  action->Update(0.1f);
  EXPECT_TRUE(soldier.IsStateFlagSet(gmCreatureAI::AISTATE_AIRBORNE));
  EXPECT_EQ(drop.GetStartCount(), 1);
  action->Update(0.1f);
  EXPECT_EQ(action->GetState(), 1) << "falling";
  // Ending the drop by hand stands for touching the ground; the next update of the action then
  // decides what the landing means.
  drop.SetActive(false);
  // No navigation map: nowhere is on it.
  action->Update(0.1f);
  EXPECT_EQ(action->GetState(), 3);
  EXPECT_EQ(actor.GetHealth(), 0.0f);
  EXPECT_TRUE(soldier.IsStateFlagSet(gmCreatureAI::AISTATE_DYING));
  EXPECT_EQ(death.starts, 1);
  EXPECT_EQ(death.last.hitType, 0x4000);
  // The action does not finish after the death. It stays at the front in state 3, and only
  // clearing the plan takes it and the airborne state away.
  EXPECT_EQ(soldier.GetCurrentAction(), action);
  soldier.ClearPlan(true);
  EXPECT_FALSE(soldier.IsStateFlagSet(gmCreatureAI::AISTATE_AIRBORNE));
}

TEST_F(Actions, ASoldierPlacedInTheSkyArrivingWithoutACarrierFallsAtOnceAndHasArrivedOnceLanded) {
  tsCommand::Actor& actor = Make();
  tsNotedDrop drop(&actor);
  actor.dropFromSky = &drop;
  Soldier soldier(actor);
  // The same state as in the test above, but with no parent set. The state alone does not hold the
  // soldier back, so the drop starts on the very first update.
  soldier.SetStateFlag(gmCreatureAI::AISTATE_DROPPING);
  soldier.AddToPlan(gmAction_DropFromSky::GetAction(&soldier));
  auto* action = static_cast<gmAction_DropFromSky*>(soldier.GetCurrentAction());
  action->Update(0.1f);
  EXPECT_EQ(drop.GetStartCount(), 1) << "no carrier holds it";
  action->Update(0.1f);
  EXPECT_TRUE(soldier.IsStateFlagSet(gmCreatureAI::AISTATE_DROPPING)) << "arriving while it falls";
  drop.SetActive(false);
  action->Update(0.1f);
  // The action itself clears the arriving state once the fall is over; nothing in the test does.
  EXPECT_FALSE(soldier.IsStateFlagSet(gmCreatureAI::AISTATE_DROPPING)) << "landed";
  soldier.ClearPlan(true);
}

TEST_F(Actions, AShieldGoesUpAfterItsRaiseDelayAndTheUnsetDelayMeansFourTenths) {
  struct Case {
    float raiseDelay;
    float upAfter;  // seconds of 0.1 s updates before the shield is up
  };
  // 3.4028235e37 is the value that means no delay was given, and it is replaced by 0.4. The zero
  // case shows that 0 is a real delay and not another way to say unset.
  for (const Case c : {Case{3.4028235e37f, 0.4f}, Case{0.0f, 0.0f}, Case{1.0f, 1.0f}}) {
    SCOPED_TRACE(c.raiseDelay);
    calls.clear();
    tsCommand::Actor& actor = Make();
    tsCommand::RecordingShield shield(&actor);
    actor.shield = &shield;
    Soldier soldier(actor);
    soldier.AddToPlan(gmAction_Shield::GetAction(&soldier, 2.0f, c.raiseDelay, nullptr));
    auto* action = static_cast<gmAction_Shield*>(soldier.GetCurrentAction());
    // Up on the update whose elapsed time (summed as the action sums it) first reaches the delay.
    float elapsed = 0.0f;
    float before = 0.0f;
    int updates = 0;
    // For a delay of 1.0 the shield goes up on the tenth update: the sum before it is about 0.9
    // and after it just reaches 1. The cap of 30 updates ends the loop if the shield never rises,
    // and the assertion after it reports that.
    while (!shield.IsActive() && updates < 30) {
      before = elapsed;
      action->Update(0.1f);
      elapsed += 0.1f;
      ++updates;
      EXPECT_TRUE(soldier.IsStateFlagSet(gmCreatureAI::AISTATE_SHIELDING));
    }
    ASSERT_TRUE(shield.IsActive());
    EXPECT_GE(elapsed, c.upAfter);
    // With a delay of 0 the shield is up after the first update, when the time before it is also 0
    // and so not less than the delay. The lower bound is checked only for the cases that had to
    // wait.
    if (updates > 1) {
      EXPECT_LT(before, c.upAfter);
    }
    soldier.ClearPlan(true);
    EXPECT_FALSE(soldier.IsStateFlagSet(gmCreatureAI::AISTATE_SHIELDING));
  }
  // Any other delay, however large, is waited for.
  tsCommand::Actor& actor = Make();
  Soldier soldier(actor);
  // This action is never put in a plan, so no plan will release it and the test has to do so
  // itself.
  gmAction_Shield* big = gmAction_Shield::GetAction(&soldier, 2.0f, 1.0e30f, nullptr);
  EXPECT_EQ(big->GetRaiseDelay(), 1.0e30f);
  big->Release();
}

TEST_F(Actions, MeleeImpactsLengthenARaisedShieldOnly) {
  tsCommand::Actor& actor = Make();
  tsCommand::RecordingShield shield(&actor);
  shield.blockImpactLength = 0.75f;
  actor.shield = &shield;
  Soldier soldier(actor);
  soldier.AddToPlan(gmAction_Shield::GetAction(&soldier, 2.0f, 0.5f, nullptr));
  auto* action = static_cast<gmAction_Shield*>(soldier.GetCurrentAction());
  action->Update(0.1f);
  // 0.1 of the 0.5 seconds have passed, so the shield is still down. The impact neither lengthens
  // the hold nor reaches the shield command.
  action->ApplyMeleeImpact(1);
  EXPECT_EQ(action->GetHoldTime(), 2.0f) << "still in its raise delay";
  EXPECT_TRUE(shield.impacts.empty());
  // Five more updates bring the time to 0.6, past the raise delay, which moves the action to state
  // 1.
  for (int i = 0; i < 5; ++i) action->Update(0.1f);
  ASSERT_EQ(action->GetState(), 1);
  action->ApplyMeleeImpact(1);
  // The shield command answers the impact with 0.75, which is added to the hold time: 2.0 + 0.75 =
  // 2.75.
  EXPECT_EQ(action->GetHoldTime(), 2.75f);
  EXPECT_EQ(shield.impacts, std::vector<int>{1});
  soldier.ClearPlan(true);
}

TEST_F(Actions, OnlyTheHeavyGruntsExactTypeWordMarksItPunching) {
  struct Case {
    std::uint64_t type;
    bool punching;
  };
  // 0x1400 is 0x1000 with 0x400 added. It contains the heavy grunt's bit and still must not be
  // marked, so the type word has to be compared as a whole and not by mask.
  for (const Case c : {Case{0x1000, true}, Case{0x1400, false}, Case{0x400, false}}) {
    SCOPED_TRACE(c.type);
    tsCommand::Actor& actor = Make();
    gmPunchCommand punch(&actor);
    // The animations are set before the action is made, so that the punch has a strike to play
    // when the first update starts it.
    punch.GetData()->punchAnim = tsCommand::Alert;
    punch.GetData()->followOnAnim = tsCommand::Idle;
    actor.punch = &punch;
    TypedSoldier soldier(actor, c.type);
    soldier.AddToPlan(gmAction_Punch::GetAction(&soldier));
    // Checked before any update: the state is set as the action is made or added to the plan, not
    // when the punch starts.
    EXPECT_EQ(soldier.IsStateFlagSet(gmCreatureAI::AISTATE_PUNCHING), c.punching);
    soldier.GetCurrentAction()->Update(0.1f);
    EXPECT_TRUE(punch.IsActive());
    EXPECT_TRUE(actor.GetMixer()->IsPlaying(tsCommand::Alert));
    EXPECT_FALSE(soldier.GetCurrentAction()->Interruptable());
    soldier.GetCurrentAction()->Update(0.1f);
    ASSERT_NE(soldier.GetCurrentAction(), nullptr) << "the punch is still on";
    // The one-second strike runs out with the body's updates.
    for (int i = 0; i < 12 && punch.IsActive(); ++i) {
      // The mixer moves first, so the punch sees how far its animation has come in the same frame.
      // Twelve steps of 0.1 are enough for the one-second strike.
      actor.GetMixer()->UpdateAnimation(0.1f);
      punch.Update(0.1f);
    }
    ASSERT_FALSE(punch.IsActive());
    // The command has ended but the action does not know yet. It takes one more update to clear
    // the state and leave the plan.
    soldier.GetCurrentAction()->Update(0.1f);
    EXPECT_EQ(soldier.GetCurrentAction(), nullptr);
    EXPECT_FALSE(soldier.IsStateFlagSet(gmCreatureAI::AISTATE_PUNCHING));
  }
}

TEST_F(Actions, ADeathOfNoDelayIsDeadOnItsFirstUpdateAndStaysDead) {
  tsCommand::Actor& actor = Make();
  Soldier soldier(actor);
  soldier.AddToPlan(gmAction_Die::GetAction(&soldier, 0.0f));
  soldier.GetCurrentAction()->Update(0.01f);
  EXPECT_TRUE(actor.IsDead());
  // Brings the body back to life by hand, to show that the action sets it dead again on each
  // update and not just once.
  actor.SetDead(false);
  soldier.GetCurrentAction()->Update(0.01f);
  EXPECT_TRUE(actor.IsDead());
  EXPECT_NE(soldier.GetCurrentAction(), nullptr) << "it never finishes";
  // A delay counts down first.
  actor.SetDead(false);
  soldier.ClearPlan(true);
  // 0.25 seconds outlast two updates of 0.1 and run out in the third, which is where the body
  // dies.
  soldier.AddToPlan(gmAction_Die::GetAction(&soldier, 0.25f));
  soldier.GetCurrentAction()->Update(0.1f);
  soldier.GetCurrentAction()->Update(0.1f);
  EXPECT_FALSE(actor.IsDead());
  soldier.GetCurrentAction()->Update(0.1f);
  EXPECT_TRUE(actor.IsDead());
  soldier.ClearPlan(true);
  actor.SetDead(false);
}

TEST_F(Actions, KnockDownsAndHitReactionsStartAsTheyAreMadeAndWaitForTheirCommands) {
  tsCommand::Actor& actor = Make();
  gmKnockDownCommand knockDown(&actor);
  gmShadelingMeleeHitReaction hit(&actor);
  actor.knockDown = &knockDown;
  actor.meleeHit = &hit;
  Soldier soldier(actor);
  gmDamageDetails details;
  details.amount = 12.0f;
  details.direction = mlVector3D(0, 1, 0);
  details.pushStrength = 3.0f;
  // Only the animation for a blow from the right is filled in. Since the push points along +y, the
  // hit must pick this one.
  hit.GetData()->rightAnim = tsCommand::Hit;
  soldier.AddToPlan(gmAction_MeleeHitReaction::GetAction(&soldier, details));
  // No update has run yet: making the action is what starts the reaction. That differs from the
  // punch and the grenade, whose commands start on the first update.
  EXPECT_TRUE(hit.IsActive());
  EXPECT_EQ(hit.GetMode(), gmShadelingMeleeHitReaction::Mode_Flinch) << "12 is no knock-back";
  EXPECT_EQ(hit.GetHitAnimID(), tsCommand::Hit) << "pushed along +y: a blow from the right";
  EXPECT_EQ(RunPlan(soldier, 3), 4);
  hit.Stop();
  EXPECT_EQ(RunPlan(soldier, 3), 1);

  soldier.AddToPlan(gmAction_KnockDown::GetAction(&soldier, details));
  EXPECT_TRUE(knockDown.IsActive());
  EXPECT_EQ(knockDown.GetState(), KnockDown_Animated) << "no ragdolls in this level";
  EXPECT_FALSE(soldier.GetCurrentAction()->Interruptable());
  EXPECT_EQ(RunPlan(soldier, 3), 4);
  // As with the hit reaction, the action only watches its command. Once that is stopped, the next
  // update takes the action out of the plan.
  knockDown.Stop();
  EXPECT_EQ(RunPlan(soldier, 3), 1);
  // A body without a knock-down cannot be knocked down.
  actor.knockDown = nullptr;
  // The fatal error ends the process, so the statement runs in a child process. The soldier of the
  // test itself gets no action from it.
  EXPECT_EXIT(gmAction_KnockDown::GetAction(&soldier, details), ::testing::ExitedWithCode(1), "Generic fatal error");
}

TEST_F(Actions, AComboMarksItsOwnerUntilItEndsOrIsCut) {
  tsCommand::Actor& actor = Make();
  gmMeleeComboCommand combo(&actor);
  const int anims[3] = {tsCommand::Alert, tsCommand::Fire, tsCommand::Hit};
  // A combo names its strikes by their index in this array, which is why all three are filled in
  // and why combo 2 is expected to play the first one.
  std::copy(std::begin(anims), std::end(anims), combo.GetData()->strikeAnims);
  actor.meleeCombo = &combo;
  Soldier soldier(actor);
  soldier.AddToPlan(gmAction_MeleeCombo::GetAction(&soldier, 2));
  soldier.GetCurrentAction()->Update(0.1f);
  EXPECT_EQ(combo.GetCurrentCombo(), c_comboData.GetCombo(2));
  EXPECT_TRUE(actor.GetMixer()->IsPlaying(tsCommand::Alert)) << "combo 2 opens with strike 0";
  EXPECT_TRUE(soldier.IsStateFlagSet(gmCreatureAI::AISTATE_MELEE_COMBO));
  EXPECT_FALSE(soldier.GetCurrentAction()->Interruptable()) << "a strike of a second is under way";
  // Cutting the plan has to undo both sides: the state on the owner and the running command on the
  // body.
  soldier.ClearPlan(true);
  EXPECT_FALSE(soldier.IsStateFlagSet(gmCreatureAI::AISTATE_MELEE_COMBO));
  EXPECT_FALSE(combo.IsActive()) << "cut short with the plan";
}

// A jump portal of no sectors between two ledges at x = 0 and x = 10, its apex line across x = 5 at height 4.
gmPathfindJumpPortal Gap() {
  return gmPathfindJumpPortal(mlVector3D(0, -1, 0), mlVector3D(0, 1, 0), mlVector3D(10, -1, 0), mlVector3D(10, 1, 0),
                              mlVector3D(5, -3, 4), mlVector3D(5, 3, 4));
}

// Type 0x400 first turns toward its landing, while type 0x20000 jumps on the first update without
// turning. Both then fly the same curve and finish the same way.
TEST_F(Actions, AJumpTurnsToItsLandingThenFliesOverTheApexLine) {
  struct Case {
    std::uint64_t type;
    bool turns;
  };
  for (const Case c : {Case{0x400, true}, Case{0x20000, false}}) {
    SCOPED_TRACE(c.type);
    calls.clear();
    tsCommand::Actor& actor = Make();
    tsNotedTurn turn(&actor);
    tsNotedJump jump(&actor);
    actor.turn = &turn;
    actor.jump = &jump;
    TypedSoldier soldier(actor, c.type);
    gmPathfindJumpPortal gap = Gap();
    // Landing in neither of the portal's sectors (it has none): the point is kept as given.
    const mlVector3D landing(10.0f, 0.5f, 0.0f);
    soldier.AddToPlan(gmAction_Jump::GetAction(&soldier, &gap, landing));
    auto* action = static_cast<gmAction_Jump*>(soldier.GetCurrentAction());
    action->Update(0.1f);
    EXPECT_TRUE(soldier.IsStateFlagSet(gmCreatureAI::AISTATE_AIRBORNE));
    EXPECT_EQ(action->GetLandingPoint().y, 0.5f);
    EXPECT_EQ(Called("gmCommandTurn::Start"), c.turns);
    // A start count of 0 for the turning type shows that the jump waits for the turn, even though
    // the soldier is already marked airborne.
    EXPECT_EQ(jump.GetStartCount(), c.turns ? 0 : 1);
    if (c.turns) {
      action->Update(0.1f);
      EXPECT_EQ(jump.GetStartCount(), 0) << "still turning";
      // The turn is ended by hand. The action sees this on its next update and starts the jump in
      // it.
      turn.Stop();
      action->Update(0.1f);
      EXPECT_EQ(jump.GetStartCount(), 1);
    }
    // The curve leaves the body's place, rises to the apex line where the straight way crosses it, and
    // lands on the landing point.
    const utCubicBezierData& curve = jump.GetCurve();
    // The numbers fit a cubic curve with both inner points on (5, 0.25, 4). At the half the ends
    // weigh 1/8 each and the inner points 3/4 together, so the height is 0.75 * 4 = 3. The y of
    // 0.25 is where the straight way to (10, 0.5) crosses x = 5.
    const mlVector3D top = curve.GetPoint(0.5f);
    EXPECT_NEAR(top.x, 5.0f, 1e-4f);
    EXPECT_NEAR(top.y, 0.25f, 1e-4f);
    EXPECT_NEAR(top.z, 3.0f, 1e-4f) << "three quarters of the way to the apex's height";
    const mlVector3D end = curve.GetPoint(1.0f);
    EXPECT_NEAR(end.x, 10.0f, 1e-4f);
    EXPECT_NEAR(end.y, 0.5f, 1e-4f);
    action->Update(0.1f);
    EXPECT_NE(soldier.GetCurrentAction(), nullptr) << "in the air";
    // Ending the jump command stands for the landing; the action clears the airborne state as it
    // leaves.
    jump.SetActive(false);
    action->Update(0.1f);
    EXPECT_EQ(soldier.GetCurrentAction(), nullptr);
    EXPECT_FALSE(soldier.IsStateFlagSet(gmCreatureAI::AISTATE_AIRBORNE));
  }
}

TEST_F(Actions, AnAttackLoopOfNoDurationEndsAsSoonAsItsAttackStops) {
  tsCommand::Actor& actor = Make();
  Gun gun(&actor);
  actor.attack = &gun;
  Soldier soldier(actor);
  gmKnowledgeModel* knows = soldier.GetKnowledgeModel();
  // Both flags are set, since the loop gives up as soon as the soldier may not shoot, which the
  // end of this test shows.
  knows->SetFlag(gmKnowledgeModel::KNOW_IN_VIEW | gmKnowledgeModel::KNOW_CAN_SHOOT, true);
  soldier.AddToPlan(gmAction_AttackLoop::GetAction(&soldier, 0.0f, 3.4028235e37f, 1));
  soldier.GetCurrentAction()->Update(0.1f);
  EXPECT_EQ(gun.starts, 1) << "no turn command: it shoots at once";
  soldier.GetCurrentAction()->Update(0.1f);
  EXPECT_NE(soldier.GetCurrentAction(), nullptr) << "the duration does not cut a running attack";
  // The duration of 0 ran out long ago but did not cut the attack. Only now that the gun says it
  // is stopping does the action stop it, once, and leave.
  gun.stopping = true;
  soldier.GetCurrentAction()->Update(0.1f);
  EXPECT_EQ(soldier.GetCurrentAction(), nullptr);
  EXPECT_EQ(gun.snapStops, 1);
  // A long loop goes on while the attack stops and starts... until the enemy leaves its view.
  gun.stopping = false;
  soldier.AddToPlan(gmAction_AttackLoop::GetAction(&soldier, 100.0f, 3.4028235e37f, 1));
  soldier.GetCurrentAction()->Update(0.1f);
  gun.stopping = true;
  // The gun is stopping here too, but most of the 100 seconds are left, so the loop stays in the
  // plan.
  soldier.GetCurrentAction()->Update(0.1f);
  EXPECT_NE(soldier.GetCurrentAction(), nullptr);
  // Only the flag for being able to shoot is cleared while the one for being in view stays set, so
  // losing the first alone ends the loop.
  knows->SetFlag(gmKnowledgeModel::KNOW_CAN_SHOOT, false);
  soldier.GetCurrentAction()->Update(0.1f);
  EXPECT_EQ(soldier.GetCurrentAction(), nullptr);
}

// A soldier that can join a squad.
class SquadSoldier : public Soldier {
 public:
  using Soldier::Soldier;
  // The squad takes the member first, and what AddMember returns is then passed on to the soldier.
  // A soldier that joined has to leave again while the squad still exists.
  void Join(gmSquad& squad) { JoinedSquad(&squad, squad.AddMember(this)); }
};

// An attack from the cover point at the soldier's feet, the enemy 20 away, stepped through to the hiding.
class FromCover : public Actions {
 protected:
  // The soldier with its turn and gun, and its enemy 20 away, known in view.
  struct Scene {
    // Makes two bodies, hands the first its turn and gun, and tells the soldier about an enemy in
    // view. Moving the enemy to x = 20 gives the soldier a direction to aim in, as both bodies
    // would otherwise share one place.
    explicit Scene(FromCover& test)
        : actor(test.Make()), enemyBody(test.Make()), turn(&actor), gun(&actor), soldier(actor), enemy(enemyBody) {
      actor.turn = &turn;
      actor.attack = &gun;
      enemyBody.SetPosition(mlVector3D(20.0f, 0.0f, 0.0f));
      knows = soldier.GetKnowledgeModel();
      knows->m_enemyInterest = &enemy;
      knows->SetFlag(gmKnowledgeModel::KNOW_IN_VIEW, true);
    }
    // The order of these members matters. The bodies must be set before the turn and the gun take
    // the first one's address, and members are destroyed in reverse, so both soldiers go before
    // the commands their plans may still use.
    tsCommand::Actor& actor;
    tsCommand::Actor& enemyBody;
    tsNotedTurn turn;
    Gun gun;
    SquadSoldier soldier;
    Soldier enemy;
    gmKnowledgeModel* knows = nullptr;
  };
  // Drives the action from entering cover to the end of its volley and reports how often it moved
  // by translation. Stepping out and going back in both count, so 2 means out and back, and 1
  // means out only.
  void Run(Soldier& soldier, gmCommandTurn& turn, Gun& gun, int& hides) {
    auto step = [&](float dt) {
      // The action may leave the plan before all steps are used, as it does for a soldier who is
      // aimed at, so each step allows for an empty plan.
      if (soldier.GetCurrentAction() != nullptr) soldier.GetCurrentAction()->Update(dt);
      // Stops any turn right after the update that may have started it, so the next step always
      // finds it finished and the number of steps stays fixed.
      turn.Stop();
    };
    step(0.1f);        // into cover
    step(5.0f);        // waiting
    step(0.1f);        // the wait is over
    step(0.1f);        // steps out
    for (int shot = 0; shot < gmAction_AttackFromCover::c_shots; ++shot) {
      step(0.1f);  // aims and fires
      // The gun never ends by itself. Clearing the flag here tells the action that this shot is
      // over.
      gun.active = false;
      step(0.1f);  // the shot is over
    }
    hides = Count("gmCommandTurn::StartBasedOnTranslation");
  }
};

TEST_F(FromCover, ASquadMemberSkipsTheWaitAndAPointThatNoLongerCoversEndsIt) {
  struct Case {
    bool inSquad;
    mlVector3D coverAt;
    bool hides;
  };
  for (const Case c : {Case{false, mlVector3DZero, true}, Case{true, mlVector3DZero, true}, Case{false, mlVector3D(0.3f, 0, 0), false}}) {
    SCOPED_TRACE(std::to_string(c.inSquad) + " " + std::to_string(c.coverAt.x));
    calls.clear();
    Scene scene(*this);
    SquadSoldier& soldier = scene.soldier;
    Gun& gun = scene.gun;
    // The squad and the cover point below are declared after the scene, so they are destroyed
    // before its soldier. He must therefore have left both by the end of each pass.
    gmSquad squad(0, 2);
    if (c.inSquad) soldier.Join(squad);
    gmCoverPoint point(gmCoverPoint::c_typeRow, mlVector3DZero, 0, 0);
    soldier.AddToPlan(gmAction_AttackFromCover::GetAction(&soldier, &point, c.coverAt));
    // The point is taken as soon as the action is made or planned, before any update, so that no
    // other soldier can pick it meanwhile.
    EXPECT_EQ(point.CurrentlyAllocatedTo(), &soldier);
    int hides = 0;
    Run(soldier, scene.turn, gun, hides);
    EXPECT_EQ(gun.starts, gmAction_AttackFromCover::c_shots);
    if (c.hides) {
      EXPECT_EQ(hides, 2) << "out, and back into cover";
      // The action is fetched from the back of the plan because a wait may be put in front of it.
      // With one action in the plan, back and front are the same.
      auto* action = static_cast<gmAction_AttackFromCover*>(soldier.GetActionInPlanAt(static_cast<unsigned>(soldier.GetPlanSize() - 1)));
      EXPECT_EQ(action->GetState(), 5);
      action->Update(0.1f);
      EXPECT_EQ(action->GetState(), 1);
      // Back in cover, a soldier on his own gets a wait in front of the attack, which makes two
      // actions. A squad member goes on without it, so the attack stays alone.
      EXPECT_EQ(soldier.CurrentlyPerformingAction(AIACTION_WAIT), !c.inSquad);
      EXPECT_EQ(soldier.GetPlanSize(), c.inSquad ? 1 : 2);
    } else {
      EXPECT_EQ(hides, 1) << "out only";
      ASSERT_NE(soldier.GetCurrentAction(), nullptr);
      // The shots are done but the action is still in the plan after Run. One more update ends it
      // and frees the point.
      soldier.GetCurrentAction()->Update(0.1f);
      EXPECT_EQ(soldier.GetCurrentAction(), nullptr);
      EXPECT_EQ(point.CurrentlyAllocatedTo(), nullptr) << "given back";
    }
    // Clearing the plan gives the point back in the cases where the action was still going on, and
    // it has to happen before the point goes out of scope.
    soldier.ClearPlan(true);
    EXPECT_EQ(point.CurrentlyAllocatedTo(), nullptr);
    if (c.inSquad) soldier.LeaveSquad();
  }
}

// The player's current target is what the soldier asks to learn it is targeted: the one he aims at ducks back
// after its first shot and, still aimed at, gives the point up rather than step out again; a soldier he does not
// aim at fires its full volley and waits in cover to come out again.
TEST_F(FromCover, ASoldierThePlayerAimsAtHidesAfterOneShotAndStaysIn) {
  struct Case {
    const char* name;
    int target;  // 0 nobody, 1 this soldier, 2 the other
    int shots;
    bool goesOn;
  };
  const Case cases[] = {{"nobody aimed at", 0, gmAction_AttackFromCover::c_shots, true},
                        {"this soldier aimed at", 1, 1, false},
                        {"the other soldier aimed at", 2, gmAction_AttackFromCover::c_shots, true}};
  auto player = std::make_unique<gmMorphonCreature>(nullptr);
  // The player manager takes ownership of the player, so a plain pointer is kept to set its target
  // in each case.
  gmMorphonCreature* robot = player.get();
  gmPlayerManager::SetPlayer(std::move(player));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    calls.clear();
    Scene scene(*this);
    Soldier& soldier = scene.soldier;
    // The cast gives the branches of the conditional a common type, as a soldier pointer and a
    // creature base pointer would otherwise meet in it.
    robot->SetTarget(c.target == 1 ? static_cast<gmCreatureBase*>(&soldier) : c.target == 2 ? &scene.enemy : nullptr);
    EXPECT_EQ(scene.knows->BeingTargetted(), c.target == 1);
    gmCoverPoint point(gmCoverPoint::c_typeRow, mlVector3DZero, 0, 0);
    soldier.AddToPlan(gmAction_AttackFromCover::GetAction(&soldier, &point, mlVector3DZero));
    int hides = 0;
    Run(soldier, scene.turn, scene.gun, hides);
    // The aimed-at soldier fires once although Run goes through the steps of a full volley. The
    // steps that are left over take him into cover and out of the plan.
    EXPECT_EQ(scene.gun.starts, c.shots);
    EXPECT_EQ(hides, 2) << "out, and back into cover";
    if (c.goesOn) {
      ASSERT_NE(soldier.GetCurrentAction(), nullptr);
      soldier.GetCurrentAction()->Update(0.1f);
      EXPECT_NE(soldier.GetCurrentAction(), nullptr) << "waits in cover";
    } else {
      EXPECT_EQ(soldier.GetCurrentAction(), nullptr) << "gave the point up, targeted in cover";
      EXPECT_EQ(point.CurrentlyAllocatedTo(), nullptr);
    }
    soldier.ClearPlan(true);
    // The target is a soldier of this pass who is about to be destroyed, so the robot must let go
    // of him first.
    robot->SetTarget(nullptr);
  }
  // The player is held globally and would otherwise still be there for the tests that follow.
  gmPlayerManager::Clear();
}

TEST_F(Actions, DivesAndUnwrapsLeapThroughTheirIndexedCommandsOverTheMidpoint) {
  struct Case {
    bool unwrap;
    std::uint64_t type;
    int modifier;
  };
  for (const Case c : {Case{false, 0x400, 1}, Case{false, 0x20000, 0}, Case{true, 0x20000, 0}}) {
    SCOPED_TRACE(std::to_string(c.unwrap) + " " + std::to_string(c.type));
    tsCommand::Actor& actor = Make();
    gmEvadeCommand evade(&actor);
    // The body offers this command only under one index, 45 for the dive and 47 for the unwrap. If
    // an action asked for the wrong one, it would find nothing and the checks below would fail.
    actor.byIndex[c.unwrap ? 47 : 45] = &evade;
    TypedSoldier soldier(actor, c.type);
    const mlVector3D landing(4.0f, 0.0f, 2.0f);
    if (c.unwrap)
      soldier.AddToPlan(gmAction_ShieldArmUnwrap::GetAction(&soldier, landing));
    else
      soldier.AddToPlan(gmAction_Dive::GetAction(&soldier, landing));
    soldier.GetCurrentAction()->Update(0.1f);
    EXPECT_TRUE(soldier.IsStateFlagSet(gmCreatureAI::AISTATE_AIRBORNE));
    EXPECT_TRUE(evade.IsActive());
    EXPECT_TRUE(evade.GetKeepOnGround());
    EXPECT_EQ(static_cast<int>(evade.GetModifier()), c.modifier);
    // Half way to (4, 0, 2) is (2, 0, 1), and the curve passes exactly through it. The leap
    // therefore follows the straight way, unlike the jump and the evade, which rise above it.
    const mlVector3D middle = evade.GetPath().GetPoint(0.5f);
    EXPECT_NEAR(middle.x, 2.0f, 1e-5f);
    EXPECT_NEAR(middle.z, 1.0f, 1e-5f) << "the midpoint, not raised";
    EXPECT_NEAR(evade.GetTargetOrientation().TransformVector(mlVector3D(1, 0, 0)).x, 1.0f, 1e-3f) << "facing the way it leaps";
    soldier.GetCurrentAction()->Update(0.1f);
    EXPECT_NE(soldier.GetCurrentAction(), nullptr);
    evade.SnapStop();
    soldier.GetCurrentAction()->Update(0.1f);
    EXPECT_EQ(soldier.GetCurrentAction(), nullptr);
    EXPECT_FALSE(soldier.IsStateFlagSet(gmCreatureAI::AISTATE_AIRBORNE));
  }
  // Without the command nothing starts and the leap is over at once.
  tsCommand::Actor& actor = Make();
  TypedSoldier soldier(actor, 0x400);
  soldier.AddToPlan(gmAction_Dive::GetAction(&soldier, mlVector3D(1, 0, 0)));
  // The first update finds no command to start and the second sees none running, so the action
  // leaves after two.
  EXPECT_EQ(RunPlan(soldier, 4), 2);
}

TEST_F(Actions, AnEvadeLeapsLowOverTheMidpointOrHighWhenCarriedThroughTheCommandItChose) {
  struct Case {
    std::uint64_t states;
    bool withIndexed;  // the actor has a command of index 46
    bool oriented;
    bool indexedUsed;
    float middleX, middleZ;  // the curve at half way, from (0, 0, 0) to (10, 0, 0)
  };
  // Low: both inner points at the midpoint raised by 2.5; high: at 0.4 and 0.8 of the way raised by 8.
  const Case cases[] = {{0, true, false, false, 5.0f, 1.875f},
                        {0, true, true, false, 5.0f, 1.875f},
                        {0x80000000ull, true, true, true, 5.75f, 6.0f},
                        {0x100000000ull, true, false, true, 5.75f, 6.0f},
                        {0x100000000ull, false, false, false, 5.75f, 6.0f}};
  // Low: both inner points at x = 5 and height 2.5 give 0.75 * 2.5 = 1.875 at the half. High:
  // inner points at x = 4 and 8 and height 8 give 0.375 * (4 + 8) + 1.25 = 5.75 in x and 0.75 * 8
  // = 6 in height.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.states) + " " + std::to_string(c.withIndexed) + " " + std::to_string(c.oriented));
    tsCommand::Actor& actor = Make();
    gmEvadeCommand own(&actor);
    gmEvadeCommand indexed(&actor);
    actor.evade = &own;
    // The last case sets a carried state but offers no indexed command. The evade then falls back
    // to the body's own command and still flies the high curve, so curve and command are chosen
    // separately.
    if (c.withIndexed) actor.byIndex[gmAction_Evade::c_carriedCommandIndex] = &indexed;
    Soldier soldier(actor);
    soldier.SetStateFlag(c.states);
    // A unit direction off the way of the leap. An evade that turned along its path would show a y
    // near 0 instead of 0.8.
    const mlQuaternion turned = mlQuaternionFromDirection(mlVector3D(0.6f, 0.8f, 0.0f), 0.0f);
    // No level collision: nothing to put the landing on, so it stays as asked.
    const mlVector3D landing(10.0f, 0.0f, 0.0f);
    soldier.AddToPlan(c.oriented ? gmAction_Evade::GetAction(&soldier, landing, turned, true)
                                 : gmAction_Evade::GetAction(&soldier, landing));
    soldier.GetCurrentAction()->Update(0.1f);
    gmEvadeCommand& used = c.indexedUsed ? indexed : own;
    gmEvadeCommand& unused = c.indexedUsed ? own : indexed;
    EXPECT_TRUE(used.IsActive());
    EXPECT_FALSE(unused.IsActive());
    EXPECT_FALSE(used.GetKeepOnGround());
    EXPECT_FALSE(soldier.IsStateFlagSet(gmCreatureAI::AISTATE_AIRBORNE)) << "an evade never marks it airborne";
    // The modifier follows from how the action was made: 2 with an orientation, 0 without,
    // whatever the state or the command.
    EXPECT_EQ(static_cast<int>(used.GetModifier()), c.oriented ? 2 : 0);
    if (c.oriented)
      EXPECT_NEAR(used.GetTargetOrientation().TransformVector(mlVector3D(1, 0, 0)).y,
                  turned.TransformVector(mlVector3D(1, 0, 0)).y, 1e-5f);
    else
      EXPECT_NEAR(used.GetTargetOrientation().TransformVector(mlVector3D(1, 0, 0)).x, 1.0f, 1e-5f) << "identity";
    const mlVector3D middle = used.GetPath().GetPoint(0.5f);
    EXPECT_NEAR(middle.x, c.middleX, 1e-4f);
    EXPECT_NEAR(middle.z, c.middleZ, 1e-4f);
    EXPECT_NEAR(used.GetPath().GetPoint(1.0f).x, 10.0f, 1e-5f);
    EXPECT_EQ(static_cast<gmAction_Evade*>(soldier.GetCurrentAction())->GetState(), 2);
    soldier.GetCurrentAction()->Update(0.1f);
    ASSERT_NE(soldier.GetCurrentAction(), nullptr) << "in the air";
    used.SnapStop();
    soldier.GetCurrentAction()->Update(0.1f);
    EXPECT_EQ(soldier.GetCurrentAction(), nullptr);
  }
  // No evade command at all: nothing starts and it finishes on its second update.
  tsCommand::Actor& bare = Make();
  Soldier soldier(bare);
  soldier.AddToPlan(gmAction_Evade::GetAction(&soldier, mlVector3D(1, 0, 0)));
  EXPECT_EQ(RunPlan(soldier, 4), 2);
}

TEST_F(Actions, AnEvadesFlightEndsAboveTheLandingByTheCommandsDropAndIsStoppedWhenCutShort) {
  tsCommand::Actor& actor = Make();
  gmEvadeCommand evade(&actor);
  actor.evade = &evade;
  Soldier soldier(actor);
  evade.GetData()->landingDrop = 0.75f;
  soldier.AddToPlan(gmAction_Evade::GetAction(&soldier, mlVector3D(4.0f, 2.0f, 1.0f)));
  soldier.GetCurrentAction()->Update(0.1f);
  // The flight ends at the landing's height plus the command's drop: 1.0 + 0.75 = 1.75. Only the
  // path is raised, as the next check on the action shows.
  EXPECT_NEAR(evade.GetPath().GetPoint(1.0f).z, 1.75f, 1e-5f);
  EXPECT_NEAR(static_cast<gmAction_Evade*>(soldier.GetCurrentAction())->GetLanding().z, 1.0f, 1e-5f)
      << "the action keeps the point it was given";
  // Cut short in the air: the leap stops and the owner is no longer airborne.
  soldier.SetStateFlag(gmCreatureAI::AISTATE_AIRBORNE);
  // Ground mode 0 is set so that a change is visible: stopping the command puts it back to 1. The
  // airborne state is set by hand as well, since an evade does not set it.
  actor.SetGroundMode(0);
  soldier.ClearPlan(true);
  EXPECT_FALSE(evade.IsActive());
  EXPECT_EQ(actor.GetGroundMode(), 1) << "stopped: back on the ground";
  EXPECT_FALSE(soldier.IsStateFlagSet(gmCreatureAI::AISTATE_AIRBORNE));
  // Cut before it chose a command: nothing to stop.
  soldier.AddToPlan(gmAction_Evade::GetAction(&soldier, mlVector3D(4.0f, 2.0f, 1.0f)));
  actor.SetGroundMode(0);
  soldier.ClearPlan(true);
  // The action was never updated, so it holds no command yet. The mode staying at 0 proves that
  // nothing was stopped on the way out.
  EXPECT_EQ(actor.GetGroundMode(), 0);
}

TEST_F(Actions, AnEvadesLandingGoesOnTheGroundUnlessAnOrientedOneAsksNotAndItsCloneGoesDown) {
  // A floor at height -2 that reaches 50 units each way from the origin. It must exist before the
  // actions are made, as the landing is put on the ground while they are being made.
  tsLevelCollision::LevelCollision level({ts::FlatStrip(-50, -50, 50, 50, -2.0f, "Floor")}, {"Floor"});
  tsCommand::Actor& actor = Make();
  Soldier soldier(actor);
  struct Case {
    bool oriented;
    bool putOnGround;
    mlVector3D landing;
    float expectedZ;
  };
  const Case cases[] = {{false, true, mlVector3D(3.0f, 4.0f, 5.0f), -2.0f},
                        {true, true, mlVector3D(-7.0f, 1.0f, 0.5f), -2.0f},
                        {true, false, mlVector3D(3.0f, 4.0f, 5.0f), 5.0f},
                        // Past the floor's edge there is no ground: the point stays.
                        {false, true, mlVector3D(80.0f, 0.0f, 5.0f), 5.0f},
                        // Below the floor: the ground is looked for downwards only.
                        {false, true, mlVector3D(3.0f, 4.0f, -6.0f), -6.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.landing.x) + " " + std::to_string(c.landing.z) + " " + std::to_string(c.putOnGround));
    gmAction_Evade* action = c.oriented ? gmAction_Evade::GetAction(&soldier, c.landing, mlQuaternionIdentity, c.putOnGround)
                                        : gmAction_Evade::GetAction(&soldier, c.landing);
    // No update has run: the factory has already moved the landing. Only the height changes, which
    // is why x is compared exactly.
    EXPECT_NEAR(action->GetLanding().z, c.expectedZ, 1e-4f);
    EXPECT_EQ(action->GetLanding().x, c.landing.x);
    soldier.AddToPlan(action);
    // The copy is made through the factory again, putting the point on the ground.
    Soldier other(Make());
    auto* copy = static_cast<gmAction_Evade*>(action->Clone(&other));
    EXPECT_EQ(copy->GetFlags() & gmAIAction::c_flagClone, gmAIAction::c_flagClone);
    EXPECT_EQ(copy->GetOwner(), &other);
    // Tells whether the copy finds ground: inside the floor's edge and above it. The third case
    // shows the difference to its original, which kept the height of 5 on request while its copy
    // goes down to -2.
    const bool overFloor = c.landing.x < 50.0f && c.landing.z > -2.0f;
    EXPECT_NEAR(copy->GetLanding().z, overFloor ? -2.0f : c.expectedZ, 1e-4f);
    // The copy belongs to no plan yet. Adding it and clearing the plan is what releases it.
    other.AddToPlan(copy);
    other.ClearPlan(true);
    soldier.ClearPlan(true);
  }
}

// A roll over the test set: right on FIRE, left on ALERT (1 s each), travelling from 0.4 s to 0.9 s.
gmTumbleRollPublicData TestRollData() {
  gmTumbleRollPublicData data;
  data.rightRollAnim = tsCommand::Fire;
  data.leftRollAnim = tsCommand::Alert;
  data.recoverAnim = tsCommand::Recover;
  data.travelStartTime = 0.4f;
  data.travelEndTime = 0.9f;
  return data;
}

// Steps the body's mixer and its roll until the roll ends (at most `frames` frames); the frames it took.
int RollOut(gmActorSimple& actor, gmTumbleRollCommand& roll, int frames) {
  // The mixer is stepped before the roll, because the roll follows the animation's time. A result
  // equal to the limit means the roll may not have ended, so callers check that it is smaller.
  int n = 0;
  while (roll.IsActive() && n < frames) {
    actor.GetMixer()->UpdateAnimation(0.1f);
    roll.Update(0.1f);
    ++n;
  }
  return n;
}

TEST_F(Actions, ATumbleRollHandsItsArgumentsToTheCommandAndLeavesThePlanWhereTheCommandEnds) {
  tsCommand::Actor& actor = Make();
  const gmTumbleRollPublicData data = TestRollData();
  gmTumbleRollCommand roll(&actor, &data);
  roll.Initialise();
  actor.tumbleRoll = &roll;
  Soldier soldier(actor);
  const mlVector3D end(6.0f, -3.0f, 0.5f);
  const mlVector3D centre(0.0f, -1.0f, 0.0f);
  const mlQuaternion orientation = mlQuaternionFromDirection(mlVector3D(0.0f, 1.0f, 0.0f), 0.0f);
  // A roll after a step that leaves the creature where it is.
  std::vector<std::string> log;
  soldier.AddToPlan(tsAI::Action::GetAction(&soldier, AIACTION_WAIT, "wait", &log));
  soldier.AddToPlan(gmAction_SargeTumbleRoll::GetAction(&soldier, end, orientation, true, centre));
  // The roll stands behind the wait and has not started, so the planned position has to come from
  // the action's own argument. The command still holds its old end at this point.
  EXPECT_EQ(soldier.GetLastPlannedPosition().x, end.x) << "before it starts: the end it asks for, not the command's old end";
  EXPECT_EQ(soldier.GetLastPlannedPosition().y, end.y);
  // Finishing the wait takes it off the front and makes the roll the current action.
  soldier.GetCurrentAction()->Finish();

  auto* action = static_cast<gmAction_SargeTumbleRoll*>(soldier.GetCurrentAction());
  action->Update(0.1f);
  EXPECT_EQ(action->GetState(), 1);
  ASSERT_TRUE(roll.IsActive());
  EXPECT_EQ(roll.GetEndPosition().x, end.x);
  EXPECT_TRUE(roll.UsesArc());
  EXPECT_EQ(roll.GetArcCentre().y, -1.0f);
  EXPECT_NEAR(roll.GetEndOrientation().TransformVector(mlVector3D(1, 0, 0)).y, 1.0f, 1e-3f);
  EXPECT_FALSE(roll.RollsLeft()) << "the end lies on his right";
  // A second start while rolling is refused and keeps the running roll's end.
  EXPECT_FALSE(roll.Start(mlVector3D(7.0f, -3.0f, 0.0f), orientation, false, centre));
  EXPECT_EQ(soldier.GetLastPlannedPosition().x, end.x);
  // It may be cut as its command may be: before the roll starts, not once it rolls.
  EXPECT_TRUE(action->Interruptable());
  roll.Update(0.1f);
  EXPECT_EQ(roll.GetState(), 1);
  EXPECT_FALSE(action->Interruptable());
  action->Update(0.1f);
  ASSERT_EQ(soldier.GetCurrentAction(), action) << "still rolling";
  EXPECT_LT(RollOut(actor, roll, 40), 40);
  action->Update(0.1f);
  EXPECT_EQ(soldier.GetCurrentAction(), nullptr);
  // With no action left the position comes from the body itself, so plan and body agree on where
  // the next step begins.
  EXPECT_EQ(soldier.GetLastPlannedPosition().x, actor.GetPosition().x) << "an empty plan: where it stands";

  // Cut while rolling: the roll snaps to a stop.
  soldier.AddToPlan(gmAction_SargeTumbleRoll::GetAction(&soldier, end, orientation, false, centre));
  soldier.GetCurrentAction()->Update(0.1f);
  EXPECT_TRUE(roll.IsActive());
  EXPECT_FALSE(roll.UsesArc());
  // The second roll is cut after a single update, while its command runs. Clearing the plan must
  // stop that command too.
  soldier.ClearPlan(true);
  EXPECT_FALSE(roll.IsActive());
}

TEST_F(Actions, ATumbleRollsCopyKeepsItsArgumentsAndABodyWithoutTheCommandEndsAtOnce) {
  tsCommand::Actor& bare = Make();
  Soldier soldier(bare);
  const mlVector3D end(2.0f, 9.0f, 1.0f);
  soldier.AddToPlan(gmAction_SargeTumbleRoll::GetAction(&soldier, end, mlQuaternionIdentity, true, mlVector3D(1, 0, 0)));
  auto* action = static_cast<gmAction_SargeTumbleRoll*>(soldier.GetCurrentAction());
  // Without a command there is nothing that could refuse the cut. The grenade throw answers the
  // opposite way in that case.
  EXPECT_TRUE(action->Interruptable());
  // The copy rolls another body with the same arguments.
  tsCommand::Actor& other = Make();
  const gmTumbleRollPublicData data = TestRollData();
  gmTumbleRollCommand roll(&other, &data);
  roll.Initialise();
  other.tumbleRoll = &roll;
  Soldier copyOwner(other);
  // The copy looks up the command on its new owner's body, while the end, the arc and its centre
  // come from the original.
  auto* copy = static_cast<gmAction_SargeTumbleRoll*>(action->Clone(&copyOwner));
  EXPECT_EQ(copy->GetFlags() & gmAIAction::c_flagClone, gmAIAction::c_flagClone);
  copyOwner.AddToPlan(copy);
  copy->Update(0.1f);
  EXPECT_EQ(roll.GetEndPosition().y, 9.0f);
  EXPECT_TRUE(roll.UsesArc());
  EXPECT_EQ(roll.GetArcCentre().x, 1.0f);
  copyOwner.ClearPlan(true);
  // No command: the plan still ends where the roll was asked to, and the roll is over on the second update.
  EXPECT_EQ(soldier.GetLastPlannedPosition().y, 9.0f);
  // The first update finds no command to start and moves on, and the second ends the action
  // because nothing is rolling.
  EXPECT_EQ(RunPlan(soldier, 4), 2);
  // An unused state is fatal.
  soldier.AddToPlan(gmAction_SargeTumbleRoll::GetAction(&soldier, end, mlQuaternionIdentity, true, end));
  // Forces a state that the action does not handle. The update must end the process with the fatal
  // error, which is why it runs in a child process.
  static_cast<gmAction_SargeTumbleRoll*>(soldier.GetCurrentAction())->SetState(2);
  EXPECT_EXIT(soldier.GetCurrentAction()->Update(0.1f), ::testing::ExitedWithCode(1), "Generic fatal error");
}

// The sergeant's roll plays through his mixer (the figure test shows it on his figure): a body without his
// figure has none, and a roll asked of it ends at once.
TEST_F(Actions, TheSargesBareBodyHasNoRollAndAGruntsHasNone) {
  gmActorSarge::StaticStartup();
  auto sarge = std::make_unique<gmActorSarge>();
  sarge->Startup();
  EXPECT_EQ(sarge->GetTumbleRollCommand(), nullptr);
  {
    // The inner block makes the soldier go before the body is reset, since his destructor still
    // uninitialises that body.
    TypedSoldier soldier(*sarge, gmCreatureAI::c_sargeType);
    soldier.AddToPlan(gmAction_SargeTumbleRoll::GetAction(&soldier, mlVector3D(3, 4, 0), mlQuaternionIdentity, false,
                                                         mlVector3D(0, 1, 0)));
    EXPECT_EQ(RunPlan(soldier, 4), 2);
  }
  sarge.reset();
  // Undoes StaticStartup, and only after the sergeant's body is gone.
  gmActorSarge::StaticShutdown();
  tsCommand::Actor& grunt = Make();
  // The qualified name calls the base class's own version directly. A plain call would reach the
  // override of the test body, which hands out whatever the test has set.
  EXPECT_EQ(static_cast<gmActorSimple&>(grunt).gmActorSimple::GetTumbleRollCommand(), nullptr);
}

// A guerrilla's body (bare, without a mixer) with its idle stopped, so that only the moves run, and its enemy: a
// second bare body whose model carries the ragdoll controller a grab takes hold of.
class GuerrillaMoves : public Actions {
 protected:
  // Each body is started before its soldier is made, because making the soldier initialises the
  // body. The commands are stopped after that, so the idle cannot be mistaken for a move that
  // keeps the action waiting.
  GuerrillaMoves() {
    guerrilla.Startup();
    soldier = std::make_unique<TypedSoldier>(guerrilla, gmCreatureAI::c_guerrillaType);
    guerrilla.StopAllCommands();
    victim.Startup();
    gmRagDollManager::ApplySource(victim.GetAnimationActor());
    enemy = std::make_unique<TypedSoldier>(victim, gmCreatureAI::c_guerrillaType);
    victim.StopAllCommands();
    soldier->GetKnowledgeModel()->m_enemyInterest = enemy.get();
  }
  // Both soldiers go while their bodies still exist. This runs before the base fixture's
  // destructor, so their plans are empty when the pools are destroyed.
  ~GuerrillaMoves() override {
    soldier.reset();
    enemy.reset();
    gmPlayerManager::Clear();
  }
  // Whether each move command of the body runs.
  std::vector<int> Running() {
    // The order, melee up and then grab and slam, must match the starts of the cases, as the two
    // lists are compared whole.
    return {guerrilla.GetMeleeUpCommand()->IsActive() ? 1 : 0, guerrilla.GetGrabAndSlamCommand()->IsActive() ? 1 : 0};
  }
  gmRagDollManager ragdolls;
  gmActorGuerrilla guerrilla;
  gmActorGuerrilla victim;
  std::unique_ptr<TypedSoldier> soldier;
  std::unique_ptr<TypedSoldier> enemy;
};

TEST_F(GuerrillaMoves, EachMoveStartsItsOwnCommandAndEndsWhenTheBodyIsStill) {
  using T = gmAction_GuerrillaAction;
  struct Case {
    T::Type type;
    std::vector<int> starts;  // melee up, grab and slam
    std::uint64_t cleared;    // state flags cleared as it ends
  };
  const std::uint64_t melee = gmCreatureAI::AISTATE_MELEE;
  const std::uint64_t combo = gmCreatureAI::AISTATE_MELEE_COMBO;
  // No mixer, so no punches and no simple animation: those start nothing.
  const Case cases[] = {{T::Type_MeleeUp, {1, 0}, 0},          {T::Type_LeftPunch, {0, 0}, 0},
                        {T::Type_RightPunch, {0, 0}, 0},       {T::Type_Uppercut, {0, 0}, 0},
                        {T::Type_GrabAndSlam, {0, 1}, melee | combo}, {T::Type_Pound, {0, 0}, melee},
                        {T::Type_MeleeDown, {0, 0}, 0}};
  // Confirms the premise of the table: the bare body has none of the four punches, so the cases
  // that expect no start are right for that reason.
  for (gmPunchCommand* punch : {guerrilla.GetLeftPunch(), guerrilla.GetRightPunch(), guerrilla.GetUppercut(), guerrilla.GetPound()})
    EXPECT_EQ(punch, nullptr);
  auto player = std::make_unique<gmMorphonCreature>(nullptr);
  gmPlayerManager::SetPlayer(std::move(player));
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    // Both flags are set before each move so that the ones a move clears can be told from the ones
    // it leaves alone.
    soldier->SetStateFlag(melee | combo);
    soldier->AddToPlan(T::GetAction(soldier.get(), c.type));
    auto* action = static_cast<T*>(soldier->GetCurrentAction());
    action->Update(0.1f);
    // State 1 is reached even when the move started nothing. The action then finds the body still
    // on its next update and ends.
    EXPECT_EQ(action->GetState(), 1);
    EXPECT_EQ(Running(), c.starts);
    const bool started = std::find(c.starts.begin(), c.starts.end(), 1) != c.starts.end();
    if (started) {
      action->Update(0.1f);
      ASSERT_EQ(soldier->GetCurrentAction(), action) << "the move is still on";
      EXPECT_TRUE(soldier->IsStateFlagSet(melee));
      // The move runs out with the actor's updates.
      for (int i = 0; i < 30; ++i) guerrilla.Update(0.1f);
    }
    action->Update(0.1f);
    EXPECT_EQ(soldier->GetCurrentAction(), nullptr);
    // What is left must be the two flags without the cleared ones: none after the grab, only the
    // combo after the pound, and both after the other moves.
    EXPECT_EQ(soldier->GetStateFlags() & (melee | combo), (melee | combo) & ~c.cleared);
    soldier->ClearStateFlag(melee | combo);
  }
  // The grab took the enemy's body.
  EXPECT_EQ(guerrilla.GetGrabAndSlamCommand()->GetTarget(), &victim);
}

TEST_F(GuerrillaMoves, TheGrabStartsNothingAgainstARobotInStateEightOrTenAndWaitsForAnyCommand) {
  auto player = std::make_unique<gmMorphonCreature>(nullptr);
  gmMorphonCreature* robot = player.get();
  gmPlayerManager::SetPlayer(std::move(player));
  // The robot in state 8 or 10, then in state 9, then a soldier (a body with a ragdoll to take hold of).
  for (const int state : {8, 10, 9, -1}) {
    SCOPED_TRACE(state);
    // Robot states 8 and 10 rule the grab out and 9 does not. The value -1 stands for the ordinary
    // soldier as enemy and never reaches SetState.
    if (state >= 0) robot->SetState(state);
    soldier->GetKnowledgeModel()->m_enemyInterest = state >= 0 ? static_cast<gmCreatureBase*>(robot) : enemy.get();
    calls.clear();
    if (state == 9) {
      // The robot of this test has no body to grab.
      soldier->AddToPlan(gmAction_GuerrillaAction::GetAction(soldier.get(), gmAction_GuerrillaAction::Type_GrabAndSlam));
      // In state 9 the grab is attempted and fails fatally in the child process. The action of the
      // test itself was not updated and is still in the plan, so it is cleared by hand.
      EXPECT_EXIT(soldier->GetCurrentAction()->Update(0.1f), ::testing::ExitedWithCode(1), "Generic fatal error");
      soldier->ClearPlan(true);
      continue;
    }
    soldier->SetStateFlag(gmCreatureAI::AISTATE_MELEE | gmCreatureAI::AISTATE_MELEE_COMBO);
    soldier->AddToPlan(gmAction_GuerrillaAction::GetAction(soldier.get(), gmAction_GuerrillaAction::Type_GrabAndSlam));
    soldier->GetCurrentAction()->Update(0.1f);
    EXPECT_EQ(guerrilla.GetGrabAndSlamCommand()->IsActive(), state < 0);
    // Any command of the body keeps it waiting, not only the grab.
    guerrilla.GetMeleeUpCommand()->Start();
    soldier->GetCurrentAction()->Update(0.1f);
    ASSERT_NE(soldier->GetCurrentAction(), nullptr);
    guerrilla.StopAllCommands();
    soldier->GetCurrentAction()->Update(0.1f);
    EXPECT_EQ(soldier->GetCurrentAction(), nullptr);
    EXPECT_FALSE(soldier->IsStateFlagSet(gmCreatureAI::AISTATE_MELEE | gmCreatureAI::AISTATE_MELEE_COMBO));
  }
  // The copy makes the same move for its new owner.
  auto* action = gmAction_GuerrillaAction::GetAction(soldier.get(), gmAction_GuerrillaAction::Type_MeleeUp);
  gmActorGuerrilla other;
  other.Startup();
  {
    TypedSoldier otherSoldier(other, gmCreatureAI::c_guerrillaType);
    // Starting the new body has set its idle going. It is stopped so that only the copied move can
    // make a command active.
    other.StopAllCommands();
    auto* copy = action->Clone(&otherSoldier);
    EXPECT_EQ(copy->GetFlags() & gmAIAction::c_flagClone, gmAIAction::c_flagClone);
    otherSoldier.AddToPlan(copy);
    copy->Update(0.1f);
    EXPECT_TRUE(other.GetMeleeUpCommand()->IsActive());
    otherSoldier.ClearPlan(true);
  }
  // The original was never added to a plan, so it is released directly.
  action->Release();
  // An unused state is fatal.
  soldier->AddToPlan(gmAction_GuerrillaAction::GetAction(soldier.get(), gmAction_GuerrillaAction::Type_MeleeUp));
  static_cast<gmAction_GuerrillaAction*>(soldier->GetCurrentAction())->SetState(3);
  EXPECT_EXIT(soldier->GetCurrentAction()->Update(0.1f), ::testing::ExitedWithCode(1), "Generic fatal error");
}

TEST_F(Actions, GuerrillaMovesOnABodyWithoutThemStartNothingAndEndAtOnce) {
  tsCommand::Actor& actor = Make();
  Soldier soldier(actor);
  soldier.AddToPlan(gmAction_GuerrillaAction::GetAction(&soldier, gmAction_GuerrillaAction::Type_RightPunch));
  // A body that is no guerrilla's has no such moves, so the action starts nothing and leaves on
  // its second update.
  EXPECT_EQ(RunPlan(soldier, 4), 2);
}

// A salvo that runs until it is stopped, on an artillery soldier's body of the test's own (a body without
// the figure has no mortar of its own).
class Salvo : public gmAttackCommand {
 public:
  using gmAttackCommand::gmAttackCommand;
  void Update(float) override {}
  void SnapStop() override { m_active = false; }
  bool IsActive() override { return m_active; }
  bool IsMoving() override { return false; }
  void Initialise() override {}
  // Unlike Gun this goes through StartCommand and returns its answer. The flag is set first and is
  // cleared only by SnapStop.
  bool Start() override {
    m_active = true;
    return StartCommand();
  }

 private:
  bool m_active = false;
};

class SalvoArtillery : public gmActorArtilleryGuy {
 public:
  // Ignores the index asked for, so any attack the action looks up on this body is the test's
  // salvo.
  gmCommandBase* GetAttackCommand(int) override { return &salvo; }
  Salvo salvo{this};
};

TEST_F(Actions, ArtillerySalvoesWaitUntilTheBodyCanFireAndCountDownToTheEnd) {
  SalvoArtillery body;
  body.Startup();
  Salvo* gun = &body.salvo;
  TypedSoldier soldier(body, gmKnowledgeModel::c_artilleryGuyType);
  body.StopAllCommands();
  gmKnowledgeModel* knows = soldier.GetKnowledgeModel();
  knows->m_distanceToEnemySq = 100.0f;
  // Checks the starting point: with the enemy 10 units away, a squared distance of 100, and
  // nothing to reload, the body can fire.
  EXPECT_TRUE(body.CanStartAttack());

  // None asked: over on the first update, nothing fired.
  soldier.AddToPlan(gmAction_ArtilleryGuyAttack::GetAction(&soldier, 0));
  EXPECT_EQ(RunPlan(soldier, 3), 1);
  EXPECT_FALSE(gun->IsActive());

  soldier.AddToPlan(gmAction_ArtilleryGuyAttack::GetAction(&soldier, 2));
  auto* action = static_cast<gmAction_ArtilleryGuyAttack*>(soldier.GetCurrentAction());
  // Reloading, then an opponent just beyond the default range of 500: the salvo waits for both.
  body.SetReloadTimeLeft(10.0f);
  knows->m_distanceToEnemySq = 500.01f * 500.01f;
  // The body is not updated here, so its reload time does not run down by itself. The action must
  // stay in state 2 however often it is updated.
  for (int i = 0; i < 5; ++i) action->Update(0.1f);
  EXPECT_EQ(action->GetState(), 2) << "waits while the body cannot fire";
  EXPECT_FALSE(gun->IsActive());
  body.SetReloadTimeLeft(0.0f);
  for (int i = 0; i < 3; ++i) action->Update(0.1f);
  EXPECT_EQ(action->GetState(), 2) << "still out of range";
  // Exactly on the range, where the test above stood 0.01 beyond it: the limit itself still counts
  // as in range.
  knows->m_distanceToEnemySq = 500.0f * 500.0f;
  // Each pass begins in state 2 and fires on its first update. After the first salvo the count
  // drops to 1 and the action returns to state 1, so one extra update brings it back to 2. After
  // the second the count is used up and the action leaves at once.
  for (int salvo = 2; salvo >= 1; --salvo) {
    SCOPED_TRACE(salvo);
    action->Update(0.1f);
    EXPECT_EQ(action->GetState(), 3);
    EXPECT_TRUE(gun->IsActive()) << "fired at exactly the range";
    action->Update(0.1f);
    ASSERT_EQ(soldier.GetCurrentAction(), action) << "the salvo is still on";
    gun->SnapStop();
    action->Update(0.1f);
    if (salvo == 2) {
      EXPECT_EQ(action->GetCount(), 1);
      EXPECT_EQ(action->GetState(), 1);
      action->Update(0.1f);
    }
  }
  EXPECT_EQ(soldier.GetCurrentAction(), nullptr);

  // A copy fires one salvo whatever the count, and is no clone.
  auto* original = gmAction_ArtilleryGuyAttack::GetAction(&soldier, 5);
  auto* copy = static_cast<gmAction_ArtilleryGuyAttack*>(original->Clone(&soldier));
  // The count of 5 is not carried over. This copy also lacks the clone flag, which the copies of
  // the evade and the tumble roll do carry.
  EXPECT_EQ(copy->GetCount(), 1);
  EXPECT_EQ(copy->GetFlags() & gmAIAction::c_flagClone, 0u);
  copy->Release();
  original->Release();
  // An unused state is fatal.
  soldier.AddToPlan(gmAction_ArtilleryGuyAttack::GetAction(&soldier, 1));
  static_cast<gmAction_ArtilleryGuyAttack*>(soldier.GetCurrentAction())->SetState(4);
  EXPECT_EXIT(soldier.GetCurrentAction()->Update(0.1f), ::testing::ExitedWithCode(1), "Generic fatal error");
  soldier.ClearPlan(true);
  // The salvo is a member of the body's derived class and is destroyed before its base. Stopping
  // everything here leaves no command running on it.
  body.StopAllCommands();
}

TEST_F(Actions, AnArtillerySalvoOnAnotherBodyWaitsAndFiresNothing) {
  tsCommand::Actor& actor = Make();
  Gun gun(&actor);
  actor.attack = &gun;
  Soldier soldier(actor);
  soldier.AddToPlan(gmAction_ArtilleryGuyAttack::GetAction(&soldier, 1));
  // 7 means still in the plan after six updates. The body does have an attack command, but the
  // action does not use it on a body that is not an artillery soldier's.
  EXPECT_EQ(RunPlan(soldier, 6), 7);
  EXPECT_EQ(gun.starts, 0);
}

TEST_F(Actions, ShootingOverABarrierEndsAsItsAttackStopsOnceHitSinceItBeganOutOfSightOrOver) {
  enum End { Hit, OutOfView, AttackOver };
  for (const End end : {Hit, OutOfView, AttackOver}) {
    SCOPED_TRACE(static_cast<int>(end));
    calls.clear();
    // Fixes the clock at 50, so the time at which the shooting begins is known and hits can be
    // placed before or after it.
    gmCreatureSystemTesting::SetCreatureGameTime(50.0f);
    tsCommand::Actor& actor = Make();
    tsCommand::Actor& enemyBody = Make();
    tsNotedTurn turn(&actor);
    Gun overBarrier(&actor);
    // A second gun under the body's ordinary attack. It must stay unused, which shows that the
    // action asks for the attack by its index.
    Gun other(&actor);
    actor.turn = &turn;
    actor.attack = &other;
    actor.attacks[gmAction_ShootOverBarrier::c_attackIndex] = &overBarrier;
    Soldier soldier(actor);
    Soldier enemy(enemyBody);
    enemyBody.SetPosition(mlVector3D(20.0f, 0.0f, 0.0f));
    gmKnowledgeModel* knows = soldier.GetKnowledgeModel();
    knows->m_enemyInterest = &enemy;
    knows->SetFlag(gmKnowledgeModel::KNOW_IN_VIEW, true);
    // A hit before it began shooting does not count.
    knows->m_damageKnowledge.time = 40.0f;
    gmCoverPoint point(gmCoverPoint::c_typeRow, mlVector3DZero, 0, 0);
    soldier.AddToPlan(gmAction_ShootOverBarrier::GetAction(&soldier, &point));
    EXPECT_EQ(point.CurrentlyAllocatedTo(), &soldier);
    auto* action = static_cast<gmAction_ShootOverBarrier*>(soldier.GetCurrentAction());
    action->Update(0.1f);
    EXPECT_TRUE(Called("gmCommandTurn::Start"));
    EXPECT_EQ(action->GetState(), 1) << "turning";
    EXPECT_EQ(overBarrier.starts, 0);
    turn.Stop();
    action->Update(0.1f);
    EXPECT_EQ(action->GetState(), 2);
    EXPECT_EQ(overBarrier.starts, 1);
    EXPECT_EQ(other.starts, 0) << "only the attack of index 1";
    action->Update(0.1f);
    overBarrier.stopping = true;
    action->Update(0.1f);
    // The gun is stopping, but none of the three endings applies: the enemy is in view, the gun is
    // still active, and the only hit dates from 40, before the shooting began at 50.
    ASSERT_EQ(soldier.GetCurrentAction(), action) << "stopping, in sight, not hit: it waits";
    EXPECT_EQ(overBarrier.snapStops, 0);
    switch (end) {
      case Hit:
        // The hit carries the same time as the start of the shooting and still counts, so the
        // comparison includes the starting moment.
        knows->m_damageKnowledge.time = 50.0f;
        break;
      case OutOfView:
        knows->SetFlag(gmKnowledgeModel::KNOW_IN_VIEW, false);
        break;
      case AttackOver:
        overBarrier.stopping = false;
        overBarrier.active = false;
        break;
    }
    action->Update(0.1f);
    EXPECT_EQ(soldier.GetCurrentAction(), nullptr);
    // One stop in all three endings, even when the attack was already over, because the action
    // stops its attack whenever it leaves.
    EXPECT_EQ(overBarrier.snapStops, 1);
    EXPECT_EQ(point.CurrentlyAllocatedTo(), nullptr) << "given back";
  }
  // The game time is global, so it is set back to 0 for the tests that come after.
  gmCreatureSystemTesting::SetCreatureGameTime(0.0f);
}

TEST_F(Actions, ShootingOverABarrierWithoutATurnShootsAtOnceAndItsCopyHoldsThePointForItsOwner) {
  tsCommand::Actor& actor = Make();
  Gun gun(&actor);
  actor.attack = &gun;
  Soldier soldier(actor);
  soldier.GetKnowledgeModel()->SetFlag(gmKnowledgeModel::KNOW_IN_VIEW, true);
  gmCoverPoint point(gmCoverPoint::c_typeRow, mlVector3DZero, 0, 0);
  soldier.AddToPlan(gmAction_ShootOverBarrier::GetAction(&soldier, &point));
  auto* action = static_cast<gmAction_ShootOverBarrier*>(soldier.GetCurrentAction());
  action->Update(0.1f);
  EXPECT_EQ(gun.starts, 1) << "no turn: it shoots on its first update";
  EXPECT_EQ(action->GetState(), 2);

  // The copy allocates the point to its own owner once it is free, and gives it back when it goes.
  tsCommand::Actor& otherBody = Make();
  Soldier other(otherBody);
  // Copied while the first soldier still holds the point. The copy does not take it from him and
  // is not marked as a clone.
  auto* held = static_cast<gmAction_ShootOverBarrier*>(action->Clone(&other));
  EXPECT_EQ(held->GetFlags() & gmAIAction::c_flagClone, 0u);
  EXPECT_EQ(point.CurrentlyAllocatedTo(), &soldier) << "a held point stays with its holder";
  soldier.ClearPlan(true);
  EXPECT_EQ(point.CurrentlyAllocatedTo(), nullptr);
  // The point is free now, so this second copy takes it for its owner as it is made. The source is
  // the earlier copy, because the original went with its plan.
  auto* copy = static_cast<gmAction_ShootOverBarrier*>(held->Clone(&other));
  EXPECT_EQ(copy->GetCoverPoint(), &point);
  EXPECT_EQ(point.CurrentlyAllocatedTo(), &other);
  held->Release();
  other.AddToPlan(copy);
  other.ClearPlan(true);
  EXPECT_EQ(point.CurrentlyAllocatedTo(), nullptr);

  // Without an attack command it is over on its second update; an unused state is fatal.
  actor.attack = nullptr;
  // A missing cover point is accepted: there is nothing to allocate and nothing to give back.
  soldier.AddToPlan(gmAction_ShootOverBarrier::GetAction(&soldier, nullptr));
  EXPECT_EQ(RunPlan(soldier, 4), 2);
  soldier.AddToPlan(gmAction_ShootOverBarrier::GetAction(&soldier, nullptr));
  static_cast<gmAction_ShootOverBarrier*>(soldier.GetCurrentAction())->SetState(3);
  EXPECT_EXIT(soldier.GetCurrentAction()->Update(0.1f), ::testing::ExitedWithCode(1), "Generic fatal error");
}

TEST(ActionPoolRows, TheLeapRollMeleeAndSalvoRowsSitInTheTablesOrder) {
  // This test does not use the fixture, so it empties the pools itself. Objects left from earlier
  // tests would otherwise show up in the counts at the end.
  DestroyPools();
  gmCreatureComponentsPool::Startup();
  const std::vector<utObjectPool*>& pools = gmCreatureComponentsPool::GetData()->GetPools();
  // The position of a pool in the table, or the table's size if it is not there. The second of
  // each pair is checked against the size; a missing first one would give size + 1 and fail the
  // comparison.
  auto at = [&pools](utObjectPool* pool) {
    return static_cast<int>(std::find(pools.begin(), pools.end(), pool) - pools.begin());
  };
  // Each pair's rows follow one another.
  const std::pair<utObjectPool*, utObjectPool*> pairs[] = {
      {&gmAction_AttackFromCover::s_pool, &gmAction_ShootOverBarrier::s_pool},
      {&gmAction_ShootOverBarrier::s_pool, gmAction_Jump::GetPool()},
      {&gmAction_KnockDown::s_pool, &gmAction_ArtilleryGuyAttack::s_pool},
      {&gmAction_Crouch::s_pool, &gmAction_Evade::s_pool},
      {&gmAction_Evade::s_pool, &gmAction_ThrowGrenade::s_pool},
      {&gmAction_ThrowGrenade::s_pool, &gmAction_GuerrillaAction::s_pool},
      {&gmAction_GuerrillaAction::s_pool, &gmAction_SargeTumbleRoll::s_pool}};
  for (size_t i = 0; i < std::size(pairs); ++i) {
    SCOPED_TRACE(i);
    ASSERT_LT(at(pairs[i].second), static_cast<int>(pools.size())) << "has a row";
    EXPECT_EQ(at(pairs[i].second), at(pairs[i].first) + 1);
  }
  // No actors counted: the rows of the kinds of soldier make nothing.
  EXPECT_EQ(gmAction_ArtilleryGuyAttack::s_pool.GetObjectCount(), 0);
  EXPECT_EQ(gmAction_SargeTumbleRoll::s_pool.GetObjectCount(), 0);
  // Takes the pool table down again once its rows have been read.
  gmCreatureComponentsPool::Shutdown();
}

}  // namespace meleeActionsTest
