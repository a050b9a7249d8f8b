// One of the guerrilla's melee moves through the guerrilla actor's command for it; it ends once none of the
// actor's commands is active. The grab and slam starts nothing against a robot in state 8 or 10.
#pragma once
#include "foundation/util/UT_SimpleObjectPool.h"
#include "game/ai/actions/GM_AIAction.h"

class gmAction_GuerrillaAction : public gmAIAction {
 public:
  enum Type : int {
    Type_MeleeUp = 0,
    Type_MeleeDown = 1,
    Type_LeftPunch = 2,
    Type_RightPunch = 3,
    Type_Uppercut = 4,
    Type_GrabAndSlam = 5,
    Type_Pound = 6,
  };
  // The robot states in which the grab cannot take hold.
  static constexpr int c_ungrabbableStates[2] = {8, 10};

  static gmAction_GuerrillaAction* GetAction(gmCreatureAI* creature, Type type);
  void Update(float dt) override;
  void Release() override;
  gmAIAction* Clone(gmCreatureAI* creature) override;
  gmAIActionType GetType() const override { return AIACTION_GUERRILLA_ACTION; }

  int GetState() const { return m_state; }
  void SetState(int state) { m_state = state; }

  static inline utSimpleObjectPool<gmAction_GuerrillaAction> s_pool;

 private:
  void StartMove();

  int m_state = 0;
  Type m_type = Type_MeleeUp;
};
