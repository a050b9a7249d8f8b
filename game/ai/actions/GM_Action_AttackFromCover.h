// An attack from a cover point: the creature backs into cover facing away from the enemy, waits, steps out
// sideways, shoots up to five times while it sees the enemy, and steps back when it is out of shots or
// targeted and the point still covers it; it ends when hit, when the enemy comes within 12.5, when it is
// targeted without cover to go back to, or when the enemy cannot be found. The point stays the owner's from
// the factory until the action goes.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "foundation/util/UT_SimpleObjectPool.h"
#include "game/ai/actions/GM_AIAction.h"

class gmCoverPoint;

class gmAction_AttackFromCover : public gmAIAction {
 public:
  static constexpr int c_shots = 5;
  static constexpr float c_hideTime = 5.0f;
  static constexpr float c_stepOut = 2.0f;
  static constexpr float c_peekDistance = 5.0f;
  static constexpr float c_tooCloseSquared = 156.25f;
  static constexpr float c_waitShortest = 0.5f;
  static constexpr float c_waitSpread = 3.0f;

  // Allocates the point to the creature (a point held by another stays with it).
  static gmAction_AttackFromCover* GetAction(gmCreatureAI* creature, gmCoverPoint* cover, const mlVector3D& coverPosition);
  void Update(float dt) override;
  // Gives the point back unless this is a clone.
  void Release() override;
  gmAIAction* Clone(gmCreatureAI* creature) override;
  gmAIActionType GetType() const override { return AIACTION_ATTACK_FROM_COVER; }
  int GetState() const { return m_state; }
  int GetShotsLeft() const { return m_shotsLeft; }

  static inline utSimpleObjectPool<gmAction_AttackFromCover> s_pool;

 private:
  // Back into cover when the point covers the owner from the enemy, else the end.
  void Hide();
  mlVector3D EnemyPosition() const;

  int m_state = 0;
  mlVector3D m_peekPoint = mlVector3DZero;
  mlVector3D m_coverPosition = mlVector3DZero;
  mlVector3D m_stepOut = mlVector3DZero;
  int m_shotsLeft = c_shots;
  gmCoverPoint* m_cover = nullptr;
  float m_elapsed = 0.0f;
  float m_hideTimer = 0.0f;
};
