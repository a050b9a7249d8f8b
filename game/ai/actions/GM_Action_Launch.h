// Takes off with the flyer's launch command, keeping the actor's ground mode at flying every frame; done, the
// creature is airborne. A creature without a flying actor has no launch command and never finishes it.
#pragma once
#include "foundation/util/UT_SimpleObjectPool.h"
#include "game/ai/actions/GM_FlyingAction.h"

class gmAction_Launch : public gmFlyingAction {
 public:
  static gmAction_Launch* GetAction(gmCreatureAI* owner, utPathResult* path);

  void Update(float dt) override;
  void Release() override;
  gmAIActionType GetType() const override { return AIACTION_LAUNCH; }
  gmAIAction* Clone(gmCreatureAI* creature) override;

  static inline utSimpleObjectPool<gmAction_Launch> s_pool;
};
