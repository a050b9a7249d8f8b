/*
 * Culls and draws a static binary space partition, and reads or writes its data. Cull walks the
 * partition from the eye, nearer side first, and fills the display list; Render then draws that
 * list once for each enabled pass, so new geometry needs a Cull before it shows. Child references
 * are signed numbers resolved by GetNode and GetConstLeaf, which turn a bad one into null and so
 * end that branch. The mark arrays run parallel to the node and leaf arrays, so whatever replaces
 * the geometry must finish with ResetFrameMarks.
 */
#include "graphics/scene/GX_GBSPTree.h"

#include "files/PK_Serialiser.h"
#include "foundation/maths/ML_Matrix3x4.h"
#include "foundation/maths/ML_Transform.h"
#include "foundation/maths/ML_Vector3D.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_RenderDevicePrimitive.h"
#include "graphics/scene/GX_CameraSpaceFrustum.h"
#include "graphics/scene/GX_GBSPDisplayList.h"
#include "graphics/scene/GX_GBSPPrimitiveStream.h"
#include "graphics/scene/GX_GBSPRenderPassBehaviour.h"
#include "graphics/scene/GX_SceneNodeSerialise.h"
#include "graphics/scene/GX_SceneTraversalInfo.h"
#include "graphics/scene/GX_Serialise.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>

namespace {

// Node flag bits 0 and 1: the tree is drawn and takes part in culling.
constexpr unsigned int kGBSPTreeFlags = 0x3;
// The plane mask the walk starts with: all six planes still to be tested.
constexpr unsigned int kAllPlanes = gxCameraSpaceFrustum::kAllPlanes;
// Arrays read from a file grow as their records come, no further ahead than this.
constexpr int kReadReserve = 256;
// Text around the vectors of a record.
constexpr const char* kOpenVector = "( ";
constexpr const char* kCloseVector = ")";

// The mask only decides whether to test at all: once an enclosing sphere has left no plane open,
// everything within it is accepted untested. The frustum test itself is not told which planes
// remain.
bool gxxGBSPTree_IsCulled(const gxBoundingVolume& volume, const gxCameraSpaceFrustum& frustum,
                          const mlMatrix3x4& matrix, unsigned int planeMask) {
  if ((planeMask & kAllPlanes) == 0) return false;
  return (frustum.TestBoundingSphere(volume, matrix) & gxCameraSpaceFrustum::kOutsideMask) != 0;
}

// The sphere's centre and radius, unlabelled, then a line end.
void gxxGBSPTree_SerialiseSphere(pkSerialiser& s, gxBoundingVolume& volume) {
  mlVector3D centre = volume.GetSphereCentre();
  float radius = volume.GetSphereRadius();
  s.Serialise(centre.x);
  s.Serialise(centre.y);
  s.Serialise(centre.z);
  s.Serialise(radius);
  s.TextNewLine();
  // Only reading rebuilds the volume; writing works on the two local copies and leaves the tree's
  // sphere as it was.
  if (s.Input()) volume = gxBoundingVolume(centre, radius);
}

// The labelled count, then each record. Reading, a count outside 0..maximum is fatal, and the array grows
// as records come, so that a count the data does not back allocates nothing ahead.
template <class Record, class SerialiseRecord>
void gxxGBSPTree_SerialiseArray(pkSerialiser& s, std::vector<Record>& records, const char* label, int maximum,
                                const char* check, SerialiseRecord serialiseRecord) {
  // Writing stores the array's own size; reading overwrites this value with the file's count.
  int count = static_cast<int>(records.size());
  gxSerialise(s, count, label);
  if (!s.Input()) {
    for (Record& record : records) serialiseRecord(s, record);
    return;
  }
  if (count < 0 || count > maximum) gxInternal_SceneDataFault(s, check);
  records.clear();
  records.reserve(static_cast<std::size_t>(std::min(count, kReadReserve)));
  // A stream that fails part way ends the loop, so the array can hold fewer records than the count
  // said. Later code must go by the array's size.
  for (int i = 0; i < count && s.Good(); ++i) serialiseRecord(s, records.emplace_back());
}

}  // namespace

// Nothing here keeps the new tree, so the caller takes ownership.
gxSceneNode* gxxGBSPTreeMaker::CreateInstance() {
  return new gxxGBSPTree;
}

