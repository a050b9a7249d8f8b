// The sample level's graph and geometry, stored apart as the level model joins them:
//   tl_level_geometry DATA_ROOT SCENE LEVEL_DIR [--shadow-map SETTINGS DESCRIPTION] [--occlusion DESCRIPTION]
//                     [PROTOTYPE...]
// reads DATA_ROOT/SCENE.gbin (its instances' prototypes from the scene's folder), builds its geometry as the
// level draws it, and writes LEVEL_DIR/Geometry/geometry.graph.zip (the graph "geometry.graph.gbin" and each
// PROTOTYPE.gbin its instances name, relative to the scene's folder) and LEVEL_DIR/geometry/geometry.mesh.gbin.
// With --shadow-map the graph also holds the level's shadow map, baked from the scene DESCRIPTION with the sun,
// box and grid that SETTINGS gives ("sun HEADING ELEVATION" in degrees, "bounds X0 Y0 Z0 X1 Y1 Z1",
// "size WIDTH HEIGHT", one a line, "#" lines skipped). With --occlusion the static scene holds the level's
// occlusion map, its observer volumes and node-map markers, from DESCRIPTION (tools/level/TL_OcclusionBaker.h).
#include "files/PK_Directory.h"
#include "foundation/support/QOR_String.h"
#include "game/flow/level/GM_LevelManager.h"
#include "graphics/device/GX_RenderDevicePS2.h"
#include "graphics/device/GX_TextureArchiveSimple.h"
#include "graphics/device/GX_TextureNative_Playstation2_Notify.h"
#include "graphics/device/GX_TextureArchiveSimple.h"
#include "graphics/device/GX_TexturePS2.h"
#include "graphics/device/ps2/GX_PS2GeometryLibrary.h"
#include "graphics/scene/GX_PrototypeArchive.h"
#include "graphics/scene/GX_SceneManager.h"
#include "graphics/scene/GX_SceneNode.h"
#include "graphics/scene/GX_SceneOptimiser.h"
#include "graphics/scene/GX_System.h"
#include "platform/ee/EE_Memory.h"
#include "platform/host/HOST_Options.h"
#include "tests/support/TS_ZipWriter.h"
#include "tools/level/TL_LevelGeometry.h"
#include "tools/level/TL_OcclusionBaker.h"
#include "game/render/scenes/GM_OcclusionMap.h"
#include "tools/level/TL_ShadowMapBaker.h"
#include "game/render/shadows/GM_CompressedShadowMap.h"

#include <cmath>
#include <sstream>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// DMA memory for the geometry packets: low memory handed out in quadwords, never given back.
class LowMemory : public gxTextureNative_Playstation2_Notify {
 public:
  std::uint32_t* AllocDMAMemWords(int words, gxPS2_DMAMemAlignType) override {
    const std::size_t bytes = (static_cast<std::size_t>(words) * 4 + 15) / 16 * 16;
    auto* block = static_cast<std::uint32_t*>(platform::ee::AllocateLow(bytes));
    return block;
  }
  void FreeDMAMem(std::uint32_t*, gxPS2_DMAMemAlignType) override {}
  void TextureDeleted(gxTexturePS2*) override {}
  gxTextureNative_Playstation2_Stats* CreateTextureStats() override { return nullptr; }
};


std::string g_sceneFolder;
std::vector<std::string> g_prototypes;

std::string NameOf(const gxSceneNodePrototype* prototype) {
  for (const std::string& name : g_prototypes)
    if (gxPrototypeArchive::GetInstance()->FindPrototype((g_sceneFolder + name).c_str()) == prototype) return name;
  return "";
}

