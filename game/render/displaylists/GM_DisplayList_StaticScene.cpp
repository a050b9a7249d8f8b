/*
 * Records level nodes as they are added and draws them in up to three passes over the same
 * records. Add decides the extra work per node by comparing its bounding sphere with the shadow,
 * grass and detail ranges, and stores the outcome as mark bits and caster indices. Render draws
 * the nodes with their detail splats, while RenderGrass and RenderShadows later redraw just the
 * marked ones, so both need the records kept until Clear. The splat methods draw with the
 * transform their caller has already placed on the device. Passes that alter the frame write mask
 * save the register first and restore it at the end.
 */
#include "game/render/displaylists/GM_DisplayList_StaticScene.h"

#include "game/render/scenes/GM_GeometrySetUtil.h"
#include "game/render/textures/GM_RenderSurfaceUtil.h"
#include "game/render/shaders/GM_ShaderContextSource.h"
#include "game/render/shaders/GM_ShaderManager.h"
#include "game/render/scenes/GM_StaticSceneSplatSources.h"
#include "graphics/device/GX_ShaderManager.h"
#include "graphics/device/GX_Shader_AlphaFog.h"
#include "graphics/device/GX_Shader_Drift.h"
#include "graphics/device/GX_Shader_Grass.h"
#include "graphics/scene/GX_GeometrySet.h"
#include "graphics/scene/GX_MeshElement.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/device/GX_PS2GSRegisters.h"
#include "graphics/device/GX_PerformanceManager.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/scene/GX_BoundingVolume.h"
#include "graphics/scene/GX_DisplayListRenderBehaviour.h"
#include "graphics/scene/GX_SceneNode.h"
#include "graphics/scene/GX_SceneNodeRenderBehaviour.h"

#include <cmath>

float g_gmGrassCoverRadius = 200.0f;
float g_gmGrassDensityMultiplier = 1.0f;
bool g_gmUseEcosystemShadows = true;
bool g_gmRenderGrass = true;

namespace {

// FRAME_1's base, width and pixel format, kept when only the write mask changes.
constexpr std::uint64_t kFrameBaseAndWidth = 0x3F3F01FFull;
// A scale whose squared axis length is within this of 1 is taken as no scale.
constexpr float kUnitScaleTolerance = 0.001f;
// TEX1 of the two drawing contexts: MMAG (bit 5) and MMIN (bits 6-8), MMIN 1 being LINEAR.
constexpr unsigned long kStaticSceneTex1[2] = {0x14, 0x15};
// Selects the magnification bit: set means the context filters linearly. The two masks below clear
// and then replace the minification field.
constexpr std::uint64_t kStaticSceneTex1MagLinear = 1ull << 5;
constexpr std::uint64_t kStaticSceneTex1MinMask = 7ull << 6;
constexpr std::uint64_t kStaticSceneTex1MinLinear = 1ull << 6;

// Without a shader manager the default block is returned, so callers always get a usable number
// and need no check of their own.
unsigned int Block(gmShaderGroup group, const char* name) {
  gmShaderManager* manager = gmShaderManager::GetInstance();
  return manager ? manager->GetShaderBlock(group, name) : gmDefaultShaderBlock;
}

bool ListsDraw() {
  return gxPerformanceManagerInternal::g_performanceSwitchArray[gxPerformanceSwitch_DisplayListRender];
}

// Mesh-element attribute bits and the user type's fields (bits 24-31 of the attribute word).
constexpr unsigned int kElementReceivesShadows = 0x20000;
constexpr unsigned int kElementGrassCover = 0x40000;
constexpr unsigned int kElementDetailTexture = 0x400000;
// The top byte of the attributes is shared: its low three bits are the grass type and its upper
// five the detail index. A top byte of 0x0D gives grass type 5 here and detail index 1 from
// DetailIndexOf.
int GrassTypeOf(unsigned int attributes) {
  return static_cast<int>(attributes >> 24 & 0x7);
}
int DetailIndexOf(unsigned int attributes) {
  return static_cast<int>(attributes >> 27 & 0x1F);
}

// Compares squares to avoid a square root. Spheres that just touch do not meet: radii 2 and 3 with
// centres 5 apart give 25 < 25, which is false.
bool SpheresMeet(const mlVector3D& a, float ra, const mlVector3D& b, float rb) {
  const mlVector3D d = a - b;
  const float reach = ra + rb;
  return d * d < reach * reach;
}

// The ecosystem when its shadows take part this frame.
gmStaticSceneSplatSources::Ecosystem* ShadowingEcosystem() {
  // One null result covers three cases: the global switch is off, no ecosystem is registered, or
  // its shadows are disabled. Marking and projection loading both go through here, so they agree
  // on the condition.
  gmStaticSceneSplatSources::Ecosystem* ecosystem = gmStaticSceneSplatSources::GetEcosystem();
  return g_gmUseEcosystemShadows && ecosystem != nullptr && ecosystem->ShadowsEnabled() ? ecosystem : nullptr;
}

}  // namespace

