// Shooting over a barrier from a cover point: the creature turns to the enemy, fires the attack command of
// index 1, and when that stops ends once it was hit since it began shooting, lost sight of the enemy, or the
// attack is over. The point stays the owner's from the factory until the action goes.
#pragma once
#include "foundation/util/UT_SimpleObjectPool.h"
#include "game/ai/actions/GM_AIAction.h"

class gmCoverPoint;

class gmAction_ShootOverBarrier : public gmAIAction {
 public:
  static constexpr int c_attackIndex = 1;

  // Allocates the point to the creature (a point held by another stays with it).
  static gmAction_ShootOverBarrier* GetAction(gmCreatureAI* creature, gmCoverPoint* cover);
  void Update(float dt) override;
  // Gives the point back unless this is a clone.
  void Release() override;
  gmAIAction* Clone(gmCreatureAI* creature) override;
  gmAIActionType GetType() const override { return AIACTION_SHOOT_OVER_BARRIER; }

  int GetState() const { return m_state; }
  void SetState(int state) { m_state = state; }
  gmCoverPoint* GetCoverPoint() const { return m_cover; }

  static inline utSimpleObjectPool<gmAction_ShootOverBarrier> s_pool;

 private:
  int m_state = 0;
  float m_elapsed = 0.0f;
  gmCoverPoint* m_cover = nullptr;
};
