// Any bytes as a level's mesh container ("level.mesh.gbin"), joined to the mesh container's level fixture
// (seven mesh elements) and then, after the fixture is pruned for a visit to the hub, grafted back; the
// device's geometry sets are numbered blocks.
#include "files/PK_Directory.h"
#include "fuzz/support/FZ_Harness.h"
#include "game/flow/models/GM_MeshContainer.h"
#include "platform/host/HOST_Options.h"
#include "tests/support/TS_GeometryContainer.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

// Removed at exit; a global, so that it outlives the exit handler that removes it.
std::string g_fzMeshContainer_FolderPath;

const std::string& fzMeshContainer_Folder() {
  if (g_fzMeshContainer_FolderPath.empty()) {
    char pattern[] = "/tmp/robots-fz-mesh-XXXXXX";
    const char* made = mkdtemp(pattern);
    g_fzMeshContainer_FolderPath = made != nullptr ? made : "/tmp/robots-fz-mesh";
    platform::host::SetDataRoot(g_fzMeshContainer_FolderPath.c_str());
    pkDirectory::Instance().Reset();
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(g_fzMeshContainer_FolderPath, ignored);
    });
  }
  return g_fzMeshContainer_FolderPath;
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