// The four shader block numbers are looked up once and kept for the list's lifetime. A list built
// before the shader manager exists therefore keeps the default block for its grass and shadow
// splats.
gmDisplayList_StaticScene::gmDisplayList_StaticScene(bool clearAlphaFirst)
    : gmDisplayListBase(kEntrySize),
      m_projectedShadowShaderBlock(Block(gmShaderGroup_StaticScene, "gmShader_BetwixtProjectedShadow")),
      m_ecoShadowShaderBlock(Block(gmShaderGroup_StaticScene, "gmShader_EcoShadow")),
      m_grassShaderBlock(Block(gmShaderGroup_EcosystemGrass, "ShaderGrass")),
      m_driftShaderBlock(Block(gmShaderGroup_EcosystemGrass, "ShaderDrift")),
      m_clearAlphaFirst(clearAlphaFirst) {}

gmDisplayList_StaticScene::StaticSceneData* gmDisplayList_StaticScene::AppendRecord(gxSceneNode& node,
                                                                                     const mlMatrix3x4& modelToCamera,
                                                                                     unsigned int clipFlags,
                                                                                     bool storeMatrix) {
  // With storeMatrix false the matrix field is left unset, and the caller must not let anything
  // read it. The caster count and marks have to start at zero because Mark only adds to them.
  auto* record = static_cast<StaticSceneData*>(AddItem());
  if (storeMatrix) record->matrix = modelToCamera;
  record->node = &node;
  record->clipFlags = clipFlags;
  record->shadowCasterCount = 0;
  record->marks = 0;
  return record;
}

