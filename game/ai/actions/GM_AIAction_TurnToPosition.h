// Turns the body about the vertical towards a point at half a turn a second and finishes once it faces it;
// without a body it never finishes. Contained in its goal, never pooled: Release does nothing and Clone
// gives none.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/ai/actions/GM_AIAction.h"

class gmAIAction_TurnToPosition : public gmAIAction {
 public:
  static constexpr float c_turnRate = 3.14159265f;

  explicit gmAIAction_TurnToPosition(gmCreatureAI* creature) { m_owner = creature; }

  void Update(float dt) override;
  void Release() override {}
  gmAIActionType GetType() const override { return AIACTION_SEARCH; }
  gmAIAction* Clone(gmCreatureAI*) override { return nullptr; }

  mlVector3D position = mlVector3DZero;
};
