// Writes the village's forest as the ecosystem manager reads it:
//   tl_make_eco OUTPUT_DIR     writes OUTPUT_DIR/EcoCollection.gbin and OUTPUT_DIR/EcoPalette.pal
// The file is one scene-node block of class "ecoCollection": its version, "ObjectTypeMax", the quadtree with
// its sprite groups and nodes, and the node's own data.
#include "tools/TL_SceneDescription.h"
#include "tools/eco/TL_VillageForest.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace {

class CollectionWriter : public tl::SceneClassWriter {
 public:
  explicit CollectionWriter(const tl::EcoForestWriter& forest) : m_forest(forest) {}
  bool WriteClassData(ts::SerialiserWriter& w, const tl::SceneDescriptionNode& node, int) override {
    if (node.className != "ecoCollection") return false;
    m_forest.WriteCollectionData(w);
    return true;
  }

 private:
  const tl::EcoForestWriter& m_forest;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: tl_make_eco OUTPUT_DIR\n");
    return 2;
  }
  const std::vector<tl::EcoTree> trees = tl::VillageForest();
  const tl::EcoForestWriter forest(trees, tl::VillageForestLayout());
  if (!forest.Error().empty()) {
    std::fprintf(stderr, "tl_make_eco: %s\n", forest.Error().c_str());
    return 1;
  }
  tl::SceneDescriptionNode node;
  node.className = "ecoCollection";
  node.name = "EcoCollection";
  node.parent = "-";
  CollectionWriter classes(forest);
  const std::string bytes = tl::SceneWriter({node}, true, &classes).Write();
  const std::string path = std::string(argv[1]) + "/EcoCollection.gbin";
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::fprintf(stderr, "tl_make_eco: cannot write %s\n", path.c_str());
    return 1;
  }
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
