// A forest as a whole scene file: one scene-node block of class "ecoCollection" holding the collection's
// version, "ObjectTypeMax", the quadtree and the node's own data. Header-only: the disc's tool, the tests and
// the fuzz seeds write it.
#pragma once
#include "tools/TL_SceneDescription.h"
#include "tools/eco/TL_EcoForest.h"

#include <string>

namespace tl {

class EcoCollectionClassWriter : public SceneClassWriter {
 public:
  explicit EcoCollectionClassWriter(const EcoForestWriter& forest) : m_forest(forest) {}
  bool WriteClassData(ts::SerialiserWriter& w, const SceneDescriptionNode& node, int) override {
    if (node.className != "ecoCollection") return false;
    m_forest.WriteCollectionData(w);
    return true;
  }

 private:
  const EcoForestWriter& m_forest;
};

inline std::string EcoCollectionFile(const EcoForestWriter& forest, bool binary) {
  SceneDescriptionNode node;
  node.className = "ecoCollection";
  node.name = "EcoCollection";
  node.parent = "-";
  EcoCollectionClassWriter classes(forest);
  return SceneWriter({node}, binary, &classes).Write();
}

}  // namespace tl
