// Writes the village's forest as the ecosystem manager reads it:
//   tl_make_eco OUTPUT_DIR             writes OUTPUT_DIR/EcoCollection.gbin and OUTPUT_DIR/EcoPalette.pal
//   tl_make_eco --seeds OUTPUT_DIR     writes the fuzz seeds: village.gbin, village.gtxt (the same forest in text)
//                                      and small.gtxt (three trees in a quadtree of depth 0, no secondaries)
//   tl_make_eco --globe-seeds OUTPUT_DIR  writes the globe's fuzz seeds: the test globe (20 triangles of two
//                                      types) as globe.gbin and globe.gtxt, and its settings database, "~~~~"
//                                      and the text globe as with-settings.gtxt
// The file is one scene-node block of class "ecoCollection": its version, "ObjectTypeMax", the secondary
// objects (the bush and the rock in three layouts), the quadtree with its sprite groups and nodes, and the
// node's own data.
#include "tools/eco/TL_EcoCollectionFile.h"
#include "tools/eco/TL_EcoGlobeFile.h"
#include "tools/eco/TL_VillageForest.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace {

bool WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) std::fprintf(stderr, "tl_make_eco: cannot write %s\n", path.c_str());
  return static_cast<bool>(out);
}

int WriteSeeds(const std::string& folder) {
  const tl::EcoForestWriter village(tl::VillageForest(), tl::VillageForestLayout());
  tl::EcoForestLayout flat;
  flat.depth = 0;
  flat.radius = 16.0f;
  std::vector<tl::EcoTree> three(3);
  for (int i = 0; i < 3; ++i) {
    three[static_cast<std::size_t>(i)].position[0] = static_cast<float>(4 * i - 4);
    three[static_cast<std::size_t>(i)].type = i;
    three[static_cast<std::size_t>(i)].scale = i == 2 ? 0.05f : 1.0f;
  }
  const tl::EcoForestWriter small(three, flat);
  const tl::EcoSecondaries secondaries = tl::VillageSecondaries();
  const tl::EcoSecondaries none;
  return WriteFile(folder + "/village.gbin", tl::EcoCollectionFile(village, true, &secondaries)) &&
                 WriteFile(folder + "/village.gtxt", tl::EcoCollectionFile(village, false, &secondaries)) &&
                 WriteFile(folder + "/small.gtxt", tl::EcoCollectionFile(small, false, &none))
             ? 0
             : 1;
}

int WriteGlobeSeeds(const std::string& folder) {
  const tl::EcoGlobeFile globe = tl::TestGlobe();
  const std::string text = tl::WriteEcoGlobe(globe, false);
  return WriteFile(folder + "/globe.gbin", tl::WriteEcoGlobe(globe, true)) && WriteFile(folder + "/globe.gtxt", text) &&
                 WriteFile(folder + "/with-settings.gtxt", tl::EcoGlobeConfig() + "\n~~~~\n" + text)
             ? 0
             : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--seeds") return WriteSeeds(argv[2]);
  if (argc == 3 && std::string(argv[1]) == "--globe-seeds") return WriteGlobeSeeds(argv[2]);
  if (argc != 2) {
    std::fprintf(stderr, "usage: tl_make_eco [--seeds | --globe-seeds] OUTPUT_DIR\n");
    return 2;
  }
  const std::vector<tl::EcoTree> trees = tl::VillageForest();
  const tl::EcoForestWriter forest(trees, tl::VillageForestLayout());
  if (!forest.Error().empty()) {
    std::fprintf(stderr, "tl_make_eco: %s\n", forest.Error().c_str());
    return 1;
  }
  const std::string path = std::string(argv[1]) + "/EcoCollection.gbin";
  const tl::EcoSecondaries secondaries = tl::VillageSecondaries();
  if (!WriteFile(path, tl::EcoCollectionFile(forest, true, &secondaries))) return 1;
  // The types' palette: 256 red, green, blue triplets from dark to light green.
  std::string palette;
  for (int k = 0; k < 256; ++k) {
    palette += static_cast<char>(k / 4);
    palette += static_cast<char>(64 + k * 3 / 4);
    palette += static_cast<char>(k / 3);
  }
  std::ofstream(std::string(argv[1]) + "/EcoPalette.pal", std::ios::binary).write(palette.data(), 768);
  std::printf("tl_make_eco: %zu trees in %d sprite groups written to %s\n", trees.size(), forest.GroupCount(),
              path.c_str());
  return 0;
}
