// Writes a level's incidental prototype set from its description:
//   tl_make_incidentals prototypes.txt OUT_DIR    (OUT_DIR/IncidentalPrototypes.bin, the binary form)
// The models the description names are read relative to it; their geometry is built on the console device.
#include "graphics/device/GX_RenderDevicePS2.h"
#include "graphics/device/ps2/GX_PS2GeometryLibrary.h"
#include "graphics/scene/GX_System.h"
#include "graphics/scene/GX_SceneManager.h"
#include "tools/world/TL_IncidentalPrototypes.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

bool ReadFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: tl_make_incidentals prototypes.txt OUT_DIR\n");
    return 2;
  }
  std::string text;
  if (!ReadFile(argv[1], text)) {
    std::fprintf(stderr, "tl_make_incidentals: cannot read %s\n", argv[1]);
    return 1;
  }
  const std::string description = argv[1];
  const std::string folder = description.substr(0, description.find_last_of('/') + 1);
  std::string error;
  const auto read = [&folder](const std::string& name, std::string& model) { return ReadFile(folder + name, model); };
  const std::vector<tl::IncidentalPrototypeSource> prototypes = tl::ParseIncidentalPrototypes(text, read, error);
  std::string bytes;
  if (error.empty()) {
    gxSystem::StartupInternal();
    gxSceneManager::SetDefaultOptimisations(0);
    gxPS2_RegisterGeometryOperations();
    {
      // The console device builds the models' geometry sets as the game would.
      gxRenderDevicePS2 device;
      bytes = tl::WriteIncidentalPrototypes(prototypes, true, error);
    }
    gxSystem::Shutdown();
  }
  if (!error.empty()) {
    std::fprintf(stderr, "tl_make_incidentals: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  const std::string out = std::string(argv[2]) + "/IncidentalPrototypes.bin";
  std::ofstream file(out, std::ios::binary);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!file) {
    std::fprintf(stderr, "tl_make_incidentals: cannot write %s\n", out.c_str());
    return 1;
  }
  return 0;
}
