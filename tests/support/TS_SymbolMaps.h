// The sample disc's input symbol maps (data/inputmap/ps2.tsm) for the tests: the text as the disc has it,
// and the disc's files written into a test's data root. Header-only.
#pragma once
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace ts {

inline std::string SampleSymbolMapsText() {
  const char* source = std::getenv("ROBOTS_SOURCE_DIR");
  std::ifstream in(std::string(source ? source : ".") + "/data/inputmap/ps2.tsm", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The text form under "inputmap/ps2.tsm" of anything with Write(name, content) (a data root).
template <typename Root>
void WriteSampleSymbolMaps(const Root& root) {
  root.Write("inputmap/ps2.tsm", SampleSymbolMapsText());
}

}  // namespace ts
