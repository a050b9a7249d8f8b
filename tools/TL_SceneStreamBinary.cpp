// Writes the binary form of a scene stream kept as text in data/ (see data/Scenes/Effects.gtxt):
//   tl_scene_binary TEXT_STREAM OUTPUT      writes OUTPUT (the same scene in the binary form)
#include "tools/TL_SceneStreamBinary.h"

#include "graphics/effects/GX_EffectManager.h"
#include "graphics/scene/GX_SceneManager.h"
#include "graphics/scene/GX_System.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: tl_scene_binary TEXT_STREAM OUTPUT\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "tl_scene_binary: cannot read %s\n", argv[1]);
    return 1;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The node classes of the library and of the effects; nothing read is optimised away.
  gxSystem::StartupInternal();
  gxSceneManager::SetDefaultOptimisations(0);
  gxxEffectManager::Startup();
  std::string error;
  const std::string bytes = tl::SceneStreamToBinary(text, error);
  gxxEffectManager::Shutdown();
  gxSystem::Shutdown();
  if (!error.empty()) {
    std::fprintf(stderr, "tl_scene_binary: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::fprintf(stderr, "tl_scene_binary: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
