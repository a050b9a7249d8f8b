// The squad decision steps and orders: a leader roused by a disturbed member alerts its squad and orders an
// attack, a pincer or a scatter (or, with a squad-command goal, nothing); the orders' per-member values; the
// alert test taking every message; the punch rule's reach; the explosion check's report age.
#include "game/ai/actions/GM_Action_Alert.h"
#include "game/ai/actions/GM_Action_Punch.h"
#include "game/ai/actions/GM_Action_Wait.h"
#include "game/enemies/commands/GM_PunchCommand.h"
#include "game/ai/creature/GM_CreatureMessageManager.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/creature/GM_PathEstimator.h"
#include "game/actors/GM_CreatureSystem_Testing.h"
#include "game/ai/squads/GM_Squad.h"
#include "game/ai/squads/GM_SquadMemberGiveScatterAttackOrder.h"
#include "game/ai/squads/GM_SquadMemberPincerAttackToTheLeft.h"
#include "game/ai/squads/GM_SquadMemberPincerAttackToTheRight.h"
#include "game/flow/executor/GM_GameTime.h"
#include "tests/game/ai/TS_AICreature.h"
#include "tests/game/ai/commands/TS_CommandActor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace squadOrdersTest {

using Type = gmCreatureMessage::Type;

// An active thinking creature with the test body at a place, goal slots that log, and a way into a squad.
class Trooper : public tsAI::Thinker {
 public:
  // The body is placed and attached before the creature is made active. The goals are pushed
  // pincer first, scatter second, and Pincer() and Scatter() rely on that order. `goals` is a list
  // of plain pointers for looking at the goals after SetGoal; nothing here deletes through it.
  Trooper(tsCommand::Actor& actor, const mlVector3D& at, std::vector<std::string>& log, const std::string& name,
          std::uint64_t type = 0x400)
      : tsAI::Thinker(type), m_actor(actor) {
    actor.Initialise(at, mlQuaternionIdentity, this);
    actor.SetPosition(at);
    SetActor(&actor);
    SetStatus(Status_Active);
    SetUniqueGenerationID(1);
    for (gmAiGoalType goal : {AIGOAL_SQUAD_PINCER_ATTACK, AIGOAL_SQUAD_SCATTER_ATTACK}) {
      auto* logged = new tsAI::Goal(this, name + (goal == AIGOAL_SQUAD_PINCER_ATTACK ? ".pincer" : ".scatter"), log);
      SetGoal(goal, logged);
      goals.push_back(logged);
    }
  }
  // A squad keeps its members by pointer, so a trooper leaves before it goes; the squad must
  // therefore still exist at this point. The plan is cleared while the body is still attached, and
  // the body is detached last.
  ~Trooper() override {
    if (GetSquad() != nullptr) LeaveSquad();
    ClearPlan(true);
    m_actor.Uninitialise();
    SetActor(nullptr);
  }
  // AddMember runs first, and the index it returns is what the creature is told. The first to join
  // a squad becomes its leader, so the order of Join calls matters in the tests.
  void Join(gmSquad& squad) { JoinedSquad(&squad, squad.AddMember(this)); }
  // The trooper is its own sender, so a test can disturb it without needing a second creature.
  void Tell(Type type) { gmCreatureMessageManager::SendMessage(this, type, this); }
  tsAI::Goal* Pincer() const { return goals[0]; }
  tsAI::Goal* Scatter() const { return goals[1]; }
  using tsAI::Thinker::SetGoal;

  std::vector<tsAI::Goal*> goals;

 private:
  tsCommand::Actor& m_actor;
};

// An opponent that is nothing but a place, for orders that need just a position from their
// subject.
class Point : public gmPositionable {
 public:
  explicit Point(const mlVector3D& p) : m_p(p) {}
  mlVector3D GetPosition() const override { return m_p; }
  mlQuaternion GetOrientation() const override { return mlQuaternionIdentity; }

 private:
  mlVector3D m_p;
};

