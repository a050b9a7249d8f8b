// Writes a scene description (see data/Scenes/Sample.scene) as the scene stream files the game reads:
//   tl_scene_generator DESCRIPTION OUTPUT_BASE     writes OUTPUT_BASE.gtxt and OUTPUT_BASE.gbin
// A scene with a light named "Sun" gets that light baked into its meshes' vertex colours; meshes named Pool...
// and Crystal... show the disc's water and crystal textures. "Include" lines name further descriptions
// (relative to the description's folder) whose nodes join the scene.
#include "tools/TL_SceneDescription.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// The level's water and crystal show textures of the disc: the pool its ripples, scrolled by its material,
// the crystal pillar its faint facets over the picture behind it, which its normals bend.
class LevelLooks : public tl::SceneClassWriter {
 public:
  bool WriteClassData(ts::SerialiserWriter&, const tl::SceneDescriptionNode&, int) override { return false; }
  tl::MeshSurfaceLook MeshSurface(const tl::SceneDescriptionNode& node) override {
    if (node.name.rfind("Pool", 0) == 0) return {"Textures/water", 1.0f};
    if (node.name.rfind("Crystal", 0) == 0) return {"Textures/crystal", 1.0f, {0.0f, 0.0f, 0.0f, 1.0f}, true};
    return {};
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: tl_scene_generator DESCRIPTION OUTPUT_BASE\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "tl_scene_generator: cannot read %s\n", argv[1]);
    return 1;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string error;
  std::vector<tl::SceneDescriptionNode> nodes = tl::ParseSceneDescription(text, error);
  const std::string description = argv[1];
  const std::string folder = description.substr(0, description.find_last_of('/') + 1);
  const auto read = [&folder](const std::string& name, std::string& included) {
    std::ifstream file(folder + name, std::ios::binary);
    if (!file) return false;
    included.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return true;
  };
  if (error.empty()) tl::ExpandSceneIncludes(nodes, read, error);
  if (!error.empty()) {
    std::fprintf(stderr, "tl_scene_generator: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  for (const bool binary : {false, true}) {
    const std::string path = std::string(argv[2]) + (binary ? ".gbin" : ".gtxt");
    std::ofstream out(path, std::ios::binary);
    LevelLooks looks;
    tl::SceneWriter writer(nodes, binary, &looks);
    // The level is drawn pre-lit: its meshes carry the Sun's light.
    writer.SetBakeSun(true);
    const std::string bytes = writer.Write();
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::fprintf(stderr, "tl_scene_generator: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
