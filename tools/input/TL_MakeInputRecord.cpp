// Writes a recorded input file from its text form:
//   tl_make_input_record IN.txt OUT.bcd
#include "tools/input/TL_InputRecord.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

// Exits with 2 for a wrong argument count and 1 for a file or text that fails.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: tl_make_input_record IN.txt OUT.bcd\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "tl_make_input_record: cannot read %s\n", argv[1]);
    return 1;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string bytes;
  std::string error;
  if (!tl::ConvertInputRecord(text, bytes, error)) {
    std::fprintf(stderr, "tl_make_input_record: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  // Opened after the conversion has succeeded, since opening empties an existing file and bad text
  // would otherwise destroy an earlier result. Binary mode keeps 0x0A bytes from being expanded on
  // hosts that translate line ends.
  std::ofstream out(argv[2], std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::fprintf(stderr, "tl_make_input_record: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
