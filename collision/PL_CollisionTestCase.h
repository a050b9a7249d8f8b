// One pair test between two collision models, each given by its copies at the start and the end of a
// tick: picks the test for the two model types from a table, runs it and keeps the answer.
#pragma once
#include "collision/PL_CollisionBoxCache.h"
#include "collision/PL_CollisionResult.h"
#include "foundation/maths/ML_Vector3D.h"

class plCollisionModel;
class plCollisionModelBoxGeneric;
class plCollisionModelCylinderGeneric;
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

  // Box pairs: whether the face kept in the pair's last outcode still separates the two boxes.
  bool CheckLastOutcodeBoxBox();
  // Fills the four caches; true (with the separating face kept) when the boxes stay apart all step.
  bool BuildCacheMatricesBoxBox();
  // The deepest edge of either end box inside the other, along the normalise direction.
  bool GetIntersectionBoxEdgeEdge(mlVector3D& point, mlVector3D& push);

  // Filled before main runs.
  static TestFunction s_testFunctionArray[kCellCount];

  // Each box of the pair in the other's unit space at the start and at the end of the step.
  static plCollisionBoxCache s_boxBinSpaceAT0;
  static plCollisionBoxCache s_boxBinSpaceAT1;
  static plCollisionBoxCache s_boxAinSpaceBT0;
  static plCollisionBoxCache s_boxAinSpaceBT1;

 private:
  // The sphere of the first model swept through the second, a cylinder or capsule, then a probe over
  // `probeLength` along the normalise direction when they rest in each other.
  template <class Shape>
  bool SweptSphereInto(float sweptMargin, bool countSecondMotion, float probeMargin);
  // Moves the two end caches by a push of the first box and renews their outcodes.
  void RefreshEndCachesBoxBox(const mlVector3D& push);
  // Box pairs: the normalise direction is the axis along which the end boxes (the first moved by `shift`)
  // overlap least, pointing from the second towards the first; answers how far they overlap along it.
  float CalculateNormaliseDirBoxBox(const mlVector3D& shift);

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

// Sphere-box pieces: the sphere is a model read for its centre and bounding radius.
bool SphereBoxIntersect(const plCollisionModel& sphere, const plCollisionModelBoxGeneric& box);
bool SphereBoxExtract(plCollisionResult& result, const plCollisionModel& sphere, const plCollisionModelBoxGeneric& box,
                      mlVector3D dir);
bool GetIntersection(float& t, const mlVector3D& p0, const mlVector3D& p1, const mlVector3D& radii, float r);
bool RayIntersectOuterBox(plCollisionResult& result, const plCollisionModel& a0, const plCollisionModel& a1,
                          const plCollisionModelBoxGeneric& b0, const plCollisionModelBoxGeneric& b1, float t,
                          const mlVector3D& p0, const mlVector3D& p1);
bool RayIntersectBevel(plCollisionResult& result, const plCollisionModel& a0, const plCollisionModel& a1,
                       const plCollisionModelBoxGeneric& b0, const plCollisionModelBoxGeneric& b1, mlVector3D N1,
                       mlVector3D N2, mlVector3D p0, mlVector3D p1);

// Cylinder pieces: c's side line facing d measured inside d, at rest along dir or swept by motion.
void CylinderEdgeVolumeTest(float& depth, mlVector3D& point, const plCollisionModelCylinderGeneric& c,
                            const plCollisionModelCylinderGeneric& d, const mlVector3D& dir);
bool CylinderEdgeVolumeTestDynamic(plCollisionResult& result, const plCollisionModelCylinderGeneric& c,
                                   const plCollisionModelCylinderGeneric& d, const mlVector3D& motion);

// Box-box pieces over the unit-space caches.
bool GetFirstCollisionBoxPointPlane(float& t, int& face, int& corner, const plCollisionBoxPointCache* start,
                                    const plCollisionBoxPointCache* end);
bool GetIntersectionBoxPointPlane(float& depth, int& corner, int& face, const plCollisionBoxCache& cache);
bool FindDeepesetEdgeIntersection(float& depth, mlVector3D& point, int& face, const plCollisionBoxCache& cache);
bool GetMidPoint(float& mid, const plCollisionBoxPointCache& p, const plCollisionBoxPointCache& q);
void CheckIntersection(float& tBest, float num, float den, float a0, float a1, float b0, float b1, int& face,
                       int faceIndex);