class Orders : public tsCommand::Fixture {
 protected:
  // The message manager has to be up before a trooper is made or told something.
  Orders() {
    gmCreatureMessageManager::Startup();
    m_time = std::make_unique<gmGameTime>();
  }
  ~Orders() override {
    // Goes first: the destructors leave m_squad and clear plans, so the squad, the message manager
    // and the action pools all have to be there still.
    m_troopers.clear();
    gmCreatureMessageManager::Shutdown();
    m_time.reset();
    // The pools are static and outlive a test. They are destroyed after the troopers, whose plans
    // hold actions taken from them.
    gmAction_Alert::s_pool.Destroy();
    gmAction_Wait::s_pool.Destroy();
    gmAction_Punch::s_pool.Destroy();
    tsAI::Action::s_pool.Destroy();
    // The creature time is global as well; the projectile test moves it to 0.2, and the next test
    // must start from 0.
    gmCreatureSystemTesting::SetCreatureGameTime(0.0f);
  }
  // Names follow the count, m0, m1 and so on, and start again at m0 after a clear. Troopers are
  // held by pointer, so a returned reference survives later calls but not a clear.
  Trooper& Make(const mlVector3D& at, std::uint64_t type = 0x400) {
    const std::string name = "m" + std::to_string(m_troopers.size());
    m_troopers.push_back(std::make_unique<Trooper>(tsCommand::Fixture::Make(), at, log, name, type));
    return *m_troopers.back();
  }
  // A squad of `n` in a row along y, the first its leader, in its patrol.
  gmSquad& Squad(int n) {
    // Assigning destroys the previous squad. A test that calls this in a loop has to clear
    // m_troopers first, or the old troopers would later leave a squad that is gone.
    m_squad = std::make_unique<gmSquad>(0, n);
    for (int i = 0; i < n; ++i) {
      Trooper& t = Make(mlVector3D(0.0f, 10.0f * static_cast<float>(i), 0.0f));
      t.Join(*m_squad);
      t.SetStateFlag(gmCreatureAI::AISTATE_PATROL);
    }
    m_squad->SetInFormation(true);
    return *m_squad;
  }
  static bool Waiting(Trooper& t, Type type, const gmCreatureBase* from) {
    // Asks whether another such message would be superfluous, which is so when one from the same
    // sender is already on its way. That shows an order was sent without delivering it or taking
    // it from the receiver.
    return gmCreatureMessageManager::CanDelayedMessageBeIgnored(&t, type, from);
  }
  std::vector<std::string> log;
  std::unique_ptr<gmGameTime> m_time;
  std::unique_ptr<gmSquad> m_squad;
  std::vector<std::unique_ptr<Trooper>> m_troopers;
};

TEST_F(Orders, AnUndisturbedSquadKeepsItsPatrol) {
  gmSquad& squad = Squad(3);
  // The leader's decision rests on what the squad gathered about its members, so Update comes
  // before it here and in the tests below.
  squad.Update(0.1f);
  m_troopers[0]->UpdateDecisionLogicSquadLeader(0.1f, 1);
  EXPECT_TRUE(m_troopers[0]->IsStateFlagSet(gmCreatureAI::AISTATE_PATROL));
  EXPECT_TRUE(squad.AreInFormation());
  EXPECT_EQ(m_troopers[0]->GetPlanSize(), 0);
  EXPECT_EQ(squad.GetManoeuvre(), gmSquad::c_manoeuvreInitial);
}

TEST_F(Orders, ADisturbedMemberRousesTheLeaderWhoAlertsAndOrdersTheAttack) {
  gmSquad& squad = Squad(3);
  Trooper& leader = *m_troopers[0];
  // The last member is disturbed, not the leader, so the leader can learn of it only through the
  // squad.
  m_troopers[2]->Tell(gmCreatureMessage::MSG_IMPACT);
  squad.Update(0.1f);
  EXPECT_EQ(squad.MemberCount(gmSquad::c_alarmed | gmSquad::c_disturbed), 1);
  // The second argument chooses the answer: with 0 the leader sends an attack order by message,
  // with 1, as in the manoeuvre test, it hands out pincer or scatter goals directly.
  leader.UpdateDecisionLogicSquadLeader(0.1f, 0);
  EXPECT_FALSE(leader.IsStateFlagSet(gmCreatureAI::AISTATE_PATROL));
  EXPECT_TRUE(leader.IsStateFlagSet(gmCreatureAI::AISTATE_SEARCH)) << "it does not see the opponent";
  EXPECT_FALSE(squad.AreInFormation());
  EXPECT_TRUE(leader.IsAlert());
  EXPECT_TRUE(leader.CurrentlyPerformingAction(AIACTION_ALERT));
  for (int i : {1, 2}) {
    EXPECT_TRUE(Waiting(*m_troopers[i], gmCreatureMessage::MSG_SQUAD_ALERT, &leader)) << i;
    EXPECT_TRUE(Waiting(*m_troopers[i], gmCreatureMessage::MSG_SQUAD_ATTACK, &leader)) << i;
  }
  EXPECT_FALSE(Waiting(leader, gmCreatureMessage::MSG_SQUAD_ALERT, &leader)) << "the leader orders only others";
  EXPECT_EQ(squad.GetManoeuvre(), gmSquad::c_manoeuvreAttackOrder);
}

