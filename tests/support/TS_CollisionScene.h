// The static collision world for a test: the scene service started and shut down with the fixture, and a
// scene database of flat ground that counts the queries it is asked, for the scene and entity tests.
#pragma once
#include "collision/PL_CollisionMaterial.h"
#include "collision/PL_CollisionModel.h"
#include "collision/PL_CollisionModelPath.h"
#include "collision/PL_CollisionResult.h"
#include "collision/PL_CollisionScene.h"
#include "collision/PL_CollisionSceneDatabase.h"
#include "collision/PL_HeightMapResult.h"

#include <algorithm>

namespace ts {

class CollisionSceneRun {
 public:
  CollisionSceneRun() { plCollisionScene::Startup(); }
  ~CollisionSceneRun() {
    plCollisionScene::Shutdown();
    g_plCollisionSceneVersion = -1;
  }
  CollisionSceneRun(const CollisionSceneRun&) = delete;
  CollisionSceneRun& operator=(const CollisionSceneRun&) = delete;
};

// Ground at `height` facing +z, a scene material of its own. A moving model meets it when its end copy's
// bounding sphere reaches below the ground: time where the sweep first touches, depth how far the end
// copy reaches in. With `alwaysHit` every path meets it at time 0, 0.1 deep (a collider wedged for good).
class PlaneDatabase : public plCollisionSceneDatabase {
 public:
  PlaneDatabase(const char* name, int typeAttributes, float groundHeight = 0.0f) : height(groundHeight) {
    material = plCollisionScene::CreateSceneMaterial(name);
    material->SetTypeAttributes(typeAttributes);
  }

  bool HasRayTest() override { return true; }
  bool HasCylinderTest() override { return true; }
  bool HasCollisionTest() override { return true; }
  bool HasIntersectionTest() override { return intersectionTest; }
  bool HasHeightTest() override { return true; }

  void TestRay(plCollisionResult& result, const mlVector3D& p0, const mlVector3D& p1) override {
    ++rayQueries;
    if (p0.z < height || p1.z >= height) return;
    const float t = (p0.z - height) / (p0.z - p1.z);
    if (t < result.time) Hit(result, t, p0 + (p1 - p0) * t, 0.0f);
  }
  void TestCylinder(plCollisionResult& result, const mlVector3D& p0, const mlVector3D& p1, float radius) override {
    ++cylinderQueries;
    TestRay(result, p0 - mlVector3D(0, 0, radius), p1 - mlVector3D(0, 0, radius));
  }
  void GetFirstCollision(plCollisionResult& result, const plCollisionModelPath& path) override {
    ++collisionQueries;
    const plCollisionModel& start = *path.GetModelT0();
    const plCollisionModel& end = *path.GetModelT1();
    if (alwaysHit) {
      Hit(result, 0.0f, end.GetCenter(), 0.1f);
      return;
    }
    const float lowStart = start.GetCenter().z - start.GetRadius();
    const float lowEnd = end.GetCenter().z - end.GetRadius();
    if (lowEnd >= height) return;
    const float t = lowStart <= height ? 0.0f : (lowStart - height) / (lowStart - lowEnd);
    if (t >= result.time) return;
    const mlVector3D c = end.GetCenter();
    Hit(result, t, mlVector3D(c.x, c.y, height), height - lowEnd);
  }
  void GetIntersection(plCollisionResult& result, const plCollisionModel& model) override {
    ++intersectionQueries;
    const float low = model.GetCenter().z - model.GetRadius();
    if (low < height && height - low > result.depth) Hit(result, 0.0f, model.GetCenter(), height - low);
  }
  bool GetHeightAboveGround(plHeightMapResult& result, const mlVector3D& point, void*) override {
    ++heightQueries;
    result.height = point.z - height;
    result.normal = mlVector3D(0, 0, 1);
    result.material = material;
    result.surfaceType = material->surfaceType;
    return true;
  }

  int Queries() const { return rayQueries + cylinderQueries + collisionQueries + intersectionQueries + heightQueries; }

  float height;
  bool alwaysHit = false;
  bool intersectionTest = false;
  int rayQueries = 0;
  int cylinderQueries = 0;
  int collisionQueries = 0;
  int intersectionQueries = 0;
  int heightQueries = 0;

 private:
  void Hit(plCollisionResult& result, float t, const mlVector3D& point, float depth) {
    result.SetContact(t, depth, point, mlVector3D(0, 0, 1));
    result.material = material;
  }
};

}  // namespace ts
