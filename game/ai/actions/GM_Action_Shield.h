// Raising the shield: after the raise delay the actor's shield goes up for the hold time (blocked melee
// impacts lengthen it), then comes down. The owner is shielding from the start until the shield is lowered.
// With a target, the body turns a tenth of the way towards it each frame.
#pragma once
#include "foundation/util/UT_SimpleObjectPool.h"
#include "game/ai/actions/GM_AIAction.h"

class gmPositionable;

class gmAction_Shield : public gmAIAction {
 public:
  // The program's unset float, which stands for the default raise delay.
  static constexpr float c_unsetDelay = 3.4028235e37f;
  static constexpr float c_defaultRaiseDelay = 0.4f;

  static gmAction_Shield* GetAction(gmCreatureAI* creature, float holdTime, float raiseDelay, gmPositionable* target);
  void Update(float dt) override;
  void Release() override;
  gmAIAction* Clone(gmCreatureAI* creature) override;
  gmAIActionType GetType() const override { return AIACTION_SHIELD; }
  bool Interruptable() const override { return m_state != 0 && m_state != 1; }
  // Only while the shield is up: the hold grows by the command's block length and the command takes it.
  void ApplyMeleeImpact(int impact);

  int GetState() const { return m_state; }
  float GetHoldTime() const { return m_holdTime; }
  float GetRaiseDelay() const { return m_raiseDelay; }
  float GetElapsed() const { return m_elapsed; }

  static inline utSimpleObjectPool<gmAction_Shield> s_pool;

 private:
  int m_state = 0;
  float m_holdTime = 0.0f;
  float m_elapsed = 0.0f;
  float m_raiseDelay = 0.0f;
  gmPositionable* m_target = nullptr;
};