void gmDisplayList_StaticScene::Mark(StaticSceneData& record, const mlVector3D& centre, float radius,
                                     float squaredDistance, float scale, bool worldSpace) {
  // The tests below are independent, so one node can collect several marks. Each needs its node
  // flag first, which keeps unflagged nodes cheap.
  const unsigned int flags = record.node->GetFlags();
  // Without the ecosystem no node takes its shadow; without the detail textures none takes a detail texture;
  // without shadow casters none records a caster.
  if (flags & kReceivesShadows) {
    if (const gmStaticSceneSplatSources::Ecosystem* ecosystem = ShadowingEcosystem()) {
      const mlxSphere shadow = ecosystem->GetShadowSphere();
      // Both spheres must be in the same space. In the world-space case the shadow sphere is used
      // as it is and record.matrix is not touched, which matters because that list leaves most
      // records without a matrix.
      const bool meets =
          worldSpace ? SpheresMeet(shadow.GetCentre(), shadow.GetRadius(), centre, radius)
                     : SpheresMeet(record.matrix.TransformPoint(shadow.GetCentre()), shadow.GetRadius() * scale, centre,
                                   radius);
      if (meets) record.marks |= kMarkEcoShadow;
    }
  }
  if (flags & kGrassCover) {
    // Adding the node's radius marks a node as soon as its nearest edge is in range. With the
    // default cover radius of 200 and a node radius of 50, the centre may be just under 250 away,
    // compared as 62500.
    const float reach = g_gmGrassCoverRadius + radius;
    if (squaredDistance < reach * reach) {
      record.marks |= kMarkGrass;
      // One marked node is enough to make RenderGrass walk the list; the flag stays set until
      // Clear.
      m_hasGrass = true;
    }
  }
  if (flags & kDetailTexture) {
    if (const gmStaticSceneSplatSources::DetailTextures* details = gmStaticSceneSplatSources::GetDetailTextures()) {
      const float reach = details->GetDetailDistance() + radius;
      if (squaredDistance < reach * reach) record.marks |= kMarkDetailTexture;
    }
  }
  if (flags & kReceivesShadows) {
    if (const gmStaticSceneSplatSources::ShadowCasters* casters = gmStaticSceneSplatSources::GetShadowCasters()) {
      const mlxSphere sphere(centre, radius);
      // Casters are tried in index order and the search stops at two hits, so when three casters
      // reach a node the one with the highest index casts no shadow on it.
      for (int i = 0; i < casters->GetCasterCount() && record.shadowCasterCount < kMaxCastersPerNode; ++i) {
        const bool meets = worldSpace ? casters->CapsuleMeetsWorldSpaceSphere(i, sphere)
                                      : casters->CapsuleMeetsCameraSpaceSphere(i, sphere);
        if (meets) record.shadowCasters[record.shadowCasterCount++] = static_cast<std::uint8_t>(i);
      }
    }
  }
}

void gmDisplayList_StaticScene::Add(gxSceneNode& node, const mlMatrix3x4& modelToCamera, unsigned int clipFlags) {
  // The record is appended before any of the early returns: a node without a mesh surface, a
  // sphere or a relevant flag is still drawn by Render, just without marks.
  StaticSceneData* record = AppendRecord(node, modelToCamera, clipFlags, true);
  if (!(node.GetFlags() & gxSceneNode::kNodeMeshSurface)) return;
  const gxBoundingVolume volume = node.GetBoundingVolume();
  if (!volume.IsSphere()) return;
  if (!(node.GetFlags() & (kReceivesShadows | kGrassCover | kDetailTexture))) return;
  const mlVector3D centre = modelToCamera.TransformPoint(volume.GetSphereCentre());
  float radius = volume.GetSphereRadius();
  // The length of the first row stands for the scale of all three axes, so the radius is right for
  // uniform scaling only. A row of (2, 0, 0) gives 4, hence scale 2, and a radius of 10 becomes
  // 20. Lengths close to one skip the square root and leave the radius as it is.
  const mlVector3D& axis = modelToCamera.row0;
  const float scaleSquared = axis * axis;
  float scale = 1.0f;
  if (!(std::fabs(scaleSquared - 1.0f) < kUnitScaleTolerance)) scale = std::sqrt(scaleSquared);
  radius *= scale;
  // In camera space the camera sits at the origin, so the centre's dot product with itself is
  // already the squared distance.
  Mark(*record, centre, radius, centre * centre, scale, false);
}

void gmDisplayList_StaticScene::Clear() {
  m_hasGrass = false;
  gmDisplayListBase::Clear();
}