// Slot 0 is filled at once, so Render has a pass to run without further setup. Slots from
// m_renderPassCount upwards stay null and must not be dereferenced.
gxxGBSPTree::gxxGBSPTree() : m_displayList(std::make_unique<gxxGBSPDisplayList>()) {
  m_renderPasses[0] = std::make_unique<gxxGBSPRenderPassBehaviour>();
  m_renderPasses[0]->Attach(this);
  m_renderPassCount = 1;
  SetFlags(GetFlags() | kGBSPTreeFlags);
}

// Defaulted here and not in the header, because the unique_ptr members need the complete display
// list and pass types to delete them.
gxxGBSPTree::~gxxGBSPTree() = default;

// References count from 1 so that 0 can mean no child. With three nodes, 1 gives m_nodes[0], 3
// gives m_nodes[2] and 4 gives null.
const gxxGBSPNode* gxxGBSPTree::GetNode(int reference) const {
  if (reference <= 0 || reference > GetNodeCount()) return nullptr;
  return &m_nodes[static_cast<std::size_t>(reference - 1)];
}

const gxxGBSPLeaf* gxxGBSPTree::GetConstLeaf(int reference) const {
  if (reference >= 0) return nullptr;
  // The complement maps -1 to 0 and -2 to 1. Unlike negating and subtracting one, it cannot
  // overflow on the smallest int, which becomes the largest index and fails the range test.
  const int index = ~reference;
  return index < GetLeafCount() ? &m_leaves[static_cast<std::size_t>(index)] : nullptr;
}

// Takes over the three arrays without checking the references or element indices in them: the walk
// ends at a bad reference and Render skips a bad index. The marks are reset last because their
// sizes come from the new arrays.
void gxxGBSPTree::SetGeometry(std::vector<gxxGBSPNode> nodes, std::vector<gxxGBSPLeaf> leaves,
                              std::vector<gxxGBSPElement> elements, int rootReference) {
  m_nodes = std::move(nodes);
  m_leaves = std::move(leaves);
  m_elements = std::move(elements);
  m_rootReference = rootReference;
  ResetFrameMarks();
}

// Marks start at 0 while Cull and CullLeaf raise their counters before comparing, so the first
// frame and chain are numbered 1 and no fresh mark looks current.
void gxxGBSPTree::ResetFrameMarks() {
  m_nodeFrame.assign(m_nodes.size(), 0u);
  m_leafChain.assign(m_leaves.size(), 0u);
  m_frame = 0;
  m_chain = 0;
  m_leafVisits = 0;
  // Set here as well as in Cull, so that a direct call of CullLeaf has its limit too. A tree of
  // 100 leaves allows 400 visits.
  m_leafVisitLimit = static_cast<long>(kLeafVisitsPerLeaf) * GetLeafCount();
}

bool gxxGBSPTree::MarkLeaf(const gxxGBSPLeaf& leaf) {
  // A node's own polygon is reached only with its node, which is walked once a frame.
  const std::less<const gxxGBSPLeaf*> before;
  // std::less orders pointers even when they belong to different arrays, which the built-in
  // comparison does not promise. A leaf outside m_leaves has no mark slot, so it passes unmarked
  // and uncounted.
  if (m_leaves.empty() || before(&leaf, m_leaves.data()) || !before(&leaf, m_leaves.data() + m_leaves.size())) {
    return true;
  }
  unsigned int& chain = m_leafChain[static_cast<std::size_t>(&leaf - m_leaves.data())];
  // The first test ends a looping chain; the second ends the work of a whole frame, since the
  // visit count is reset once per Cull and not per chain.
  if (chain == m_chain || m_leafVisits >= m_leafVisitLimit) return false;
  chain = m_chain;
  ++m_leafVisits;
  return true;
}

void gxxGBSPTree::ListUnlessCulled(const gxxGBSPLeaf& leaf, const gxCameraSpaceFrustum& frustum,
                                   const mlMatrix3x4& matrix, unsigned int planeMask) {
  if (!gxxGBSPTree_IsCulled(leaf.boundingVolume, frustum, matrix, planeMask)) m_displayList->Add(&leaf);
}

