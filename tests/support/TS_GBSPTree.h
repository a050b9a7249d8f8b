// GBSP trees built in memory for tests and fuzz seeds: polygons facing a camera that looks along +z,
// splitter nodes, element tables, and a small tree of every record kind. Header-only.
#pragma once
#include "graphics/device/GX_Material.h"
#include "graphics/scene/GX_GBSPTree.h"

#include <memory>
#include <vector>

namespace ts {

// A triangle (or `vertices` corners of a fan-like strip) facing the camera at depth z, its sphere of
// radius 5 around (0, 0, z); colours and texture coordinates tell the vertices apart.
inline gxxGBSPLeaf Polygon(float z, int element = 0, int chain = 0, int vertices = 3) {
  gxxGBSPLeaf leaf;
  leaf.vertexCount = vertices;
  for (int v = 0; v < vertices && v < gxxGBSPLeaf::kMaximumVertexCount; ++v) {
    leaf.vertices[v] = {static_cast<float>(v % 2),
                        static_cast<float>(v / 2),
                        z,
                        0xFF000000u | static_cast<unsigned>(v),
                        0.5f * static_cast<float>(v),
                        0.0f};
  }
  leaf.chain = chain;
  leaf.elementIndex = element;
  leaf.boundingVolume = gxBoundingVolume(mlVector3D(0, 0, z), 5.0f);
  return leaf;
}

// A node splitting along z = d, its sphere taking in everything in front of the camera.
inline gxxGBSPNode Splitter(float d, int inside, int outside, const gxxGBSPLeaf& own) {
  gxxGBSPNode node;
  node.c = 1.0f;
  node.d = d;
  node.inside = inside;
  node.outside = outside;
  node.boundingVolume = gxBoundingVolume(mlVector3D(0, 0, 60), 70.0f);
  node.polygon = own;
  return node;
}

// References: node i is i + 1, leaf i is -(i + 1).
constexpr int NodeRef(int i) {
  return i + 1;
}
constexpr int LeafRef(int i) {
  return -i - 1;
}

inline std::vector<gxxGBSPElement> Elements(int count) {
  std::vector<gxxGBSPElement> elements(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    gxMaterial material;
    material.specularPower = static_cast<float>(i + 1);
    elements[static_cast<std::size_t>(i)].SetMaterial(material);
  }
  return elements;
}

// A tree of two nodes, three leaves and two elements, as a file.
inline std::unique_ptr<gxxGBSPTree> SampleTree() {
  auto tree = std::make_unique<gxxGBSPTree>();
  tree->SetName("Level");
  gxxGBSPLeaf seven = Polygon(12.25f, 1, 0, 7);
  seven.vertices[6].colour = 0x80FF4020u;
  tree->SetGeometry({Splitter(0.5f, NodeRef(1), LeafRef(2), Polygon(20, 0, LeafRef(0))),
                     Splitter(-3, LeafRef(1), 0, Polygon(8, 0, 0, 0))},
                    {Polygon(10, 1, LeafRef(1)), seven, Polygon(30)}, Elements(2), NodeRef(0));
  tree->SetFarClipScale(2.5f);
  return tree;
}

}  // namespace ts
