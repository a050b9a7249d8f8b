// Writes a level's cover-point file from its description:
//   tl_make_coverpoints DESCRIPTION OUTFOLDER
// OUTFOLDER/coverpoints.gbin.
#include "tools/coverpoints/TL_CoverPoints.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// Exit code 2 means wrong arguments, 1 a failure to read, parse or write. The output folder is
// made only once the description has parsed, so a bad description creates nothing.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: tl_make_coverpoints DESCRIPTION OUTFOLDER\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "tl_make_coverpoints: cannot read %s\n", argv[1]);
    return 1;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<tl::CoverPointGroup> groups;
  std::string error;
  if (!tl::ParseCoverPoints(text, groups, error)) {
    std::fprintf(stderr, "tl_make_coverpoints: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  std::filesystem::create_directories(argv[2]);
  const std::string name = std::string(argv[2]) + "/coverpoints.gbin";
  // Always the binary form, with the version left at its default of 1.
  const std::string bytes = tl::WriteCoverPoints(groups, true);
  std::ofstream out(name, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A stream that failed to open also tests false here, so one check serves for both opening and
  // writing.
  if (!out) {
    std::fprintf(stderr, "tl_make_coverpoints: cannot write %s\n", name.c_str());
    return 1;
  }
  // The summary is printed only after the write check: groups of 4 and 3 points give "2 groups, 7
  // points".
  std::size_t points = 0;
  for (const tl::CoverPointGroup& group : groups) points += group.points.size();
  std::printf("tl_make_coverpoints: %zu groups, %zu points\n", groups.size(), points);
  return 0;
}
