// A frame of the in-game incidental scene at its fullest: 40 gathered crates ("Demolish", "Normal"; the pool's
// 20 boxes go to the first of them) and 96 flying pieces ("Gib" update and collision), 136 records: the scene's update (the collision
// step and the pieces' physics) and its cull, timed over 300 frames. Median and worst beside the console's
// frame of 33.4 ms.
#include "bench/BN_FrameTimes.h"
#include "collision/PL_CollisionManager.h"
#include "collision/PL_CollisionModelBox.h"
#include "collision/PL_Physics.h"
#include "files/data/DB_Data.h"
#include "files/data/DB_DataFactory.h"
#include "files/data/DB_Database.h"
#include "files/data/DB_Object.h"
#include "game/flow/collision/GM_CollisionMaterial.h"
#include "game/world/incidental/GM_IncidentalSceneInGame.h"
#include "game/world/incidental/GM_IncidentalUtil.h"
#include "graphics/scene/GX_System.h"
#include "tests/support/TS_CullWalk.h"
#include "tests/support/TS_RecordingDevice.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr double kConsoleFrameMs = 33.4;
constexpr int kCrates = 40;
// The pool's boxes: the first 20 crates collide, the rest and the pieces past the boxes go without.
constexpr int kFrames = 300;

void Field(dbObject& o, const char* word, const char* label, const char* value) {
  dbData* data = dbDataFactory<dbData>::Make(word);
  data->SetLabel(label);
  data->SetDataString(value);
  o.AddData(data);
}

}  // namespace

int main() {
  gxSystem::StartupInternal();
  plCollisionManager::Startup(256, 256, 1024, gmCollisionMaterial::c_count + 4);
  gmCollisionMaterial::CreateAll();
  // The graphics library's shutdown takes the device down with it.
  tsRecordingDevice& device = *new tsRecordingDevice;
  {
    gmIncidentalSceneInGame scene;
    scene.Startup();
    gmIncidentalPrototype crate;
    crate.name = "Crate";
    crate.collisionModel = new plCollisionModelBox(mlVector3D(-0.5f, -0.5f, 0.0f), mlVector3D(0.5f, 0.5f, 1.0f));
    crate.scene = new gxSceneNode;
    crate.scene->SetFlags(crate.scene->GetFlags() | gxSceneNode::kNodeMeshSurface);
    scene.AddPrototype(crate);
    dbDatabase db;
    for (int i = 0; i < kCrates; ++i) {
      auto* o = new dbObject;
      o->SetTypeName("IncidentalObject");
      o->SetId(static_cast<std::uint16_t>(i + 1));
      Field(*o, "String", "Prototype", "Crate");
      Field(*o, "String", "Culler", "Normal");
      Field(*o, "String", "Collision", "Demolish");
      db.AddObject(o);
    }
    scene.Gather(db);
    for (int i = 0; i < kCrates; ++i)
      scene.Object(i)->transform.SetTranslation(mlVector3D(static_cast<float>(i % 8) - 4.0f, 0.0f, 10.0f + i));
    // The pieces: in the spare slots, each with a body, its own node, falling and colliding.
    std::vector<std::unique_ptr<gxSceneNode>> nodes;
    std::vector<gmIncidentalObject*> pieces;
    while (gmIncidentalObject* piece = scene.CreateObject(true, false)) {
      nodes.push_back(std::make_unique<gxSceneNode>());
      nodes.back()->SetFlags(nodes.back()->GetFlags() | gxSceneNode::kNodeMeshSurface);
      piece->node = nodes.back().get();
      const float n = static_cast<float>(pieces.size());
      piece->transform.SetTranslation(mlVector3D(0.1f * n - 5.0f, 1.0f, 12.0f + 0.2f * n));
      piece->physics->SetPosition(piece->transform.GetTranslation());
      piece->physics->SetMass(2.0f);
      gmIncidentalUtil::ApplyUpdateLogic(*piece, scene, "Gib", true);
      gmIncidentalUtil::ApplyReactionLogic(*piece, scene, gmIncidentalEvent_Collision, "Gib", true);
      gmIncidentalUtil::ApplyCullLogic(*piece, scene, "Normal", true);
      pieces.push_back(piece);
    }
    const float dt = 1.0f / 30.0f;
    ts::CullWalk walk(device);
    const std::vector<double> times = bnSortedFrameTimes(
        [&] {
          // Untimed in spirit but cheap: the pieces stay in flight, seen and young, frame after frame.
          for (gmIncidentalObject* piece : pieces) {
            piece->visibility = gmIncidentalObject::c_visibilityDrawn;
            piece->updateCount = 0;
          }
          plCollisionManager::Tick(dt);
          scene.UpdateIncidentals(dt);
          walk.list0.Clear();
          walk.list1.Clear();
          scene.Cull();
        },
        10, kFrames);
    int live = 0;
    for (int i = 0; i < scene.ObjectCount(); ++i) live += scene.Object(i)->state == gmIncidentalObject::c_stateActive;
    std::printf("incidental frame: %d records live of %d slots (%d crates, %zu pieces)\n", live,
                scene.ObjectCapacity(), kCrates, pieces.size());
    std::printf("frame (collision tick, update, cull): median %.3f ms, worst %.3f ms; the console's frame: %.1f ms "
                "(median %.2f%% of it)\n",
                times[times.size() / 2], times.back(), kConsoleFrameMs, 100.0 * times[times.size() / 2] / kConsoleFrameMs);
    scene.Shutdown();
  }
  plCollisionManager::Shutdown();
  gxSystem::Shutdown();
  return 0;
}
