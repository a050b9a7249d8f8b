// The effect file tool: an effect's text form, read and written again in the binary form the game reads
// through the game's own effect classes, with the game's component and behaviour types; or a world-placed
// effect file's text form (".wpt") in its binary form (".wpb").
//   tl_make_effects IN.fxt OUT.fxb
//   tl_make_effects IN.wpt OUT.wpb
// A type the game does not register, or anything else the game would drop on reading, stops it (status 1)
// with a message naming it.
#include "game/effects/datadriven/GM_DataDrivenEffectSystem.h"
#include "tools/effects/TL_EffectFiles.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s IN.fxt OUT.fxb, or IN.wpt OUT.wpb\n", argv[0]);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "%s: cannot be read\n", argv[1]);
    return 1;
  }
  std::ostringstream text;
  text << in.rdbuf();
  const std::string source(argv[1]);
  const bool placed = source.size() > 4 && source.compare(source.size() - 4, 4, ".wpt") == 0;
  std::string binary;
  std::string error;
  bool converted = false;
  if (placed) {
    converted = tlEffectFiles::ConvertWorldPlacedTextToBinary(text.str(), binary, error);
  } else {
    tlEffectFiles::ParticlePipelines pipelines;
    gmDataDrivenEffectSystem system;
    system.StartupPhase1();
    converted = tlEffectFiles::ConvertTextToBinary(text.str(), binary, error);
    system.Shutdown();
  }
  if (!converted) {
    std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
    return 1;
  }
  const std::filesystem::path out(argv[2]);
  if (out.has_parent_path()) std::filesystem::create_directories(out.parent_path());
  std::ofstream file(out, std::ios::binary);
  file.write(binary.data(), static_cast<std::streamsize>(binary.size()));
  if (!file) {
    std::fprintf(stderr, "%s: cannot be written\n", argv[2]);
    return 1;
  }
  return 0;
}