void gxxGBSPTree::Cull() {
  gxSceneTraversalInfo* walk = gxSceneTraversalInfo::s_current_traversal_info;
  if (walk == nullptr) {
    qorPlatformOutputDebugString("gxxGBSPTree::Cull: no walk in progress\n");
    qorFatalErrorMinimal();
  }
  // This is the walk's own frustum, not a copy, so each way out of this function has to put the
  // far clip back.
  gxCameraSpaceFrustum& frustum = walk->GetFrustum();
  float nearDistance = 0.0f;
  float farDistance = 0.0f;
  frustum.GetClipRange(nearDistance, farDistance);
  // With near 1, far 1000 and a scale of 0.5 the tree is culled at 500. A scale of 0, the initial
  // value, gives 0, and the margin lifts that to 1.001, which keeps the range from being empty or
  // reversed.
  frustum.SetFarClip(std::max(farDistance * m_farClipScale, nearDistance + kMinimumFarClipMargin));
  // Cleared before the early return, so a tree without a valid root draws nothing left from an
  // earlier frame.
  m_displayList->Clear();

  const gxxGBSPNode* rootNode = GetNode(m_rootReference);
  const gxxGBSPLeaf* rootLeaf = GetConstLeaf(m_rootReference);
  if (rootNode == nullptr && rootLeaf == nullptr) {
    frustum.SetFarClip(farDistance);
    return;
  }
  mlMatrix3x4 matrix = walk->GetTopMatrix();
  if (const mlTransform* transform = GetLocalToParentTransform()) {
    mlMatrixMultiply(matrix, walk->GetTopMatrix(), transform->GetMatrix());
  }
  // The splitter planes are in the tree's space, so the camera's origin is carried back there. A
  // transpose stands in for an inverse only where the matrix rotates without scaling.
  const mlVector3D eye = matrix.TransformPointByTranspose(mlVector3D(0.0f, 0.0f, 0.0f));

  // A new frame for the nodes' loop marks; on wrapping, every mark is cleared so none looks current.
  if (++m_frame == 0) {
    std::fill(m_nodeFrame.begin(), m_nodeFrame.end(), 0u);
    m_frame = 1;
  }
  m_walkDepth = 0;
  m_leafVisits = 0;
  m_leafVisitLimit = static_cast<long>(kLeafVisitsPerLeaf) * GetLeafCount();
  if (rootNode) {
    CullGivenCameraPosition(*rootNode, eye, frustum, matrix, kAllPlanes);
  } else {
    CullLeaf(*rootLeaf, frustum, matrix, kAllPlanes);
  }
  // The base class culls while the tree's far clip is still set; the walk's own distance returns
  // after it.
  gxSceneNode::Cull();
  frustum.SetFarClip(farDistance);
}

void gxxGBSPTree::CullChild(int reference, const mlVector3D& eye, gxCameraSpaceFrustum& frustum,
                            const mlMatrix3x4& matrix, unsigned int planeMask) {
  if (const gxxGBSPNode* node = GetNode(reference)) {
    CullGivenCameraPosition(*node, eye, frustum, matrix, planeMask);
  } else if (const gxxGBSPLeaf* leaf = GetConstLeaf(reference)) {
    CullLeaf(*leaf, frustum, matrix, planeMask);
  }
}

void gxxGBSPTree::CullGivenCameraPosition(const gxxGBSPNode& node, const mlVector3D& eye, gxCameraSpaceFrustum& frustum,
                                          const mlMatrix3x4& matrix, unsigned int planeMask) {
  // Each node once a frame, and no deeper than the limit: references that loop end here.
  const std::less<const gxxGBSPNode*> before;
  // Only nodes of the array have a mark. One passed in from elsewhere is walked unmarked, with the
  // depth limit still holding for what lies below it.
  if (!m_nodes.empty() && !before(&node, m_nodes.data()) && before(&node, m_nodes.data() + m_nodes.size())) {
    unsigned int& frame = m_nodeFrame[static_cast<std::size_t>(&node - m_nodes.data())];
    if (frame == m_frame) return;
    frame = m_frame;
  }
  // The walk recurses, so this bounds the stack it uses. The return comes before the depth is
  // raised, which keeps the count balanced.
  if (m_walkDepth >= kMaximumWalkDepth) return;

  if (planeMask & kAllPlanes) {
    const unsigned int result = frustum.TestBoundingSphere(node.boundingVolume, matrix);
    if (result & gxCameraSpaceFrustum::kOutsideMask) return;
    // The children inherit what this sphere left open. If it lies wholly within the frustum the
    // mask is empty, and no sphere in the subtree is tested again.
    planeMask = result;
  }
  // The sign tells which side holds the eye. For the plane x = 5 (a = 1, d = 5) and an eye at x =
  // 2 the value is -3, so the inside child is walked first; an eye on the plane also counts as
  // inside.
  const float side = node.a * eye.x + node.b * eye.y + node.c * eye.z - node.d;
  const int first = side <= 0.0f ? node.inside : node.outside;
  const int second = side <= 0.0f ? node.outside : node.inside;

  ++m_walkDepth;
  CullChild(first, eye, frustum, matrix, planeMask);
  ListUnlessCulled(node.polygon, frustum, matrix, planeMask);
  // Polygons chained to the splitter's own go through CullLeaf, so they are loop-checked and
  // counted, while the node's polygon is covered by the node's frame mark.
  if (const gxxGBSPLeaf* chained = GetConstLeaf(node.polygon.chain)) CullLeaf(*chained, frustum, matrix, planeMask);
  CullChild(second, eye, frustum, matrix, planeMask);
  --m_walkDepth;
}

