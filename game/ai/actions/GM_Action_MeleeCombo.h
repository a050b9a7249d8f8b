// A melee combo: the actor's combo command with the combo id; the owner is in its combo meanwhile.
#pragma once
#include "foundation/util/UT_SimpleObjectPool.h"
#include "game/ai/actions/GM_AIAction.h"

class gmAction_MeleeCombo : public gmAIAction {
 public:
  static gmAction_MeleeCombo* GetAction(gmCreatureAI* creature, int comboId);
  void Update(float dt) override;
  // Clears the combo flag and snaps a running combo to a stop.
  void Release() override;
  gmAIAction* Clone(gmCreatureAI* creature) override { return GetAction(creature, m_combo); }
  int GetComboID() const { return m_combo; }
  bool Interruptable() const override;
  gmAIActionType GetType() const override { return AIACTION_MELEE_COMBO; }

  static inline utSimpleObjectPool<gmAction_MeleeCombo> s_pool;

 private:
  int m_state = 0;
  int m_combo = 0;
};