// The list's own behaviour brackets the whole pass and each node's behaviour brackets that node.
// When the display list switch is off neither runs, and the alpha clear is skipped too.
void gmDisplayList_StaticScene::Render() {
  if (!ListsDraw()) return;
  gxDisplayListRenderBehaviour* behaviour = GetRenderBehaviour();
  if (behaviour) behaviour->PreRender();
  gxRenderDeviceBase& device = gxInternal_GetRenderDevice("gmDisplayList_StaticScene::Render");
  if (m_clearAlphaFirst) gmRenderSurfaceUtil::ClearSurface(device.GetRenderTarget(), 0xFFFFFF, 0);
  // This must come before the first PlaceRecord: it is empty here, but the world-space list uses
  // it to load the one matrix its nodes share.
  BeginRecords();
  Iterator it(*this);
  while (auto* record = static_cast<StaticSceneData*>(it.Next())) {
    PlaceRecord(device, *record);
    gxSceneNodeRenderBehaviour* nodeBehaviour = record->node->GetRenderBehaviour();
    if (nodeBehaviour) nodeBehaviour->PreRender();
    record->node->Render();
    // The splat redraws the node's geometry, so it has to follow the node's own drawing while the
    // transform from PlaceRecord is still in force.
    if (record->marks & kMarkDetailTexture) SplatDetailTextureOntoNode(record);
    if (nodeBehaviour) nodeBehaviour->PostRender();
  }
  if (behaviour) behaviour->PostRender();
}

void gmDisplayList_StaticScene::PlaceRecord(gxRenderDeviceBase& device, const StaticSceneData& record) {
  device.SetTransformModelToCamera(record.matrix, record.clipFlags);
}

// Depth writes end up enabled whatever their state was on entry.
void gmDisplayList_StaticScene::SetDepthWriteOffThenOn() {
  gxRenderDeviceBase& device = gxInternal_GetRenderDevice("gmDisplayList_StaticScene");
  device.SetRenderOption(gxRenderOption_DepthWriteEnable, false);
  device.SetRenderOption(gxRenderOption_DepthWriteEnable, true);
}

// Rebuilds the register from two halves: the low word keeps the buffer fields of the saved value,
// and the high word is replaced by the new mask. The mask inside the saved value is dropped, not
// merged.
void gmDisplayList_StaticScene::WriteFrameMask(std::uint64_t saved, std::uint32_t writeMask) {
  SetGSRegister(c_frame1Register, static_cast<unsigned long>((saved & kFrameBaseAndWidth) |
                                                    (static_cast<std::uint64_t>(writeMask) << 32)));
}

// The depth-write reset at both ends runs even when there is no grass to draw, so callers get the
// same depth state either way.
void gmDisplayList_StaticScene::RenderGrass() {
  SetDepthWriteOffThenOn();
  if (m_hasGrass && g_gmRenderGrass) {
    gxRenderDeviceBase& device = gxInternal_GetRenderDevice("gmDisplayList_StaticScene::RenderGrass");
    const std::uint64_t frame = g_ps2GSRegisterArray[c_frame1Register];
    // The set top byte protects destination alpha while the colour channels stay writable.
    WriteFrameMask(frame, 0xFF000000u);
    BeginRecords();
    Iterator it(*this);
    while (auto* record = static_cast<StaticSceneData*>(it.Next())) {
      if (!(record->marks & kMarkGrass)) continue;
      PlaceRecord(device, *record);
      SplatGrassCoverOntoNode(record);
    }
    // Puts back the complete saved value, including whatever write mask was active before the
    // pass.
    SetGSRegister(c_frame1Register, static_cast<unsigned long>(frame));
  }
  // Drift elements leave depth writes disabled, so without this the setting would leak into
  // whatever draws next.
  SetDepthWriteOffThenOn();
}

