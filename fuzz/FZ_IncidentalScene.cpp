// Any bytes as a level's incidental database "Incidentals/IncidentalScene.tdb" (text, over the disc's
// "/incidentals.tmd"), gathered by the in-game scene over the prototypes the village names ("Crate" with a
// broken model of three pieces, "Barrel" without, and plain models of the world objects: the gate and the
// house's door, the lever, the hinged gate with its leaves' boxes, the lift with its platform and switch nodes,
// the bridge's ends and plank); the scene then runs 60 frames, its records hit now and then, and 120 more with
// player 0 walking east through the quarter, every world object damaged every tenth.
#include "collision/PL_CollisionModelBox.h"
#include "collision/PL_CollisionModelSphere.h"
#include "files/data/DB_Database.h"
#include "fuzz/FZ_DatabaseHarness.h"
#include "fuzz/support/FZ_IncidentalRun.h"
#include "game/actors/GM_DamageDetails.h"
#include "game/flow/UT_Gather.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/player/GM_PlayerManager.h"
#include "game/world/incidental/GM_IncidentalObjectStreamlined.h"
#include "sound/game/GM_EventSystem.h"
#include "tests/support/TS_SampleDataFile.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace {

int g_gathered = 0;
int g_records = 0;

void fzIncidentalScene_Prototypes(gmIncidentalScene& scene) {
  gmIncidentalPrototype crate;
  crate.name = "Crate";
  crate.collisionModel = new plCollisionModelBox(mlVector3D(-0.5f, -0.5f, 0.0f), mlVector3D(0.5f, 0.5f, 1.0f));
  crate.scene = new gxSceneNode;
  auto* broken = new gxSceneNode;
  for (int i = 0; i < 3; ++i) (new gxSceneNode)->SetParent(broken, gxSceneNode::kLastChild);
  crate.alternativeScenes[0] = broken;
  crate.alternativeSceneCount = 1;
  scene.AddPrototype(crate);
  gmIncidentalPrototype barrel;
  barrel.name = "Barrel";
  barrel.collisionModel = new plCollisionModelSphere(mlVector3D(0.0f, 0.0f, 0.5f), 0.5f);
  scene.AddPrototype(barrel);
  // The world objects' models: plain nodes of the names they look for.
  const struct {
    const char* name;
    std::vector<const char*> nodes;
    int leafBoxes;
  } kObjects[] = {{"Gate", {"Leaf"}, 0},
                  {"HouseDoor", {"Door"}, 0},
                  {"Lever", {"LeverSwitch"}, 0},
                  {"HingedGate", {"hingedoorcollisionone", "hingedoorcollisiontwo"}, 2},
                  {"Lift", {"Platform_NULL", "switchNode_0"}, 0},
                  {"Bridge", {"end_1", "end_2", "bit"}, 0}};
  for (const auto& o : kObjects) {
    gmIncidentalPrototype p;
    p.name = o.name;
    p.collisionModel = new plCollisionModelBox(mlVector3D(-1.0f, -1.0f, 0.0f), mlVector3D(1.0f, 1.0f, 2.0f));
    p.scene = new gxSceneNode;
    float along = 0.0f;
    for (const char* node : o.nodes) {
      auto* child = new gxSceneNode;
      child->SetName(node);
      child->SetPosition(mlVector3D(96.0f, along, 2.0f));
      along += 50.0f;
      child->SetParent(p.scene, gxSceneNode::kLastChild);
    }
    for (int i = 0; i < o.leafBoxes; ++i) {
      p.alternativeScenes[i] = new gxSceneNode;
      p.alternativeCollisionModels[i] = new plCollisionModelBox(mlVector3D(-0.5f, 0.0f, 0.0f), mlVector3D(0.5f, 2.0f, 2.0f));
    }
    p.alternativeSceneCount = o.leafBoxes;
    p.alternativeCollisionModelCount = o.leafBoxes;
    scene.AddPrototype(p);
  }
}

// 120 frames with player 0 walking east from the square through the east quarter; every tenth, each world
// object takes a rocket's hit where it stands.
void fzIncidentalScene_WalkThrough(gmIncidentalScene& scene) {
  gxSceneNode playerScene;
  gmPlayerManager::SetPlayer(std::make_unique<gmMorphonCreature>(0, playerScene, 0, mlVector3D(30.0f, 0.0f, 0.0f),
                                                                 0.0f, 1.0f));
  for (int frame = 0; frame < 120; ++frame) {
    if (gmMorphonCreature* player = gmPlayerManager::GetPlayerCreature(0))
      player->Teleport(mlVector3D(30.0f + 0.6f * static_cast<float>(frame), 0.0f, 0.0f));
    if (frame % 10 == 0) {
      for (int i = 0; i < scene.StreamlinedObjectCount(); ++i) {
        gmIncidentalObjectStreamlined* object = scene.StreamlinedObject(i);
        gmDamageDetails hit;
        hit.weaponType = gmWeaponTypes::WeaponType_RocketLauncher1;
        hit.amount = 4.0f;
        hit.position = object->GetPosition();
        object->TakeDamage(hit);
      }
    }
    scene.UpdateIncidentals(1.0f / 30.0f);
  }
  gmPlayerManager::Clear();
}

void fzIncidentalScene_Run() {
  fz::IncidentalWorld world;
  // The events the world objects fire and wait on, for the length of the scene.
  gmEventSystem::Startup();
  {
    gmIncidentalSceneInGame scene;
    scene.Startup();
    fzIncidentalScene_Prototypes(scene);
    dbDatabase db;
    if (utLoadDatabase(&db, "Incidentals/IncidentalScene", false, false)) {
      scene.Gather(db);
      ++g_gathered;
      g_records += scene.ObjectCount();
    }
    fz::RunIncidentalFrames(scene);
    fzIncidentalScene_WalkThrough(scene);
    scene.Shutdown();
  }
  gmEventSystem::Shutdown();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fz::ServeFixedFiles({{"incidentals.tmd", ts::SampleDataFileAt(ROBOTS_SAMPLE_DATA, "incidentals.tmd")}});
  fz::RunWithFiles({{"Incidentals/IncidentalScene.tdb", fz::Input(data, size)}}, [] { fzIncidentalScene_Run(); });
  return 0;
}

extern "C" void fzReplaySummary() { std::printf("incidental scenes gathered: %d, records: %d\n", g_gathered, g_records); }
