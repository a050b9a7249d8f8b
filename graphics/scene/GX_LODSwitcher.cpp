/*
 * Chooses which children of a node to cull from the distance of its bounding sphere. Culling
 * brings the node's matrix up to date on the walk's stack, tests the sphere against the frustum,
 * turns its nearest depth into a level and passes the walk to children whose mask has that level's
 * bit. Masks pair with children by position, so reordering children changes what each mask applies
 * to. The masks come from the serialiser or from a caller, and the node owns the array.
 */
#include "graphics/scene/GX_LODSwitcher.h"

#include "files/PK_Serialiser.h"
#include "foundation/maths/ML_Transform.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "graphics/scene/GX_CameraSpaceFrustum.h"
#include "graphics/scene/GX_SceneNodeFactory.h"
#include "graphics/scene/GX_SceneNodeSerialise.h"
#include "graphics/scene/GX_SceneTraversalInfo.h"
#include "graphics/scene/GX_Serialise.h"

#include <cstring>

namespace {

// Flag bit 1: the switcher takes part in culling.
constexpr unsigned int kLODSwitcherCullFlag = 0x2;
constexpr unsigned int kLevelMaskBits = 0xFF;

gxSceneNodeClassRegistration s_lodSwitcherRegistration("gxLODSwitcher", typeid(gxLODSwitcher),
                                                       &gxLODSwitcherMaker::CreateInstance);

}  // namespace

gxSceneNode* gxLODSwitcherMaker::CreateInstance() {
  return new gxLODSwitcher;
}

gxLODSwitcher::~gxLODSwitcher() {
  delete[] m_masks;
}

unsigned int gxLODSwitcher::GetLevelMask(int child) const {
  return child >= 0 && child < m_maskCount ? m_masks[child] : 0u;
}

// The old array is freed before the copy, so the masks passed in must not point into this
// switcher's own array. A count of 0 or less leaves no masks, and then no child is culled.
void gxLODSwitcher::SetLevelMasks(const std::uint8_t* masks, int count) {
  delete[] m_masks;
  m_masks = count > 0 ? new std::uint8_t[static_cast<std::size_t>(count)] : nullptr;
  m_maskCount = count > 0 ? count : 0;
  if (m_masks) std::memcpy(m_masks, masks, static_cast<std::size_t>(count));
}

void gxLODSwitcher::Cull() {
  if (!(GetFlags() & kLODSwitcherCullFlag)) return;
  gxSceneTraversalInfo* walk = gxSceneTraversalInfo::s_current_traversal_info;
  if (walk == nullptr) {
    qorPlatformOutputDebugString("gxLODSwitcher::Cull: no walk in progress\n");
    qorFatalErrorMinimal();
  }
  const mlTransform* transform = GetLocalToParentTransform();
  const mlMatrix3x4* matrix;
  if (transform) {
    mlMatrix3x4* slot = walk->PushMatrix();
    // The new slot lies directly above the parent's matrix, so slot[-1] is the parent's and the
    // product also takes in this node's transform. Children find the result on top of the stack.
    mlMatrixMultiply(*slot, slot[-1], transform->GetMatrix());
    matrix = slot;
  } else {
    matrix = &walk->GetTopMatrix();
  }
  const mlMatrix3x4& m = *matrix;
  const gxBoundingVolume& tree = GetBoundingVolumeTree();
  bool outside = false;
  // The test is skipped when everything is known to be in view.
  if (!gxCullTraversalInternal::g_allInView && tree.IsSphere()) {
    outside = (walk->GetFrustum().TestBoundingSphereInternal(tree, m) & gxCameraSpaceFrustum::kOutsideMask) != 0;
  }
  if (!outside) {
    const mlVector3D& c = tree.GetSphereCentre();
    // This is the z of the sphere's centre after the matrix; less the radius it gives the sphere's
    // nearest depth. Depth 260 and radius 10 give 250, and a sphere reaching behind zero counts as
    // 0.
    const float depth = m.row0.z * c.x + m.row1.z * c.y + m.row2.z * c.z + m.row3.z;
    float distance = depth - tree.GetSphereRadius();
    if (distance < 0.0f) distance = 0.0f;
    int level = -1;
    // The search runs from the highest level down and takes the first whose view distance is
    // strictly greater. With distances 600, 500, 400, 300, 200 and 100 for levels 0 to 5, a
    // distance of 250 fails levels 5 and 4 and picks level 3. If none is greater, level stays -1
    // and no child is culled.
    for (int l = kDetailLevelCount - 1; l >= 0; --l) {
      if (GetDetailLevelViewDistance(l) > distance) {
        level = l;
        break;
      }
    }
    if (level >= 0) {
      int index = 0;
      for (gxSceneNode* child = GetFirstChild(); child && index < m_maskCount; child = GetNextChild(child), ++index) {
        // Level 3 tests bit 0x08, so a mask of 0x18 draws its child at levels 3 and 4.
        if (m_masks[index] & (1u << level)) child->Cull();
      }
    }
  }
  // Pops only what was pushed above; a return added between the two would leave the stack one
  // matrix too deep.
  if (transform) walk->PopMatrix();
}

void gxLODSwitcher::SerialiseData(pkSerialiser& s) {
  s.BeginBlock("LODSwitcher", nullptr);
  gxSerialiseVersion(s, kLODSwitcherVersion, kVersionAtMost);
  s.BeginBlock("LevelMasks", nullptr);
  // Writing goes by the children, so masks beyond the last child are not written.
  int count = s.Input() ? 0 : GetChildCount();
  gxSerialise(s, count, "childCount");
  if (s.Input()) {
    // The count is checked before it sizes the array.
    if (count < 0 || count > kMaximumChildCount) {
      gxInternal_SceneDataFault(s, "an LOD switcher's childCount is negative or too large");
    }
    delete[] m_masks;
    // Zeroed because the loop below reads each entry as its starting value before storing the one
    // read.
    m_masks = count > 0 ? new std::uint8_t[static_cast<std::size_t>(count)]() : nullptr;
    m_maskCount = count;
  }
  const int stored = s.Input() ? count : m_maskCount;
  for (int i = 0; i < count; ++i) {
    // A switcher written with more children than masks gives the extra children no level.
    int mask = i < stored ? static_cast<int>(m_masks[i]) : 0;
    gxSerialise(s, mask, "levelMask");
    if (s.Input()) m_masks[i] = static_cast<std::uint8_t>(mask & kLevelMaskBits);
  }
  s.EndBlock(pkSerialiser::c_defaultComment);
  s.EndBlock(pkSerialiser::c_defaultComment);
  // A block's end takes its closing line when written; read, the line break before the node data is left.
  if (s.Input()) s.TextNewLine();
  gxSceneNode::SerialiseData(s);
}
