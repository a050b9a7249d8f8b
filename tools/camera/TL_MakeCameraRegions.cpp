// Writes a level's camera regions in both forms the game reads, from their text source in data/:
//   tl_make_camera_regions IN.txt OUT_DIR    (OUT_DIR/CameraRegions.bin and OUT_DIR/CameraRegions.txt)
#include "tools/camera/TL_CameraRegions.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

bool WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (out) return true;
  std::fprintf(stderr, "tl_make_camera_regions: cannot write %s\n", path.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: tl_make_camera_regions IN.txt OUT_DIR\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "tl_make_camera_regions: cannot read %s\n", argv[1]);
    return 1;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string folder = argv[2];
  if (!WriteFile(folder + "/CameraRegions.bin", tl::ConvertCameraRegions(text, true))) return 1;
  if (!WriteFile(folder + "/CameraRegions.txt", tl::ConvertCameraRegions(text, false))) return 1;
  return 0;
}
