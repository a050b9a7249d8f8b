// Any bytes as a level's incidental database "Incidentals/IncidentalScene.tdb" (text, over the disc's
// "/incidentals.tmd"), gathered by the in-game scene over two prototypes ("Crate" with a broken model of three
// pieces, "Barrel" without); the scene then runs 60 frames, its records hit now and then.
#include "collision/PL_CollisionModelBox.h"
#include "collision/PL_CollisionModelSphere.h"
#include "files/data/DB_Database.h"
#include "fuzz/FZ_DatabaseHarness.h"
#include "fuzz/support/FZ_IncidentalRun.h"
#include "game/flow/UT_Gather.h"
#include "tests/support/TS_SampleDataFile.h"

#include <cstdio>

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
}

void fzIncidentalScene_Run() {
  fz::IncidentalWorld world;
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
  scene.Shutdown();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fz::ServeFixedFiles({{"incidentals.tmd", ts::SampleDataFileAt(ROBOTS_SAMPLE_DATA, "incidentals.tmd")}});
  fz::RunWithFiles({{"Incidentals/IncidentalScene.tdb", fz::Input(data, size)}}, [] { fzIncidentalScene_Run(); });
  return 0;
}

extern "C" void fzReplaySummary() { std::printf("incidental scenes gathered: %d, records: %d\n", g_gathered, g_records); }
