// make_sounde SOURCE_DIR OUT_DIR: reads every .txt description in SOURCE_DIR (in name order) and writes the
// tone libraries and streams they describe into OUT_DIR, ready to be stored in "sounde.zip".
#include "tools/sound/TL_SoundScript.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_sounde SOURCE_DIR OUT_DIR\n");
    return 2;
  }
  namespace fs = std::filesystem;
  std::vector<fs::path> sources;
  for (const auto& entry : fs::directory_iterator(argv[1]))
    if (entry.is_regular_file() && entry.path().extension() == ".txt") sources.push_back(entry.path());
  std::sort(sources.begin(), sources.end());
  tools::sound::SoundScript script;
  try {
    for (const fs::path& source : sources) {
      std::ifstream in(source);
      std::stringstream text;
      text << in.rdbuf();
      script.Read(text.str(), source.filename().string());
    }
    fs::create_directories(argv[2]);
    for (const auto& [name, bytes] : script.Build()) {
      const fs::path out = fs::path(argv[2]) / name;
      fs::create_directories(out.parent_path());
      std::ofstream file(out, std::ios::binary);
      file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
      if (!file) throw std::runtime_error("cannot write " + out.string());
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_sounde: %s\n", e.what());
    return 1;
  }
  return 0;
}
