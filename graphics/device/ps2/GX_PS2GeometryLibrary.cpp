/*
 * Supplies the device with its geometry operations: creating, deleting, loading and drawing vertex
 * and geometry sets, and making the animation extension. The functions are gathered in one
 * constant table, which gxPS2_RegisterGeometryOperations hands to the device. Creation returns
 * objects that already hold one reference, and the matching delete drops it. Drawing tests the
 * bounding box, brings clip status, shader block and contexts up to date, and then adds a call to
 * the set's packet to the display list.
 */
#include "graphics/device/ps2/GX_PS2GeometryLibrary.h"

#include "foundation/maths/ML_Matrix4x4.h"
#include "foundation/maths/ML_Vector3D.h"
#include "foundation/maths/ML_Vector4D.h"
#include "graphics/device/GX_MicrocodeShaderManager.h"
#include "graphics/device/GX_PS2CameraContext.h"
#include "graphics/device/GX_PS2DisplayList.h"
#include "graphics/device/GX_PS2GeometryOperations.h"
#include "graphics/device/GX_PS2ShaderSources.h"
#include "graphics/device/GX_PS2TransformState.h"
#include "graphics/device/GX_RenderDevicePS2.h"
#include "graphics/device/GX_ShaderGroup.h"
#include "graphics/device/GX_ShaderManager.h"
#include "graphics/device/ps2/GX_AnimationDeviceExtensionPS2.h"
#include "graphics/device/ps2/GX_GeometrySetPS2.h"
#include "graphics/device/ps2/GX_VertexSetPS2.h"
#include "graphics/scene/GX_FaceSet.h"
#include "graphics/scene/GX_MeshElement.h"
#include "graphics/scene/GX_SurfaceProperties.h"
#include "graphics/scene/GX_VertexSet.h"
#include "platform/ee/EE_Memory.h"
#include "platform/vu/VU_VertexPacketFormat.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

namespace vp = platform::vu::packet;

// Stands for "the block of the current shader group" and is resolved at draw time; it is not
// itself a block to load.
constexpr unsigned int kCurrentGroupBlock = 0x80000001;

gxVertexSet* CreateVertexSet(int count, unsigned int attributes, gxRenderDeviceBase& device) {
  auto* set = new gxVertexSetPS2(count, attributes, device);
  set->AddReference();
  return set;
}

// Drops one reference; at none the object goes.
template <typename T>
void DropReference(T* object) {
  if (object != nullptr && object->RemoveReference() == 0) delete object;
}

void DeleteVertexSet(gxVertexSet* set) {
  DropReference(set);
}

void DeleteGeometrySet(gxGeometrySet* set) {
  DropReference(set);
}

// Makes sure the compile sees strips, and publishes the vertex set in a global while it runs. A
// converted face set is owned here and deleted once the geometry set is built; strips passed in by
// the caller are used directly and left alone.
gxGeometrySet* CreateGeometrySet(gxVertexSet& vertexSet, gxFaceSet& faceSet, const gxGeometrySetInfo& info) {
  gxFaceSet* converted = nullptr;
  gxFaceSet* used = &faceSet;
  if (faceSet.GetPrimitiveType() == gxFaceSet::kTriangleList) {
    converted = ConvertFaceSetToTriangleStripFormat(faceSet);
    used = converted;
  }
  if (const gxMeshElement* element = g_glintorInternal_currentOptimisationMeshElement) {
    const gxSurfaceProperties* surface = element->GetSurfaceProperties();
    // Mode 0 normalises both directions, 1 only U, 2 only V, and other modes neither. A missing
    // surface counts as mode 0. Without a current mesh element the two flags keep their earlier
    // values.
    const int mode = surface != nullptr ? surface->GetRenderStateGroup(0).GetTextureClamp() : 0;
    g_normaliseTextureU = mode == 0 || mode == 1;
    g_normaliseTextureV = mode == 0 || mode == 2;
  }
  g_glintorInternal_currentOptimisationVertexSet = &vertexSet;
  auto* set = new gxGeometrySetPS2(vertexSet, *used, info);
  set->AddReference();
  g_glintorInternal_currentOptimisationVertexSet = nullptr;
  delete converted;
  return set;
}

