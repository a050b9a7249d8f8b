// Writes the serialised text form of a cut-scene script from its source in data/:
//   tl_make_cutscene_script IN.cs OUT.cst [--binary]
#include "tools/cutscenes/TL_CutSceneScripts.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char** argv) {
  // True only for exactly three arguments ending in the flag. Any other third word leaves it false
  // with argc at 4, so the next test prints the usage; without the flag the text form is written.
  const bool binary = argc == 4 && std::string(argv[3]) == "--binary";
  if (argc != 3 && !binary) {
    std::fprintf(stderr, "usage: tl_make_cutscene_script IN.cs OUT.cst [--binary]\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "tl_make_cutscene_script: cannot read %s\n", argv[1]);
    return 1;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The input path, just as typed, is also the name the script is loaded under.
  const std::string bytes = tl::CutSceneScriptSerialised(argv[1], text, binary);
  std::ofstream out(argv[2], std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::fprintf(stderr, "tl_make_cutscene_script: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