void gmDisplayList_StaticScene::RenderShadows() {
  if (!ListsDraw()) return;
  gxRenderDeviceBase& device = gxInternal_GetRenderDevice("gmDisplayList_StaticScene::RenderShadows");
  // The projection is the same for every node, so it is loaded once before the loop and not in the
  // per-node splat.
  LoadEcoShadowProjection();
  const std::uint64_t frame = g_ps2GSRegisterArray[c_frame1Register];
  WriteFrameMask(frame, 0);
  Iterator it(*this);
  while (auto* record = static_cast<StaticSceneData*>(it.Next())) {
    // The splats work on mesh elements, so other nodes are passed over before any transform is
    // set.
    if (!(record->node->GetFlags() & gxSceneNode::kNodeMeshSurface)) continue;
    const bool eco = record->marks & kMarkEcoShadow;
    if (!eco && record->shadowCasterCount == 0) continue;
    // Set once for both splats, and only for records that have something to draw. It comes before
    // them because neither splat places the node itself.
    device.SetTransformModelToCamera(record->matrix, record->clipFlags);
    if (eco) SplatEcoShadowOntoNode(record);
    if (record->shadowCasterCount > 0) SplatShadowsOntoNode(record);
  }
  SetGSRegister(c_frame1Register, static_cast<unsigned long>(frame));
}

// When the ecosystem's shadows take no part, the previous matrix is left in place and not marked
// as changed.
void gmDisplayList_StaticScene::LoadEcoShadowProjection() {
  if (const gmStaticSceneSplatSources::Ecosystem* ecosystem = ShadowingEcosystem()) {
    g_gmEcoShadowProjectionMatrix = ecosystem->GetShadowProjection();
    gmShaderContextSource::EcoShadowProjectionMatrix.MarkChanged();
  }
}

// A grass type beyond the ecosystem's types skips its element.
void gmDisplayList_StaticScene::SplatGrassCoverOntoNode(StaticSceneData* record) {
  // Looked up again at draw time, since the mark only tells that the node was in range when it was
  // added.
  const gmStaticSceneSplatSources::Ecosystem* ecosystem = gmStaticSceneSplatSources::GetEcosystem();
  auto* mesh = dynamic_cast<gxMeshSurface*>(record->node);
  if (ecosystem == nullptr || mesh == nullptr) return;
  gxRenderDeviceBase& device = gxInternal_GetRenderDevice("gmDisplayList_StaticScene::SplatGrassCoverOntoNode");
  // No real type is negative, so the first drawn element always sets up its state. After that,
  // parameters and state block are set only when the type changes: types 2, 2, 5 cause two set-ups
  // for three draws.
  int lastType = -1;
  for (int i = 0; i < mesh->GetElementCount(); ++i) {
    gxMeshElement& element = mesh->GetElement(i);
    const unsigned int attributes = element.GetAttributes();
    gxGeometrySet* geometry = element.GetGeometrySet();
    if (!(attributes & kElementGrassCover) || geometry == nullptr) continue;
    const int type = GrassTypeOf(attributes);
    if (type >= ecosystem->GetGrassTypeCount()) continue;
    const gmStaticSceneSplatSources::GrassType& grass = ecosystem->GetGrassType(type);
    // A type whose block is not compiled yet draws nothing.
    if (grass.renderStateBlock == nullptr) continue;
    // Updated only after the skips above, so lastType names the type whose state is really on the
    // device.
    const bool newType = type != lastType;
    lastType = type;
    if (!grass.animation) {
      if (newType) {
        // The global density multiplier applies to this still grass only; the animated branch
        // below passes its density on unscaled.
        gxShader_Grass::SetParameters(mlVector2D(grass.scaleX, grass.scaleY), grass.density * g_gmGrassDensityMultiplier,
                                      grass.distanceMin, grass.densityMax, grass.falloff);
        device.SetStateBlock(grass.renderStateBlock);
      }
      gmGeometrySetUtil::RenderWithShaderBlock(device, *geometry, m_grassShaderBlock);
      continue;
    }
    if (newType) {
      gxDrift_scaleX = grass.scaleX;
      gxDrift_scaleY = grass.scaleY;
      gxDrift_density = grass.density;
      gxDrift_distanceRolloff = grass.falloff;
      gxDrift_minDistance = grass.distanceMin;
      // The GS treats an alpha of 128 as one, so an opacity of 0.5 becomes 64.
      gxDrift_maxAlpha = 128.0f * ecosystem->GetGroundMistOpacity();
      gxDrift_timeIncrement = ecosystem->GetGroundMistAnimationSpeed();
      gxDrift_travelVector = ecosystem->GetGroundMistTravel();
      device.SetStateBlock(grass.renderStateBlock);
    }
    // Depth writes stay off for the rest of the pass.
    device.SetRenderOption(gxRenderOption_DepthWriteEnable, true);
    device.SetRenderOption(gxRenderOption_DepthWriteEnable, false);
    gmGeometrySetUtil::RenderWithShaderBlock(device, *geometry, m_driftShaderBlock);
  }
}