TEST_F(Orders, ALeaderWithASquadCommandGoalAlertsButOrdersNothing) {
  gmSquad& squad = Squad(3);
  Trooper& leader = *m_troopers[0];
  // The argument 1 used below would otherwise start a pincer or a scatter, so the untouched
  // manoeuvre and the empty goals come from this goal alone. The alert still goes out, even to the
  // member who raised it.
  leader.SetGoal(AIGOAL_SQUAD_COMMAND, new tsAI::Goal(&leader, "command", log));
  m_troopers[1]->Tell(gmCreatureMessage::MSG_PROJECTILE);
  squad.Update(0.1f);
  leader.UpdateDecisionLogicSquadLeader(0.1f, 1);
  EXPECT_TRUE(Waiting(*m_troopers[1], gmCreatureMessage::MSG_SQUAD_ALERT, &leader));
  EXPECT_FALSE(Waiting(*m_troopers[1], gmCreatureMessage::MSG_SQUAD_ATTACK, &leader));
  EXPECT_EQ(squad.GetManoeuvre(), gmSquad::c_manoeuvreInitial);
  for (int i : {1, 2}) EXPECT_EQ(m_troopers[i]->GetCurrentGoalType(), AIGOAL_NONE);
}

// The distance is compared squared and the bound is strict: 40000 is 200 squared, so exactly 200
// away is already a scatter.
TEST_F(Orders, ManoeuvresAPincerNearTheOpponentAndAScatterFarFromIt) {
  struct Case {
    float distanceSquared;
    int manoeuvre;
    gmAiGoalType goal;
  };
  for (const Case c : {Case{39999.0f, gmSquad::c_manoeuvrePincer, AIGOAL_SQUAD_PINCER_ATTACK},
                       Case{40000.0f, gmSquad::c_manoeuvreScatter, AIGOAL_SQUAD_SCATTER_ATTACK}}) {
    SCOPED_TRACE(c.distanceSquared);
    // Before Squad(), which replaces the squad these troopers still belong to.
    m_troopers.clear();
    gmSquad& squad = Squad(4);
    Trooper& leader = *m_troopers[0];
    // Written straight into the leader's knowledge, so no opponent has to exist. It has to be set
    // after Squad() has made this round's leader.
    leader.GetKnowledgeModel()->m_distanceToEnemySq = c.distanceSquared;
    m_troopers[3]->Tell(gmCreatureMessage::MSG_FRIEND_KILLED);
    squad.Update(0.1f);
    leader.UpdateDecisionLogicSquadLeader(0.1f, 1);
    EXPECT_EQ(squad.GetManoeuvre(), c.manoeuvre);
    for (int i : {1, 2, 3}) {
      EXPECT_EQ(m_troopers[i]->GetCurrentGoalType(), c.goal) << i;
      EXPECT_TRUE(m_troopers[i]->IsStateFlagSet(gmCreatureAI::AISTATE_COMBAT)) << i;
      EXPECT_FALSE(m_troopers[i]->IsStateFlagSet(gmCreatureAI::AISTATE_PATROL)) << i;
    }
    EXPECT_EQ(leader.GetCurrentGoalType(), AIGOAL_NONE) << "the leader gives orders, it takes none";
  }
}

