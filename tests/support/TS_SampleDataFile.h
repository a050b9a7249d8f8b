// A file of the sample disc's sources, read from the checkout the tests run in. Header-only.
#pragma once
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace ts {

// FOLDER/NAME read whole ("" when it cannot be read).
inline std::string SampleDataFileAt(const std::string& folder, const std::string& name) {
  std::ifstream in(folder + "/" + name, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The root folder of the checkout the tests run in.
inline std::string CheckoutRoot() {
  const char* source = std::getenv("ROBOTS_SOURCE_DIR");
  // Run by hand, the checkout is the one this file is in.
  const std::string here = __FILE__;
  return source ? source : here.substr(0, here.rfind("/tests/"));
}

// A file of the checkout by its path below the checkout's root, such as a test's pad script ("" when it cannot be
// read).
inline std::string CheckoutFile(const std::string& path) {
  return SampleDataFileAt(CheckoutRoot(), path);
}

// A file of the sample disc's sources by its path below data/ ("" when it cannot be read).
inline std::string SampleDataFile(const std::string& path) {
  return CheckoutFile("data/" + path);
}

}  // namespace ts
