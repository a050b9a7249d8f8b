// A forest written as the vegetation library reads it: trees placed by position, type, sprite scale, tint and
// ground plane go into a quadtree of the given depth whose depth-1 nodes (the root at depth 0) hold one
// sprite group per type, and whose leaves look their sprites up in them. What the sample disc's forest, the
// vegetation tests and the fuzz seeds are made from. Header-only, so that the tool needs no engine library.
#pragma once
#include "tests/support/TS_SerialiserWriter.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tl {

struct EcoTree {
  float position[3] = {0.0f, 0.0f, 0.0f};
  int type = 0;
  // The sprite's scale: the fourth position component.
  float scale = 1.0f;
  // Stored tint (alpha, red, green, blue); the reader maps 0.5 grey to 0.05 and 1.0 to 1.0.
  float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  std::uint16_t groundPlane = 31 | 31 << 6;
};

struct EcoForestLayout {
  float centre[2] = {0.0f, 0.0f};
  float radius = 128.0f;
  int depth = 3;
  float overlap = 5.0f;
};

constexpr int kEcoTypeCount = 10;
constexpr int kEcoQueryBuffer = 512;

// A sprite group's mesh: a scene node of class "Mesh" named "SpriteMesh" whose vertices are the trees
// (position, intensity = the sprite's scale, colour = the stored tint as red, green, blue, alpha), with one
// element of no faces and a plain white material, as the vegetation library itself writes one.
inline void WriteEcoSpriteMesh(ts::SerialiserWriter& w, const std::vector<EcoTree>& trees) {
  const std::string name = "SpriteMesh";
  auto version = [&w](int v) { w.Indent().Text("Version\t").Int(v).NewLine(); };
  auto vector = [&w](std::initializer_list<float> values) {
    w.Text("( ");
    for (float v : values) w.Float(v);
    w.Text(" )").NewLine();
  };
  w.BeginBlock("Mesh", &name);
  w.Label("elementCount").Int(1).NewLine();
  w.BeginBlock("ExtendedInfo");
  version(2);
  w.Label("attributes").UInt(0).NewLine();
  w.EndBlock();
  w.Indent().NewLine();
  w.BeginBlock("VertexSet");
  w.Label("VertexCount").Int(static_cast<std::int32_t>(trees.size())).NewLine();
  w.Label("attributes").UInt(0x1 | 0x8 | 0x4000).NewLine();
  // The arrays' names, in the text form only.
  if (!w.Binary()) w.Indent().Text("(").String("Position").String("Intensity").String("Color").Text(" )").NewLine();
  version(1);
  w.Indent().NewLine();
  auto array = [&](const char* block, auto&& values) {
    w.BeginBlock(block);
    for (const EcoTree& tree : trees) {
      w.Indent();
      for (float v : values(tree)) w.Float(v);
      w.NewLine();
    }
    w.EndBlock();
  };
  array("PositionArray", [](const EcoTree& t) { return std::array<float, 3>{t.position[0], t.position[1], t.position[2]}; });
  array("IntensityArray", [](const EcoTree& t) { return std::array<float, 1>{t.scale}; });
  array("ColorArray", [](const EcoTree& t) { return std::array<float, 4>{t.colour[1], t.colour[2], t.colour[3], t.colour[0]}; });
  w.EndBlock();
  w.Indent().NewLine();
  w.BeginBlock("ElementArray");
  w.BeginBlock("Element0");
  version(4);
  w.BeginBlock("MeshFaceSet");
  version(1);
  w.Label("indexCount").Int(0).NewLine();
  w.Label("primitiveType").Int(0).NewLine();
  w.BeginBlock("IndexArray");
  w.EndBlock();
  w.EndBlock();
  w.BeginBlock("SurfaceProperties");
  version(5);
  w.Indent().Text("Texture\t").String("").NewLine();
  w.Indent().Text("Texture1\t").String("").NewLine();
  w.BeginBlock("Material");
  version(1);
  w.Indent().Text("name\t\t").String("").NewLine();
  w.Label("diffuse");
  vector({1.0f, 1.0f, 1.0f, 1.0f});
  w.Label("specular");
  vector({0.0f, 0.0f, 0.0f, 1.0f});
  w.Label("ambient");
  vector({0.0f, 0.0f, 0.0f, 1.0f});
  w.Label("specularPower").Float(0.0f).NewLine();
  w.EndBlock();
  for (int i = 0; i < 2; ++i) {
    w.BeginBlock("RenderStateGroup");
    version(2);
    for (const char* label : {"PixelBlend", "TextureBlend", "TextureClamp", "TextureFlip", "TextureFilter", "CullMode"})
      w.Label(label).Int(0).NewLine();
    w.EndBlock();
  }
  w.Label("attributes").UInt(0).NewLine();
  w.EndBlock();
  // The element as constructed.
  w.Label("attributes").UInt(1).NewLine();
  w.EndBlock();
  w.Label("hasLevelOfDetailData").Bool(false).NewLine();
  w.EndBlock();
  w.Indent().NewLine();
  // The node's own data: no placement, no volume of its own (radius -1), the tree's as large as can be.
  version(4);
  if (w.Binary()) {
    w.Char(7);
  } else {
    w.Label("position");
    vector({0.0f, 0.0f, 0.0f});
    w.Label("rotation");
    vector({0.0f, 0.0f, 0.0f, 1.0f});
    w.Label("scale").Float(1.0f).NewLine();
  }
  w.Label("detailLevel").Int(0).NewLine();
  w.Label("visibilityFactorNear").Float(-3.4028235e37f).NewLine();
  w.Label("visibilityFactorFar").Float(3.4028235e37f).NewLine();
  w.Label("attributes").UInt(0).NewLine();
  for (const float radius : {-1.0f, 3.4028235e37f}) {
    w.BeginBlock("BoundingVolume");
    version(1);
    w.Indent().Text("HasBoundingVolume\t").Bool(true).NewLine();
    w.Indent().Text("Type\t").Int(1).NewLine();
    w.Indent().Text("Sphere Centre\t");
    vector({0.0f, 0.0f, 0.0f});
    w.Indent().NewLine();
    w.Indent().Text("Sphere Radius\t").Float(radius).NewLine();
    w.EndBlock();
  }
  w.EndBlock();
}

