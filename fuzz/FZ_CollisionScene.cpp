// Any bytes as a collision scene file, text or binary (the first byte's low bit chooses), read into a
// running collision scene; the scene read is then asked its queries and shut down.
#include "collision/PL_CollisionModelPath.h"
#include "collision/PL_CollisionModelSphere.h"
#include "collision/PL_CollisionResult.h"
#include "collision/PL_CollisionScene.h"
#include "collision/PL_CollisionSceneFormat.h"
#include "collision/PL_CollisionSceneHeightGrid.h"
#include "collision/PL_CollisionSnapshot.h"
#include "collision/PL_HeightMapResult.h"
#include "foundation/maths/ML_Matrix3x4.h"
#include "fuzz/support/FZ_Harness.h"
#include "fuzz/support/FZ_SerialiserInPlace.h"

namespace {

fzSerialiserInPlace g_fzCollisionSceneInput;

void fzCollisionScene_Query() {
  constexpr int kAll = plCollisionSceneFormat::kSceneTypeAll;
  plCollisionResult result;
  const mlVector3D high(1.0f, -2.0f, 20.0f), low(-3.0f, 4.0f, -20.0f);
  plCollisionScene::GetIntersection(result, high, low, kAll);
  plCollisionScene::GetIntersection(result, high, low, 0.75f, kAll);
  plHeightMapResult height;
  plCollisionScene::GetHeightMapData(height, mlVector3D(0.5f, 0.5f, 3.0f), nullptr);
  plCollisionSnapshot snapshot(64, 4);
  plCollisionScene::GetCollisionSnapshotSweptSphere(snapshot, high, low, 2.0f);
  snapshot.TestSweptSphere(result, high, low, 1.0f);
  const plCollisionModelSphere ball(mlVector3DZero, 0.5f);
  plCollisionModelPath path(&ball);
  mlMatrix3x4 place = mlMatrix3x4Identity;
  place.row3 = mlVector3D(0.0f, 0.0f, 5.0f);
  path.SetCurrentTransform(place, 1.0f);
  place.row3 = mlVector3D(0.5f, 0.0f, -1.0f);
  path.SetCurrentTransform(place, 1.0f);
  plCollisionScene::GetFirstCollision(result, path, kAll);
  auto* ground = static_cast<plCollisionSceneHeightGrid*>(plCollisionScene::FindDatabase("CollSceneHeightGrid"));
  if (ground == nullptr) return;
  ground->GetHeightAboveGround(height, mlVector3D(2.0f, -7.0f, 1.0f), nullptr);
  // The height grid answers its own queries when asked directly: across it, from far outside it, and
  // straight down.
  plCollisionResult ray;
  ground->TestRay(ray, high, low);
  ground->TestRay(ray, mlVector3D(-5000.0f, 3.0f, 50.0f), mlVector3D(5000.0f, 7.0f, -50.0f));
  plCollisionResult sweep;
  ground->TestCylinder(sweep, high, low, 1.5f);
  ground->TestCylinder(sweep, mlVector3D(0.5f, 0.5f, 30.0f), mlVector3D(0.5f, 0.5f, -30.0f), 4.0f);
}

void fzCollisionScene_Run(const std::uint8_t* data, std::size_t size) {
  pkSerialiser& s = g_fzCollisionSceneInput.Open(data, size);
  plCollisionScene::Startup();
  plCollisionScene::Serialise(s);
  fzCollisionScene_Query();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fzRunSurvivingFatalErrors(fzCollisionScene_Run, data, size);
  plCollisionScene::Shutdown();
  g_plCollisionSceneVersion = -1;
  g_fzCollisionSceneInput.Close();
  return 0;
}
