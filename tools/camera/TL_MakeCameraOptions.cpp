// Writes the camera options file the game reads from its source in data/:
//   tl_make_camera_options IN.txt OUT.txt
#include "tools/camera/TL_CameraOptions.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: tl_make_camera_options IN.txt OUT.txt\n");
    // 2 marks wrong usage, 1 a file that could not be read or written.
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "tl_make_camera_options: cannot read %s\n", argv[1]);
    return 1;
  }
  // The extra parentheses keep this from being parsed as a function declaration.
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string bytes = tl::ConvertCameraOptions(text);
  std::ofstream out(argv[2], std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A failed open also sets the stream's fail state, so this test catches it without a check of
  // its own.
  if (!out) {
    std::fprintf(stderr, "tl_make_camera_options: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