// Member i of n gets i / n: quarters for four, thirds for three, and 0 for a squad of one.
TEST_F(Orders, AScatterGivesEachMemberItsShareOfTheSquad) {
  const std::vector<std::vector<float>> cases = {{0.0f, 0.25f, 0.5f, 0.75f}, {0.0f, 1.0f / 3.0f, 2.0f / 3.0f}, {0.0f}};
  for (const std::vector<float>& shares : cases) {
    SCOPED_TRACE(shares.size());
    m_troopers.clear();
    gmSquad& squad = Squad(static_cast<int>(shares.size()));
    gmAIGoalParameters parameters;
    // A value none of the shares equals, so it shows if the order passes the caller's value on
    // instead of putting in the share.
    parameters.value1 = 0.4f;
    // Called directly with 0 as the last argument, this reaches the first member too; in the
    // manoeuvre test, where the leader itself gives the order, it is left out.
    squad.ForEachMember(gmSquadMemberGiveScatterAttackOrder(parameters, AIGOAL_SQUAD_SCATTER_ATTACK), 0);
    for (std::size_t i = 0; i < shares.size(); ++i) {
      EXPECT_FLOAT_EQ(m_troopers[i]->Scatter()->initialisedWith, shares[i]) << i;
      EXPECT_TRUE(m_troopers[i]->IsStateFlagSet(gmCreatureAI::AISTATE_COMBAT));
      EXPECT_FALSE(m_troopers[i]->IsStateFlagSet(gmCreatureAI::AISTATE_PATROL));
    }
  }
}

// Left is +y for the direction +x used here. A spared member still takes up its index: `near` is
// 19.9 from the opponent and gets no order, but it is first on the right, so `c` is second there
// and gets 1 * 6 = 6, not 0.
TEST_F(Orders, APincerSparesMembersWithinTwentyAndSpacesTheOthersBySix) {
  Point opponent(mlVector3D(100.0f, 0.0f, 0.0f));
  m_squad = std::make_unique<gmSquad>(0, 4);
  gmSquad& squad = *m_squad;
  Trooper& near = Make(mlVector3D(80.1f, 0.0f, 0.0f));
  Trooper& a = Make(mlVector3D(10.0f, 5.0f, 0.0f));
  Trooper& b = Make(mlVector3D(0.0f, 5.0f, 0.0f));
  Trooper& c = Make(mlVector3D(0.0f, -5.0f, 0.0f));
  // The joining order decides the index within a side, so `a` has to come before `b`, and `near`
  // before `c`, for the values below.
  for (Trooper* t : {&near, &a, &b, &c}) t->Join(squad);
  // Something to lose: an order that touched this member would clear or replace the wait, and the
  // plan size of 1 below would give it away.
  near.AddToPlan(tsAI::Action::GetAction(&near, AIACTION_WAIT, "busy", nullptr));
  gmAIGoalParameters parameters;
  parameters.subject = &opponent;
  parameters.flag = true;
  const gmSquadMemberPincerAttackToTheLeft left(parameters, AIGOAL_SQUAD_PINCER_ATTACK);
  parameters.flag = false;
  const gmSquadMemberPincerAttackToTheRight right(parameters, AIGOAL_SQUAD_PINCER_ATTACK);
  squad.ForEachInFormationLeftRight(left, right, mlVector3D(1.0f, 0.0f, 0.0f), 0);
  // The centre is at y = 1.25: a and b are left (indices 0 and 1), near and c right (0 and 1).
  EXPECT_EQ(near.GetCurrentGoalType(), AIGOAL_NONE);
  EXPECT_EQ(near.GetPlanSize(), 1);
  EXPECT_FALSE(near.IsAlert());
  EXPECT_FLOAT_EQ(a.Pincer()->initialisedWith, 0.0f);
  EXPECT_FLOAT_EQ(b.Pincer()->initialisedWith, 6.0f);
  EXPECT_FLOAT_EQ(c.Pincer()->initialisedWith, 6.0f);
  for (Trooper* t : {&a, &b, &c}) {
    EXPECT_TRUE(t->IsAlert());
    EXPECT_TRUE(t->CurrentlyPerformingAction(AIACTION_ALERT)) << "the alert stays through the goal change";
    EXPECT_TRUE(t->IsStateFlagSet(gmCreatureAI::AISTATE_COMBAT));
  }
}

