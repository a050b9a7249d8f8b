// Scene trees for tests and fuzz seeds: plain nodes made in a line, their text form written by the engine
// with chosen nodes turned into instances of a prototype by name, and the count of a tree's nodes.
// Header-only.
#pragma once
#include "graphics/scene/GX_SceneNode.h"
#include "tests/support/TS_SceneNodeIO.h"

#include <string>
#include <utility>
#include <vector>

namespace ts {

// A plain node named `name` below `parent` (none when null).
inline gxSceneNode* AddNode(gxSceneNode* parent, const char* name) {
  auto* node = new gxSceneNode;
  node->SetName(name);
  if (parent != nullptr) node->SetParent(parent, gxSceneNode::kLastChild);
  return node;
}

// The tree's text form; each (node name, prototype name) pair turns the plain node of that name into an
// instance of the prototype.
inline std::string TextScene(gxSceneNode& root,
                             const std::vector<std::pair<std::string, std::string>>& instances = {}) {
  std::string text = WriteNode(root, false);
  for (const auto& [name, prototype] : instances) {
    const std::string header = "~SceneNode \"" + name + "\"\n";
    const std::size_t at = text.find(header);
    if (at == std::string::npos) continue;
    const std::size_t lineStart = text.rfind('\n', at) == std::string::npos ? 0 : text.rfind('\n', at) + 1;
    const std::string indent = text.substr(lineStart, at - lineStart);
    const std::size_t open = text.find("{\n", at) + 2;
    text.insert(open, indent + "\tVersion\t1\n" + indent + "\tPrototype\t\"" + prototype + "\"\n");
    text.replace(at, header.size(), "~Instance \"" + name + "\"\n");
  }
  return text;
}

// The node and every node below it.
inline int CountNodes(const gxSceneNode& node) {
  int count = 1;
  for (const gxSceneNode* child = node.GetFirstChild(); child != nullptr; child = node.GetNextChild(child))
    count += CountNodes(*child);
  return count;
}

}  // namespace ts
