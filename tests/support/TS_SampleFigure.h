// A figure of the sample disc (data/Anim/NAME.figure), read from the source folder the tests are given
// (ROBOTS_SOURCE_DIR) and written as scene streams by the class the figure generator uses; and the names a data
// file of the figure's gives it (its hit locations', its dismemberment's). Header-only.
#pragma once
#include "tools/animation/TL_WalkerScene.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace ts {

class SampleFigure {
 public:
  explicit SampleFigure(const std::string& name) {
    const char* source = std::getenv("ROBOTS_SOURCE_DIR");
    if (source == nullptr) return;
    std::ifstream in(std::string(source) + "/data/Anim/" + name + ".figure", std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!text.empty()) nodes = tl::ParseSceneDescription(text, error);
  }

  // False without the source folder.
  bool Found() const { return !text.empty(); }
  // The figure's scene stream in the text or the binary form.
  std::string Write(bool binary) const { return tl::WalkerScene(nodes).Write(binary); }
  // The same with plain nodes for its meshes, for tests without the render device that preparing meshes needs.
  std::string WriteWithoutMeshes(bool binary) const {
    std::vector<tl::SceneDescriptionNode> plain = nodes;
    for (tl::SceneDescriptionNode& node : plain) {
      if (node.className != "Mesh") continue;
      node.className = "SceneNode";
      node.shape.clear();
      node.shapeValues.clear();
    }
    return tl::WalkerScene(plain).Write(binary);
  }

  std::string text;
  std::string error;
  std::vector<tl::SceneDescriptionNode> nodes;
};

// The names of a data file's lines that match `line` (its first group), in order.
inline std::vector<std::string> MatchingNames(const std::string& text, const std::regex& line) {
  std::vector<std::string> names;
  std::istringstream in(text);
  std::smatch match;
  for (std::string l; std::getline(in, l);)
    if (std::regex_search(l, match, line)) names.push_back(match[1]);
  return names;
}

}  // namespace ts
