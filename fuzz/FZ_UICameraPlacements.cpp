// Any bytes as the front-end room's camera placements ("Cameras.bin"): read by the camera handler's own
// SerialiseCameras into a handler on a fixture room, then the camera glides to every way point it found and
// through the handler's update, and the placements are written again.
#include "files/PK_BinaryMemoryInputStream.h"
#include "files/PK_Serialiser.h"
#include "fuzz/support/FZ_Harness.h"
#include "fuzz/support/FZ_SceneHarness.h"
#include "game/ui/room/GM_UICamera.h"
#include "game/ui/room/GM_UICameraHandler.h"
#include "game/ui/room/GM_UICameraWayPoint.h"
#include "tests/support/TS_WritingSerialiser.h"

#include <cstdio>

namespace {

int g_read = 0;
int g_wayPoints = 0;

void fzUICameraPlacements_Load(const std::uint8_t* data, std::size_t size) {
  pkBinaryMemoryInputStream stream(data, static_cast<int>(size));
  pkSerialiser serialiser(stream);
  gxSceneNode room;
  gmUICameraHandler handler(nullptr, &room);
  handler.SerialiseCameras(serialiser);
  ++g_read;
  gmUICamera* camera = handler.GetCurrentCamera();
  for (int i = 0; i < UICameraWayPointCount; ++i) {
    gmUICameraWayPoint* wayPoint = handler.FindWayPoint(static_cast<gmUICameraWayPoints>(i));
    if (wayPoint == nullptr) continue;
    ++g_wayPoints;
    camera->SetTargetNode(wayPoint);
    for (int frame = 0; frame < 4; ++frame) handler.doUpdate(0.25f);
  }
  camera->SetSpeed(0.0f);
  camera->SetTargetNode(handler.FindWayPoint(UIMainMenuCam));
  handler.doUpdate(0.25f);
  tsWritingSerialiser writer(true);
  handler.SerialiseCameras(writer);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fzStartSceneLibraryOnce();
  fzRunSurvivingFatalErrors(&fzUICameraPlacements_Load, data, size);
  return 0;
}

extern "C" void fzReplaySummary() {
  std::printf("camera placements read: %d; way points found: %d\n", g_read, g_wayPoints);
}