// Expects the node's transform on the device and the shadow projection already loaded; it sets
// only the state block and the textures before drawing.
void gmDisplayList_StaticScene::SplatEcoShadowOntoNode(StaticSceneData* record) {
  const gmStaticSceneSplatSources::Ecosystem* ecosystem = gmStaticSceneSplatSources::GetEcosystem();
  if (ecosystem == nullptr) return;
  // No block before the ecosystem's are compiled: nothing to splat with.
  void* block = ecosystem->GetShadowRenderStateBlock();
  if (block == nullptr) return;
  gxRenderDeviceBase& device = gxInternal_GetRenderDevice("gmDisplayList_StaticScene::SplatEcoShadowOntoNode");
  device.SetStateBlock(block);
  if (const gxTexture* texture = ecosystem->GetShadowTexture()) {
    device.SetTexture(0, texture);
    device.SetTexture(1, texture);
  }
  SplatElements(device, *record, kElementReceivesShadows, m_ecoShadowShaderBlock);
}

void gmDisplayList_StaticScene::SplatShadowsOntoNode(StaticSceneData* record) {
  const gmStaticSceneSplatSources::ShadowCasters* casters = gmStaticSceneSplatSources::GetShadowCasters();
  if (casters == nullptr) return;
  gxRenderDeviceBase& device = gxInternal_GetRenderDevice("gmDisplayList_StaticScene::SplatShadowsOntoNode");
  // The casters' textures have no mip levels, and the GS takes the level of detail from Q alone: seen in
  // perspective the ground reads the shadow "minified", where the bilinear state's nearest-mip filter is plain
  // nearest and the soft edge shows steps a few pixels wide. While the shadows splat, a bilinear context reads
  // them bilinear when minified too; the contexts get their filters back afterwards.
  const std::uint64_t savedTex1[2] = {g_ps2GSRegisterArray[kStaticSceneTex1[0]],
                                      g_ps2GSRegisterArray[kStaticSceneTex1[1]]};
  // Only contexts with linear magnification are changed. A saved filter value of 0x20 becomes
  // 0x60: the minification field is cleared and then set to linear, while the remaining bits are
  // kept.
  for (int context = 0; context < 2; ++context) {
    if (savedTex1[context] & kStaticSceneTex1MagLinear)
      SetGSRegister(kStaticSceneTex1[context], (savedTex1[context] & ~kStaticSceneTex1MinMask) | kStaticSceneTex1MinLinear);
  }
  // The second bound keeps the index inside the record's two-entry array whatever the count says.
  for (int k = 0; k < record->shadowCasterCount && k < kMaxCastersPerNode; ++k) {
    const int caster = record->shadowCasters[k];
    // A caster gone since the mark (fewer allocated now) is passed over.
    if (caster >= casters->GetCasterCount()) continue;
    device.SetStateBlock(casters->GetRenderStateBlock(caster));
    if (const gxTexture* texture = casters->GetTexture(caster)) {
      device.SetTexture(0, texture);
      device.SetTexture(1, texture);
    }
    // The projections and intensity are globals shared by all casters, so they must be written and
    // marked as changed before this caster's SplatElements, and again for the next one.
    g_gmBetwixtShadow_ProjectionMatrix1 = casters->GetProjection1(caster);
    gmShaderContextSource::BetwixtShadow_ProjectionMatrix1.MarkChanged();
    g_gmBetwixtShadow_ProjectionMatrix2 = casters->GetProjection2(caster);
    gmShaderContextSource::BetwixtShadow_ProjectionMatrix2.MarkChanged();
    g_gmBetwixtShadow_Intensity = casters->GetIntensity(caster);
    gmShaderContextSource::BetwixtShadow_Intensity.MarkChanged();
    SplatElements(device, *record, kElementReceivesShadows, m_projectedShadowShaderBlock);
  }
  // Compares with what the register holds now, so a filter altered by something inside the loop is
  // put back as well, and an untouched context costs no register write.
  for (int context = 0; context < 2; ++context) {
    if (g_ps2GSRegisterArray[kStaticSceneTex1[context]] != savedTex1[context])
      SetGSRegister(kStaticSceneTex1[context], savedTex1[context]);
  }
}

