// What the incidental fuzz targets share: the collision manager with the game's materials and the graphics
// library for the length of a run, and the in-game scene's frames over what was read: every record is hit
// now and then (as though something ran into it), updated and culled for 60 frames. Header-only.
#pragma once
#include "collision/PL_CollisionEvent.h"
#include "collision/PL_CollisionManager.h"
#include "game/flow/collision/GM_CollisionMaterial.h"
#include "game/world/incidental/GM_IncidentalSceneInGame.h"
#include "graphics/scene/GX_SceneManager.h"
#include "graphics/scene/GX_System.h"

namespace fz {

// Started on construction, stopped on destruction, also when a fatal error unwinds the run.
class IncidentalWorld {
 public:
  IncidentalWorld() {
    if (!gxSystem::IsRunning()) {
      gxSystem::StartupInternal();
      gxSceneManager::SetDefaultOptimisations(0);
    }
    plCollisionManager::Startup(256, 64, 512, gmCollisionMaterial::c_count + 4);
    gmCollisionMaterial::CreateAll();
  }
  ~IncidentalWorld() { plCollisionManager::Shutdown(); }
  IncidentalWorld(const IncidentalWorld&) = delete;
  IncidentalWorld& operator=(const IncidentalWorld&) = delete;
};

// 60 frames of the scene; every 10th, each live record with a collision logic is hit by its own entity.
inline int RunIncidentalFrames(gmIncidentalScene& scene) {
  int pieces = 0;
  for (int frame = 0; frame < 60; ++frame) {
    if (frame % 10 == 0) {
      for (int i = 0; i < scene.ObjectCount(); ++i) {
        gmIncidentalObject& r = *scene.Object(i);
        if (r.state != gmIncidentalObject::c_stateActive || r.collisionEntity == nullptr) continue;
        const gmIncidentalCollisionLogic* logic =
            scene.LogicSet().CollisionLogic(r.reactionLogic[gmIncidentalEvent_Collision]);
        if (logic == nullptr) continue;
        plCollisionEvent event;
        event.otherEntity = r.collisionEntity;
        event.impulse = 0.5f * static_cast<float>(frame / 10);
        event.position = r.transform.GetTranslation();
        logic->Execute(r, scene, event);
      }
    }
    scene.UpdateIncidentals(1.0f / 30.0f);
  }
  for (int i = 0; i < scene.ObjectCount(); ++i) pieces += scene.Object(i)->state == gmIncidentalObject::c_stateActive;
  return pieces;
}

}  // namespace fz
