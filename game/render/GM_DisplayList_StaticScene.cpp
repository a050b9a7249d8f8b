/*
 * Collects a view's static nodes and draws them in separate passes over the same records. Add
 * files a node with its model-to-camera transform and works out in camera space which shadow
 * casters reach it and whether it is near enough for grass. Render draws the nodes themselves,
 * while RenderGrass and RenderShadows walk the records again and hand the chosen ones to the splat
 * methods. The passes depend on what Add stored, so they must run before Clear empties the list.
 */
#include "game/render/GM_DisplayList_StaticScene.h"

#include "game/render/GM_RenderSurfaceUtil.h"
#include "game/render/GM_ShaderManager.h"
#include "game/render/GM_ShadowManager.h"
#include "foundation/maths/ML_Sphere.h"
#include "graphics/device/GX_PS2GSRegisters.h"
#include "graphics/device/GX_PerformanceManager.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/scene/GX_BoundingVolume.h"
#include "graphics/scene/GX_DisplayListRenderBehaviour.h"
#include "graphics/scene/GX_SceneNode.h"
#include "graphics/scene/GX_SceneNodeRenderBehaviour.h"

#include <cmath>

// Extra reach around a node: it is marked for grass while the camera is within this distance of
// its bounding sphere.
float g_gmGrassCoverRadius = 200.0f;
float g_gmGrassDensityMultiplier = 1.0f;
bool g_gmUseEcosystemShadows = true;
// Read by RenderGrass and not by Mark, so nodes are still marked while it is false and switching
// it on needs no refilling of the list.
bool g_gmRenderGrass = true;

namespace {

// FRAME_1's base, width and pixel format, kept when only the write mask changes.
constexpr std::uint64_t kFrameBaseAndWidth = 0x3F3F01FFull;
// A scale whose squared axis length is within this of 1 is taken as no scale.
constexpr float kUnitScaleTolerance = 0.001f;

// Falls back to the default block when there is no shader manager. The constructor looks its
// blocks up through this, so the manager has to exist before the list is made for the named blocks
// to be found.
unsigned int Block(gmShaderGroup group, const char* name) {
  gmShaderManager* manager = gmShaderManager::GetInstance();
  return manager ? manager->GetShaderBlock(group, name) : gmDefaultShaderBlock;
}

bool ListsDraw() {
  return gxPerformanceManagerInternal::g_performanceSwitchArray[gxPerformanceSwitch_DisplayListRender];
}

}  // namespace

gmDisplayList_StaticScene::gmDisplayList_StaticScene(bool clearAlphaFirst)
    : gmDisplayListBase(kEntrySize),
      m_projectedShadowShaderBlock(Block(gmShaderGroup_StaticScene, "gmShader_BetwixtProjectedShadow")),
      m_ecoShadowShaderBlock(Block(gmShaderGroup_StaticScene, "gmShader_EcoShadow")),
      m_grassShaderBlock(Block(gmShaderGroup_EcosystemGrass, "ShaderGrass")),
      m_driftShaderBlock(Block(gmShaderGroup_EcosystemGrass, "ShaderDrift")),
      m_clearAlphaFirst(clearAlphaFirst) {}

// The count and marks start at zero because Add and Mark build on them. With storeMatrix false the
// matrix is left unwritten, yet PlaceRecord and RenderShadows read it, so such a caller needs
// another source for the transform.
gmDisplayList_StaticScene::StaticSceneData* gmDisplayList_StaticScene::AppendRecord(gxSceneNode& node,
                                                                                     const mlMatrix3x4& modelToCamera,
                                                                                     unsigned int clipFlags,
                                                                                     bool storeMatrix) {
  auto* record = static_cast<StaticSceneData*>(AddItem());
  if (storeMatrix) record->matrix = modelToCamera;
  record->node = &node;
  record->clipFlags = clipFlags;
  record->shadowCasterCount = 0;
  record->marks = 0;
  return record;
}

