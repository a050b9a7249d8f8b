// An incidental scene for tests: the collision manager with the game's materials, a scene that makes missing
// logics or not, and logics that note what is done to them. Header-only.
#pragma once
#include "collision/PL_CollisionManager.h"
#include "game/flow/collision/GM_CollisionMaterial.h"
#include "game/world/incidental/GM_IncidentalScene.h"
#include "game/world/incidental/GM_IncidentalUtil.h"

#include <memory>
#include <string>
#include <vector>

namespace ts {

// What a noting logic saw: "attach NAME", "detach NAME", "update NAME", in order.
inline std::vector<std::string>& IncidentalLogicNotes() {
  static std::vector<std::string> notes;
  return notes;
}

class NotingUpdateLogic : public gmIncidentalUpdateLogic {
 public:
  using gmIncidentalUpdateLogic::gmIncidentalUpdateLogic;
  void AttachTo(gmIncidentalObject&, gmIncidentalScene&) const override {
    IncidentalLogicNotes().push_back("attach " + GetName());
  }
  void DetachFrom(gmIncidentalObject&, gmIncidentalScene&) const override {
    IncidentalLogicNotes().push_back("detach " + GetName());
  }
  void Execute(gmIncidentalObject&, gmIncidentalScene&) const override {
    IncidentalLogicNotes().push_back("update " + GetName());
  }
};

// Ends the record it reacts for.
class EndingCollisionLogic : public gmIncidentalCollisionLogic {
 public:
  using gmIncidentalCollisionLogic::gmIncidentalCollisionLogic;
  void Execute(gmIncidentalObject& record, gmIncidentalScene& scene, const plCollisionEvent&) const override {
    IncidentalLogicNotes().push_back("collide " + GetName());
    gmIncidentalUtil::DecommissionObject(record, scene);
  }
};

class IncidentalSceneFixture {
 public:
  explicit IncidentalSceneFixture(bool createMissing = false) {
    plCollisionManager::Startup(256, 64, 256, gmCollisionMaterial::c_count + 4);
    gmCollisionMaterial::CreateAll();
    scene = std::make_unique<gmIncidentalScene>(createMissing);
    IncidentalLogicNotes().clear();
  }
  ~IncidentalSceneFixture() {
    scene.reset();
    plCollisionManager::Shutdown();
    IncidentalLogicNotes().clear();
  }
  IncidentalSceneFixture(const IncidentalSceneFixture&) = delete;
  IncidentalSceneFixture& operator=(const IncidentalSceneFixture&) = delete;

  // A prototype of the name whose collision shape is `model` (the scene owns it).
  void AddPrototype(const std::string& name, plCollisionModel* model) {
    gmIncidentalPrototype p;
    p.name = name;
    p.collisionModel = model;
    scene->AddPrototype(p);
  }

  std::unique_ptr<gmIncidentalScene> scene;
};

}  // namespace ts
