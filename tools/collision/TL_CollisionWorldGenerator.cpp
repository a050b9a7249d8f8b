// Writes the static collision world of a scene description as the collision scene file the game reads, in
// the binary form and, beside it, the text form:
//   tl_collision_world DESCRIPTION OUTPUT_FOLDER
//       writes OUTPUT_FOLDER/CollisionScene.CollisionScene and OUTPUT_FOLDER/CollisionScene.CollisionScene.txt
// Instances' prototypes lie beside the description, and their shapes collide where the instances place them.
#include "collision/PL_CollisionSceneFormat.h"
#include "tests/support/TS_WritingSerialiser.h"
#include "tools/collision/TL_CollisionWorld.h"

#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: tl_collision_world DESCRIPTION OUTPUT_FOLDER\n");
    return 2;
  }
  std::string error;
  const tl::CollisionWorld world = tl::CollisionWorldFromSceneFile(argv[1], error);
  if (!error.empty()) {
    std::fprintf(stderr, "tl_collision_world: %s\n", error.c_str());
    return 1;
  }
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