void gmDisplayList_StaticScene::Mark(StaticSceneData& record, float radius, float squaredDistance) {
  const unsigned int flags = record.node->GetFlags();
  // Without the ecosystem manager no node takes its shadow; without the detail-texture manager none takes a
  // detail texture.
  if (flags & kGrassCover) {
    // Comparing squares avoids a root: with the default 200 and a radius of 10 the reach is 210,
    // so the node is marked while its squared distance is below 44100.
    const float reach = g_gmGrassCoverRadius + radius;
    if (squaredDistance < reach * reach) {
      record.marks |= kMarkGrass;
      m_hasGrass = true;
    }
  }
}

// The record is appended before any test, so the early returns do not keep a node from being
// drawn; they only leave it without casters or marks. The distance work is kept for mesh surfaces
// with a spherical bound and at least one of the three flags.
void gmDisplayList_StaticScene::Add(gxSceneNode& node, const mlMatrix3x4& modelToCamera, unsigned int clipFlags) {
  StaticSceneData* record = AppendRecord(node, modelToCamera, clipFlags, true);
  if (!(node.GetFlags() & gxSceneNode::kNodeMeshSurface)) return;
  const gxBoundingVolume volume = node.GetBoundingVolume();
  if (!volume.IsSphere()) return;
  if (!(node.GetFlags() & (kReceivesShadows | kGrassCover | kDetailTexture))) return;
  // In camera space the camera is the origin, so centre * centre below is already the squared
  // distance Mark needs.
  const mlVector3D centre = modelToCamera.TransformPoint(volume.GetSphereCentre());
  float radius = volume.GetSphereRadius();
  // The first row's length stands for the scale of the whole matrix, which holds for uniform
  // scaling. A squared length of 4 means scale 2 and turns a radius of 3 into 6.
  const mlVector3D& axis = modelToCamera.row0;
  const float scaleSquared = axis * axis;
  if (!(std::fabs(scaleSquared - 1.0f) < kUnitScaleTolerance)) radius *= std::sqrt(scaleSquared);
  // The casters of this view render whose shadow capsule reaches the node, in caster order.
  const gmShadowManager* shadows = gmShadowManager::s_instance;
  if (shadows != nullptr && (node.GetFlags() & kReceivesShadows)) {
    // Stops at two casters: with 0, 3 and 5 in reach, 0 and 3 are stored and 5 is dropped. Indices
    // are kept as bytes, so they must stay below 256.
    for (int i = 0; i < shadows->GetCasterCount() && record->shadowCasterCount < 2; ++i)
      if (shadows->GetCaster(i).cameraCapsule.Intersects(mlxSphere(centre, radius)))
        record->shadowCasters[record->shadowCasterCount++] = static_cast<std::uint8_t>(i);
  }
  Mark(*record, radius, centre * centre);
}

// The flag goes with the records it sums up; left set, RenderGrass would change the frame mask and
// walk a list with no marked node.
void gmDisplayList_StaticScene::Clear() {
  m_hasGrass = false;
  gmDisplayListBase::Clear();
}

void gmDisplayList_StaticScene::Render() {
  if (!ListsDraw()) return;
  gxDisplayListRenderBehaviour* behaviour = GetRenderBehaviour();
  if (behaviour) behaviour->PreRender();
  gxRenderDeviceBase& device = gxInternal_GetRenderDevice("gmDisplayList_StaticScene::Render");
  // Clears whatever target is current after the list behaviour's PreRender.
  if (m_clearAlphaFirst) gmRenderSurfaceUtil::ClearSurface(device.GetRenderTarget(), 0xFFFFFF, 0);
  BeginRecords();
  Iterator it(*this);
  while (auto* record = static_cast<StaticSceneData*>(it.Next())) {
    PlaceRecord(device, *record);
    gxSceneNodeRenderBehaviour* nodeBehaviour = record->node->GetRenderBehaviour();
    if (nodeBehaviour) nodeBehaviour->PreRender();
    record->node->Render();
    // Done before the node behaviour's PostRender, so the splat runs under the same state as the
    // node.
    if (record->marks & kMarkDetailTexture) SplatDetailTextureOntoNode(record);
    if (nodeBehaviour) nodeBehaviour->PostRender();
  }
  if (behaviour) behaviour->PostRender();
}

