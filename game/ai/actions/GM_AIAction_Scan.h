// The jet sniper's sweep of its rifle's beam between two points, switching point each time the aim arrives,
// until its time runs out or the beam finds its enemy (which it then keeps tracking). Contained in its goal,
// never pooled: Release does nothing and Clone gives none.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/ai/actions/GM_AIAction.h"
#include "game/ai/goals/GM_JetSniperGoalHelper.h"

class gmAIAction_Scan : public gmAIAction, public gmJetSniperGoalHelper {
 public:
  static constexpr float c_aimRate = 0.35f;

  explicit gmAIAction_Scan(gmCreatureAI* creature);

  void Update(float dt) override;
  void Release() override {}
  gmAIActionType GetType() const override { return AIACTION_SEARCH; }
  gmAIAction* Clone(gmCreatureAI*) override { return nullptr; }

  // The two points, point 0 first, for `time` seconds.
  void Setup(const mlVector3D& a, const mlVector3D& b, float time);

  int pointIndex = 0;
  mlVector3D points[2] = {mlVector3DZero, mlVector3DZero};
  float timeLeft = 0.0f;
};
