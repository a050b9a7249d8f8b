// Any bytes as a level's mesh container ("level.mesh.gbin"), joined to the mesh container's level fixture
// (seven mesh elements) and then, after the fixture is pruned for a visit to the hub, grafted back; the
// device's geometry sets are numbered blocks.
#include "files/PK_Directory.h"
#include "fuzz/support/FZ_Harness.h"
#include "game/flow/GM_MeshContainer.h"
#include "platform/host/HOST_Options.h"
#include "tests/support/TS_GeometryContainer.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

const std::string& fzMeshContainer_Folder() {
  static const std::string folder = [] {
    char pattern[] = "/tmp/robots-fz-mesh-XXXXXX";
    const char* made = mkdtemp(pattern);
    const std::string path = made != nullptr ? made : "/tmp";
    platform::host::SetDataRoot(path.c_str());
    pkDirectory::Instance().Reset();
    std::atexit([] { std::filesystem::remove_all(fzMeshContainer_Folder()); });
    return path;
  }();
  return folder;
}

ts::GeometryContainerDevice* g_fzMeshContainerDevice = nullptr;
gxSceneNode* g_fzMeshContainerScene = nullptr;

void fzMeshContainer_Run(const std::uint8_t*, std::size_t) {
  {
    gmMeshContainer container;
    container.ScanScene(g_fzMeshContainerScene);
    container.JoinScene("level");
  }
  gmMeshContainer container;
  container.ScanScene(g_fzMeshContainerScene);
  container.PruneScene();
  container.GraftScene("level");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::ofstream(fzMeshContainer_Folder() + "/LEVEL.MESH.GBIN", std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  static ts::GeometryContainerDevice* const device = new ts::GeometryContainerDevice;
  g_fzMeshContainerDevice = device;
  g_fzMeshContainerScene = ts::MakeLevelFixture(*device);
  fzRunSurvivingFatalErrors(fzMeshContainer_Run, data, size);
  delete g_fzMeshContainerScene;
  g_fzMeshContainerScene = nullptr;
  return 0;
}