void gmDisplayList_StaticScene::PlaceRecord(gxRenderDeviceBase& device, const StaticSceneData& record) {
  device.SetTransformModelToCamera(record.matrix, record.clipFlags);
}

// Leaves depth writes on, whatever they were before. RenderGrass calls it outside its own test, so
// that holds for a list without grass too.
void gmDisplayList_StaticScene::SetDepthWriteOffThenOn() {
  gxRenderDeviceBase& device = gxInternal_GetRenderDevice("gmDisplayList_StaticScene");
  device.SetRenderOption(gxRenderOption_DepthWriteEnable, false);
  device.SetRenderOption(gxRenderOption_DepthWriteEnable, true);
}

// The GS keeps the write mask in the register's upper 32 bits, where a set bit blocks that
// framebuffer bit. Base, width and format come from the saved value, so drawing stays on the same
// buffer.
void gmDisplayList_StaticScene::WriteFrameMask(std::uint64_t saved, std::uint32_t writeMask) {
  SetGSRegister(c_frame1Register, static_cast<unsigned long>((saved & kFrameBaseAndWidth) |
                                                    (static_cast<std::uint64_t>(writeMask) << 32)));
}

void gmDisplayList_StaticScene::RenderGrass() {
  SetDepthWriteOffThenOn();
  if (m_hasGrass && g_gmRenderGrass) {
    gxRenderDeviceBase& device = gxInternal_GetRenderDevice("gmDisplayList_StaticScene::RenderGrass");
    const std::uint64_t frame = g_ps2GSRegisterArray[c_frame1Register];
    // Blocks the alpha byte and leaves colour writable for the pass.
    WriteFrameMask(frame, 0xFF000000u);
    BeginRecords();
    Iterator it(*this);
    while (auto* record = static_cast<StaticSceneData*>(it.Next())) {
      if (!(record->marks & kMarkGrass)) continue;
      PlaceRecord(device, *record);
      SplatGrassCoverOntoNode(record);
    }
    // Without this, later drawing would still be kept from writing alpha.
    SetGSRegister(c_frame1Register, static_cast<unsigned long>(frame));
  }
  SetDepthWriteOffThenOn();
}

// The stored caster numbers are indices into the shadow manager's list, so that list must keep its
// order between Add and this pass.
void gmDisplayList_StaticScene::RenderShadows() {
  if (!ListsDraw()) return;
  gxRenderDeviceBase& device = gxInternal_GetRenderDevice("gmDisplayList_StaticScene::RenderShadows");
  const std::uint64_t frame = g_ps2GSRegisterArray[c_frame1Register];
  // A zero mask lets alpha through as well as colour, unlike the grass pass.
  WriteFrameMask(frame, 0);
  Iterator it(*this);
  while (auto* record = static_cast<StaticSceneData*>(it.Next())) {
    if (!(record->node->GetFlags() & gxSceneNode::kNodeMeshSurface)) continue;
    const bool eco = record->marks & kMarkEcoShadow;
    // Skipping unshadowed nodes here saves setting their transform; a node with both kinds takes
    // the ecosystem shadow first.
    if (!eco && record->shadowCasterCount == 0) continue;
    device.SetTransformModelToCamera(record->matrix, record->clipFlags);
    if (eco) SplatEcoShadowOntoNode(record);
    if (record->shadowCasterCount > 0) SplatShadowsOntoNode(record);
  }
  SetGSRegister(c_frame1Register, static_cast<unsigned long>(frame));
}

// The grass types live in the ecosystem manager: with none, every element's type is beyond its entries and is
// skipped.
void gmDisplayList_StaticScene::SplatGrassCoverOntoNode(StaticSceneData*) {}
void gmDisplayList_StaticScene::SplatEcoShadowOntoNode(StaticSceneData*) {}
void gmDisplayList_StaticScene::SplatShadowsOntoNode(StaticSceneData*) {}
void gmDisplayList_StaticScene::SplatDetailTextureOntoNode(StaticSceneData*) {}
