// A scripted death: after its delay the actor is set dead, and kept dead while the action stays in the plan.
#pragma once
#include "foundation/util/UT_SimpleObjectPool.h"
#include "game/ai/actions/GM_AIAction.h"

class gmAction_Die : public gmAIAction {
 public:
  static gmAction_Die* GetAction(gmCreatureAI* creature, float delay);
  // Counts the delay down, then holds the actor dead every frame; it never finishes.
  void Update(float dt) override;
  void Release() override { s_pool.ReturnObject(this); }
  gmAIAction* Clone(gmCreatureAI* creature) override;
  gmAIActionType GetType() const override { return AIACTION_DIE; }

  static inline utSimpleObjectPool<gmAction_Die> s_pool;

 private:
  float m_delay = 0.0f;
};
