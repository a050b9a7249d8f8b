// Any bytes as a level's environment: the text forms of the environment dictionary and the level's
// "environment" database, parted by a line "~~~~" (without it the whole input is the database over the sample
// dictionary's place, which then has none). The state reads it through LoadState and hands its fog to a scene.
#include "fuzz/FZ_DatabaseHarness.h"
#include "game/render/scenes/GM_DetailLevels.h"
#include "game/render/lighting/GM_VisualEnvironmentState.h"
#include "graphics/scene/GX_Camera.h"
#include "graphics/scene/GX_Scene.h"
#include "graphics/scene/GX_SceneNode.h"

#include <cstdio>
#include <string>

namespace {

int g_loaded = 0;
int g_sunDrawn = 0;

void fzEnvironment_Run() {
  gmDetailLevels::Startup();
  gmVisualEnvironmentState::Startup();
  gmVisualEnvironmentState& state = *gmVisualEnvironmentState::s_instance;
  state.LoadState("Levels/Fuzz/");
  ++g_loaded;
  gxScene scene;
  state.ApplyFog(&scene);
  gxCamera camera;
  state.ApplyClipRange(&camera);
  if (state.GetDrawSun()) ++g_sunDrawn;
  (void)state.GetSunDirection();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input = fz::Input(data, size);
  const std::string separator = "\n~~~~\n";
  const std::size_t at = input.find(separator);
  const std::string dictionary = at == std::string::npos ? std::string() : input.substr(0, at);
  const std::string database = at == std::string::npos ? input : input.substr(at + separator.size());
  fz::RunWithFiles({{"environment.tmd", dictionary}, {"Levels/Fuzz/environment.tdb", database}},
                   [] { fzEnvironment_Run(); });
  // A fatal error may leave either started.
  gmVisualEnvironmentState::Shutdown();
  gmDetailLevels::Shutdown();
  for (int level = 0; level < gxSceneNode::GetDetailLevelCount(); ++level)
    gxSceneNode::SetDetailLevelViewDistance(level, 0.0f);
  return 0;
}

extern "C" void fzReplaySummary() {
  std::printf("environments loaded: %d, with a sun: %d\n", g_loaded, g_sunDrawn);
}
