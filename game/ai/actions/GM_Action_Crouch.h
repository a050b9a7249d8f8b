// A timed crouch: the actor's crouch command for the duration, then it stands up; the owner is crouching
// until it stands. With a target, the body turns a tenth of the way towards it each frame.
#pragma once
#include "foundation/util/UT_SimpleObjectPool.h"
#include "game/ai/actions/GM_AIAction.h"

class gmPositionable;

class gmAction_Crouch : public gmAIAction {
 public:
  static gmAction_Crouch* GetAction(gmCreatureAI* creature, float duration, gmPositionable* target);
  void Update(float dt) override;
  // A running crouch stands up; the owner is no longer crouching.
  void Release() override;
  gmAIAction* Clone(gmCreatureAI* creature) override;
  gmAIActionType GetType() const override { return AIACTION_CROUCH; }
  bool Interruptable() const override { return m_state != 0 && m_state != 1; }
  int GetState() const { return m_state; }

  static inline utSimpleObjectPool<gmAction_Crouch> s_pool;

 private:
  int m_state = 0;
  float m_duration = 0.0f;
  float m_elapsed = 0.0f;
  gmPositionable* m_target = nullptr;
};