// The reference is added only after the read, which ends in a fatal error if the data fails its
// checks.
gxGeometrySet* CreateGeometrySetFromSerialiser(pkSerialiser& s) {
  auto* set = new gxGeometrySetPS2();
  set->Serialise(s);
  set->AddReference();
  return set;
}

// The clip status byte and its context source's change bit.
void SetClipStatus(int clip) {
  g_transformStateSource_clipStatus.MarkChanged();
  *g_transformStateSource_clipStatus.GetData() = clip;
}

// A set whose vertices carry texture coordinates samples its stages: an empty one gets the white "<NULL>"
// texture, not whatever the last draw left on the GS. Stage 1 too with one coordinate set: a dual-texture
// shader makes the second pass's coordinates itself.
void BindSampledEmptyStages(const gxGeometrySetPS2& set) {
  const unsigned int attributes = set.GetVertexAttributeGroup();
  if ((attributes & gxVertexSet::kTextureCoords) == 0) return;
  auto* device = dynamic_cast<gxRenderDevicePS2*>(gxRenderDeviceBase::GetInstance());
  if (device == nullptr) return;
  device->BindNullTextureIfEmpty(0);
  device->BindNullTextureIfEmpty(1);
}

void RenderGeometrySet(gxGeometrySet& geometrySet) {
  auto& set = static_cast<gxGeometrySetPS2&>(geometrySet);
  // The status is put back at the end, so one set's clipping does not carry over to later draws.
  const int entryClip = g_clipStatus;
  gxPS2Internal_UpdateModelToDeviceClipSpaceIfNecessary();
  bool clip = false;
  bool cull = false;
  gxPS2Internal_BoundingBoxVsGuardbandFrustumTest(set.GetBounds(), clip, cull, g_modelToDeviceClipSpace);
  // A box wholly inside the first guard band can still cross the second camera's, so it is tested
  // again. This second test can ask for clipping but not for culling, because cull is false
  // whenever clip is false.
  if (!clip) {
    bool clip2 = false;
    bool cull2 = false;
    gxPS2Internal_BoundingBoxVsGuardbandFrustumTest(set.GetBounds(), clip2, cull2, g_modelToDeviceClipSpaceViaCamera2);
    clip = clip2;
    cull = cull && cull2;
  }
  if (cull) return;
  BindSampledEmptyStages(set);
  // Marking the source as changed can force a context reload, so it is done only when the value
  // differs.
  if ((clip ? 1 : 0) != g_clipStatus) SetClipStatus(clip ? 1 : 0);

  unsigned int block = set.GetShaderBlock();
  // Without a current group the block keeps its special value, and the test below then leaves the
  // active block as it is.
  if (block == kCurrentGroupBlock && g_currentShaderGroup != nullptr)
    block = g_currentShaderGroup->GetVertexFormatShaderBlock(static_cast<gxVertexFormat>(set.GetVertexFormat()));
  if (block < 0x80000000u && block != g_currentShaderBlock) {
    gxShaderManager::SetShaderBlock(block);
    g_currentShaderBlock = block;
  }
  // Shaders are brought up to date first, then their contexts, and only then is the packet call
  // added, since the packet runs with whatever state precedes it in the list. Contexts are
  // reloaded only if a source the active shaders use has changed, or if forced.
  if (!g_isShaderJumpTableValid) gxShaderManager::FlushActiveShaderList();
  if ((g_activeShaderSources & g_shaderSourceChanges) != 0 || g_forceContextLoadForAnyShaders)
    gxShaderManager::FlushActiveShaderContexts();

  // One quadword holds the whole call. The first two words are a DMA call tag and the packet's
  // address; the last two are VIF codes that start the microprogram at rendererMicrocode and wait
  // for it to finish. The packet is not copied, so it must stay in memory until the list has been
  // run.
  std::uint32_t* at = gxPS2Internal_ReserveQuadwords(1);
  at[0] = vp::kDmaCall;
  at[1] = platform::ee::BusAddress(set.GetPacketData());
  at[2] = vp::kMscal | static_cast<std::uint32_t>(rendererMicrocode);
  at[3] = vp::kFlush;
  if (g_clipStatus != entryClip) SetClipStatus(entryClip);
}