bool Write(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The shadow map the settings and the scene description give; null with a message when either is wrong.
gxSceneNode* BakeShadowMap(const std::string& settingsFile, const std::string& descriptionFile) {
  std::istringstream lines(Read(settingsFile));
  std::string line;
  float heading = 0.0f, elevation = 45.0f;
  float b[6] = {0, 0, 0, 1, 1, 1};
  int width = 32, height = 32;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string key;
    if (!(fields >> key) || key[0] == '#') continue;
    bool good = true;
    if (key == "sun") good = static_cast<bool>(fields >> heading >> elevation);
    else if (key == "bounds") good = static_cast<bool>(fields >> b[0] >> b[1] >> b[2] >> b[3] >> b[4] >> b[5]);
    else if (key == "size") good = static_cast<bool>(fields >> width >> height);
    else good = false;
    if (!good) {
      std::fprintf(stderr, "tl_level_geometry: %s: cannot read \"%s\"\n", settingsFile.c_str(), line.c_str());
      return nullptr;
    }
  }
  const float h = heading * 3.14159265f / 180.0f;
  const float e = elevation * 3.14159265f / 180.0f;
  const mlVector3D sun(std::cos(e) * std::cos(h), std::cos(e) * std::sin(h), std::sin(e));
  std::string error;
  gxSceneNode* map = tl::BakeShadowMap(Read(descriptionFile), sun,
                                       mlxAlignedBox(mlVector3D(b[0], b[1], b[2]), mlVector3D(b[3], b[4], b[5])),
                                       width, height, error);
  if (map == nullptr) std::fprintf(stderr, "tl_level_geometry: %s: %s\n", descriptionFile.c_str(), error.c_str());
  return map;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: tl_level_geometry DATA_ROOT SCENE LEVEL_DIR [PROTOTYPE...]\n");
    return 2;
  }
  const std::string root = argv[1];
  const std::string sceneName = argv[2];
  const std::filesystem::path level = argv[3];
  g_sceneFolder = sceneName.substr(0, sceneName.rfind('/') + 1);
  int first = 4;
  std::string shadowSettings, shadowDescription, occlusionDescription;
  for (;;) {
    if (argc >= first + 3 && std::string(argv[first]) == "--shadow-map") {
      shadowSettings = argv[first + 1];
      shadowDescription = argv[first + 2];
      first += 3;
    } else if (argc >= first + 2 && std::string(argv[first]) == "--occlusion") {
      occlusionDescription = argv[first + 1];
      first += 2;
    } else {
      break;
    }
  }
  for (int i = first; i < argc; ++i) g_prototypes.push_back(argv[i]);

  platform::host::SetDataRoot(root.c_str());
  pkDirectory::Instance().Reset();
  gxSystem::StartupInternal();
  gxSceneManager::SetDefaultOptimisations(0);
  gxPS2_RegisterGeometryOperations();
  LowMemory memory;
  gxTexturePS2::ms_notify = &memory;
  {
    gxRenderDevicePS2 device;
    // The meshes' textures are read from the disc's Textures/: the graph keeps their names, and their
    // elements' render states follow the pictures (a pane's alpha).
    gxTextureArchiveSimple textures;
    gxPrototypeArchive prototypes;
    std::unique_ptr<gxSceneNode> scene(gxSceneManager::LoadSceneNode(sceneName.c_str(), gxSceneFileFormat_Binary));
    if (scene == nullptr) {
      std::fprintf(stderr, "tl_level_geometry: %s/%s.gbin does not load\n", root.c_str(), sceneName.c_str());
      return 1;
    }
    // The geometry the level draws: as the level once built it at load time.
    gxSceneOptimiser::OptimiseTree(scene.get(), gmLevelManager::c_sceneOptimisations);
    if (!shadowSettings.empty()) {
      gxSceneNode* map = BakeShadowMap(shadowSettings, shadowDescription);
      if (map == nullptr) return 1;
      map->SetParent(scene.get(), gxSceneNode::kLastChild);
    }
    tl::LevelGeometry files;
    std::string error;
    gxSceneNode* occlusionMap = nullptr;
    if (!occlusionDescription.empty()) {
      occlusionMap = tl::BakeOcclusionMap(Read(occlusionDescription), *scene, error);
      if (occlusionMap == nullptr) {
        std::fprintf(stderr, "tl_level_geometry: %s: %s\n", occlusionDescription.c_str(), error.c_str());
        return 1;
      }
    }
    if (!tl::SplitLevelGeometry(*scene, files, error, &NameOf, occlusionMap)) {
      std::fprintf(stderr, "tl_level_geometry: %s\n", error.c_str());
      return 1;
    }
    ts::ZipWriter zip;
    zip.Add("geometry.graph.gbin", files.graph);
    for (const std::string& name : g_prototypes)
      zip.Add(name + ".gbin", Read(root + "/" + g_sceneFolder + name + ".gbin"));
    if (!Write(level / "Geometry" / "geometry.graph.zip", zip.Build()) ||
        !Write(level / "geometry" / "geometry.mesh.gbin", files.container)) {
      std::fprintf(stderr, "tl_level_geometry: cannot write below %s\n", level.c_str());
      return 1;
    }
  }
  gxTexturePS2::ms_notify = nullptr;
  return 0;
}
