// Writes a level's animation data file in both forms from its text source:
//   tl_make_anim_config IN.txt OUT      (OUT.gtxt and OUT.gbin, version 3)
#include "tools/animation/TL_AnimConfig.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

bool WriteFile(const std::string& name, const std::string& bytes) {
  std::ofstream out(name, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // One test covers a failed open too: the stream's fail bit, set by the constructor, stays set
  // through the write.
  if (out) return true;
  std::fprintf(stderr, "tl_make_anim_config: cannot write %s\n", name.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: tl_make_anim_config IN.txt OUT\n");
    // Wrong usage exits with 2, a file that cannot be read or written with 1.
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "tl_make_anim_config: cannot read %s\n", argv[1]);
    return 1;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string base = argv[2];
  // Each call loads the text afresh, because ConvertAnimConfig shuts the animation data down
  // before it returns. If the .gtxt cannot be written, the .gbin is not attempted.
  if (!WriteFile(base + ".gtxt", tl::ConvertAnimConfig(text, false))) return 1;
  if (!WriteFile(base + ".gbin", tl::ConvertAnimConfig(text, true))) return 1;
  return 0;
}
