// A forest as a whole scene file: one scene-node block of class "ecoCollection" holding the collection's
// version, "ObjectTypeMax", the secondary objects (layouts of bushes and rocks per tree type, and the meshes of
// their types), the quadtree and the node's own data. Header-only: the disc's tool, the tests and the fuzz
// seeds write it.
#pragma once
#include "tools/TL_SceneDescription.h"
#include "tools/eco/TL_EcoForest.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tl {

struct EcoSecondaryInstance {
  int type = 0;
  float x = 0.0f, y = 0.0f, scale = 1.0f;
};

struct EcoSecondaryLayout {
  std::string name;
  float radius = 0.0f;
  std::vector<EcoSecondaryInstance> instances;
};

// A secondary type: its name and its mesh, one "Mesh" line of the scene description (see Sample.scene), and
// optionally a "Light Sun" line without a parent whose light is baked into the mesh's vertex colours.
struct EcoSecondaryType {
  std::string name;
  std::string meshLine;
};

// The secondary objects: for each tree type its layouts 1 and up (layout 0, the empty one, is never stored),
// and the types the layouts plant. Written as version 2 (with the types' boxes) or 1 (boxes left to the
// reader).
struct EcoSecondaries {
  std::array<std::vector<EcoSecondaryLayout>, kEcoTypeCount> layouts;
  std::vector<EcoSecondaryType> types;
  int version = 2;
};

inline void WriteEcoSecondaries(ts::SerialiserWriter& w, const EcoSecondaries& secondaries, bool binary) {
  w.BeginBlock("ecoSecondaryCollection");
  w.Indent().Text("Version\t").Int(secondaries.version).NewLine();
  for (int p = 0; p < kEcoTypeCount; ++p) {
    const std::vector<EcoSecondaryLayout>& layouts = secondaries.layouts[static_cast<std::size_t>(p)];
    w.Label("PrimaryObjectType").Int(p).NewLine();
    w.Label("LayoutCount").Int(static_cast<std::int32_t>(layouts.size()) + 1).NewLine();
    for (const EcoSecondaryLayout& layout : layouts) {
      w.BeginBlock("ecoSecondaryObjectLayout");
      w.Label("Name").String(layout.name).NewLine();
      w.Label("Radius").Float(layout.radius).NewLine();
      w.Label("NumInstances").Int(static_cast<std::int32_t>(layout.instances.size())).NewLine();
      for (const EcoSecondaryInstance& i : layout.instances) w.Indent().Int(i.type).Float(i.x).Float(i.y).Float(i.scale).NewLine();
      w.EndBlock();
    }
    w.NewLine();
  }
  w.Label("SecondaryObjectCount").Int(static_cast<std::int32_t>(secondaries.types.size())).NewLine();
  for (const EcoSecondaryType& type : secondaries.types) {
    w.Indent().String(type.name).NewLine();
    std::string error;
    const std::vector<SceneDescriptionNode> nodes = ParseSceneDescription(type.meshLine, error);
    w.BeginBlock("SecondaryObjectMesh");
    // A light named "Sun" among the lines lights the mesh through its vertex colours (the light is not stored).
    SceneWriter writer(nodes, binary);
    writer.SetBakeSun(true);
    const std::string mesh = writer.Write();
    // The mesh's node block, without the binary stream's own opening mark.
    w.Embedded(mesh);
    w.EndBlock();
    if (secondaries.version >= 2 && !nodes.empty()) {
      // A box shape: its half size about the node's place.
      const SceneDescriptionNode& node = nodes.front();
      const float h = node.shapeValues.empty() ? 0.0f : node.shapeValues[0] * node.scale;
      // A named vector: the vector's own line end, then the named value's (a line of the indentation alone).
      w.Label("BoundingBoxMin").Text("( ").Float(node.position[0] - h).Float(node.position[1] - h).Float(node.position[2] - h).Text(" )").NewLine();
      w.Indent().NewLine();
      w.Label("BoundingBoxMax").Text("( ").Float(node.position[0] + h).Float(node.position[1] + h).Float(node.position[2] + h).Text(" )").NewLine();
      w.Indent().NewLine();
    }
  }
  w.EndBlock();
}

class EcoCollectionClassWriter : public SceneClassWriter {
 public:
  EcoCollectionClassWriter(const EcoForestWriter& forest, const EcoSecondaries* secondaries, bool binary, int version)
      : m_forest(forest), m_secondaries(secondaries), m_binary(binary), m_version(version) {}
  bool WriteClassData(ts::SerialiserWriter& w, const SceneDescriptionNode& node, int) override {
    if (node.className != "ecoCollection") return false;
    m_forest.WriteCollectionData(w, [this](ts::SerialiserWriter& out) {
      if (m_secondaries != nullptr) WriteEcoSecondaries(out, *m_secondaries, m_binary);
    }, m_version);
    return true;
  }

 private:
  const EcoForestWriter& m_forest;
  const EcoSecondaries* m_secondaries;
  bool m_binary;
  int m_version;
};

// Without secondaries the collection's block holds none (a collection made without them reads it so).
inline std::string EcoCollectionFile(const EcoForestWriter& forest, bool binary, const EcoSecondaries* secondaries = nullptr,
                                     int version = 3) {
  SceneDescriptionNode node;
  node.className = "ecoCollection";
  node.name = "EcoCollection";
  node.parent = "-";
  EcoCollectionClassWriter classes(forest, secondaries, binary, version);
  return SceneWriter({node}, binary, &classes).Write();
}

}  // namespace tl