void gxxGBSPTree::CullLeaf(const gxxGBSPLeaf& leaf, const gxCameraSpaceFrustum& frustum, const mlMatrix3x4& matrix,
                           unsigned int planeMask) {
  // A new chain for the leaves' loop marks: a leaf met twice in one chain closes a loop, while a leaf that
  // another reference reaches again is listed again.
  if (++m_chain == 0) {
    std::fill(m_leafChain.begin(), m_leafChain.end(), 0u);
    m_chain = 1;
  }
  // A chain ends at 0 or any positive number, as GetConstLeaf accepts only negative references. If
  // leaf 0 chains to leaf 1 and that back to leaf 0, both are listed once and the third step
  // stops.
  for (const gxxGBSPLeaf* current = &leaf; current != nullptr; current = GetConstLeaf(current->chain)) {
    if (!MarkLeaf(*current)) return;
    ListUnlessCulled(*current, frustum, matrix, planeMask);
  }
}

void gxxGBSPTree::Render() {
  gxRenderDeviceBase& device = gxInternal_GetRenderDevice("gxxGBSPTree::Render");
  for (int p = 0; p < m_renderPassCount; ++p) {
    gxxGBSPRenderPassBehaviour& pass = *m_renderPasses[p];
    if (!pass.IsEnabled()) continue;
    gxxGBSPCurrentState& state = pass.GetCurrentState();
    // Other drawing may have changed the device since this pass last ran, so what the state
    // remembers cannot be relied on.
    state.StateChangedExternally();
    pass.BeginPass();
    gxxGBSPPrimitiveStream stream;
    stream.renderer = device.GetPrimitiveRenderer();
    if (stream.renderer != nullptr) {
      for (int i = 0; i < m_displayList->GetCount(); ++i) {
        const gxxGBSPLeaf& leaf = *m_displayList->GetLeaf(i);
        if (leaf.vertexCount < 3) continue;
        // A tree built in memory may name an element it lacks; files are checked when read.
        if (leaf.elementIndex < 0 || leaf.elementIndex >= GetElementCount()) continue;
        // The state is given the stream, so the open flag is tested after this call: if the set
        // was closed for a change of surface, a new one is started below.
        state.Apply(m_elements[static_cast<std::size_t>(leaf.elementIndex)], &stream);
        if (!stream.stripSetOpen) {
          stream.renderer->PrimitiveStartTriStripSet();
          stream.stripSetOpen = true;
        }
        stream.renderer->PrimitiveStartTriStrip();
        // Files are limited to 7 vertices when read, but geometry built in memory is not checked,
        // and reading past the fixed array must be prevented here.
        const int count = std::min(leaf.vertexCount, gxxGBSPLeaf::kMaximumVertexCount);
        for (int v = 0; v < count; ++v) {
          const gxxGBSPVertex& vertex = leaf.vertices[v];
          stream.renderer->PrimitiveAddTriStripVertex(vertex.x, vertex.y, vertex.z, vertex.colour, vertex.u, vertex.v);
        }
      }
      if (stream.stripSetOpen) {
        stream.renderer->PrimitiveEndTriStripSet();
        stream.stripSetOpen = false;
      }
    }
    pass.EndPass();
  }
}

