// The artillery guy's salvoes: each waits until its actor can start an attack, then fires the attack
// command of index 0 and waits for it to end.
#pragma once
#include "foundation/util/UT_SimpleObjectPool.h"
#include "game/ai/actions/GM_AIAction.h"

class gmAction_ArtilleryGuyAttack : public gmAIAction {
 public:
  static gmAction_ArtilleryGuyAttack* GetAction(gmCreatureAI* creature, int count);
  void Update(float dt) override;
  void Release() override;
  gmAIAction* Clone(gmCreatureAI* creature) override;
  gmAIActionType GetType() const override { return AIACTION_ARTILLERY_GUY_ATTACK; }

  int GetState() const { return m_state; }
  void SetState(int state) { m_state = state; }
  int GetCount() const { return m_count; }

  static inline utSimpleObjectPool<gmAction_ArtilleryGuyAttack> s_pool;

 private:
  int m_state = 0;
  int m_count = 0;
  int m_attackIndex = 0;
};
