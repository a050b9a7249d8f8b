// A suspended creature's move: its placeholder node goes straight towards the path's destination at the
// creature's movement speed (units per second), with no search, and the action ends one step short.
#pragma once
#include "foundation/util/UT_SimpleObjectPool.h"
#include "game/ai/actions/GM_AIAction.h"

class utObjectPool;
class utPathResult;

class gmAction_SuspendedMove : public gmAIAction {
 public:
  // The speed of a creature that names none, units per second.
  static constexpr float c_defaultSpeed = 1.0f;

  static gmAIAction* GetAction(gmCreatureAI* creature, utPathResult* path);
  static utObjectPool* GetPool() { return &s_pool; }

  void Update(float dt) override;
  void Release() override;
  gmAIActionType GetType() const override { return AIACTION_SUSPENDED_MOVE; }
  gmAIAction* Clone(gmCreatureAI* creature) override;

  utPathResult* GetPath() const { return m_path; }

 private:
  static utSimpleObjectPool<gmAction_SuspendedMove> s_pool;
  int m_state = 0;
  utPathResult* m_path = nullptr;
};