void gxxGBSPTree::SerialiseLeaf(pkSerialiser& s, gxxGBSPLeaf& leaf) {
  gxSerialise(s, leaf.vertexCount, "VertexCount");
  // Checked before the loop, because the count indexes a fixed array of 7.
  if (s.Input() && (leaf.vertexCount < 0 || leaf.vertexCount > gxxGBSPLeaf::kMaximumVertexCount)) {
    gxInternal_SceneDataFault(s, "a GBSP polygon's VertexCount is negative or above 7");
  }
  for (int v = 0; v < leaf.vertexCount; ++v) {
    gxxGBSPVertex& vertex = leaf.vertices[v];
    s.TextFormatting(kOpenVector);
    s.Serialise(vertex.x);
    s.Serialise(vertex.y);
    s.Serialise(vertex.z);
    s.TextFormatting(kCloseVector);
    s.Serialise(vertex.colour);
    s.TextFormatting(kOpenVector);
    s.Serialise(vertex.u);
    s.Serialise(vertex.v);
    s.TextFormatting(kCloseVector);
    s.TextNewLine();
  }
  gxSerialise(s, leaf.chain, "Chain");
  gxSerialise(s, leaf.elementIndex, "ElementIndex");
  gxxGBSPTree_SerialiseSphere(s, leaf.boundingVolume);
}

// The same calls read and write, so their order is the stored layout: plane, children, sphere,
// then the node's polygon. Changing it makes existing data unreadable.
void gxxGBSPTree::SerialiseNode(pkSerialiser& s, gxxGBSPNode& node) {
  s.TextLabel("SplitterPlaneEquation");
  s.TextFormatting(kOpenVector);
  s.Serialise(node.a);
  s.Serialise(node.b);
  s.Serialise(node.c);
  s.Serialise(node.d);
  s.TextFormatting(kCloseVector);
  s.TextNewLine();
  gxSerialise(s, node.inside, "Inside");
  gxSerialise(s, node.outside, "Outside");
  gxxGBSPTree_SerialiseSphere(s, node.boundingVolume);
  SerialiseLeaf(s, node.polygon);
}

void gxxGBSPTree::CheckElementIndex(pkSerialiser& s, const gxxGBSPLeaf& leaf) const {
  // A polygon too small to draw names no surface: a node without one of its own stores any index.
  if (leaf.vertexCount < 3) return;
  if (leaf.elementIndex < 0 || leaf.elementIndex >= GetElementCount()) {
    gxInternal_SceneDataFault(s, "a GBSP polygon's ElementIndex is outside the element table");
  }
}

void gxxGBSPTree::SerialiseData(pkSerialiser& s) {
  const bool reading = s.Input();
  gxSerialiseVersion(s, kVersion, kVersionAtMost);
  // Writing stores true each time, and reading accepts nothing else.
  bool storePrimitiveVertices = true;
  gxSerialise(s, storePrimitiveVertices, "StorePrimitiveVertices");
  if (reading && !storePrimitiveVertices) {
    gxInternal_SceneDataFault(s, "a GBSP tree's StorePrimitiveVertices is false");
  }
  gxSerialise(s, m_farClipScale, "FarClipScale");
  gxSerialise(s, m_rootReference, "RootNodeIndex");

  gxxGBSPTree_SerialiseArray(s, m_nodes, "NodeCount", kMaximumNodeCount,
                             "a GBSP tree's NodeCount is negative or too large",
                             [this](pkSerialiser& io, gxxGBSPNode& node) { SerialiseNode(io, node); });
  gxxGBSPTree_SerialiseArray(s, m_leaves, "LeafCount", kMaximumLeafCount,
                             "a GBSP tree's LeafCount is negative or too large",
                             [this](pkSerialiser& io, gxxGBSPLeaf& leaf) { SerialiseLeaf(io, leaf); });
  gxxGBSPTree_SerialiseArray(s, m_elements, "ElementCount", kMaximumElementCount,
                             "a GBSP tree's ElementCount is negative or too large",
                             [](pkSerialiser& io, gxxGBSPElement& element) { element.Serialise(io); });
  if (reading) {
    // A block's end takes its closing line when written; read, the line break before the node data is left.
    if (!m_elements.empty()) s.TextNewLine();
    // The element table is stored after the nodes and leaves, so their indices can only be checked
    // once all three arrays are in.
    for (const gxxGBSPNode& node : m_nodes) CheckElementIndex(s, node.polygon);
    for (const gxxGBSPLeaf& leaf : m_leaves) CheckElementIndex(s, leaf);
    ResetFrameMarks();
  }
  gxSceneNode::SerialiseData(s);
}
