// Flies (or strafes) to the end of a path with a fly-to-position command, any aircraft flight stopped first:
// the strafe towards the path's end, else the general flight. For an actor that cannot fly it drives the
// actor's ordinary move command. Done when the command has come to rest; the creature is airborne then.
#pragma once
#include "foundation/util/UT_SimpleObjectPool.h"
#include "game/ai/actions/GM_FlyingAction.h"

class gmAction_FlyToLocation : public gmFlyingAction {
 public:
  static gmAction_FlyToLocation* GetAction(gmCreatureAI* owner, utPathResult* path, bool strafe);

  void Update(float dt) override;
  void Release() override;
  gmAIActionType GetType() const override { return AIACTION_FLY; }
  // Never strafes.
  gmAIAction* Clone(gmCreatureAI* creature) override;

  bool GetStrafe() const { return m_strafe; }

  static inline utSimpleObjectPool<gmAction_FlyToLocation> s_pool;

 private:
  bool m_strafe = false;
};
