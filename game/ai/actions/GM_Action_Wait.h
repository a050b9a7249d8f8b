// Waits a while idling with a chosen idle type, turning to face a target when it is more than about 27
// degrees off and stopping the turn within about 11 degrees; it ends once the time has run out and the
// idle and turn commands have stopped.
#pragma once
#include "foundation/util/UT_SimpleObjectPool.h"
#include "game/ai/actions/GM_AIAction.h"

#include <cstdint>

class gmPositionable;

class gmAction_Wait : public gmAIAction {
 public:
  // The cosines of the angle to the target at which the turn starts and stops.
  static constexpr float c_turnStartCos = 0.89f;
  static constexpr float c_turnStopCos = 0.98f;

  // `flagsToClear` are creature state flags cleared when the wait finishes.
  static gmAction_Wait* GetAction(gmCreatureAI* creature, float time, int idleType, gmPositionable* target,
                                  std::uint64_t flagsToClear);

  void Update(float dt) override;
  void Release() override;
  gmAIActionType GetType() const override { return AIACTION_WAIT; }
  gmAIAction* Clone(gmCreatureAI* creature) override;
  void Finish() override;

  float GetTimeLeft() const { return m_timeLeft; }
  int GetIdleType() const { return m_idleType; }
  gmPositionable* GetTarget() const { return m_target; }
  std::uint64_t GetFlagsToClear() const { return m_flagsToClear; }

  static inline utSimpleObjectPool<gmAction_Wait> s_pool;

 private:
  float m_timeLeft = 0.0f;
  gmPositionable* m_target = nullptr;
  int m_idleType = 0;
  std::uint64_t m_flagsToClear = 0;
};
