// One step of an AI creature's plan. Actions come from their class's pool through static GetAction
// factories, are updated only while at the front of the plan and end themselves with Finish, which takes
// them out of the plan and gives them back to their pool.
#pragma once
#include "game/ai/actions/GM_AIActionType.h"

#include <cstdint>

class gmActorBase;
class gmCreatureAI;

class gmAIAction {
 public:
  // Set on a copy made for another creature: it does not own the path results it refers to.
  static constexpr std::uint32_t c_flagClone = 0x1u;

  gmAIAction() = default;
  virtual ~gmAIAction() = default;
  gmAIAction(const gmAIAction&) = delete;
  gmAIAction& operator=(const gmAIAction&) = delete;

  virtual void Update(float dt) = 0;
  // Stops what the action started where its class needs it, then returns it to its pool.
  virtual void Release() = 0;
  virtual gmAIActionType GetType() const = 0;
  // A fresh copy from the same pool for `creature`, its parameters copied.
  virtual gmAIAction* Clone(gmCreatureAI* creature) = 0;
  virtual bool IsFinished() const { return false; }
  virtual bool Interruptable() const { return true; }
  // Done: out of the owner's plan and back in the pool (fatal when it is not the plan's front).
  virtual void Finish();

  gmCreatureAI* GetOwner() const { return m_owner; }
  gmActorBase* GetActor() const;
  std::uint32_t GetFlags() const { return m_flags; }

 protected:
  std::uint32_t m_flags = 0;
  gmCreatureAI* m_owner = nullptr;
};