class EcoForestWriter {
 public:
  EcoForestWriter(std::vector<EcoTree> trees, const EcoForestLayout& layout) : m_trees(std::move(trees)), m_layout(layout) {
    Build();
  }

  // Empty when the forest can be written; else why not (a leaf with more sprites of one type than a query holds).
  const std::string& Error() const { return m_error; }

  // The "ecoQuadtree" block.
  void WriteQuadtree(ts::SerialiserWriter& w) const {
    w.BeginBlock("ecoQuadtree");
    w.Label("Version:").Int(2).NewLine();
    w.Label("Depth:").Int(m_layout.depth).NewLine();
    w.Indent().Text("Thresholds: [ ");
    for (int i = 0; i < m_layout.depth; ++i) w.Float(i + 1 == m_layout.depth ? 0.0f : -1.0f);
    w.Text("]").NewLine();
    w.Label("Centre:").Text("( ").Float(m_layout.centre[0]).Float(m_layout.centre[1]).Text(" )").NewLine();
    w.Label("World_Radius:").Float(m_layout.radius).NewLine();
    w.Label("Bounding_Box_Overlap:").Float(m_layout.overlap).NewLine();
    w.Label("SpriteGroupCount:").Int(static_cast<std::int32_t>(m_groups.size()) + 1).NewLine();
    w.BeginBlock("ecoSpriteGroupArray");
    for (const Group& group : m_groups) WriteGroup(w, group);
    w.EndBlock();
    WriteNode(w, *m_root);
    w.EndBlock();
  }

  // The collection's class data: its version (3), "ObjectTypeMax", the secondary objects' block when a
  // writer of it is given, and the quadtree. Scene writers follow it with the node's own data.
  // A version below 3 has no secondary objects' block, below 2 no "ObjectTypeMax".
  template <typename Secondaries>
  void WriteCollectionData(ts::SerialiserWriter& w, const Secondaries& secondaries, int version = 3) const {
    w.Indent().Text("Version\t").Int(version).NewLine();
    if (version >= 2) w.Label("ObjectTypeMax").Int(kEcoTypeCount).NewLine();
    if (version >= 3) secondaries(w);
    WriteQuadtree(w);
  }

  int GroupCount() const { return static_cast<int>(m_groups.size()); }

 private:
  struct Node {
    float centre[2];
    float half;
    std::array<std::unique_ptr<Node>, 4> children;
    std::vector<int> trees;  // leaves: indexes into m_trees
    bool groupNode = false;
    std::array<std::uint16_t, kEcoTypeCount> groupIndex{};
    bool hasLookup = false;
    std::array<std::uint16_t, kEcoTypeCount> first{}, count{};
    float lowest = 3.4028234663852886e+37f, highest = -3.4028234663852886e+37f;
    int objects = 0;
  };
  struct Group {
    int type;
    std::vector<int> trees;
  };

  void Build() {
    m_root = std::make_unique<Node>();
    m_root->centre[0] = m_layout.centre[0];
    m_root->centre[1] = m_layout.centre[1];
    m_root->half = m_layout.radius;
    for (std::size_t i = 0; i < m_trees.size(); ++i) Place(*m_root, static_cast<int>(i), 0);
    Finish(*m_root, 0, nullptr);
  }

  void Place(Node& node, int tree, int level) {
    const EcoTree& t = m_trees[static_cast<std::size_t>(tree)];
    node.lowest = std::min(node.lowest, t.position[2]);
    node.highest = std::max(node.highest, t.position[2]);
    ++node.objects;
    if (level >= m_layout.depth) {
      node.trees.push_back(tree);
      return;
    }
    const int quadrant = (t.position[0] >= node.centre[0] ? 2 : 0) | (t.position[1] >= node.centre[1] ? 1 : 0);
    std::unique_ptr<Node>& child = node.children[static_cast<std::size_t>(quadrant)];
    if (child == nullptr) {
      child = std::make_unique<Node>();
      const float q = 0.5f * node.half;
      child->centre[0] = node.centre[0] + (quadrant >= 2 ? q : -q);
      child->centre[1] = node.centre[1] + ((quadrant & 1) != 0 ? q : -q);
      child->half = q;
    }
    Place(*child, tree, level + 1);
  }