// An unknown or null name gives null. A match gives a new object on each request.
gxRenderDeviceExtension* CreateExtension(const char* id) {
  if (id != nullptr && std::strcmp(id, "AnimationExtension") == 0) return new gxAnimationDeviceExtension_PlayStation2();
  return nullptr;
}

unsigned int AttributesOf(const gxVertexSet* set) {
  return set->GetAttributes();
}

// The entries are matched by position, so their order must follow the members of
// gxPS2GeometryOperations.
const gxPS2GeometryOperations kOperations = {
    CreateVertexSet,   DeleteVertexSet, CreateGeometrySet, DeleteGeometrySet, CreateGeometrySetFromSerialiser,
    RenderGeometrySet, CreateExtension,
};

}  // namespace

void gxPS2_RegisterGeometryOperations() {
  gxPS2Internal_SetGeometryOperations(&kOperations);
  g_ps2VertexSetAttributesReader = AttributesOf;
}

// Gives every triangle its own strip of three and joins none, so seven indices yield two records
// and the seventh is dropped. The caller must delete the result.
gxFaceSet* ConvertFaceSetToTriangleStripFormat(gxFaceSet& faceSet) {
  const int triangles = faceSet.GetIndexCount() / 3;
  const unsigned short* in = faceSet.GetIndices();
  std::vector<unsigned short> strips;
  strips.reserve(static_cast<std::size_t>(4 * triangles));
  for (int t = 0; t < triangles; ++t) strips.insert(strips.end(), {3, in[3 * t], in[3 * t + 1], in[3 * t + 2]});
  return new gxFaceSet(gxFaceSet::kTriangleStrips, strips.data(), static_cast<int>(strips.size()));
}

// Takes the box as lowest corner and extent. Clip means that at least one corner lies outside some
// plane; cull means that all eight lie outside the same plane. If four corners give code 0x01 and
// four give 0x02, any is 0x03 and all is 0, so the box is clipped but still drawn.
void gxPS2Internal_BoundingBoxVsGuardbandFrustumTest(const mlVector3D* box, bool& clip, bool& cull,
                                                     const mlMatrix4x4& m) {
  // Scale from clip space to guard-band clip space, per component (the viewport sets it).
  const mlVector4D s = g_clipSpaceToGuardbandClipSpaceScale;
  // Scaling the components of all four rows scales the transformed x, y, z and w by the same
  // factors, so it is done once here and not for each corner.
  auto scaled = [s](const mlVector4D& r) { return mlVector4D(r.x * s.x, r.y * s.y, r.z * s.z, r.w * s.w); };
  const mlMatrix4x4 g(scaled(m.row0), scaled(m.row1), scaled(m.row2), scaled(m.row3));
  const mlVector3D& lo = box[0];
  const mlVector3D& e = box[1];
  const mlVector3D hi(lo.x + e.x, lo.y + e.y, lo.z + e.z);
  const mlVector3D corners[8] = {
      lo, mlVector3D(lo.x + e.x, lo.y, lo.z), mlVector3D(lo.x, lo.y + e.y, lo.z), mlVector3D(lo.x, lo.y, lo.z + e.z),
      hi, mlVector3D(hi.x - e.x, hi.y, hi.z), mlVector3D(hi.x, hi.y - e.y, hi.z), mlVector3D(hi.x, hi.y, hi.z - e.z),
  };
  unsigned int any = 0;
  // Starts with all six plane bits set, so that a bit survives only if every corner has it.
  unsigned int all = 0x3F;
  for (const mlVector3D& c : corners) {
    const mlVector4D p = g.TransformVector(mlVector4D(c.x, c.y, c.z, 1.0f));
    // The magnitude of w keeps the limits in order when w is negative: with w = -2, an x of 1
    // counts as inside.
    const float w = std::fabs(p.w);
    const unsigned int code = (p.x > w ? 0x01u : 0u) | (p.x < -w ? 0x02u : 0u) | (p.y > w ? 0x04u : 0u) |
                              (p.y < -w ? 0x08u : 0u) | (p.z > w ? 0x10u : 0u) | (p.z < -w ? 0x20u : 0u);
    any |= code;
    all &= code;
  }
  clip = any != 0;
  cull = all != 0;
}
