// The common base of the change-of-form actions: the creature is transforming until the actor's change of form
// ends, then it tells itself it has transformed. The concrete classes only name their type, the change they
// start on the actor and their pool.
#pragma once
#include "game/ai/actions/GM_AIAction.h"

#include <cstdint>

class gmActorSimple;

class gmAction_TransformBase : public gmAIAction {
 public:
  // Cleared with the transforming state when the change of form ends.
  static constexpr std::uint64_t c_formChangeFlag = 0x20000000ull;

  void Update(float dt) override;
  // Released while the change of form runs, it clears the transforming state it set.
  void Release() override;

  int GetState() const { return m_state; }
  void SetState(int state) { m_state = state; }

 protected:
  gmAction_TransformBase() = default;
  void Reset(gmCreatureAI* creature);
  virtual void StartTransform(gmActorSimple& actor) = 0;
  virtual void ReturnToPool() = 0;

 private:
  int m_state = 0;
};
