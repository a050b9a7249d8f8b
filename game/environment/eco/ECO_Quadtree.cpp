/*
 * Owns the forest's sprite groups and node tree, and drives loading, querying and drawing over
 * them. Nodes name groups by index, so the groups have to be in place before the nodes that use
 * them are read. The three query forms share one routine, which lends the nodes a position buffer
 * and passes the volume to the root. Drawing first stores the range factor, frustum and camera
 * position, then walks the nodes; that walk draws the visible groups and picks the trees to
 * promote, and depends on those stored values.
 */
#include "game/environment/eco/ECO_Quadtree.h"

#include "files/PK_Serialiser.h"
#include "foundation/maths/ML_Frustum.h"
#include "foundation/maths/ML_Sphere.h"
#include "foundation/maths/ML_Transform.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "foundation/support/QOR_MemoryAllocator.h"
#include "foundation/support/QOR_ScratchPad.h"
#include "game/environment/eco/ECO_PromotionAlphaDistance.h"
#include "game/environment/eco/ECO_Rectangle.h"
#include "game/environment/eco/ECO_Version.h"
#include "game/environment/eco/ECO_SpriteGroupDisplayList.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_RenderDeviceTypes.h"
#include "graphics/device/GX_Shader_DualTransformSprite.h"
#include "graphics/device/GX_TextureArchive.h"
#include "graphics/device/GX_TexturePS2.h"
#include "graphics/scene/GX_Camera.h"
#include "graphics/scene/GX_SceneDisplay.h"
#include "graphics/scene/GX_SceneDisplayUtil.h"
#include "graphics/scene/GX_SceneDisplayView.h"
#include "graphics/scene/GX_Serialise.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

float g_densityMapWorldRadius = 4000.0f;
float g_ecoSystemCameraFOVBias = 2.0f;
// The promotion range is divided by the range factor, so this floor limits how far zooming in can
// stretch it: at 0.2 the range grows at most five times.
float g_ecoSystemMinimumTanHalfFOV = 0.2f;
bool g_ecoSystemUseCameraFOV = true;
bool g_ecoUseCheapZoom = true;
bool g_ecoQuadtree_QueryOnScratchPad = true;
bool g_ecoSystemEnabled = true;
bool g_ecoRenderQuadtreeSprites = true;
bool g_ecoSystemEnableSprites = true;
bool g_ecoSystemRenderPromotedInstances = true;
// Rewritten by Render before the node walk, where PromoteLeaf divides by it; 0.5 doubles the
// distance at which trees are promoted.
float g_ecoSystem_rangeFactor = 1.0f;
float instanceScaleFactor = 0.065f;
mlVector3D g_ecoSystem_cameraPosition(0.0f, 0.0f, 0.0f);
const char* const g_ecoTreeTextureName = "Data/TreeTexture";

ecoQuadtree* ecoQuadtree::s_instance = nullptr;

namespace ecoQuadtreeImpl {

// The texture modulated by the sprite's colour.
constexpr int kTextureBlendModulate = 2;

// Query buffer used when the scratch pad is switched off, absent or gives no block.
alignas(16) float s_ecoQuadtreeQueryPositionArray[ecoQuadtree::c_queryBufferSize][4];

// Callers carry on as if the value had passed the check, so the fatal error must not come back;
// __builtin_unreachable would make a return undefined behaviour.
[[noreturn]] void Refuse(pkSerialiser& s, const char* what, int value) {
  qorPlatformOutputDebugString(
      qorInternal::FormatDebugString("ecoQuadtree: %s: %s (%d)\n", s.FileName().c_str(), what, value));
  qorFatalErrorMinimal();
  __builtin_unreachable();
}

}  // namespace ecoQuadtreeImpl

