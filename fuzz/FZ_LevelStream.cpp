// Any bytes as a level file streamed in the background, under each of the three names the level stream
// parses ("LEVEL.gbin", "LEVEL.gtxt" and "LEVEL.zip", whose scene is "level.gbin" inside it): one read of
// whole sectors, then the scene fed a node an update to its end, and the scene taken and deleted.
#include "files/PK_Directory.h"
#include "fuzz/support/FZ_Harness.h"
#include "fuzz/support/FZ_SceneHarness.h"
#include "game/flow/level/GM_LevelStream.h"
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
// Removed at exit; a global, so that it outlives the exit handler that removes it.
std::string g_fzLevelStream_FolderPath;

const std::string& fzLevelStream_Folder() {
  if (g_fzLevelStream_FolderPath.empty()) {
    char pattern[] = "/tmp/robots-fz-level-XXXXXX";
    const char* made = mkdtemp(pattern);
    g_fzLevelStream_FolderPath = made != nullptr ? made : "/tmp/robots-fz-level";
    platform::host::SetDataRoot(g_fzLevelStream_FolderPath.c_str());
    pkDirectory::Instance().Reset();
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(g_fzLevelStream_FolderPath, ignored);
    });
  }
  return g_fzLevelStream_FolderPath;
}

const char* const kNames[] = {"LEVEL.gbin", "LEVEL.gtxt", "LEVEL.zip"};
int g_fzLevelStreamScenes = 0;

const char* g_fzLevelStreamName = nullptr;

void fzLevelStream_Run(const std::uint8_t* data, std::size_t size) {
  const char* name = g_fzLevelStreamName;
  // Names on the host are upper case.
  std::string file = name;
  for (char& c : file) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  std::ofstream(fzLevelStream_Folder() + "/" + file, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  if (!gmLevelStream::LoadAsync(name)) return;
  // A stream that reads a byte or a node an update ends within this many.
  for (std::size_t update = 0; update < 4 * size + 16 && !gmLevelStream::IsLoadingDone(); ++update)
    gmLevelStream::Update();
  gxSceneNode* scene = gmLevelStream::TakeScene();
  if (scene != nullptr) ++g_fzLevelStreamScenes;
  delete scene;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fzStartSceneLibraryOnce();
  fzLevelStream_Folder();
  static const fzSceneDevice* const device = new fzSceneDevice;
  static gxPrototypeArchive* const prototypes = new gxPrototypeArchive;
  (void)device;
  (void)prototypes;
  // Each name is a run of its own: a fatal error under one leaves the others to run.
  for (const char* name : kNames) {
    g_fzLevelStreamName = name;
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
  }
  return 0;
}

// What the corpus reached: the scenes streamed to their end.
extern "C" void fzReplaySummary() {
  std::printf("scenes streamed: %d\n", g_fzLevelStreamScenes);
}
