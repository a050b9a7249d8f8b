// Collision models at the start and at the end of a step for the pair tests: any model class placed by a
// translation or a full matrix, spheres by their centres, and a run of one pair through a test case.
#pragma once
#include "collision/PL_CollisionModel.h"
#include "collision/PL_CollisionModelSphere.h"
#include "collision/PL_CollisionTestCase.h"
#include "foundation/maths/ML_Matrix3x4.h"

#include <memory>

namespace ts {

// One model at the start and at the end of the step.
struct Motion {
  std::shared_ptr<plCollisionModel> start;
  std::shared_ptr<plCollisionModel> end;
};

// A model of the class built from args, carried by `from` at the start and `to` at the end.
template <class Model, class... Args>
Motion Place(const mlMatrix3x4& from, const mlMatrix3x4& to, Args... args) {
  auto start = std::make_shared<Model>(args...);
  auto end = std::make_shared<Model>(args...);
  start->TransformFrom(from, 1.0f, *start);
  end->TransformFrom(to, 1.0f, *end);
  return {start, end};
}

inline mlMatrix3x4 Placement(const mlVector3D& at, const mlMatrix3x4& rotation = mlMatrix3x4Identity) {
  mlMatrix3x4 m = rotation;
  m.SetTranslation(at);
  return m;
}

template <class Model, class... Args>
Motion Move(const mlVector3D& from, const mlVector3D& to, Args... args) {
  return Place<Model>(Placement(from), Placement(to), args...);
}

inline Motion Sphere(const mlVector3D& from, const mlVector3D& to, float radius) {
  return {std::make_shared<plCollisionModelSphere>(from, radius), std::make_shared<plCollisionModelSphere>(to, radius)};
}

// The pair through the dispatcher with the pair's memory from tick to tick.
inline bool RunPair(plCollisionTestCase& test, const Motion& a, const Motion& b, int& lastOutcode) {
  return test.Test(a.start.get(), a.end.get(), b.start.get(), b.end.get(), lastOutcode);
}

inline bool RunPair(plCollisionTestCase& test, const Motion& a, const Motion& b) {
  int lastOutcode = 0;
  return RunPair(test, a, b, lastOutcode);
}

}  // namespace ts