// With the bias at 2, a tangent of 0.5 gives 1, which stays 1 at whatever zoom power. A tangent of
// 0.05 with cheap zoom off gives 0.1 and is raised to the 0.2 minimum.
float ecoInternal_GetRangeFactorFromCameraFOV(float tanHalfFov) {
  float f = tanHalfFov * g_ecoSystemCameraFOVBias;
  if (g_ecoUseCheapZoom) f = std::pow(f, g_promotionAlphaDistance.zoomFactorPower);
  // The negated comparison also sends a NaN to the minimum.
  if (!(f >= g_ecoSystemMinimumTanHalfFOV)) f = g_ecoSystemMinimumTanHalfFOV;
  return g_ecoSystemUseCameraFOV ? f : 1.0f;
}

ecoQuadtree::ecoQuadtree() {
  // The tree constructed last becomes the instance.
  s_instance = this;
  SetFlags(GetFlags() | 0x1 | 0x2);
  m_queryBuffer = ecoQuadtreeImpl::s_ecoQuadtreeQueryPositionArray;
  if (gxTextureArchive* archive = gxTextureArchive::GetInstance()) m_treeTexture = archive->GetTexture(g_ecoTreeTextureName);
}

ecoQuadtree::~ecoQuadtree() {
  // A newer tree may have taken over the pointer, so it is cleared only while it still refers to
  // this one.
  if (s_instance == this) s_instance = nullptr;
}

// The thresholds pointer must supply as many floats as the depth; a zero or negative depth copies
// none.
void ecoQuadtree::Setup(const mlVector2D& centre, float radius, int depth, const float* thresholds) {
  m_centre = centre;
  m_worldRadius = radius;
  m_thresholds.assign(thresholds, thresholds + (depth > 0 ? depth : 0));
  m_root = std::make_unique<ecoQuadtreeNode>(centre, radius);
  m_depth = depth;
  m_spriteGroups.clear();
  // Index 0 means "no group" in the nodes' index arrays, so real groups start at 1.
  m_spriteGroups.emplace_back(nullptr);
  m_worldBox.Set(mlVector3D(centre.x - radius, centre.y - radius, 0.0f),
                 mlVector3D(centre.x + radius, centre.y + radius, 0.0f));
}

ecoSpriteGroup* ecoQuadtree::GetSpriteGroup(int index) const {
  if (index <= 0 || index >= static_cast<int>(m_spriteGroups.size())) return nullptr;
  return m_spriteGroups[static_cast<std::size_t>(index)].get();
}

int ecoQuadtree::AddSpriteGroup(std::unique_ptr<ecoSpriteGroup> group) {
  // Reserves entry 0 if Setup has not run, so that the first group added gets index 1 and not the
  // null index.
  if (m_spriteGroups.empty()) m_spriteGroups.emplace_back(nullptr);
  m_spriteGroups.push_back(std::move(group));
  return static_cast<int>(m_spriteGroups.size()) - 1;
}