  // Group nodes at depth 1 (the root when the tree has depth 0) gather their leaves' sprites, type by type,
  // in the order of a depth-first walk.
  void Finish(Node& node, int level, Node* groupNode) {
    if (level == std::min(1, m_layout.depth)) {
      node.groupNode = true;
      groupNode = &node;
      std::vector<const Node*> leaves;
      CollectLeaves(node, leaves);
      for (int type = 0; type < kEcoTypeCount; ++type) {
        Group group{type, {}};
        for (const Node* leaf : leaves) {
          for (int tree : leaf->trees) {
            if (m_trees[static_cast<std::size_t>(tree)].type == type) group.trees.push_back(tree);
          }
        }
        if (group.trees.empty()) continue;
        m_groups.push_back(group);
        node.groupIndex[static_cast<std::size_t>(type)] = static_cast<std::uint16_t>(m_groups.size());
      }
      m_offsets = {};
    }
    if (level >= m_layout.depth) {
      node.hasLookup = true;
      for (int type = 0; type < kEcoTypeCount; ++type) {
        int n = 0;
        for (int tree : node.trees) n += m_trees[static_cast<std::size_t>(tree)].type == type ? 1 : 0;
        if (n > kEcoQueryBuffer) m_error = "a leaf holds more than 512 trees of type " + std::to_string(type);
        node.first[static_cast<std::size_t>(type)] = static_cast<std::uint16_t>(m_offsets[static_cast<std::size_t>(type)]);
        node.count[static_cast<std::size_t>(type)] = static_cast<std::uint16_t>(n);
        m_offsets[static_cast<std::size_t>(type)] += n;
      }
      return;
    }
    for (auto& child : node.children) {
      if (child != nullptr) Finish(*child, level + 1, groupNode);
    }
  }

  static void CollectLeaves(const Node& node, std::vector<const Node*>& leaves) {
    bool any = false;
    for (const auto& child : node.children) {
      if (child == nullptr) continue;
      any = true;
      CollectLeaves(*child, leaves);
    }
    if (!any) leaves.push_back(&node);
  }

  void WriteGroup(ts::SerialiserWriter& w, const Group& group) const {
    w.BeginBlock("ecoSpriteGroup");
    w.Label("Version:").Int(4).NewLine();
    w.Label("objectType:").Int(group.type).NewLine();
    w.Label("spriteCount:").Int(static_cast<std::int32_t>(group.trees.size())).NewLine();
    w.Label("HasMesh:").Bool(true).NewLine();
    std::vector<EcoTree> trees;
    for (int index : group.trees) trees.push_back(m_trees[static_cast<std::size_t>(index)]);
    WriteEcoSpriteMesh(w, trees);
    w.BeginBlock("GroundPlaneArray");
    for (int index : group.trees) w.Indent().UShort(m_trees[static_cast<std::size_t>(index)].groundPlane).NewLine();
    w.EndBlock();
    w.EndBlock();
  }

  void WriteNode(ts::SerialiserWriter& w, const Node& node) const {
    static const char* const kQuadrants[4] = {"Quadrant_SW", "Quadrant_SE", "Quadrant_NW", "Quadrant_NE"};
    w.BeginBlock("ecoQuadtreeNode");
    w.Label("Version:").Int(3).NewLine();
    w.Label("HeightRange:").Float(node.lowest).Float(node.highest).NewLine();
    w.Label("HasSpriteGroups:").Bool(node.groupNode).NewLine();
    if (node.groupNode) {
      w.Label("SpriteGroupIndexArray:");
      for (std::uint16_t index : node.groupIndex) w.UShort(index);
      w.NewLine();
    }
    w.Label("HasSpriteLookupArray:").Bool(node.hasLookup).NewLine();
    if (node.hasLookup) {
      w.Label("SpriteLookupArray");
      for (int type = 0; type < kEcoTypeCount; ++type)
        w.UShort(node.count[static_cast<std::size_t>(type)]).UShort(node.first[static_cast<std::size_t>(type)]);
      w.NewLine();
    }
    w.BeginBlock("ChildNodes");
    for (int quadrant = 0; quadrant < 4; ++quadrant) {
      const Node* child = node.children[static_cast<std::size_t>(quadrant)].get();
      w.Label(kQuadrants[quadrant]).Bool(child != nullptr).NewLine();
      if (child != nullptr) WriteNode(w, *child);
    }
    w.EndBlock();
    w.Label("ObjectCount").Int(node.objects);
    w.NewLine();
    w.EndBlock();
  }

  std::vector<EcoTree> m_trees;
  EcoForestLayout m_layout;
  std::unique_ptr<Node> m_root;
  std::vector<Group> m_groups;
  std::array<int, kEcoTypeCount> m_offsets{};
  std::string m_error;
};

}  // namespace tl
