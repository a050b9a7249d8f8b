// A looping attack held for a time: after an optional turn to the enemy, the attack command runs until it
// stops on its own, and the loop ends once the owner was hit, the enemy went out of range or out of view,
// or the time is up.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "foundation/util/UT_SimpleObjectPool.h"
#include "game/ai/actions/GM_AIAction.h"

class gmAction_AttackLoop : public gmAIAction {
 public:
  static gmAction_AttackLoop* GetAction(gmCreatureAI* creature, float duration, float maxDistanceSquared, int attackIndex);
  void Update(float dt) override;
  void Release() override { s_pool.ReturnObject(this); }
  // The duration and the distance copied; the copy attacks with index 1.
  gmAIAction* Clone(gmCreatureAI* creature) override { return GetAction(creature, m_duration, m_maxDistanceSquared, 1); }
  gmAIActionType GetType() const override { return AIACTION_ATTACK_LOOP; }
  int GetState() const { return m_state; }
  float GetDuration() const { return m_duration; }
  float GetMaxDistanceSquared() const { return m_maxDistanceSquared; }

  static inline utSimpleObjectPool<gmAction_AttackLoop> s_pool;

 private:
  void StartAttack();

  int m_state = 0;
  int m_attackIndex = 1;
  float m_duration = 0.0f;
  float m_elapsed = 0.0f;
  float m_maxDistanceSquared = 0.0f;
  mlVector3D m_target = mlVector3DZero;
};
