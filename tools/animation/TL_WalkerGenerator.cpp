// Writes the sample walker (see data/Anim/Walker.figure), or another animated figure of data/Anim with the clips
// its "Clip" lines name, as the scene stream files the game reads, and the footstep sound the walker's rules name:
//   tl_walker_generator FIGURE OUTPUT_BASE     writes OUTPUT_BASE.gtxt, OUTPUT_BASE.gbin and Step.wav beside them
#include "tools/animation/TL_StepTone.h"
#include "tools/animation/TL_WalkerScene.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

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
  if (!walker.Error().empty()) {
    std::fprintf(stderr, "tl_walker_generator: %s: %s\n", argv[1], walker.Error().c_str());
    return 1;
  }
  const std::string base = argv[2];
  const std::string::size_type slash = base.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : base.substr(0, slash + 1);
  const std::pair<std::string, std::string> files[] = {{base + ".gtxt", walker.Write(false)},
                                                       {base + ".gbin", walker.Write(true)},
                                                       {folder + "Step.wav", tl::StepTone()}};
  for (const auto& [path, bytes] : files) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::fprintf(stderr, "tl_walker_generator: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
