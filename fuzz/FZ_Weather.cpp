// Any bytes as the weather's two databases: the weather types database "/WeatherManager.tdb" and the level
// weather "/DefaultLocalWeather.tdb", text forms over the disc's weather dictionary, parted by a line "~~~~"
// (without it the whole input is the types database, and the level has none). The weather manager is built
// over them and blends, winds and blurs 60 frames over a grid of camera positions.
#include "fuzz/FZ_DatabaseHarness.h"
#include "game/environment/weather/GM_WeatherManager.h"
#include "graphics/device/GX_RenderSurfaceBlurEffects.h"
#include "tests/support/TS_SampleDataFile.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

int g_built = 0;
int g_regions = 0;

void fzWeather_Run() {
  gmWeatherManager weather;
  ++g_built;
  g_regions += static_cast<int>(weather.GetRegions().size());
  std::vector<gmWeatherRegionBlend> blends;
  for (int frame = 0; frame < 60; ++frame) {
    const mlVector3D camera(static_cast<float>(frame % 8) * 40.0f - 160.0f, static_cast<float>(frame / 8) * 40.0f - 160.0f,
                            2.0f);
    blends.clear();
    weather.ComputeBlendList(camera, blends);
    weather.BlendCurrentSettings(blends);
    weather.InitialiseSky();
    weather.UpdateWindSettings(1.0f / 30.0f);
    weather.UpdateBlurSettings();
    (void)weather.GetWindVelocity();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fz::ServeFixedFiles({{"WeatherManager.tmd", ts::SampleDataFileAt(ROBOTS_SAMPLE_DATA, "WeatherManager.tmd")}});
  const std::string input = fz::Input(data, size);
  const std::string separator = "\n~~~~\n";
  const std::size_t at = input.find(separator);
  const std::string types = at == std::string::npos ? input : input.substr(0, at);
  const std::string level = at == std::string::npos ? std::string() : input.substr(at + separator.size());
  fz::Files files = {{"WeatherManager.tdb", types}};
  if (at != std::string::npos) files.push_back({"DefaultLocalWeather.tdb", level});
  fz::RunWithFiles(files, [] { fzWeather_Run(); });
  gmWeatherTypes_ResetTables();
  gxRenderSurfaceBlurEffects::RestoreDefaultSettings();
  return 0;
}

extern "C" void fzReplaySummary() { std::printf("weather built: %d, regions: %d\n", g_built, g_regions); }