// One routine both reads and writes, so the order of the calls is the file format. The groups come
// before the nodes because each node checks its indexes and sprite ranges against the groups
// already held.
bool ecoQuadtree::Serialise(pkSerialiser& s) {
  using namespace ecoQuadtreeImpl;
  s.BeginBlock("ecoQuadtree", nullptr);
  int version = c_version;
  if (!ecoSerialiseBlockVersion(s, c_version, version)) return false;
  if (version < c_version) Refuse(s, "quadtree version below 2", version);
  const bool reading = s.Input();
  int depth = m_depth;
  gxSerialise(s, depth, "Depth:");
  // Each level of depth halves the nodes; a depth past the float's halvings or a negative one is damage.
  if (depth < 0 || depth > 64) Refuse(s, "depth", depth);
  m_depth = depth;
  // The stream holds no separate threshold count; the loop below runs over the vector, so it must
  // have its size before reading.
  if (reading) m_thresholds.assign(static_cast<std::size_t>(depth), 0.0f);
  s.TextFormatting("Thresholds: [ ");
  for (float& threshold : m_thresholds) s.Serialise(threshold);
  s.TextFormatting("]");
  s.TextNewLine();
  s.TextLabel("Centre:");
  gxSerialise(s, m_centre);
  gxSerialise(s, m_worldRadius, "World_Radius:");
  gxSerialise(s, m_boundingBoxOverlap, "Bounding_Box_Overlap:");
  int groupCount = static_cast<int>(std::max<std::size_t>(m_spriteGroups.size(), 1));
  gxSerialise(s, groupCount, "SpriteGroupCount:");
  if (reading) {
    // Reading does not merge with groups already held: only the reserved entry may be present.
    if (m_spriteGroups.size() > 1) Refuse(s, "sprite groups held before reading", static_cast<int>(m_spriteGroups.size()));
    // The count includes the null entry, so 4 means groups 1 to 3. Nodes store indexes in 16 bits,
    // hence the upper limit.
    if (groupCount < 1 || groupCount > 0xFFFF) Refuse(s, "sprite group count", groupCount);
    m_spriteGroups.clear();
    m_spriteGroups.emplace_back(nullptr);
  }
  s.BeginBlock("ecoSpriteGroupArray", nullptr);
  for (int i = 1; i < groupCount && s.Good(); ++i) {
    if (!reading) {
      m_spriteGroups[static_cast<std::size_t>(i)]->Serialise(s, i);
      continue;
    }
    auto group = std::make_unique<ecoSpriteGroup>();
    group->Serialise(s, i);
    m_spriteGroups.push_back(std::move(group));
  }
  s.EndBlock(pkSerialiser::c_defaultComment);
  if (!reading) {
    const bool written = m_root != nullptr && m_root->Serialise(s, *this, nullptr, "root");
    s.EndBlock(pkSerialiser::c_defaultComment);
    return written;
  }
  // The root's square is not taken from the node block; it comes from the centre and radius read
  // above, and each child's square follows from its parent's.
  m_root = std::make_unique<ecoQuadtreeNode>(m_centre, m_worldRadius);
  m_worldBox.Set(mlVector3D(m_centre.x - m_worldRadius, m_centre.y - m_worldRadius, 0.0f),
                 mlVector3D(m_centre.x + m_worldRadius, m_centre.y + m_worldRadius, 0.0f));
  const bool rootRead = s.Good() && m_root->Serialise(s, *this, nullptr, "root");
  s.EndBlock(pkSerialiser::c_defaultComment);
  return rootRead && s.Good();
}

template <class Volume>
void ecoQuadtree::RunQuery(ecoVisitor* visitor, const Volume& volume) const {
  // The visitor's request to stop ends the walk in the nodes; the root's result is not passed on
  // to the caller.
  if (m_root == nullptr || visitor == nullptr) return;
  void* block = nullptr;
  if (g_ecoQuadtree_QueryOnScratchPad && qorScratchPad::s_alloc != nullptr) {
    // 512 positions of 16 bytes need 8192 bytes; the 16 extra leave room to move the start up to a
    // 16-byte boundary, for example from 0x1004 to 0x1010.
    block = qorScratchPad::s_alloc->Allocate(sizeof(float[c_queryBufferSize][4]) + 16);
    if (block != nullptr) {
      const auto address = (reinterpret_cast<std::uintptr_t>(block) + 15) & ~static_cast<std::uintptr_t>(15);
      m_queryBuffer = reinterpret_cast<float(*)[4]>(address);
    }
  }
  m_root->Query(visitor, volume, nullptr, *this);
  // The block is released by its original address, not the aligned one, and the buffer pointer
  // goes back to the static array so that it does not outlive the block.
  if (block != nullptr) qorScratchPad::s_alloc->Deallocate(block);
  m_queryBuffer = ecoQuadtreeImpl::s_ecoQuadtreeQueryPositionArray;
}

void ecoQuadtree::Query(ecoVisitor* visitor, const mlxFrustum& frustum) const { RunQuery(visitor, frustum); }
void ecoQuadtree::Query(ecoVisitor* visitor, const ecoRectangle& rectangle) const { RunQuery(visitor, rectangle); }
void ecoQuadtree::Query(ecoVisitor* visitor, const mlxSphere& sphere) const { RunQuery(visitor, sphere); }

