// Writes the sample level's navigation map in both forms from the sample scene and its description:
//   tl_make_pathfinder SCENE DESCRIPTION OUTFOLDER [FIXTURES]
// OUTFOLDER/pathfinder.gbin and .gtxt; with FIXTURES, that folder also gets text files of versions 2 and 3
// and one whose last sector carries the ID 1700.
#include "tools/pathfinder/TL_PathfinderMap.h"

#include "sound/game/GM_EventSystem.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

bool tlMakePathfinder_Write(const std::string& name, const std::string& bytes) {
  std::ofstream out(name, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (out) return true;
  std::fprintf(stderr, "tl_make_pathfinder: cannot write %s\n", name.c_str());
  return false;
}

bool tlMakePathfinder_Read(const std::string& name, std::string& text) {
  std::ifstream in(name, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "tl_make_pathfinder: cannot read %s\n", name.c_str());
    return false;
  }
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) {
    std::fprintf(stderr, "usage: tl_make_pathfinder SCENE DESCRIPTION OUTFOLDER [FIXTURES]\n");
    return 2;
  }
  std::string scene, description;
  if (!tlMakePathfinder_Read(argv[1], scene) || !tlMakePathfinder_Read(argv[2], description)) return 1;
  // The map's listeners register their events as they are made.
  gmEventSystem::Startup();
  std::string error;
  const std::string sceneFolder = std::filesystem::path(argv[1]).parent_path().string();
  std::unique_ptr<gmPathfinderMap> map = tl::BuildPathfinderMap(scene, sceneFolder, description, error);
  if (map == nullptr) {
    std::fprintf(stderr, "tl_make_pathfinder: %s\n", error.c_str());
    return 1;
  }
  const std::string out = argv[3];
  std::filesystem::create_directories(out);
  const std::string text = tl::WritePathfinderMap(*map, false);
  if (!tlMakePathfinder_Write(out + "/pathfinder.gtxt", text)) return 1;
  if (!tlMakePathfinder_Write(out + "/pathfinder.gbin", tl::WritePathfinderMap(*map, true))) return 1;
  std::printf("tl_make_pathfinder: %d sectors, %d portals, %d listeners\n", static_cast<int>(map->GetSectors().size()),
              static_cast<int>(map->GetPortals().size()), static_cast<int>(map->GetListeners().size()));
  if (argc == 5) {
    const std::string fixtures = argv[4];
    std::filesystem::create_directories(fixtures);
    if (!tlMakePathfinder_Write(fixtures + "/version2.gtxt", tl::PathfinderTextAsVersion(text, 2))) return 1;
    if (!tlMakePathfinder_Write(fixtures + "/version3.gtxt", tl::PathfinderTextAsVersion(text, 3))) return 1;
    if (!tlMakePathfinder_Write(fixtures + "/id1700.gtxt", tl::PathfinderTextWithLastID(text, 1700))) return 1;
  }
  map.reset();
  gmEventSystem::Shutdown();
  return 0;
}
