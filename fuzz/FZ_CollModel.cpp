// Any bytes as a collision model, text or binary (the first byte's low bit chooses): the model type labelled
// "modelType" (any of the model classes), then the model's "CollModel" block. The model read is then
// placed, swept, asked for its triangles and met by a falling sphere.
#include "collision/PL_CollisionModel.h"
#include "collision/PL_CollisionModelBox.h"
#include "collision/PL_CollisionModelBoxAA.h"
#include "collision/PL_CollisionModelCapsule.h"
#include "collision/PL_CollisionModelCylinder.h"
#include "collision/PL_CollisionModelMesh.h"
#include "collision/PL_CollisionModelMeshAxisAligned.h"
#include "collision/PL_CollisionModelPath.h"
#include "collision/PL_CollisionModelSphere.h"
#include "collision/PL_CollisionResult.h"
#include "collision/PL_CollisionSnapshot.h"
#include "collision/PL_CollisionTestCase.h"
#include "files/PK_Serialiser.h"
#include "foundation/maths/ML_Matrix3x4.h"
#include "fuzz/support/FZ_Harness.h"
#include "fuzz/support/FZ_SerialiserInPlace.h"
#include "graphics/scene/GX_Serialise.h"

namespace {

// Reads a type number, builds the matching class, lets it read itself and runs a fixed set of
// queries on it, throwing the answers away. The model and its path are held in globals, not
// locals, so that the entry point can delete them even when a fatal error cuts the run short.
fzSerialiserInPlace g_fzModelInput;
plCollisionModel* g_fzModel = nullptr;
plCollisionModelPath* g_fzModelPath = nullptr;

plCollisionModel* fzCollModel_Create(int type) {
  switch (type) {
    case plCollisionModel::kTypeSphere:
      return new plCollisionModelSphere;
    case plCollisionModel::kTypeBox:
      return new plCollisionModelBox;
    case plCollisionModel::kTypeBoxAA:
      return new plCollisionModelBoxAA;
    case plCollisionModel::kTypeCylinder:
      return new plCollisionModelCylinder;
    case plCollisionModel::kTypeCapsule:
      return new plCollisionModelCapsule;
    case plCollisionModel::kTypeMesh:
      return new plCollisionModelMesh;
    case plCollisionModel::kTypeMeshAxisAligned:
      return new plCollisionModelMeshAxisAligned;
    // An unknown type gives null, which ends the run before a model block is read.
    default:
      return nullptr;
  }
}

void fzCollModel_Use(const plCollisionModel& model) {
  g_fzModelPath = new plCollisionModelPath(&model);
  mlMatrix3x4 m = mlMatrix3x4Identity;
  m.SetTranslation(mlVector3D(1.0f, 2.0f, 3.0f));
  // Both calls pass the same matrix and scale, so the model is not asked to move between them; the
  // T0 and T1 models are both used below.
  g_fzModelPath->SetCurrentTransform(m, 1.5f);
  g_fzModelPath->SetCurrentTransform(m, 1.5f);
  const plCollisionModel& placed = *g_fzModelPath->GetModelT1();
  float xMin, xMax, yMin, yMax, tEnter, tExit, t;
  placed.GetExtents(xMin, xMax, yMin, yMax);
  mlVector3D normal;
  // The segment passes close to the placement at (1, 2, 3): at x = 1 it is 11/20 along, at y =
  // 1.825 and z = 3.05.
  const mlVector3D p0(-10.0f, 1.0f, 2.5f), p1(10.0f, 2.5f, 3.5f);
  placed.TestLine(tEnter, tExit, p0, p1);
  placed.TestLine(t, normal, p0, p1);
  placed.IsPointInModel(mlVector3D(1.0f, 2.0f, 3.0f));
  plCollisionSnapshot snapshot(16, 0);
  placed.GetCollisionSnapshotSweptSphere(snapshot, p0, p1, 2.0f);
  // Against a falling sphere through the pair table, and the mesh's own queries.
  const plCollisionModelSphere above(mlVector3D(1.0f, 2.0f, 6.0f), 0.75f);
  // The sphere drops from z = 6 to z = 0 and drifts 0.5 in x, so halfway its centre is at (1.25,
  // 2, 3), beside the model's origin.
  const plCollisionModelSphere below(mlVector3D(1.5f, 2.0f, 0.0f), 0.75f);
  plCollisionTestCase test;
  int lastOutcode = 0;
  test.Test(&above, &below, &placed, g_fzModelPath->GetModelT0(), lastOutcode);
  const int type = placed.GetType();
  // The downcast below is valid only for the mesh types, and its limit of 4 must match the size of
  // the array.
  if (type == plCollisionModel::kTypeMesh || type == plCollisionModel::kTypeMeshAxisAligned) {
    plCollisionResult points[4];
    int count = 0;
    static_cast<const plCollisionModelMeshGeneric&>(placed).GetIntersectionPoints(points, count, 4, mlVector3D(1, 2, 3),
                                                                                  1.5f);
  }
}

void fzCollModel_Run(const std::uint8_t* data, std::size_t size) {
  pkSerialiser& s = g_fzModelInput.Open(data, size);
  int type = -1;
  gxSerialise(s, type, "modelType");
  // Stored before Serialise runs, so a read that stops halfway still leaves the model where it can
  // be deleted.
  g_fzModel = fzCollModel_Create(type);
  if (g_fzModel == nullptr) return;
  g_fzModel->Serialise(s);
  fzCollModel_Use(*g_fzModel);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Clears what the previous run deleted: an input with an unknown type sets no path, and a stale
  // pointer would be deleted twice.
  g_fzModel = nullptr;
  g_fzModelPath = nullptr;
  fzRunSurvivingFatalErrors(fzCollModel_Run, data, size);
  // The path was built from the model's address, so it goes first.
  delete g_fzModelPath;
  delete g_fzModel;
  g_fzModelInput.Close();
  return 0;
}
