// Writes the static collision world of a scene description as the collision scene file the game reads, in
// the binary form and, beside it, the text form:
//   tl_collision_world DESCRIPTION OUTPUT_FOLDER
//       writes OUTPUT_FOLDER/CollisionScene.CollisionScene and OUTPUT_FOLDER/CollisionScene.CollisionScene.txt
#include "collision/PL_CollisionSceneFormat.h"
#include "tests/support/TS_WritingSerialiser.h"
#include "tools/collision/TL_CollisionWorld.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: tl_collision_world DESCRIPTION OUTPUT_FOLDER\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "tl_collision_world: cannot read %s\n", argv[1]);
    return 1;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string error;
  std::vector<tl::SceneDescriptionNode> nodes = tl::ParseSceneDescription(text, error);
  // Instances' prototypes lie beside the scene, and their shapes collide where the instances place them.
  const std::string description = argv[1];
  const std::string folder = description.substr(0, description.find_last_of('/') + 1);
  const auto readPrototype = [&folder](const std::string& name, std::string& prototype) {
    std::ifstream file(folder + name, std::ios::binary);
    if (!file) return false;
    prototype.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return true;
  };
  if (error.empty()) tl::ExpandSceneInstances(nodes, readPrototype, error);
  if (!error.empty()) {
    std::fprintf(stderr, "tl_collision_world: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  const tl::CollisionWorld world = tl::CollisionWorldFromScene(nodes);
  const std::string base = std::string(argv[2]) + "/" + plCollisionSceneFormat::kFileName;
  for (const bool binary : {true, false}) {
    tsWritingSerialiser writer(binary);
    tl::WriteCollisionWorld(world, writer);
    const std::string path = binary ? base : base + ".txt";
    std::ofstream out(path, std::ios::binary);
    out.write(writer.Bytes().data(), static_cast<std::streamsize>(writer.Bytes().size()));
    if (!out) {
      std::fprintf(stderr, "tl_collision_world: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
