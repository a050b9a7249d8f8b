// Searches about with the actor's search command; without one it just waits 2 seconds.
#pragma once
#include "foundation/util/UT_SimpleObjectPool.h"
#include "game/ai/actions/GM_AIAction.h"

class gmAction_Search : public gmAIAction {
 public:
  // In the unit of Update's dt; used only when the actor has no search command.
  static constexpr float c_searchTime = 2.0f;

  static gmAction_Search* GetAction(gmCreatureAI* creature);

  void Update(float dt) override;
  void Release() override { s_pool.ReturnObject(this); }
  gmAIActionType GetType() const override { return AIACTION_SEARCH; }
  gmAIAction* Clone(gmCreatureAI* creature) override;

  int GetState() const { return m_state; }
  // Leaves m_elapsed as it is. Update accepts only 0 and 1; another value is a fatal error.
  void SetState(int state) { m_state = state; }

  static inline utSimpleObjectPool<gmAction_Search> s_pool;

 private:
  int m_state = 0;
  // Grows only in state 1 without a command.
  float m_elapsed = 0.0f;
};