// With false NeedToBecomeAlert only looks, with true it also takes the messages. Stopping at the
// first hit while taking would leave the other three behind, and they would rouse the creature
// again on its next decision.
TEST_F(Orders, TheAlertTestTakesAllFourMessagesEvenWhenTheFirstAnswers) {
  Trooper& t = Make(mlVector3DZero);
  for (Type type : {gmCreatureMessage::MSG_FRIEND_KILLED, gmCreatureMessage::MSG_SQUAD_ATTACK, gmCreatureMessage::MSG_IMPACT,
                    gmCreatureMessage::MSG_PROJECTILE, gmCreatureMessage::MSG_SQUAD_ALERT})
    t.Tell(type);
  EXPECT_TRUE(t.NeedToBecomeAlert(false));
  EXPECT_TRUE(t.GetKnowledgeModel()->ReceivedMessage(gmCreatureMessage::MSG_FRIEND_KILLED, false));
  EXPECT_TRUE(t.NeedToBecomeAlert(true));
  for (Type type : {gmCreatureMessage::MSG_FRIEND_KILLED, gmCreatureMessage::MSG_SQUAD_ATTACK, gmCreatureMessage::MSG_IMPACT,
                    gmCreatureMessage::MSG_PROJECTILE})
    EXPECT_FALSE(t.GetKnowledgeModel()->ReceivedMessage(type, false)) << type;
  EXPECT_TRUE(t.GetKnowledgeModel()->ReceivedMessage(gmCreatureMessage::MSG_SQUAD_ALERT, false)) << "not one of the four";
  // The squad alert is still waiting at this point, so the false answer also shows that this
  // message does not count.
  EXPECT_FALSE(t.NeedToBecomeAlert(true));
}

// Without a squad there is no leader to report to, so the reporting step has to be passed over
// while the creature's own alert still goes ahead.
TEST_F(Orders, ASubordinateWithoutASquadAlertsAndTellsNoOne) {
  Trooper& t = Make(mlVector3DZero);
  t.SetStateFlag(gmCreatureAI::AISTATE_PATROL);
  t.Tell(gmCreatureMessage::MSG_IMPACT);
  t.UpdateDecisionLogicSquadSubordinate(0.1f);
  EXPECT_TRUE(t.IsAlert());
  EXPECT_TRUE(t.CurrentlyPerformingAction(AIACTION_ALERT));
  EXPECT_EQ(t.GetPlanSize(), 2) << "the alert and its wait";
}

TEST_F(Orders, ASubordinateOrderedToAttackSearchesAndTellsItsLeader) {
  gmSquad& squad = Squad(2);
  Trooper& leader = *m_troopers[0];
  Trooper& member = *m_troopers[1];
  // An order from the squad leads to a search and an alert just as a disturbance does, though this
  // member was not hit itself.
  member.Tell(gmCreatureMessage::MSG_SQUAD_ATTACK);
  member.UpdateDecisionLogicSquadSubordinate(0.1f);
  EXPECT_FALSE(member.IsStateFlagSet(gmCreatureAI::AISTATE_PATROL));
  EXPECT_TRUE(member.IsStateFlagSet(gmCreatureAI::AISTATE_SEARCH));
  EXPECT_TRUE(member.IsAlert());
  EXPECT_TRUE(squad.IsLeader(leader.GetSquadIndex()));
  // Already alert: no second report.
  EXPECT_FALSE(Waiting(leader, gmCreatureMessage::MSG_SQUAD_ALERT, &member));
  // A member still on patrol that hears something reports to the leader.
  m_troopers.push_back(std::make_unique<Trooper>(tsCommand::Fixture::Make(), mlVector3D(0, 5, 0), log, "late"));
  Trooper& late = *m_troopers.back();
  m_squad->SetInFormation(false);
  // This squad is local and is destroyed before the fixture's troopers are, which is why both
  // members leave it by hand at the end. Otherwise their destructors would call LeaveSquad on a
  // squad that no longer exists.
  gmSquad other(1, 2);
  Trooper& chief = Make(mlVector3D(0, 9, 0));
  // Joins first and so becomes the leader that `late` reports to.
  chief.Join(other);
  late.Join(other);
  late.SetStateFlag(gmCreatureAI::AISTATE_PATROL);
  late.Tell(gmCreatureMessage::MSG_IMPACT);
  late.UpdateDecisionLogicSquadSubordinate(0.1f);
  EXPECT_TRUE(Waiting(chief, gmCreatureMessage::MSG_SQUAD_ALERT, &late));
  late.LeaveSquad();
  chief.LeaveSquad();
}

