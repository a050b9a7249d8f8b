// Any bytes as a level file streamed in the background, under each of the three names the level stream
// parses ("LEVEL.gbin", "LEVEL.gtxt" and "LEVEL.zip", whose scene is "level.gbin" inside it): one read of
// whole sectors, then the scene fed a node an update to its end, and the scene taken and deleted.
#include "files/PK_Directory.h"
#include "fuzz/support/FZ_Harness.h"
#include "fuzz/support/FZ_SceneHarness.h"
#include "game/flow/GM_LevelStream.h"
#include "graphics/scene/GX_PrototypeArchive.h"
#include "graphics/scene/GX_SceneStreamConnection.h"
#include "platform/host/HOST_Options.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// The files lie in a folder of the process's own, the data root of every run.
const std::string& fzLevelStream_Folder() {
  static const std::string folder = [] {
    char pattern[] = "/tmp/robots-fz-level-XXXXXX";
    const char* made = mkdtemp(pattern);
    const std::string path = made != nullptr ? made : "/tmp";
    platform::host::SetDataRoot(path.c_str());
    pkDirectory::Instance().Reset();
    std::atexit([] { std::filesystem::remove_all(fzLevelStream_Folder()); });
    return path;
  }();
  return folder;
}

const char* const kNames[] = {"LEVEL.gbin", "LEVEL.gtxt", "LEVEL.zip"};
int g_fzLevelStreamScenes = 0;

void fzLevelStream_Run(const std::uint8_t* data, std::size_t size) {
  for (const char* name : kNames) {
    // Names on the host are upper case.
    std::string file = name;
    for (char& c : file) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::ofstream(fzLevelStream_Folder() + "/" + file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!gmLevelStream::LoadAsync(name)) continue;
    // A stream that reads a byte or a node an update ends within this many.
    for (std::size_t update = 0; update < 4 * size + 16 && !gmLevelStream::IsLoadingDone(); ++update)
      gmLevelStream::Update();
    gxSceneNode* scene = gmLevelStream::TakeScene();
    if (scene != nullptr) ++g_fzLevelStreamScenes;
    delete scene;
    gmLevelStream::Terminate();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fzStartSceneLibraryOnce();
  fzLevelStream_Folder();
  static const fzSceneDevice* const device = new fzSceneDevice;
  static gxPrototypeArchive* const prototypes = new gxPrototypeArchive;
  (void)device;
  (void)prototypes;
  gmLevelStream::Startup();
  if (!fzRunSurvivingFatalErrors(fzLevelStream_Run, data, size)) {
    // The tree read so far is the caller's: a scene's root the scene manager holds.
    if (gxSceneStreamConnection* connection = gmLevelStream::GetConnection()) {
      gxSceneNode* root = connection->GetSceneNode();
      if (root != nullptr && !(root->GetFlags() & gxSceneNode::kNodeIsScene)) delete root;
    }
    gxSceneNodeSerialisationState::isSceneStreamConnectionInProgress = false;
  }
  gmLevelStream::Shutdown();
  gxSceneManager::Shutdown();
  return 0;
}

// What the corpus reached: the scenes streamed to their end.
extern "C" void fzReplaySummary() {
  std::printf("scenes streamed: %d\n", g_fzLevelStreamScenes);
}
