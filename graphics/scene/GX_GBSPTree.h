// A block of static geometry held as a binary space partition: splitter planes whose leaves are small convex
// polygons, each one triangle strip with a surface from the tree's element table. Culling walks the tree
// from the eye in front-to-back order into a list that rendering draws through the device's primitive
// renderer. Class name "GBSPTree".
#pragma once
#include "graphics/scene/GX_BoundingVolume.h"
#include "graphics/scene/GX_SceneNode.h"
#include "graphics/scene/GX_SurfaceProperties.h"

#include <memory>
#include <vector>

class mlMatrix3x4;
class mlVector3D;
class gxCameraSpaceFrustum;
class gxxGBSPDisplayList;
class gxxGBSPRenderPassBehaviour;

struct gxxGBSPVertex {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  // Packed RGBA, as the primitive renderer takes it.
  unsigned int colour = 0;
  float u = 0.0f;
  float v = 0.0f;
};

// One polygon, its vertices in triangle-strip order; fewer than 3 vertices are never drawn.
struct gxxGBSPLeaf {
  static constexpr int kMaximumVertexCount = 7;

  gxxGBSPVertex vertices[kMaximumVertexCount];
  int vertexCount = 0;
  // The next polygon drawn with this one (a child reference).
  int chain = 0;
  int elementIndex = 0;
  gxBoundingVolume boundingVolume;
};

// A point p is on the plane's positive side when a p.x + b p.y + c p.z - d > 0.
struct gxxGBSPNode {
  float a = 0.0f;
  float b = 0.0f;
  float c = 0.0f;
  float d = 0.0f;
  int inside = 0;
  int outside = 0;
  // Encloses the whole subtree.
  gxBoundingVolume boundingVolume;
  // Drawn between the node's two sides.
  gxxGBSPLeaf polygon;
};

// The surface of the polygons that name it.
using gxxGBSPElement = gxSurfaceProperties;

class gxxGBSPTree : public gxSceneNode {
 public:
  static constexpr int kVersion = 1;
  static constexpr int kMaximumRenderPasses = 8;
  // Stored counts beyond these (or negative) are refused.
  static constexpr int kMaximumNodeCount = 65536;
  static constexpr int kMaximumLeafCount = 65536;
  static constexpr int kMaximumElementCount = 4096;
  // The walk goes no deeper into the partition than this many nodes.
  static constexpr int kMaximumWalkDepth = 1024;
  // A leaf is listed each time a reference reaches it, but a frame's walk visits no more leaves than this
  // many times the leaf count: references shared without end cannot make a frame's walk grow without bound.
  static constexpr int kLeafVisitsPerLeaf = 4;
  // The far clip the tree culls against is at least this far beyond the near clip.
  static constexpr float kMinimumFarClipMargin = 0.001f;

  // An empty tree with one default render pass.
  gxxGBSPTree();
  ~gxxGBSPTree() override;

  void Cull() override;
  void Render() override;
  // The tree's data, then the node data.
  void SerialiseData(pkSerialiser& s) override;

  // Child references: n > 0 names node n - 1, n < 0 leaf -n - 1; 0 and anything outside the arrays nothing.
  const gxxGBSPNode* GetNode(int reference) const;
  const gxxGBSPLeaf* GetConstLeaf(int reference) const;

  void CullGivenCameraPosition(const gxxGBSPNode& node, const mlVector3D& eye, gxCameraSpaceFrustum& frustum,
                               const mlMatrix3x4& matrix, unsigned int planeMask);
  void CullLeaf(const gxxGBSPLeaf& leaf, const gxCameraSpaceFrustum& frustum, const mlMatrix3x4& matrix,
                unsigned int planeMask);

  // Building a tree in memory; element indices outside the table are skipped when drawing.
  void SetGeometry(std::vector<gxxGBSPNode> nodes, std::vector<gxxGBSPLeaf> leaves,
                   std::vector<gxxGBSPElement> elements, int rootReference);
  void SetFarClipScale(float scale) { m_farClipScale = scale; }
  float GetFarClipScale() const { return m_farClipScale; }
  int GetRootReference() const { return m_rootReference; }
  int GetNodeCount() const { return static_cast<int>(m_nodes.size()); }
  int GetLeafCount() const { return static_cast<int>(m_leaves.size()); }
  int GetElementCount() const { return static_cast<int>(m_elements.size()); }
  gxxGBSPElement& GetElement(int index) { return m_elements[static_cast<std::size_t>(index)]; }

  const gxxGBSPDisplayList& GetDisplayList() const { return *m_displayList; }
  int GetRenderPassCount() const { return m_renderPassCount; }
  gxxGBSPRenderPassBehaviour& GetRenderPass(int index) { return *m_renderPasses[index]; }

  static void LinkMe() {}

 private:
  // Lists the polygon unless the mask asks for a test and its sphere is culled.
  void ListUnlessCulled(const gxxGBSPLeaf& leaf, const gxCameraSpaceFrustum& frustum, const mlMatrix3x4& matrix,
                        unsigned int planeMask);
  // False when the walk stops at a leaf of the array: it was met already in this chain (a chain that loops)
  // or the frame's leaf visits are spent. Otherwise marks and counts it.
  bool MarkLeaf(const gxxGBSPLeaf& leaf);
  void CullChild(int reference, const mlVector3D& eye, gxCameraSpaceFrustum& frustum, const mlMatrix3x4& matrix,
                 unsigned int planeMask);
  void SerialiseLeaf(pkSerialiser& s, gxxGBSPLeaf& leaf);
  void SerialiseNode(pkSerialiser& s, gxxGBSPNode& node);
  // A drawable polygon read from a file whose element index is outside the table is fatal.
  void CheckElementIndex(pkSerialiser& s, const gxxGBSPLeaf& leaf) const;
  void ResetFrameMarks();

  std::vector<gxxGBSPNode> m_nodes;
  std::vector<gxxGBSPLeaf> m_leaves;
  std::vector<gxxGBSPElement> m_elements;
  int m_rootReference = 0;
  float m_farClipScale = 0.0f;
  std::unique_ptr<gxxGBSPDisplayList> m_displayList;
  std::unique_ptr<gxxGBSPRenderPassBehaviour> m_renderPasses[kMaximumRenderPasses];
  int m_renderPassCount = 0;
  // The frame each node was walked in and the chain each leaf was last met in, so that loops in the data
  // are cut: a node is walked once a frame, a leaf once a chain.
  std::vector<unsigned int> m_nodeFrame;
  std::vector<unsigned int> m_leafChain;
  unsigned int m_frame = 0;
  unsigned int m_chain = 0;
  int m_walkDepth = 0;
  long m_leafVisits = 0;
  long m_leafVisitLimit = 0;
};

class gxxGBSPTreeMaker {
 public:
  static gxSceneNode* CreateInstance();
};
