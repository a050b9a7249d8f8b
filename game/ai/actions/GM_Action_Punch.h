// A punch: the actor's punch command, once.
#pragma once
#include "foundation/util/UT_SimpleObjectPool.h"
#include "game/ai/actions/GM_AIAction.h"

class gmAction_Punch : public gmAIAction {
 public:
  // Marks a heavy grunt (type word exactly 0x1000) as punching.
  static gmAction_Punch* GetAction(gmCreatureAI* creature);
  void Update(float dt) override;
  void Release() override { s_pool.ReturnObject(this); }
  gmAIAction* Clone(gmCreatureAI* creature) override;
  bool Interruptable() const override { return m_state != 1; }
  void Finish() override;
  int GetState() const { return m_state; }
  gmAIActionType GetType() const override { return AIACTION_PUNCH; }

  static inline utSimpleObjectPool<gmAction_Punch> s_pool;

 private:
  int m_state = 0;
};
