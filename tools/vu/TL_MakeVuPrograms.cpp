// Writes the warp transition's VU1 program files the game loads from the disc:
//   tl_make_vu_programs OUT_DIR        -> OUT_DIR/Zepha.bin (the program's signed image), OUT_DIR/Zepha.dat
#include "platform/vu/VU_ZephaProgram.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace {

bool WriteFile(const std::string& path, const void* bytes, std::size_t size) {
  std::ofstream out(path, std::ios::binary);
  out.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
  if (!out) {
    std::fprintf(stderr, "tl_make_vu_programs: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: tl_make_vu_programs OUT_DIR\n");
    return 2;
  }
  const std::string folder = argv[1];
  const std::string name = platform::vu::kZephaProgramName;
  if (!WriteFile(folder + "/" + name + ".bin", platform::vu::ZephaCode(), platform::vu::kZephaCodeBytes)) return 1;
  if (!WriteFile(folder + "/" + name + ".dat", platform::vu::ZephaData(), platform::vu::kZephaDataBytes)) return 1;
  return 0;
}
