// A number of single attacks at the enemy of interest, each after a turn towards it.
#pragma once
#include "foundation/util/UT_SimpleObjectPool.h"
#include "game/ai/actions/GM_AIAction.h"

class gmAction_Attack : public gmAIAction {
 public:
  static gmAction_Attack* GetAction(gmCreatureAI* creature, int count, int attackIndex);
  void Update(float dt) override;
  // A running turn and a running attack of its index are snapped to a stop.
  void Release() override;
  // The count copied; the copy attacks with index 0.
  gmAIAction* Clone(gmCreatureAI* creature) override { return GetAction(creature, m_count, 0); }
  gmAIActionType GetType() const override { return AIACTION_ATTACK; }
  int GetState() const { return m_state; }
  int GetCount() const { return m_count; }
  int GetAttackIndex() const { return m_attackIndex; }

  static inline utSimpleObjectPool<gmAction_Attack> s_pool;

 private:
  int m_state = 0;
  int m_count = 0;
  int m_attackIndex = 0;
};