// A detail index beyond the manager's entries skips its element.
void gmDisplayList_StaticScene::SplatDetailTextureOntoNode(StaticSceneData* record) {
  const gmStaticSceneSplatSources::DetailTextures* details = gmStaticSceneSplatSources::GetDetailTextures();
  auto* mesh = dynamic_cast<gxMeshSurface*>(record->node);
  if (details == nullptr || !details->IsEnabled() || mesh == nullptr) return;
  gxRenderDeviceBase& device = gxInternal_GetRenderDevice("gmDisplayList_StaticScene::SplatDetailTextureOntoNode");
  // Unlike the other shader blocks, this one is looked up on each call and not kept in a member.
  const unsigned int alphaFog = Block(gmShaderGroup_StaticScene, "ShaderAlphaFog");
  bool splatted = false;
  for (int i = 0; i < mesh->GetElementCount(); ++i) {
    gxMeshElement& element = mesh->GetElement(i);
    const unsigned int attributes = element.GetAttributes();
    gxGeometrySet* geometry = element.GetGeometrySet();
    if (!(attributes & kElementDetailTexture) || geometry == nullptr) continue;
    const int index = DetailIndexOf(attributes);
    if (index >= details->GetDetailCount()) continue;
    const gmStaticSceneSplatSources::DetailTexture& detail = details->GetDetail(index);
    // The fog range lives in globals, so it has to be set for each element before its draw;
    // neighbouring elements may use different details.
    g_alphaShaderFogNear = detail.fogNear;
    g_alphaShaderFogFar = detail.fogFar;
    device.SetStateBlock(detail.renderStateBlock);
    gmGeometrySetUtil::RenderWithShaderBlock(device, *geometry, alphaFog);
    // Remembers that the device state was replaced, so a node whose elements were all skipped does
    // not trigger the restore below.
    splatted = true;
  }
  // What draws next finds the state the node's own drawing left, not the detail's texture and blending.
  if (splatted && mesh->GetElementCount() > 0)
    if (void* own = mesh->GetElement(mesh->GetElementCount() - 1).GetCurrentRenderStateBlock()) device.SetStateBlock(own);
}

// Nodes that are not mesh surfaces and elements without geometry are passed over silently. The
// caller must have set state, textures and transform, since each matching element is drawn with
// whatever is current.
void gmDisplayList_StaticScene::SplatElements(gxRenderDeviceBase& device, const StaticSceneData& record,
                                             unsigned int attribute, unsigned int shaderBlock) {
  auto* mesh = dynamic_cast<gxMeshSurface*>(record.node);
  if (mesh == nullptr) return;
  for (int i = 0; i < mesh->GetElementCount(); ++i) {
    gxMeshElement& element = mesh->GetElement(i);
    gxGeometrySet* geometry = element.GetGeometrySet();
    if ((element.GetAttributes() & attribute) && geometry != nullptr)
      gmGeometrySetUtil::RenderWithShaderBlock(device, *geometry, shaderBlock);
  }
}
