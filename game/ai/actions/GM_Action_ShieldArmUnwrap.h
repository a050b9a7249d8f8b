// The shield arm unwrapping from its ball form: a leap to a landing point through the actor's command of index 47. The owner is airborne from the start until the action goes.
#pragma once
#include "foundation/util/UT_SimpleObjectPool.h"
#include "game/ai/actions/GM_Action_FlatLeap.h"

class gmAction_ShieldArmUnwrap : public gmAction_FlatLeap {
 public:
  static constexpr int c_commandIndex = 47;

  static gmAction_ShieldArmUnwrap* GetAction(gmCreatureAI* creature, const mlVector3D& landing);
  void Update(float dt) override;
  void Release() override;
  gmAIAction* Clone(gmCreatureAI* creature) override;
  gmAIActionType GetType() const override { return AIACTION_SHIELD_ARM_UNWRAP; }

  static inline utSimpleObjectPool<gmAction_ShieldArmUnwrap> s_pool;
};
