// Changes the creature's form from robot to vehicle: the creature is transforming until the actor's change of
// form ends, then it tells itself it has transformed.
#pragma once
#include "foundation/util/UT_SimpleObjectPool.h"
#include "game/ai/actions/GM_AIAction.h"

#include <cstdint>

class gmAction_TransformToVehicle : public gmAIAction {
 public:
  // Cleared with the transforming state when the change of form ends.
  static constexpr std::uint64_t c_formChangeFlag = 0x20000000ull;

  static gmAction_TransformToVehicle* GetAction(gmCreatureAI* creature);

  void Update(float dt) override;
  // Released while the change of form runs, it clears the transforming state it set.
  void Release() override;
  gmAIActionType GetType() const override { return AIACTION_TRANSFORM_TO_VEHICLE; }
  gmAIAction* Clone(gmCreatureAI* creature) override;

  int GetState() const { return m_state; }
  void SetState(int state) { m_state = state; }

  static inline utSimpleObjectPool<gmAction_TransformToVehicle> s_pool;

 private:
  int m_state = 0;
};
