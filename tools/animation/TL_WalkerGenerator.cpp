// Writes the sample walker (see data/Anim/Walker.figure) as the scene stream files the game reads:
//   tl_walker_generator FIGURE OUTPUT_BASE     writes OUTPUT_BASE.gtxt and OUTPUT_BASE.gbin
#include "tools/animation/TL_WalkerScene.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: tl_walker_generator FIGURE OUTPUT_BASE\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "tl_walker_generator: cannot read %s\n", argv[1]);
    return 1;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string error;
  const std::vector<tl::SceneDescriptionNode> nodes = tl::ParseSceneDescription(text, error);
  if (!error.empty()) {
    std::fprintf(stderr, "tl_walker_generator: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  tl::WalkerScene walker(nodes);
  for (const bool binary : {false, true}) {
    const std::string path = std::string(argv[2]) + (binary ? ".gbin" : ".gtxt");
    std::ofstream out(path, std::ios::binary);
    const std::string bytes = walker.Write(binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::fprintf(stderr, "tl_walker_generator: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