void ecoQuadtree::FixSpriteGroups() {
  if (m_root != nullptr) m_root->FixSpriteGroups(*this);
}

void ecoQuadtree::Optimise(gxSceneOptimiserInfo& info) {
  if (m_root != nullptr) m_root->Optimise(*this);
  gxSceneNode::Optimise(info);
}

void ecoQuadtree::Cull() {
  // The flag is both set and cleared here, so children reappear once the sprites are switched on
  // again. It runs before the base Cull, which then sees the current flags.
  for (gxSceneNode* child = GetFirstChild(); child != nullptr; child = GetNextChild(child)) {
    const unsigned int flags = child->GetFlags();
    child->SetFlags(g_ecoRenderQuadtreeSprites ? flags & ~0x1u : flags | 0x1u);
  }
  gxSceneNode::Cull();
}

void ecoQuadtree::Render() {
  using namespace ecoQuadtreeImpl;
  if (m_root == nullptr || !g_ecoSystemEnabled || !g_ecoRenderQuadtreeSprites || g_currentSceneDisplay == nullptr) return;
  const gxCamera* camera = g_currentSceneDisplay->GetCamera();
  // Without a camera the tangent counts as 1 and the position below as the origin. Both globals
  // must be set before the node walk reads them.
  g_ecoSystem_rangeFactor = ecoInternal_GetRangeFactorFromCameraFOV(camera != nullptr ? camera->GetTanHalfFieldOfView() : 1.0f);
  // The frustum carries the camera's place in the world (the camera node's own transform may be its
  // parent's).
  gxSceneDisplayUtil::BuildFrustum(*g_currentSceneDisplay, m_frustum, -1.0f);
  g_ecoSystem_cameraPosition = camera != nullptr ? m_frustum.GetTransform().GetTranslation() : mlVector3D(0.0f, 0.0f, 0.0f);
  ecoSpriteGroup::DoWorldSpaceQuadSetup(m_frustum.GetTransform().GetMatrix());
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  if (device == nullptr) return;
  device->SetTexture(0, m_treeTexture);
  device->SetRenderState(gxRenderState_TextureBlend, kTextureBlendModulate);
  device->SetRenderState(gxRenderState_PixelBlend, gxPixelBlend_AlphaThreshold);
  // Mip-maps biased by the range factor: sharper far sprites while zoomed in.
  sceGsTex1 saved{};
  // The texture register is saved here and restored after the sprite groups, so the promoted trees
  // are drawn without the sprites' bias.
  GetGSRegisterIntoStruct(saved);
  // The limits are tried from the highest down: a factor of 0.7 fails 0.8, passes 0.6 and takes
  // 0xF70.
  const std::uint64_t bias = g_ecoSystem_rangeFactor >= 0.8f ? 0xF78 : g_ecoSystem_rangeFactor >= 0.6f ? 0xF70 : 0xF68;
  sceGsTex1 lod{};
  gxPS2ConvertRegister_IntegerToStruct(bias << 32 | 0x128u, lod);
  SetGSRegisterFromStruct(lod);
  // The node walk calls Render on the visible groups, so the deferred lists are emptied before it
  // and flushed after it, while the biased register is still set.
  ecoSpriteGroup_ClearDeferredMeshList();
  m_root->Cull(m_frustum, nullptr, mlxFrustum::ClipStatus_All, *this);
  ecoSpriteGroup_FlushAllDeferredMeshLists();
  SetGSRegisterFromStruct(saved);
  ecoQuadtreeNode::s_promotionList.DeleteAllInstances();
  if (g_ecoSystemRenderPromotedInstances) ecoQuadtreeNode::s_promotionList.Render();
  gxShader_DualTransformSprite::SetDrawQuads(false);
}

void ecoQuadtree::FixVertexIterators() {
  if (m_root != nullptr) m_root->FixVertexIterators(nullptr);
}
