// Plays the alert reaction: the actor's alert command turns the body towards the enemy of interest, and
// the actor becomes alert. Without an alert command it finishes at once.
#pragma once
#include "foundation/util/UT_SimpleObjectPool.h"
#include "game/ai/actions/GM_AIAction.h"

class gmAction_Alert : public gmAIAction {
 public:
  static gmAction_Alert* GetAction(gmCreatureAI* creature);

  void Update(float dt) override;
  void Release() override { s_pool.ReturnObject(this); }
  gmAIActionType GetType() const override { return AIACTION_ALERT; }
  gmAIAction* Clone(gmCreatureAI* creature) override;
  // Not while the alert command runs.
  bool Interruptable() const override { return m_state != 1; }

  int GetState() const { return m_state; }
  void SetState(int state) { m_state = state; }

  static inline utSimpleObjectPool<gmAction_Alert> s_pool;

 private:
  int m_state = 0;
};
