// The level's collision for the actors' ground and sight tests: the game's collision started with a strip
// scene read into it, scene materials given surface flags by name, and entities of chosen collision types
// standing as boxes. Header-only.
#pragma once
#include "collision/PL_CollisionEntity.h"
#include "collision/PL_CollisionManager.h"
#include "collision/PL_CollisionMaterial.h"
#include "collision/PL_CollisionModelBox.h"
#include "collision/PL_CollisionModelPath.h"
#include "collision/PL_CollisionScene.h"
#include "foundation/maths/ML_Transform.h"
#include "game/flow/collision/GM_CollisionManager.h"
#include "tests/support/TS_StripScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tsLevelCollision {

class LevelCollision {
 public:
  LevelCollision(const std::vector<ts::StripData>& strips, const std::vector<std::string>& materials) {
    const std::string bytes = ts::WriteStripSceneFile(strips, materials, true);
    gmCollisionManager::Startup();
    ts::ReadStripSceneFile(bytes, true);
    for (const std::string& name : materials) Flags(name.c_str(), 0);
  }
  ~LevelCollision() {
    for (Box& box : m_boxes) plCollisionManager::DestroyCollisionEntity(box.entity);
    m_boxes.clear();
    gmCollisionManager::Shutdown();
    plCollisionScene::s_geometryIgnoreMask = 0;
  }
  LevelCollision(const LevelCollision&) = delete;
  LevelCollision& operator=(const LevelCollision&) = delete;

  // The scene material's surface flags.
  static void Flags(const char* material, int flags) {
    plCollisionMaterial* m = plCollisionScene::FindSceneMaterial(material);
    ASSERT_NE(m, nullptr) << material;
    m->surfaceType = flags;
  }

  // An entity box from min to max of the collision type bits, owned by `owner` (its user data).
  plCollisionEntity* AddBox(const mlVector3D& min, const mlVector3D& max, int typeBits, void* owner) {
    const std::string name = "TestBox" + std::to_string(m_boxes.size());
    plCollisionMaterial* material = plCollisionManager::CreateMaterial(name.c_str());
    material->SetTypeAttributes(typeBits);
    Box box;
    box.model = std::make_unique<plCollisionModelBox>(min, max);
    box.path = std::make_unique<plCollisionModelPath>(box.model.get());
    box.place = std::make_unique<mlTransform>();
    box.entity = plCollisionManager::CreateCollisionEntity(box.place.get(), box.path.get(), material);
    box.entity->userData = owner;
    plCollisionEntity* entity = box.entity;
    m_boxes.push_back(std::move(box));
    return entity;
  }

 private:
  struct Box {
    std::unique_ptr<plCollisionModelBox> model;
    std::unique_ptr<plCollisionModelPath> path;
    std::unique_ptr<mlTransform> place;
    plCollisionEntity* entity = nullptr;
  };
  std::vector<Box> m_boxes;
};

// Flat floor over -50..50 at z 0 ("Floor").
inline std::vector<ts::StripData> Floor() {
  return {ts::FlatStrip(-50, -50, 50, 50, 0, "Floor")};
}

}  // namespace tsLevelCollision
