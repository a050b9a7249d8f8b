// One pair test between two collision models, each given by its copies at the start and the end of a
// tick: picks the test for the two model types from a table, runs it and keeps the answer.
#pragma once
#include "collision/PL_CollisionResult.h"
#include "foundation/maths/ML_Vector3D.h"

class plCollisionModel;
class plCollisionModelPath;

class plCollisionTestCase {
 public:
  using TestFunction = bool (plCollisionTestCase::*)();

  // Cells [lower type][higher type] of 8 x 8 model types, then one spare cell.
  static constexpr int kTypeCount = 8;
  static constexpr int kCellCount = kTypeCount * kTypeCount + 1;
  static constexpr int kSpareCell = kTypeCount * kTypeCount;

  // The result reset.
  plCollisionTestCase();

  // The two paths' start and end copies.
  bool Test(const plCollisionModelPath* a, const plCollisionModelPath* b, int& lastOutcode);
  // Whether a (a0 to a1) and b (b0 to b1) touch during the step; on true, the result has the contact with
  // its normal pointing from b towards a. lastOutcode is the pair's memory from tick to tick.
  bool Test(const plCollisionModel* a0, const plCollisionModel* a1, const plCollisionModel* b0,
            const plCollisionModel* b1, int& lastOutcode);

  const plCollisionResult& GetResult() const { return m_result; }
  const mlVector3D& GetNormaliseDirection() const { return m_normaliseDirection; }

  // The pair tests; each fills the result and answers whether the models touch.
  bool SphereSphereTests();
  bool SphereCapsuleTests();
  bool CapsuleCapsuleTests();
  bool SphereCylinderTests();
  bool MeshXXXTests();
  bool XXXMeshTests();
  bool CylinderCylinderTests();
  bool BoxCylinderTests();
  bool CylinderBoxTests();
  bool SphereBoxTests();
  bool BoxBoxTest();
  bool DummyFunction();

  // True when the two bounding spheres cannot touch during the step.
  bool SphereEarlyOut() const;
  // The unit direction from the second model's start centre towards the first's ((1, 0, 0) when the
  // centres are too close to tell).
  void CalculateNormaliseDir();

  // Filled before main runs.
  static TestFunction s_testFunctionArray[kCellCount];

 private:
  // The sphere of the first model swept through the second, a cylinder or capsule, then a probe over
  // `probeLength` along the normalise direction when they rest in each other.
  template <class Shape>
  bool SweptSphereInto(float sweptMargin, bool countSecondMotion, float probeMargin);

  const plCollisionModel* m_modelA0;
  const plCollisionModel* m_modelA1;
  const plCollisionModel* m_modelB0;
  const plCollisionModel* m_modelB1;
  int* m_lastOutcode;
  plCollisionResult m_result;
  mlVector3D m_normaliseDirection;
};

// Swept test of two spheres given by their start and end centres; the normal points from A towards B.
bool SphereSphereTest(mlVector3D& point, mlVector3D& normal, float& depth, float& time, const mlVector3D& a0,
                      const mlVector3D& a1, float radiusA, const mlVector3D& b0, const mlVector3D& b1, float radiusB);
