// The sample disc's vehicle files for the vehicle tests: read from data/physics/, edited line by line, and
// served from a temporary data root under "physics/". Header-only.
#pragma once
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace ts {

// A file of data/physics/ as it stands in the source tree.
inline std::string SamplePhysicsFile(const std::string& name) {
  const char* source = std::getenv("ROBOTS_SOURCE_DIR");
  const std::string path = std::string(source != nullptr ? source : ".") + "/data/physics/" + name;
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.good()) << path;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// `text` with the line that begins with `key` and a blank (after any indentation) replaced by `line`
// (removed when `line` is empty).
inline std::string ReplaceLine(const std::string& text, const std::string& key, const std::string& line) {
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    const std::size_t stop = end == std::string::npos ? text.size() : end + 1;
    std::size_t start = at;
    while (start < stop && text[start] == '\t') ++start;
    if (text.compare(start, key.size() + 1, key + " ") == 0) {
      const std::string indent = text.substr(at, start - at);
      return text.substr(0, at) + (line.empty() ? "" : indent + line + "\n") + text.substr(stop);
    }
    at = stop;
  }
  ADD_FAILURE() << "no line " << key;
  return text;
}

}  // namespace ts
