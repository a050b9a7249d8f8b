// The sample disc's scene description (data/Scenes/Sample.scene), read from the checkout the tests run in.
#pragma once
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace ts {

inline std::string SampleSceneDescription() {
  const char* source = std::getenv("ROBOTS_SOURCE_DIR");
  // Run by hand, the checkout is the one this file is in.
  const std::string here = __FILE__;
  const std::string root = source ? source : here.substr(0, here.rfind("/tests/"));
  std::ifstream in(root + "/data/Scenes/Sample.scene");
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace ts
