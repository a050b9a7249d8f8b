// Writes the collision mesh files of a description (see TL_CollisionMeshes.h), each at its path below the
// output folder:
//   tl_make_collision_meshes DESCRIPTION OUTPUT_FOLDER
#include "tools/collision/TL_CollisionMeshes.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// Exit code 2 means wrong arguments, 1 a failure to read, parse or write. The whole description is
// parsed before the first file is opened, so a parse error leaves the output folder as it was,
// while a write failure stops the loop and leaves the earlier meshes in place.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: tl_make_collision_meshes DESCRIPTION OUTPUT_FOLDER\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "tl_make_collision_meshes: cannot read %s\n", argv[1]);
    return 1;
  }
  std::stringstream text;
  // An empty file sets the fail bit on `text` here, yet str() still gives an empty string, so the
  // parser decides about emptiness.
  text << in.rdbuf();
  std::string error;
  const auto meshes = tl::ParseCollisionMeshes(text.str(), error);
  if (!error.empty()) {
    std::fprintf(stderr, "tl_make_collision_meshes: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  for (const tl::CollisionMeshDescription& mesh : meshes) {
    const std::filesystem::path path = std::filesystem::path(argv[2]) / mesh.path;
    std::error_code made;
    // The error code overload does not throw; when the folder could not be made, the open below
    // fails and the check after the write reports it.
    std::filesystem::create_directories(path.parent_path(), made);
    const std::string bytes = tl::CollisionMeshFileBytes(mesh);
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::fprintf(stderr, "tl_make_collision_meshes: cannot write %s\n", path.string().c_str());
      return 1;
    }
  }
  return 0;
}
