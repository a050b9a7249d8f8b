// Scene nodes through their blocks in memory: written with the writing serialiser and read back through
// the node factory, in either form. Header-only.
#pragma once
#include "graphics/scene/GX_SceneNode.h"
#include "graphics/scene/GX_SceneNodeSerialise.h"
#include "tests/support/TS_SerialiserReader.h"
#include "tests/support/TS_WritingSerialiser.h"

#include <memory>
#include <string>
#include <vector>

namespace ts {

// The names of a node's children, in order.
inline std::vector<std::string> ChildNames(const gxSceneNode& node) {
  std::vector<std::string> names;
  for (const gxSceneNode* child = node.GetFirstChild(); child != nullptr; child = node.GetNextChild(child))
    names.push_back(child->GetName());
  return names;
}

inline std::string WriteNode(gxSceneNode& node, bool binary) {
  tsWritingSerialiser s(binary);
  node.Serialise(s);
  return s.Bytes();
}

inline std::unique_ptr<gxSceneNode> ReadNode(const std::string& bytes, bool binary) {
  SerialiserReader s(bytes, binary);
  return std::unique_ptr<gxSceneNode>(gxInternal_CreateSceneNodeFromSerialiser(*s));
}

}  // namespace ts
