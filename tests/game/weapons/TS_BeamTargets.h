// What the beam weapons' tests aim at: a running collision manager and scene, a flat wall across the x axis
// (noting the ignore mask and the segments it is asked about), creatures' bodies and hit locations along +x.
// Header-only.
#pragma once
#include "collision/PL_CollisionEntity.h"
#include "collision/PL_CollisionModelSphere.h"
#include "collision/PL_CollisionResult.h"
#include "collision/PL_CollisionScene.h"
#include "collision/PL_CollisionSceneDatabase.h"
#include "collision/PL_CollisionSubEntity.h"
#include "tests/support/TS_CollisionScene.h"
#include "tests/support/TS_CollisionWorld.h"

#include <memory>
#include <string>
#include <vector>

class gmTakeDamageBase;

namespace tsBeam {

constexpr int kCreatureBits = 0x40;
constexpr int kLimbBits = 0x20;

// A wall across the x axis at `x`, facing a beam that comes along +x, of the given surface type.
class WallDatabase : public plCollisionSceneDatabase {
 public:
  explicit WallDatabase(float wallX, int surfaceType = 0) : x(wallX) {
    material = plCollisionScene::CreateSceneMaterial(("Wall" + std::to_string(s_count++)).c_str());
    material->SetTypeAttributes(0x01000000);
    material->surfaceType = surfaceType;
  }
  bool HasRayTest() override { return true; }
  void TestRay(plCollisionResult& result, const mlVector3D& p0, const mlVector3D& p1) override {
    masks.push_back(plCollisionScene::s_geometryIgnoreMask);
    starts.push_back(p0);
    if (p0.x > x || p1.x <= x) return;
    const float t = (x - p0.x) / (p1.x - p0.x);
    if (t >= result.time) return;
    result.SetContact(t, 0.0f, p0 + (p1 - p0) * t, mlVector3D(-1, 0, 0));
    result.material = material;
  }

  float x;
  std::vector<int> masks;
  std::vector<mlVector3D> starts;

 private:
  static inline int s_count = 0;
};

// The collision world the beams are tested in, shut down with the fixture.
struct Targets {
  // A wall the scene owns from then on.
  WallDatabase* Wall(float x, int surfaceType = 0) {
    auto* wall = new WallDatabase(x, surfaceType);
    plCollisionScene::RegisterDatabase(wall);
    return wall;
  }
  // A body of radius 1 whose near side lies `distance` along +x at height `z`, belonging to `owner`.
  plCollisionEntity* Body(float distance, gmTakeDamageBase* owner, int bits = kCreatureBits, float z = 0.0f) {
    const std::string name = "Body" + std::to_string(world.models.size());
    plCollisionEntity* e = world.Sphere(mlVector3D(distance + 1.0f, 0, z), 1.0f, world.Material(name, bits));
    e->userData = owner;
    return e;
  }
  // A hit location carried by `entity`: a sphere whose near side lies `distance` along +x.
  plCollisionSubEntity* Limb(plCollisionEntity* entity, float distance, gmTakeDamageBase* owner, float radius = 0.5f) {
    limbs.push_back(std::make_unique<plCollisionSubEntity>());
    plCollisionSubEntity* sub = limbs.back().get();
    if (limbMaterial == nullptr) limbMaterial = world.Material("Limb", kLimbBits);
    sub->material = limbMaterial;
    sub->userData = owner;
    sub->modelPath.SetSourceModel(new plCollisionModelSphere(mlVector3DZero, radius));
    mlMatrix3x4 place = mlMatrix3x4Identity;
    place.row3 = mlVector3D(distance + radius, 0, 0);
    sub->modelPath.SetCurrentTransform(place, 1.0f);
    limbLists.push_back({sub});
    entity->SetSubEntityArray(limbLists.back());
    return sub;
  }

  ts::CollisionWorld world;
  ts::CollisionSceneRun scene;
  plCollisionMaterial* limbMaterial = nullptr;
  std::vector<std::unique_ptr<plCollisionSubEntity>> limbs;
  std::vector<std::vector<plCollisionSubEntity*>> limbLists;
};

}  // namespace tsBeam
