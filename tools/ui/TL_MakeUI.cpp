// The UI data tool.
//   tl_make_ui IN.tui OUT.bui
//       the binary form of a serialised UI file, read and written by the game's own classes
//   tl_make_ui --textures OUT_DIR
//       the intro's textures below OUT_DIR (".qtf") and the stand-ins of its and the level ring's movies (FMV/...)
//   tl_make_ui --cameras IN.txt OUT_DIR
//       the front-end room's camera placements, "Cameras.bin" and "CamerasWS.bin" below OUT_DIR
#include "tools/ui/TL_UICameras.h"
#include "tools/ui/TL_UIData.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

bool WriteFile(const std::filesystem::path& path, const char* data, std::size_t size) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(data, static_cast<std::streamsize>(size));
  if (!out) std::fprintf(stderr, "%s: cannot be written\n", path.c_str());
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--cameras") {
    std::ifstream in(argv[2], std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string binary;
    std::string error;
    if (!in || !tlUICameras::PlacementsFromText(text.str(), binary, error)) {
      std::fprintf(stderr, "%s: %s\n", argv[2], in ? error.c_str() : "cannot be read");
      return 1;
    }
    for (const char* name : {"Cameras.bin", "CamerasWS.bin"}) {
      if (!WriteFile(std::filesystem::path(argv[3]) / name, binary.data(), binary.size())) return 1;
    }
    return 0;
  }
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s IN.tui OUT.bui | --textures OUT_DIR | --cameras IN.txt OUT_DIR\n", argv[0]);
    return 2;
  }
  const std::string first = argv[1];
  if (first == "--textures") {
    for (const tlUIData::Texture& texture : tlUIData::IntroTextures()) {
      const std::filesystem::path path = std::filesystem::path(argv[2]) / (texture.path + ".qtf");
      if (!WriteFile(path, reinterpret_cast<const char*>(texture.bytes.data()), texture.bytes.size())) return 1;
    }
    static const char placeholder[] = "movie placeholder\n";
    for (const std::string& movie : tlUIData::IntroMoviePlaceholders()) {
      if (!WriteFile(std::filesystem::path(argv[2]) / movie, placeholder, sizeof placeholder - 1)) return 1;
    }
    for (const std::string& movie : tlUIData::LevelMoviePlaceholders()) {
      if (!WriteFile(std::filesystem::path(argv[2]) / movie, placeholder, sizeof placeholder - 1)) return 1;
    }
    return 0;
  }
  std::ifstream in(first, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "%s: cannot be read\n", first.c_str());
    return 1;
  }
  std::ostringstream text;
  text << in.rdbuf();
  std::string binary;
  std::string error;
  if (!tlUIData::ConvertTextToBinary(text.str(), binary, error)) {
    std::fprintf(stderr, "%s: %s\n", first.c_str(), error.c_str());
    return 1;
  }
  return WriteFile(argv[2], binary.data(), binary.size()) ? 0 : 1;
}
