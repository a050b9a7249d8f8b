/*
 * Gives the recording device working resources: each override first calls the base method, then
 * makes, changes or frees a real object. SetRenderState and SetMaterial keep the current state in
 * the device, and GetStateBlock copies it, with the bound textures, into a block made earlier by
 * CreateStateBlock or CloneStateBlock. Vertex and geometry sets are freed when their last
 * reference goes, state blocks at once.
 */
#include "tests/support/TS_RecordingMeshDevice.h"

#include "foundation/maths/ML_Vector2D.h"
#include "foundation/maths/ML_Vector3D.h"
#include "graphics/device/GX_Color.h"
#include "graphics/scene/GX_FaceSet.h"
#include "graphics/scene/GX_GeometryDescription.h"

#include <cstring>

namespace {

// The state number that SetRenderState takes as the choice of stage instead of storing it.
constexpr int kTextureStageState = 16;

}  // namespace

tsTexture::tsTexture(const char* name, int palettes, int alphaBits) : gxTexture(name, name), m_palettes(palettes) {
  m_pixelFormat.alpha.bits = static_cast<std::uint8_t>(alphaBits);
}

void tsTexture::SetActivePalette(int palette) {
  m_active = palette;
  paletteHistory.push_back(palette);
}

// The base class makes the archive the instance and clears it again.
tsTextureArchive::tsTextureArchive() = default;
tsTextureArchive::~tsTextureArchive() = default;

// Keeps the pointer without taking a reference, and a second texture of the same name replaces the
// first.
void tsTextureArchive::Add(gxTexture* texture) {
  m_textures[texture->GetName().c_str()] = texture;
}

gxTexture* tsTextureArchive::GetTexture(const char* name) {
  auto found = m_textures.find(name);
  return found == m_textures.end() ? nullptr : found->second;
}

void tsGeometrySet::GetDescription(gxGeometryDescription& description) {
  description.words[0] = 1;
}

gxVertexSet* tsRecordingMeshDevice::CreateVertexSet(int vertexCount, unsigned int componentFlags) {
  // Called ahead of the switch, so the base device sees the request even when null is returned.
  tsRecordingDevice::CreateVertexSet(vertexCount, componentFlags);
  if (!vertexSetsEnabled) return nullptr;
  return tsMakeVertexSet(vertexCount, componentFlags, *this);
}

void tsRecordingMeshDevice::DeleteVertexSet(gxVertexSet* vertexSet) {
  tsRecordingDevice::DeleteVertexSet(vertexSet);
  if (vertexSet && vertexSet->RemoveReference() == 0) delete vertexSet;
}

gxGeometrySet* tsRecordingMeshDevice::CreateGeometrySet(gxVertexSet& vertexSet, gxFaceSet& faceSet,
                                                        const gxGeometrySetInfo& info) {
  tsRecordingDevice::CreateGeometrySet(vertexSet, faceSet, info);
  auto* set = new tsGeometrySet;
  // Only the address is kept, so the vertex set must outlive any look at it through this set.
  set->vertexSet = &vertexSet;
  set->info = info;
  // Three indices per triangle, so 4 triangles need 12 ints. The room must be there before the
  // face set writes into it.
  set->triangles.resize(static_cast<std::size_t>(3 * faceSet.GetTriangleCount()));
  faceSet.GetTriangleIndexArray(set->triangles.data());
  set->vertexCount = faceSet.GetVertexReferenceCount();
  set->AddReference();
  return set;
}

void tsRecordingMeshDevice::DeleteGeometrySet(gxGeometrySet* geometrySet) {
  tsRecordingDevice::DeleteGeometrySet(geometrySet);
  if (geometrySet && geometrySet->RemoveReference() == 0) delete geometrySet;
}

void* tsRecordingMeshDevice::CreateStateBlock() {
  tsRecordingDevice::CreateStateBlock();
  if (!stateBlocksEnabled) return nullptr;
  ++liveStateBlocks;
  return new tsStateBlock;
}

void tsRecordingMeshDevice::DeleteStateBlock(void* stateBlock) {
  tsRecordingDevice::DeleteStateBlock(stateBlock);
  // Null, which CreateStateBlock returns when disabled, must not lower the live count.
  if (stateBlock == nullptr) return;
  --liveStateBlocks;
  delete static_cast<tsStateBlock*>(stateBlock);
}

void* tsRecordingMeshDevice::CloneStateBlock(void* stateBlock) {
  tsRecordingDevice::CloneStateBlock(stateBlock);
  if (stateBlock == nullptr) return nullptr;
  ++liveStateBlocks;
  // The copy carries the recorded flag and geometry set pointer too, and needs its own
  // DeleteStateBlock.
  return new tsStateBlock(*static_cast<tsStateBlock*>(stateBlock));
}

void tsRecordingMeshDevice::GetStateBlock(void* stateBlock) {
  tsRecordingDevice::GetStateBlock(stateBlock);
  auto& block = *static_cast<tsStateBlock*>(stateBlock);
  for (int stage = 0; stage < 2; ++stage) {
    block.texture[stage] = gxRenderDeviceBase::GetTexture(stage);
    // With no texture bound, or one that isn't a tsTexture, the cast gives null and the palette is
    // noted as 0.
    const auto* texture = dynamic_cast<const tsTexture*>(block.texture[stage]);
    block.palette[stage] = texture ? texture->GetActivePalette() : 0;
    // A state never set on this stage reads as 0, because the map's operator[] adds a zero entry.
    block.pixelBlend[stage] = m_states[stage][gxRenderState_PixelBlend];
    block.textureBlend[stage] = m_states[stage][gxRenderState_TextureBlend];
    block.textureClamp[stage] = m_states[stage][gxRenderState_TextureClamp];
  }
  block.material = m_material;
  block.recorded = true;
}

void tsRecordingMeshDevice::ApplyGeometrySetToStateBlock(void* stateBlock, gxGeometrySet* geometrySet) {
  tsRecordingDevice::ApplyGeometrySetToStateBlock(stateBlock, geometrySet);
  static_cast<tsStateBlock*>(stateBlock)->geometrySet = geometrySet;
}

int tsRecordingMeshDevice::OptimiseStateBlock(void* previous, void* next) {
  tsRecordingDevice::OptimiseStateBlock(previous, next);
  // The answer is the test's choice; neither block is examined.
  return optimiseStateBlockAnswer ? 1 : 0;
}

void tsRecordingMeshDevice::SetMaterial(const gxMaterial& material) {
  tsRecordingDevice::SetMaterial(material);
  m_material = material;
}

void tsRecordingMeshDevice::SetRenderState(gxRenderState state, int value) {
  tsRecordingDevice::SetRenderState(state, value);
  if (state == kTextureStageState) {
    // The stage stays chosen for all later states until it is set again. After value 1 they go to
    // stage 1; any other value, 2 included, selects stage 0.
    m_stage = value == 1 ? 1 : 0;
    return;
  }
  m_states[m_stage][state] = value;
}
