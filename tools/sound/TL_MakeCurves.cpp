// Turns the sample disc's curve descriptions into curves files: one line per file, its name and its points
// as input:output pairs (0 to 255), "#" starting a comment.
//   tl_make_curves DESCRIPTIONS OUTPUT_DIR
#include "tools/sound/TL_CurveWriter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Accepts one pair such as "64:128" and leaves `point` untouched on failure.
bool ParsePoint(const std::string& text, tools::sound::CurvePoint& point) {
  int input = -1;
  int output = -1;
  char colon = 0;
  std::istringstream in(text);
  // Reading the last number must reach the end of the text, so "64:128x" is refused because
  // extraction stops at the "x".
  if (!(in >> input >> colon >> output) || colon != ':' || !in.eof()) return false;
  if (input < 0 || input > 255 || output < 0 || output > 255) return false;
  point = {input, output};
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: tl_make_curves DESCRIPTIONS OUTPUT_DIR\n");
    return 2;
  }
  std::ifstream descriptions(argv[1]);
  if (!descriptions) {
    std::fprintf(stderr, "tl_make_curves: cannot read %s\n", argv[1]);
    return 1;
  }
  const std::filesystem::path folder(argv[2]);
  std::filesystem::create_directories(folder);
  std::string line;
  int lineNumber = 0;
  int written = 0;
  while (std::getline(descriptions, line)) {
    ++lineNumber;
    // Without a "#", find gives npos and substr keeps the whole line.
    const std::string content = line.substr(0, line.find('#'));
    std::istringstream words(content);
    std::string name;
    // Blank and comment-only lines are skipped after being counted, so line numbers in messages
    // match the file.
    if (!(words >> name)) continue;
    std::vector<tools::sound::CurvePoint> points;
    std::string pair;
    while (words >> pair) {
      tools::sound::CurvePoint point{};
      // A bad pair stops the run before this line's file is opened, but files from earlier lines
      // stay written.
      if (!ParsePoint(pair, point)) {
        std::fprintf(stderr, "tl_make_curves: %s:%d: \"%s\" is not input:output within 0..255\n", argv[1], lineNumber,
                     pair.c_str());
        return 1;
      }
      points.push_back(point);
    }
    // The name is joined to the output folder below, so separators and ".." are refused before
    // anything is opened.
    if (name.find('/') != std::string::npos || name.find("..") != std::string::npos) {
      std::fprintf(stderr, "tl_make_curves: %s:%d: \"%s\" is not a plain file name\n", argv[1], lineNumber,
                   name.c_str());
      return 1;
    }
    std::ofstream out(folder / name, std::ios::binary);
    // A name with no pairs still gets a file, with a point count of zero.
    const std::string bytes = tools::sound::CurveFile(points);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // The stream's state covers a failed open as well as a failed write, so one test serves both.
    if (!out) {
      std::fprintf(stderr, "tl_make_curves: cannot write %s\n", (folder / name).c_str());
      return 1;
    }
    ++written;
  }
  std::printf("tl_make_curves: %d curves written\n", written);
  return 0;
}
