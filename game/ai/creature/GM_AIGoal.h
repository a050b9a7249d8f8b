// One behaviour of an AI creature (patrol, attack, take cover, ...). The creature owns one goal per goal
// slot and makes one of them current with SetCurrentGoal; the current goal extends the creature's plan.
#pragma once
#include "game/ai/creature/GM_AiGoalType.h"

class gmAIGoalParameters;
class gmCreatureAI;
class gmCreatureMessage;

class gmAIGoal {
 public:
  explicit gmAIGoal(gmCreatureAI* owner) : m_owner(owner) {}
  virtual ~gmAIGoal() = default;
  gmAIGoal(const gmAIGoal&) = delete;
  gmAIGoal& operator=(const gmAIGoal&) = delete;

  // Each decision pass while the goal is current.
  virtual void Update(float dt) = 0;
  // When the goal becomes current; `params` may be null.
  virtual void Initialise(const gmAIGoalParameters* params) = 0;
  virtual bool RequiresParameters() const { return false; }
  // On every goal of the creature when its behaviour is reset and when its current goal changes.
  virtual void Reset() = 0;
  // On the current goal when it is left, suspended, resumed or killed.
  virtual void Exit() {}
  virtual void HandleMessage(const gmCreatureMessage&) {}
  // Asked of the current goal when it is left for `next`, which requires parameters none were given for;
  // true when it filled `out`.
  virtual bool PassParameters(gmAiGoalType, gmAIGoalParameters&) { return false; }
  virtual bool Finished() { return false; }
  virtual bool Interruptable() { return true; }
  // A goal of lower priority replaces the current goal only once that one has finished.
  virtual int GetPriority() const { return 0; }

  gmCreatureAI* GetOwner() const { return m_owner; }

 protected:
  gmCreatureAI* m_owner;
};
