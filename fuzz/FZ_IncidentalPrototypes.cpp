// Any bytes as an incidental prototype set, text or binary (the first byte's low bit chooses), read by the
// in-game scene's SerialisePrototypeSet; then a gather places one record of every prototype read (cull
// "Normal", collision "Demolish" or "Crumble" by turns) and the scene runs 60 frames over them, breaking them.
#include "files/data/DB_Data.h"
#include "files/data/DB_DataFactory.h"
#include "files/data/DB_Database.h"
#include "files/data/DB_Object.h"
#include "fuzz/support/FZ_Harness.h"
#include "fuzz/support/FZ_IncidentalRun.h"
#include "fuzz/support/FZ_SerialiserInPlace.h"
#include "tests/support/TS_RecordingDevice.h"

#include <cstdio>

namespace {

fzSerialiserInPlace g_fzPrototypeInput;
int g_read = 0;
int g_prototypes = 0;
int g_pieces = 0;

void fzIncidentalPrototypes_Field(dbObject& o, const char* word, const char* label, const char* value) {
  dbData* data = dbDataFactory<dbData>::Make(word);
  data->SetLabel(label);
  data->SetDataString(value);
  o.AddData(data);
}

void fzIncidentalPrototypes_Run(const std::uint8_t* data, std::size_t size) {
  // The models' meshes are optimised as they are read, on the tests' recording device.
  static tsRecordingDevice* const device = new tsRecordingDevice;
  (void)device;
  fz::IncidentalWorld world;
  gmIncidentalSceneInGame scene;
  scene.Startup();
  scene.SerialisePrototypeSet(g_fzPrototypeInput.Open(data, size), true);
  ++g_read;
  g_prototypes += scene.PrototypeCount();
  dbDatabase db;
  for (int i = 0; i < scene.PrototypeCount(); ++i) {
    auto* o = new dbObject;
    o->SetTypeName("IncidentalObject");
    o->SetId(static_cast<std::uint16_t>(i + 1));
    fzIncidentalPrototypes_Field(*o, "String", "Prototype", scene.Prototype(i)->name.c_str());
    fzIncidentalPrototypes_Field(*o, "String", "Culler", "Normal");
    fzIncidentalPrototypes_Field(*o, "String", "Collision", i % 2 == 0 ? "Demolish" : "Crumble");
    db.AddObject(o);
  }
  scene.Gather(db);
  g_pieces += fz::RunIncidentalFrames(scene);
  scene.Shutdown();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  g_fzPrototypeInput.Clear();
  fzRunSurvivingFatalErrors(fzIncidentalPrototypes_Run, data, size);
  g_fzPrototypeInput.Close();
  return 0;
}

extern "C" void fzReplaySummary() {
  std::printf("incidental prototype sets read: %d, prototypes: %d, records left after the frames: %d\n", g_read,
              g_prototypes, g_pieces);
}
