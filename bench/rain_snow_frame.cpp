// One frame of the level's rain and one of its snow at their fullest, each on the console device as the game
// starts it (the graphics library, the device, the game's shaders, the game view's display-list layout) and
// drawn by its scene display under a camera walking along +x at 5 units a second:
// - the rain: the disc's "Rain" setting with its "ParticleCount" raised to the 50 patches the patch arrays
//   hold; its frame is the move of the 50 patches, the oct-tree walk of the cube cells round the camera and,
//   for each cell in view, the 50 patches of 42 drops through the rain shader ("RainShader" of the world
//   effects' shaders, display list 22);
// - the snow: the disc's "Snow" setting (density 1: all 45 clusters of the 720-flake brush shown) with the
//   disc's flake texture; its frame is the snow's update (the wind's harmonics, the 45 clusters' drift and
//   pattern jumps) and the drawing of the shown proxies through the sprite shader (display list 23).
// Beside them the same device frame with the camera alone. Prints the median and worst of each beside the
// console's 33.4 ms frame, as ratios.
#include "bench/BN_FrameTimes.h"
#include "files/PK_Directory.h"
#include "files/data/DB_DictionaryManager.h"
#include "foundation/maths/ML_Vector3D.h"
#include "game/environment/weather/GM_Rain.h"
#include "game/environment/weather/GM_RainNode.h"
#include "game/environment/weather/GM_SnowEffect.h"
#include "game/environment/weather/GM_WeatherManager.h"
#include "game/environment/weather/GM_WeatherTypes.h"
#include "game/flow/executor/GM_GameTime.h"
#include "game/render/displaylists/GM_DisplayListManager.h"
#include "game/render/displaylists/GM_DisplayListMemoryManager.h"
#include "game/render/shaders/GM_ShaderManager.h"
#include "game/render/textures/GM_TextureArchive.h"
#include "graphics/device/ps2/GX_PS2GeometryLibrary.h"
#include "graphics/device/GX_PS2Interrupts.h"
#include "graphics/device/GX_PerformanceManager.h"
#include "graphics/device/GX_RenderDevicePS2.h"
#include "graphics/device/GX_Viewport.h"
#include "graphics/scene/GX_Camera.h"
#include "graphics/scene/GX_Scene.h"
#include "graphics/scene/GX_SceneDisplay.h"
#include "graphics/scene/GX_System.h"
#include "platform/host/HOST_Options.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace {

constexpr double kConsoleFrameMs = 33.4;
constexpr int kWarmup = 30;
constexpr int kFrames = 200;
constexpr float kFrameTime = 1.0f / 30.0f;
constexpr float kWalkSpeed = 5.0f;

// A folder standing in for the disc while the weather reads its databases: the disc's sources' weather types
// dictionary and database and the fallback level weather, by the names the file layer opens.
class WeatherDataRoot {
 public:
  WeatherDataRoot() {
    char pattern[] = "/tmp/robots-bench-weather-XXXXXX";
    if (const char* folder = mkdtemp(pattern)) m_folder = folder;
  }
  ~WeatherDataRoot() {
    std::error_code ignored;
    if (!m_folder.empty()) std::filesystem::remove_all(m_folder, ignored);
  }
  WeatherDataRoot(const WeatherDataRoot&) = delete;
  WeatherDataRoot& operator=(const WeatherDataRoot&) = delete;

  bool Fill() const {
    if (m_folder.empty()) return false;
    const std::filesystem::path data(ROBOTS_DATA_DIR);
    const struct {
      const char* source;
      const char* name;
    } files[] = {{"WeatherManager.tmd", "WEATHERMANAGER.TMD"},
                 {"WeatherManager.tdb", "WEATHERMANAGER.TDB"},
                 {"DefaultLocalWeather.tdb", "DEFAULTLOCALWEATHER.TDB"}};
    for (const auto& f : files) {
      std::error_code error;
      std::filesystem::copy_file(data / f.source, std::filesystem::path(m_folder) / f.name, error);
      if (error) return false;
    }
    return true;
  }
  const std::string& Folder() const { return m_folder; }

