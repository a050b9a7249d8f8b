// The mind every cloned soldier shares (light, medium, heavy, sergeant, shield-arm, jet sniper): its initial
// state from the placement, turned into state flags, alertness, a first goal and, for soldiers that arrive
// from above, a drop from the sky; the rule that holds goals while scripted or guarding; and the early out
// that skips a decision while a hit reaction, knock-down, jump or drop runs. Each soldier type supplies its
// decision logic and goal choice.
#pragma once
#include "foundation/support/QOR_String.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_CreatureMessage.h"

#include <cstdint>

class dbObject;
class gmCreatureBaseStaticData;

class gmCreatureShadeling : public gmCreatureAI {
 public:
  // The placement's "InitialState" values.
  enum InitialState : int {
    InitialState_Patrol = 0,
    InitialState_Attack = 1,
    InitialState_Vehicle = 2,
    // 3 is no state.
    InitialState_DropFromSky = 4,
    InitialState_FollowNodes = 5,
    InitialState_DropThenFollowNodes = 6,
    InitialState_Scripted = 7,
  };
  // Above this aggression a soldier placed to attack starts its kamikaze run.
  static constexpr float c_kamikazeAggression = 99.0f;

  // Reads the initial state (0 without a data object); a value that is no state is fatal, after a debug line
  // naming the object and the value.
  gmCreatureShadeling(const dbObject* data, std::uint64_t typeBits, const char* actorPool);
  ~gmCreatureShadeling() override;

  void UpdateDecisionLogic(float dt) override = 0;
  void UpdateGoals(float dt) override = 0;
  // Puts the body on the ground (not for states 4 and 6, nor for a jet sniper still without flag 0x1000),
  // then adds the state's flags, alertness, first goal and drop.
  void SetupInitialState() override;
  // True when the decision logic should do nothing this update: a hit reaction, knock-down or jump runs, the
  // creature arrives, moves unbroken or dies, or the plan's hit-reaction, jump or knock-down action is
  // unfinished.
  virtual bool ConsiderEarlyOutOnDecisionLogic();
  // Never while scripted; while guarding a position only once the guard goal is interruptible or finished.
  virtual bool CanChangeGoals();

  int GetInitialState() const { return m_initialState; }
  // A type (or a test) that starts its soldiers otherwise than its placement says; the drop ship sets 4 while
  // a soldier rides in it and 0 once it is dropped.
  void SetInitialState(int state) { m_initialState = state; }

 protected:
  // The first goal of the initial state, set with no parameters.
  virtual void SetFirstGoal(gmAiGoalType goal);
  // The squad formation (a gmSquadFormation::Type) a leader's initial state sets.
  virtual void SetFirstFormation(int type);

  // A type's shared data, made on its first start-up and freed at shut-down.
  static void CreateStaticData(gmCreatureBaseStaticData*& data);
  static void DestroyStaticData(gmCreatureBaseStaticData*& data);
  // The AI core's decision step, then the early out: true when this update decides nothing more.
  bool StartDecision(float dt);
  // A squad member's decision: the leader's (with no special orders) or a subordinate's.
  void UpdateSquadDecision(float dt);
  // The placement's object id (-1 without one), as the debug lines name the soldier.
  int ObjectID() const;
  // A message type from the soldiers' own message numbers.
  static gmCreatureMessage::Type Msg(int type);
  // The placement's bool field `name` (false without a data object or the field).
  static bool Flag(const dbObject* object, const qorString& name);
  // A draw uniform in [a, b] from the game's shared random source.
  static float Uniform(float a, float b);
  // Makes the body alert or not; a body-less creature keeps its alertness itself.
  void SetActorAlert(bool alert);
  // The goals every soldier type fills alike, in two runs so that a type puts its own between them: patrol,
  // attack and find-player (with the search radius `findPlayerValue`); then follow-nodes, suspended patrol
  // and the four squad goals.
  void SetPatrolAttackAndFindGoals(float findPlayerValue);
  void SetFollowAndSquadGoals();

 private:
  // The debug line "gmCreatureShadeling <object id>: initial state <value> is no state" and the fatal stop.
  [[noreturn]] void FailInitialState() const;
  // Ground mode 0 and a drop from the sky planned.
  void PlanDropFromSky();

  std::int32_t m_initialState = InitialState_Patrol;
};
