// Writes a node name list in both forms the game reads, from its text source in data/:
//   tl_make_node_names IN.txt OUT_BASE    (OUT_BASE.bin and OUT_BASE.txt)
#include "tools/animation/TL_NodeNameList.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

bool WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (out) return true;
  std::fprintf(stderr, "tl_make_node_names: cannot write %s\n", path.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: tl_make_node_names IN.txt OUT_BASE\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "tl_make_node_names: cannot read %s\n", argv[1]);
    return 1;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string base = argv[2];
  if (!WriteFile(base + ".bin", tl::ConvertNodeNameList(text, true))) return 1;
  if (!WriteFile(base + ".txt", tl::ConvertNodeNameList(text, false))) return 1;
  return 0;
}