// The reach of 3.5 is measured from the probe at x = 5, not from the creature, and the bound is
// strict: 8.49 and 1.51 are 3.49 away and punch, 8.5 and 1.5 are exactly 3.5 away and do not. An
// opponent can therefore be too close as well as too far.
TEST_F(Orders, ThePunchRuleReachesThreeAndAHalfAndNeverStacks) {
  struct Case {
    float x;
    bool punches;
  };
  for (const Case c : {Case{8.49f, true}, Case{8.5f, false}, Case{1.51f, true}, Case{1.5f, false}}) {
    SCOPED_TRACE(c.x);
    m_troopers.clear();
    Trooper& t = Make(mlVector3DZero);
    Trooper& opponent = Make(mlVector3D(c.x, 0.0f, 0.0f));
    tsCommand::Actor& body = static_cast<tsCommand::Actor&>(*t.GetActor());
    // Lives for one round, while the body belongs to the fixture and lives on. The plan is cleared
    // and body.punch set back to null before the round ends, so neither refers to a command that
    // is gone.
    gmPunchCommand punch(&body);
    body.punch = &punch;
    t.SetStateFlag(gmCreatureAI::AISTATE_ROBOT_FORM);
    t.GetKnowledgeModel()->m_enemyInterest = &opponent;
    // A punch has to replace the walk, not queue behind it: the plan size is 1 in both outcomes,
    // either the walk left alone or the punch by itself.
    t.AddToPlan(tsAI::Action::GetAction(&t, AIACTION_MOVE_TO_LOCATION, "walk", nullptr));
    // Five ahead along +x: the probe stands at (5, 0).
    t.CheckMovement(mlVector3D(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(t.CurrentlyPerformingAction(AIACTION_PUNCH), c.punches);
    EXPECT_EQ(t.GetPlanSize(), 1);
    t.CheckMovement(mlVector3D(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(t.GetPlanSize(), 1) << "no second punch behind the first";
    t.ClearPlan(true);
    body.punch = nullptr;
  }
}

// Each step leaves one condition unmet, with the opponent 2 away throughout. The last call meets
// them all and does punch, which shows that the earlier refusals came from the condition under
// test and not from the setup.
TEST_F(Orders, ThePunchRuleWantsRobotFormAPunchAndTheRightHeight) {
  Trooper& t = Make(mlVector3DZero);
  Trooper& opponent = Make(mlVector3D(2.0f, 0.0f, 0.0f));
  tsCommand::Actor& body = static_cast<tsCommand::Actor&>(*t.GetActor());
  gmPunchCommand punch(&body);
  t.GetKnowledgeModel()->m_enemyInterest = &opponent;
  t.SetStateFlag(gmCreatureAI::AISTATE_ROBOT_FORM);
  t.CheckMovement(mlVector3DZero);
  EXPECT_EQ(t.GetPlanSize(), 0) << "no punch command";
  body.punch = &punch;
  t.ClearStateFlag(gmCreatureAI::AISTATE_ROBOT_FORM);
  t.CheckMovement(mlVector3DZero);
  EXPECT_EQ(t.GetPlanSize(), 0) << "not in robot form";
  // Both flags at once: robot form alone is not enough while the change is still going on.
  t.SetStateFlag(gmCreatureAI::AISTATE_ROBOT_FORM | gmCreatureAI::AISTATE_TRANSFORMING);
  t.CheckMovement(mlVector3DZero);
  EXPECT_EQ(t.GetPlanSize(), 0) << "transforming";
  t.ClearStateFlag(gmCreatureAI::AISTATE_TRANSFORMING);
  // Heights of 0: only an opponent on the same level is within reach.
  static_cast<tsCommand::Actor&>(*opponent.GetActor()).SetPosition(mlVector3D(2.0f, 0.0f, 0.5f));
  t.CheckMovement(mlVector3DZero);
  EXPECT_EQ(t.GetPlanSize(), 0) << "above it";
  static_cast<tsCommand::Actor&>(*opponent.GetActor()).SetPosition(mlVector3D(2.0f, 0.0f, 0.0f));
  t.CheckMovement(mlVector3DZero);
  EXPECT_TRUE(t.CurrentlyPerformingAction(AIACTION_PUNCH));
  t.ClearPlan(true);
  body.punch = nullptr;
}

// A path estimator whose path always passes the creature.
class Always : public gmPathEstimator {
 public:
  bool Intersects(const mlVector3D&, const mlVector3D&, const mlVector3D& point, float,
                  mlVector3D& predicted) const override {
    // Puts the predicted point on the creature itself, so the estimator cannot be the reason for a
    // refusal; the report's age and the direction decide.
    predicted = point;
    return true;
  }
};

class Evader : public Trooper {
 public:
  using Trooper::Trooper;
  bool CanEvadeExplosions() const override { return true; }
  // Counts the calls in place of fleeing, so the creature stays put and the same record can be
  // tried again.
  void FleeExplosionDecisionLogic(float) override { ++flights; }
  int flights = 0;
};

// A report counts while its age is under 0.2. With the clock at 0.2, a report from 0.0 is too old
// and one from 0.01, aged 0.19, is taken. The count of flights adds up over the test, so staying
// at 1 means no further flight.
TEST_F(Orders, AProjectileReportAFifthOfASecondOldIsIgnored) {
  Evader evader(tsCommand::Fixture::Make(), mlVector3DZero, log, "evader");
  Always estimator;
  gmKnowledgeModel::ProximalProjectile* record = evader.GetKnowledgeModel()->GetProximalProjectile();
  gmCreatureSystemTesting::SetCreatureGameTime(0.2f);
  record->estimator = &estimator;
  // At x = 5 and flying along -x, towards the creature at the origin. Moved to x = -5 later with
  // the same direction, it has already passed and is going away.
  record->position = mlVector3D(5.0f, 0.0f, 0.0f);
  record->direction = mlVector3D(-1.0f, 0.0f, 0.0f);
  record->time = 0.0f;
  evader.CheckForNearbyExplosions(0.1f);
  EXPECT_EQ(evader.flights, 0);
  record->time = 0.01f;
  evader.CheckForNearbyExplosions(0.1f);
  EXPECT_EQ(evader.flights, 1);
  // Behind it: no flight.
  record->position = mlVector3D(-5.0f, 0.0f, 0.0f);
  evader.CheckForNearbyExplosions(0.1f);
  EXPECT_EQ(evader.flights, 1);
  // Without an estimator nothing is asked.
  record->position = mlVector3D(5.0f, 0.0f, 0.0f);
  // The position is put back in front first, so the missing estimator is the one reason left for
  // not fleeing.
  record->estimator = nullptr;
  evader.CheckForNearbyExplosions(0.1f);
  EXPECT_EQ(evader.flights, 1);
}

TEST_F(Orders, AKamikazeRunIsCombatAtFullAggression) {
  Trooper& t = Make(mlVector3DZero);
  t.SetStateFlag(gmCreatureAI::AISTATE_FLEEING);
  // A plan to lose: entering combat throws the old plan away, so the size drops from 1 to 0.
  t.AddToPlan(tsAI::Action::GetAction(&t, AIACTION_WAIT, "wait", nullptr));
  t.StartKamikaze();
  EXPECT_FALSE(t.IsStateFlagSet(gmCreatureAI::AISTATE_FLEEING));
  EXPECT_TRUE(t.IsStateFlagSet(gmCreatureAI::AISTATE_KAMIKAZE | gmCreatureAI::AISTATE_COMBAT));
  EXPECT_EQ(t.GetKnowledgeModel()->m_aggression, 100.0f);
  EXPECT_EQ(t.GetPlanSize(), 0);
  // Already in combat: the plan stays.
  t.AddToPlan(tsAI::Action::GetAction(&t, AIACTION_WAIT, "wait", nullptr));
  // The second call finds the creature in combat already, so nothing is switched and the new wait
  // survives. Repeated calls therefore do not keep wiping the plan.
  t.StartKamikaze();
  EXPECT_EQ(t.GetPlanSize(), 1);
}

}  // namespace squadOrdersTest
