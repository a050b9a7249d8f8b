#include "game/ui/GM_FixSlashes.h"

#include <cctype>

namespace {

constexpr char kFixSeparator[] = "/";
constexpr char kFixDoubledSeparator[] = "//";

}  // namespace

std::string FixSlashes(const std::string& path) {
  if (path.empty()) return path;
  std::string fixed = path;
  for (char& c : fixed) {
    c = c == '\\' ? '/' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  const std::size_t first = fixed.find_first_not_of(kFixSeparator[0]);
  fixed.erase(0, first == std::string::npos ? fixed.size() : first);
  for (std::size_t at = fixed.find(kFixDoubledSeparator); at != std::string::npos; at = fixed.find(kFixDoubledSeparator, at)) {
    fixed.erase(at, 1);
  }
  return fixed;
}
