// A rickety bridge standing in a level for tests of what pushes bridges (actors on them, shells landing on
// them): a prototype of plain nodes ("end_1", "end_2", "bit") between two points, in an incidental scene of
// its own. The game's collision is started for it unless it runs already (its planks go into the dynamic
// collision scene). Header-only.
#pragma once
#include "game/flow/collision/GM_CollisionManager.h"
#include "game/world/GM_IncidentalObjectRicketyBridge.h"
#include "game/world/incidental/GM_IncidentalScene.h"
#include "tests/support/TS_DataObjects.h"

#include <memory>

namespace ts {

class RicketyBridgeFixture {
 public:
  RicketyBridgeFixture(const mlVector3D& from, const mlVector3D& to) {
    if (!gmCollisionManager::IsStartedUp()) {
      gmCollisionManager::Startup();
      m_ownCollision = true;
    }
    m_scene = std::make_unique<gmIncidentalScene>(false);
    gmIncidentalPrototype prototype;
    prototype.name = "Bridge";
    prototype.scene = new gxSceneNode;
    AddNode(*prototype.scene, "end_1", from);
    AddNode(*prototype.scene, "end_2", to);
    AddNode(*prototype.scene, "bit", mlVector3DZero);
    m_scene->AddPrototype(prototype);
    m_object = DataObject("IncidentalObjectRicketyBridge");
    AddString(*m_object, "Prototype", "Bridge");
    m_bridge = std::make_unique<gmIncidentalObjectRicketyBridge>(*m_object, *m_scene);
    m_bridge->Initialise(*m_object);
  }
  ~RicketyBridgeFixture() {
    m_bridge.reset();
    m_scene.reset();
    if (m_ownCollision) gmCollisionManager::Shutdown();
  }
  RicketyBridgeFixture(const RicketyBridgeFixture&) = delete;
  RicketyBridgeFixture& operator=(const RicketyBridgeFixture&) = delete;

  gmIncidentalObjectRicketyBridge& Bridge() { return *m_bridge; }
  // The forces pushed onto the bridge's nodes since its last update, added up.
  mlVector3D PushedForce() const {
    mlVector3D sum = mlVector3DZero;
    for (int i = 0; i < m_bridge->GetNodeCount(); ++i) sum = sum + m_bridge->GetBridgeNode(i).force;
    return sum;
  }

 private:
  static void AddNode(gxSceneNode& parent, const char* name, const mlVector3D& at) {
    auto* node = new gxSceneNode;
    node->SetName(name);
    node->SetPosition(at);
    node->SetParent(&parent, gxSceneNode::kLastChild);
  }

  bool m_ownCollision = false;
  std::unique_ptr<gmIncidentalScene> m_scene;
  std::unique_ptr<dbObject> m_object;
  std::unique_ptr<gmIncidentalObjectRicketyBridge> m_bridge;
};

}  // namespace ts