 private:
  std::string m_folder;
};

void UseDataRoot(const char* folder) {
  platform::host::SetDataRoot(folder);
  pkDirectory::Instance().Reset();
}

// The named setting of the disc's weather types database.
const gmWeatherSettings* Setting(const gmWeatherManager& weather, const char* name) {
  for (const gmWeatherSettings& s : weather.GetNamedSettings())
    if (std::string(s.name.c_str()) == name) return &s;
  return nullptr;
}

struct Figures {
  double median, worst;
};

Figures Of(const std::vector<double>& sorted) { return {sorted[sorted.size() / 2], sorted.back()}; }

void Print(const char* name, const Figures& f, const Figures& empty) {
  std::printf("%-44s %9.3f %9.3f %12.3f %12.3f %10.2f\n", name, f.median, f.worst, f.median / kConsoleFrameMs,
              f.worst / kConsoleFrameMs, empty.median > 0.0 ? f.median / empty.median : 0.0);
}

}  // namespace

int main() {
  WeatherDataRoot weatherFiles;
  if (!weatherFiles.Fill()) {
    std::printf("the weather's databases could not be copied from %s\n", ROBOTS_DATA_DIR);
    return 1;
  }
  // The game's start-up order: the graphics library, the device, the game's shaders, the dictionaries.
  RemoveInterruptCallbacks();
  gxSystem::StartupInternal();
  gxPerformanceManager::Startup();
  gxPerformanceManager::SetSwitch(gxPerformanceSwitch_PushBufferExecute, true);
  gxPerformanceManager::SetSwitch(gxPerformanceSwitch_WaitForVerticalBlank, false);
  g_clearVideoMemoryOnStartup = false;
  gxPS2_RegisterGeometryOperations();
  gmDisplayListMemoryManager::Startup(307200);
  auto device = std::make_unique<gxRenderDevicePS2>();
  device->Startup();
  gmShaderManager::Startup(false);
  dbDictionaryManager::Startup(true);
  int status = 0;
  {
    UseDataRoot(weatherFiles.Folder().c_str());
    gmWeatherManager weather;
    const gmWeatherSettings* rainSetting = Setting(weather, "Rain");
    const gmWeatherSettings* snowSetting = Setting(weather, "Snow");
    // The flake texture comes from the disc's generated files.
    UseDataRoot(ROBOTS_DISC_FILES);
    gmTextureArchive textures;
    gmGameTime clock;
    clock.SetTickDuration(kFrameTime);

    gxScene scene;
    gxViewport viewport(gxDeviceRect(0.0f, 0.0f, 640.0f, 448.0f));
    gxSceneDisplay display;
    display.SetViewport(&viewport);
    gmDisplayListManager lists(&display, gmDisplayListManager::Layout_Main, nullptr);
    // As the game's camera starts: 90 degrees, clip 0.5 to 20,000; at head height looking along +x.
    auto* camera = new gxCamera;
    camera->SetFieldOfView(90.0f);
    camera->SetClipRange(0.5f, 20000.0f);
    camera->SetParent(&scene, gxSceneNode::kLastChild);
    display.SetCamera(camera);
    float walked = 0.0f;
    const auto walk = [&] {
      walked += kWalkSpeed * kFrameTime;
      camera->SetPosition(mlVector3D(walked, 0.0f, 1.7f));
    };
    const auto drawView = [&] {
      device->BeginFrame();
      display.Render();
      device->EndFrame();
    };

    if (rainSetting == nullptr || snowSetting == nullptr) {
      std::printf("the disc's weather has no \"Rain\" or no \"Snow\" setting\n");
      status = 1;
    } else {
      const std::vector<double> empty = bnSortedFrameTimes(
          [&] {
            clock.Tick();
            walk();
            drawView();
          },
          kWarmup, kFrames);

      // The rain at its fullest.
      weather.currentRain = s_weatherSettings_RainType[rainSetting->rainType];
      const int discPatches = weather.currentRain.particleCount;
      weather.currentRain.particleCount = gmWeatherManager::c_maxRainParticleCount;
      int fewestCells = 1 << 30, mostCells = 0, rainFrames = 0;
      std::vector<double> rainTimes;
      {
        auto* rain = new gmRain;
        rain->SetParent(&scene, gxSceneNode::kLastChild);
        rainTimes = bnSortedFrameTimes(
            [&] {
              clock.Tick();
              walk();
              drawView();
              if (++rainFrames <= kWarmup) return;
              fewestCells = std::min(fewestCells, g_rainNodesDrawn);
              mostCells = std::max(mostCells, g_rainNodesDrawn);
            },
            kWarmup, kFrames);
        delete rain;
      }
      weather.currentRain = gmRainSettings{};

      // The snow at its fullest: the camera starts far off, so that every cluster jumps to the focus point in
      // the first update and shows as it does.
      weather.currentSnow = s_weatherSettings_SnowType[snowSetting->snowType];
      walked = 1000.0f;
      int fewestShown = 1 << 30, snowFrames = 0;
      std::vector<double> snowTimes;
      bool textured = false;
      int meshes = 0;
      {
        auto* snow = new gmSnowEffect;
        textured = snow->GetTexture() != nullptr;
        meshes = snow->GetMeshCount();
        snow->SetParent(&scene, gxSceneNode::kLastChild);
        snowTimes = bnSortedFrameTimes(
            [&] {
              clock.Tick();
              walk();
              snow->Update();
              drawView();
              if (++snowFrames > kWarmup) fewestShown = std::min(fewestShown, snow->GetShownCount());
            },
            kWarmup, kFrames);
        delete snow;
      }

      const Figures emptyFigures = Of(empty);
      std::printf("rain and snow frames on the console device, %d frames each after %d, walking %.0f units a second; "
                  "the console's frame: %.1f ms\n",
                  kFrames, kWarmup, static_cast<double>(kWalkSpeed), kConsoleFrameMs);
      std::printf("rain: %d patches (the disc's \"Rain\" has %d) of %d drops, cube %.0f, drawn to %.0f; %d to %d cells "
                  "drawn in the timed frames\n",
                  gmWeatherManager::c_maxRainParticleCount, discPatches, gmRain::c_dropCount,
                  static_cast<double>(gmWeatherManager::GetRainGlobals()->cubeSize),
                  static_cast<double>(gmWeatherManager::GetRainGlobals()->drawDistance), fewestCells, mostCells);
      std::printf("snow: %d clusters of %d flakes, at least %d shown in every timed frame, %s\n", meshes,
                  gmSnowEffect::c_flakeCount, fewestShown, textured ? "textured" : "no texture");
      std::printf("%-44s %9s %9s %12s %12s %10s\n", "frame", "median ms", "worst ms", "median/33.4", "worst/33.4",
                  "to empty");
      Print("empty (the camera alone)", emptyFigures, emptyFigures);
      Print("rain (update, oct-tree walk, draw)", Of(rainTimes), emptyFigures);
      Print("snow (update, draw)", Of(snowTimes), emptyFigures);
      if (mostCells == 0 || fewestShown < meshes) {
        std::printf("the rain drew no cell or the snow did not show all its clusters\n");
        status = 1;
      }
    }
  }
  dbDictionaryManager::Shutdown();
  gmWeatherTypes_ResetTables();
  gmShaderManager::Shutdown();
  device->Shutdown();
  device.reset();
  gmDisplayListMemoryManager::Shutdown();
  gxSystem::Shutdown();
  RemoveInterruptCallbacks();
  UseDataRoot(nullptr);
  return status;
}
