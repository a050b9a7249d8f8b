// The rigid collision body of a hit-location collision: where the body is now and what it weighs.
// Stand-in: a transform and a mass that its owner (a test's fixture) sets; no body is simulated yet.
#pragma once
#include "foundation/maths/ML_Transform.h"

class plCollisionModel;

class gmCollisionHelper {
 public:
  // The body's present world transform.
  void ComputeTransform(mlTransform& out) const { out = m_transform; }
  void SetTransform(const mlTransform& transform) { m_transform = transform; }
  float GetMass() const { return m_mass; }
  void SetMass(float mass) { m_mass = mass; }
  // The shape's collision model (not owned); null without one.
  const plCollisionModel* GetCollisionModel() const { return m_model; }
  void SetCollisionModel(const plCollisionModel* model) { m_model = model; }

 private:
  mlTransform m_transform;
  float m_mass = 1.0f;
  const plCollisionModel* m_model = nullptr;
};
