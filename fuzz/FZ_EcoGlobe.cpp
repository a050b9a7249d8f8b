// Any bytes as the home-world level's globe: an optional settings database (its text form, then a line "~~~~")
// and the globe file (binary when it begins with "PAKL", else text). The globe is built from the settings, reads
// the file, is optimised, and draws one frame of its triangles (each tile placed on its triangle, under an
// identity view and a frustum round the whole planet, the back-face test off) on the tests' device, which keeps the
// building meshes' vertex sets; a vortex then tears buildings off for a few frames.
#include "files/PK_BinaryMemoryInputStream.h"
#include "files/PK_Serialiser.h"
#include "files/PK_SerialiserFormat.h"
#include "files/PK_TextMemoryInputStream.h"
#include "foundation/maths/ML_Frustum.h"
#include "fuzz/FZ_DatabaseHarness.h"
#include "game/environment/eco/ECO_Globe.h"
#include "game/environment/eco/ECO_GlobePatch.h"
#include "game/environment/eco/ECO_Vortex.h"
#include "graphics/scene/GX_SceneManager.h"
#include "graphics/scene/GX_SceneOptimiser.h"
#include "graphics/scene/GX_System.h"
#include "tests/support/TS_RecordingMeshDevice.h"
#include "tools/eco/TL_EcoGlobeFile.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

int g_read = 0;
int g_drawn = 0;
int g_torn = 0;
std::string g_globeBytes;

void fzEcoGlobe_Run() {
  const std::string& bytes = g_globeBytes;
  const bool binary = bytes.size() >= static_cast<std::size_t>(pkSerialiserFormat::kMagicSize) &&
                      std::memcmp(bytes.data(), pkSerialiserFormat::kMagic, pkSerialiserFormat::kMagicSize) == 0;
  std::unique_ptr<pkStream> stream;
  if (binary) {
    stream = std::make_unique<pkBinaryMemoryInputStream>(bytes.data(), static_cast<int>(bytes.size()));
  } else {
    stream = std::make_unique<pkTextMemoryInputStream>(bytes.data(), static_cast<int>(bytes.size()), false);
  }
  ecoGlobe globe("Fuzz");
  pkSerialiser s(*stream);
  globe.SerialiseData(s);
  ++g_read;
  // The building meshes' geometry built for the device, as the ecosystem manager optimises its tree.
  gxSceneOptimiser::Optimise(&globe, 0x6, nullptr);
  mlxFrustum frustum;
  frustum.SetNear(0.5f);
  frustum.SetFar(1e6f);
  frustum.SetHorizontalTangent(1000.0f);
  frustum.SetVerticalRatio(1.0f);
  const mlMatrix3x4 view = mlMatrix3x4Identity;
  // Seen from the planet's centre every triangle faces away: the frame draws them all.
  g_ecoGlobe_BackfaceTest = false;
  int triangle = 0;
  const ecoGlobe::TriangleSet& set = globe.GetTriangleSet();
  for (std::size_t type = 0; type < set.trianglesPerType.size(); ++type) {
    for (int i = 0; i < set.trianglesPerType[type]; ++i, ++triangle) {
      globe.GetPatchArray()[type]->Render(view, frustum, globe.GetCorner(triangle, 0), globe.GetCorner(triangle, 1),
                                          globe.GetCorner(triangle, 2),
                                          set.removedMasks[static_cast<std::size_t>(triangle)]);
    }
  }
  g_ecoGlobe_BackfaceTest = true;
  g_drawn += g_ecoGlobe_geoSetRenderCount;
  ecoVortex vortex(mlVector3D(0.0f, 0.0f, globe.GetPlanetRadius()), mlVector3D(0.0f, 0.0f, -1.0f), 80.0f,
                   globe.GetPlanetRadius(), globe);
  for (int frame = 0; frame < 4; ++frame) {
    vortex.ClearStepped();
    ecoVortex::Render(view, frustum);
  }
  g_torn += static_cast<int>(vortex.GetFlyingBuildings().size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool started = [] {
    gxSystem::Startup();
    gxSceneManager::Startup();
    new tsRecordingMeshDevice;
    return true;
  }();
  (void)started;
  static const std::string dictionary = tl::EcoGlobeConfigDictionary();
  const std::string input = fz::Input(data, size);
  const std::string separator = "\n~~~~\n";
  const std::size_t at = input.find(separator);
  const std::string settings = at == std::string::npos ? std::string() : input.substr(0, at);
  g_globeBytes = at == std::string::npos ? input : input.substr(at + separator.size());
  fz::RunWithFiles({{"Fuzz/ecoGlobeConfig.tmd", dictionary}, {"Fuzz/ecoGlobeConfig.tdb", settings}},
                   [] { fzEcoGlobe_Run(); });
  return 0;
}

extern "C" void fzReplaySummary() {
  std::printf("globes read: %d, geometry sets drawn: %d, buildings torn off: %d\n", g_read, g_drawn, g_torn);
}
