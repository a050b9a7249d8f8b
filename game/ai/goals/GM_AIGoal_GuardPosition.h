// The goal of guarding a marked place: the marker object's "Position" (default zero) and "Radius" (default
// 10.0) and a value the creature gives.
// Stand-in: it keeps what it read and plans nothing until the guard behaviour comes.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/ai/creature/GM_AIGoal.h"

class dbObject;

class gmAIGoal_GuardPosition : public gmAIGoal {
 public:
  static constexpr float c_defaultRadius = 10.0f;

  gmAIGoal_GuardPosition(gmCreatureAI* owner, const dbObject* marker, float value);

  void Update(float) override {}
  void Initialise(const gmAIGoalParameters*) override {}
  void Reset() override {}

  const mlVector3D& GetPosition() const { return m_position; }
  float GetRadius() const { return m_radius; }
  float GetValue() const { return m_value; }

 private:
  mlVector3D m_position = mlVector3DZero;
  float m_radius = c_defaultRadius;
  float m_value;
};
