// Lands with the flyer's land command, any aircraft flight stopped first. Only once the command has come to
// rest is the actor kept on the ground again and the airborne flag cleared. A creature without a flying actor
// has no land command and never finishes it.
#pragma once
#include "foundation/util/UT_SimpleObjectPool.h"
#include "game/ai/actions/GM_FlyingAction.h"

class gmAction_Land : public gmFlyingAction {
 public:
  static gmAction_Land* GetAction(gmCreatureAI* owner, utPathResult* path);

  void Update(float dt) override;
  void Release() override;
  gmAIActionType GetType() const override { return AIACTION_LAND; }
  gmAIAction* Clone(gmCreatureAI* creature) override;

  static inline utSimpleObjectPool<gmAction_Land> s_pool;
};
