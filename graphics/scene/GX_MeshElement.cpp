/*
 * Holds the resources of one drawable piece and turns them into device state. Serialise moves them
 * to and from a scene file, Optimise builds the geometry set from vertices and faces and fills a
 * state block for each palette, and drawing applies the current block or, failing that, the
 * material and surface. The face set and surface properties belong to one element, while the
 * geometry set is reference counted and may be shared. Which block is meant depends on
 * s_activeRenderStateBlockIndex, which all elements share, so code here that changes it puts it
 * back.
 */
#include "graphics/scene/GX_MeshElement.h"

#include "files/PK_Serialiser.h"
#include "foundation/maths/ML_Vector3D.h"
#include "foundation/support/QOR_FatalError.h"
#include "foundation/support/QOR_MemoryAllocationContext.h"
#include "graphics/device/GX_PS2DisplayList.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_RenderStateManager.h"
#include "graphics/device/GX_Texture.h"
#include "graphics/device/GX_TextureArchive.h"
#include "graphics/scene/GX_FaceSet.h"
#include "graphics/scene/GX_GeometrySet.h"
#include "graphics/scene/GX_MeshElementBehaviour.h"
#include "graphics/scene/GX_SceneOptimiser.h"
#include "graphics/scene/GX_Serialise.h"
#include "graphics/scene/GX_SurfaceProperties.h"
#include "graphics/scene/GX_VertexSet.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Surface properties and face sets come from the top of the normal pool; block lists from the normal pool.
constexpr int kElementPoolSet = 32;
constexpr int kBlockListPoolSet = 16;
// The versions that changed the element's data: a texture name (2 only), the material inside the element
// (below 3), surface properties (3), stored attributes (4).
constexpr int kElementVersionTextureName = 2;
constexpr int kElementVersionSurface = 3;
constexpr int kElementVersionAttributes = 4;
// Optimiser flags of the element pass.
constexpr unsigned int kElementBuildGeometry = 0x2;
constexpr unsigned int kElementBuildStateBlocks = 0x200;
constexpr unsigned int kElementDiscardGeometry = 0x800;
constexpr unsigned int kElementDiscardStateBlocks = 0x1000;
constexpr float kElementBoxStart = 3.4028235e37f;

// Geometry flags from surface attributes, in the surface bits' order.
struct ElementGeometryFlag {
  unsigned int surface;
  unsigned int geometry;
};
constexpr ElementGeometryFlag kElementGeometryFlags[] = {
    {0x1, 0x1},    {0x4, 0x4},    {0x8, 0x8},     {0x10, 0x40},   {0x20, 0x80},
    {0x40, 0x100}, {0x80, 0x200}, {0x100, 0x400}, {0x200, 0x800},
};
// Stage 1 without a texture also gives this flag.
constexpr unsigned int kElementNoSecondTextureFlag = 0x8;

gxSurfaceProperties* NewSurfaceProperties(const gxSurfaceProperties* from) {
  qorMemoryAllocationContext context(kElementPoolSet);
  return from ? new gxSurfaceProperties(*from) : new gxSurfaceProperties;
}

gxFaceSet* CopyFaceSet(const gxFaceSet* from) {
  if (from == nullptr) return nullptr;
  qorMemoryAllocationContext context(kElementPoolSet);
  return new gxFaceSet(*from);
}

// Attributes 0x11 give 0x1 | 0x40 = 0x41, or 0x49 when stage 1 has no texture. Without surface
// properties the result is 0, without that extra flag too.
unsigned int GeometryFlagsOf(const gxSurfaceProperties* surface) {
  if (surface == nullptr) return 0;
  unsigned int flags = 0;
  for (const ElementGeometryFlag& entry : kElementGeometryFlags) {
    if (surface->GetAttributes() & entry.surface) flags |= entry.geometry;
  }
  if (surface->GetTexture(1) == nullptr) flags |= kElementNoSecondTextureFlag;
  return flags;
}

// A texture's palettes; a texture that reports none has its one image.
int PaletteCountOf(const gxTexture* texture) {
  return texture ? std::max(texture->GetPaletteCount(), 1) : 1;
}

}  // namespace

// Variable in length: blocks[1] is just the start of an array of count pointers allocated in the
// same piece of memory. m_renderStateBlock points to one of these when kBlockList is set and to
// the block itself otherwise, so it has to be read together with that bit.
struct gxMeshElement::BlockList {
  int count;
  void* blocks[1];
};

int gxMeshElement::s_activeRenderStateBlockIndex = 0;
bool g_hackAllowNoRenderState = false;
gxMeshElement* g_glintorInternal_currentOptimisationMeshElement = nullptr;
bool g_gxInternalHack_useDualTextureStripLengths = false;
bool g_gxInternalHack_ignoreSecondPassTextureCoords = false;
unsigned int g_attributeMask = 0;

gxMeshElement::gxMeshElement(const gxMaterial& material, gxTexture* texture)
    : m_surfaceProperties(NewSurfaceProperties(nullptr)), m_attributes(kConstructed | kOwnsStateBlocks) {
  m_surfaceProperties->SetTexture(0, texture);
  m_surfaceProperties->SetMaterial(material);
}

// The new element starts with a null block pointer, so kBlockList must not come across: the
// pointer would be read as a list. kOwnsStateBlocks is set whatever the source had, as blocks
// given to the copy later are its own.
gxMeshElement::gxMeshElement(const gxMeshElement& other)
    : m_faceSet(CopyFaceSet(other.m_faceSet)),
      m_geometrySet(other.m_geometrySet),
      m_surfaceProperties(other.m_surfaceProperties ? NewSurfaceProperties(other.m_surfaceProperties) : nullptr),
      m_attributes((other.m_attributes & ~kBlockList) | kOwnsStateBlocks) {
  if (m_geometrySet) m_geometrySet->AddReference();
}

// The incoming geometry set gains its reference before the old one is released, so assigning
// between elements that share a set cannot destroy it. The active slot is emptied while
// m_attributes still says whether this element owns its blocks. The active index must be below
// this element's block count, or ExactSlot stops the program.
gxMeshElement& gxMeshElement::operator=(const gxMeshElement& other) {
  if (this == &other) return *this;
  if (other.m_geometrySet) other.m_geometrySet->AddReference();
  if (m_geometrySet) m_geometrySet->Release();
  m_geometrySet = other.m_geometrySet;
  DeleteExactSlotBlock();
  delete m_faceSet;
  m_faceSet = CopyFaceSet(other.m_faceSet);
  delete m_surfaceProperties;
  m_surfaceProperties = other.m_surfaceProperties ? NewSurfaceProperties(other.m_surfaceProperties) : nullptr;
  // The block layout stays this element's own: only a list keeps 0x200.
  m_attributes = (other.m_attributes & ~kBlockList) | (m_attributes & kBlockList);
  return *this;
}

gxMeshElement::~gxMeshElement() {
  // The device reads the last element optimised when it builds geometry later: never a destroyed one.
  if (g_glintorInternal_currentOptimisationMeshElement == this)
    g_glintorInternal_currentOptimisationMeshElement = nullptr;
  delete m_surfaceProperties;
  delete m_faceSet;
  if (m_geometrySet) m_geometrySet->Release();
  SetRenderStateBlockCount(1);
  DeleteBlock(m_renderStateBlock);
  m_renderStateBlock = nullptr;
}

void gxMeshElement::DeleteFaceSet() {
  delete m_faceSet;
  m_faceSet = nullptr;
}

void gxMeshElement::DeleteSurfaceProperties() {
  delete m_surfaceProperties;
  m_surfaceProperties = nullptr;
}

// The test for the same set matters because Release comes first: it might drop the last reference
// just before it was to be added again.
void gxMeshElement::SetGeometrySet(gxGeometrySet* geometrySet) {
  if (geometrySet == m_geometrySet) return;
  if (m_geometrySet) m_geometrySet->Release();
  m_geometrySet = geometrySet;
  if (m_geometrySet) m_geometrySet->AddReference();
}

void gxMeshElement::SetAttribute(unsigned int attribute, bool on) {
  m_attributes = on ? (m_attributes | attribute) : (m_attributes & ~attribute);
}

void gxMeshElement::SetUserType(int type) {
  m_attributes = (m_attributes & ~kUserTypeMask) | (static_cast<unsigned int>(type) << 24);
}

int gxMeshElement::GetRenderStateBlockCount() const {
  return (m_attributes & kBlockList) ? static_cast<const BlockList*>(m_renderStateBlock)->count : 1;
}

// Tolerant lookup for drawing: with 4 blocks an active index of 6 gives slot 3 and -1 gives slot
// 0, so elements with different palette counts can be drawn under one index.
void* gxMeshElement::GetCurrentRenderStateBlock() const {
  if (!(m_attributes & kBlockList)) return m_renderStateBlock;
  const auto* list = static_cast<const BlockList*>(m_renderStateBlock);
  const int index = std::clamp(s_activeRenderStateBlockIndex, 0, list->count - 1);
  return list->blocks[index];
}

// Strict counterpart of GetCurrentRenderStateBlock for writing, where clamping would overwrite
// another palette's block. The reference points into the element or its list, so it must not be
// kept over SetRenderStateBlockCount, which replaces the list.
void*& gxMeshElement::ExactSlot() {
  const int count = GetRenderStateBlockCount();
  if (s_activeRenderStateBlockIndex < 0 || s_activeRenderStateBlockIndex >= count) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString("gxMeshElement: active state block %d of %d\n",
                                                                s_activeRenderStateBlockIndex, count));
    qorFatalErrorMinimal();
  }
  if (!(m_attributes & kBlockList)) return m_renderStateBlock;
  return static_cast<BlockList*>(m_renderStateBlock)->blocks[s_activeRenderStateBlockIndex];
}

void gxMeshElement::DeleteBlock(void* block) const {
  if (block == nullptr || !(m_attributes & kOwnsStateBlocks)) return;
  gxInternal_GetRenderDevice("gxMeshElement").DeleteStateBlock(block);
}

void gxMeshElement::DeleteExactSlotBlock() {
  void*& slot = ExactSlot();
  DeleteBlock(slot);
  slot = nullptr;
}

void gxMeshElement::SetRenderStateBlock(void* block) {
  void*& slot = ExactSlot();
  // Optimise hands back the block already in the slot after refilling it; without this test it
  // would be deleted and then stored.
  if (slot == block) return;
  DeleteBlock(slot);
  slot = block;
}

void gxMeshElement::SetRenderStateBlockCount(int count) {
  const int wanted = std::max(count, 1);
  const int current = GetRenderStateBlockCount();
  if (wanted == current) return;
  if (wanted < current) {
    // DeleteExactSlotBlock works on the active index, so the loop borrows it and restores it.
    // Going from 4 blocks to 2 deletes slots 2 and 3 while the old list still stands.
    const int saved = s_activeRenderStateBlockIndex;
    for (int i = wanted; i < current; ++i) {
      s_activeRenderStateBlockIndex = i;
      DeleteExactSlotBlock();
    }
    s_activeRenderStateBlockIndex = saved;
  }
  if (wanted == 1) {
    auto* list = static_cast<BlockList*>(m_renderStateBlock);
    m_renderStateBlock = list->blocks[0];
    {
      qorMemoryAllocationContext context(kBlockListPoolSet);
      ::operator delete(list);
    }
    m_attributes &= ~kBlockList;
    return;
  }
  const std::size_t bytes = offsetof(BlockList, blocks) + sizeof(void*) * static_cast<std::size_t>(wanted);
  BlockList* list;
  {
    qorMemoryAllocationContext context(kBlockListPoolSet);
    list = static_cast<BlockList*>(::operator new(bytes));
  }
  // Zeroed so that slots beyond the copied ones are null, which makes Optimise create a block for
  // them.
  std::memset(static_cast<void*>(list), 0, bytes);
  list->count = wanted;
  if (!(m_attributes & kBlockList)) {
    list->blocks[0] = m_renderStateBlock;
    m_attributes |= kBlockList;
  } else {
    auto* old = static_cast<BlockList*>(m_renderStateBlock);
    for (int i = 0; i < std::min(wanted, current); ++i) list->blocks[i] = old->blocks[i];
    qorMemoryAllocationContext context(kBlockListPoolSet);
    ::operator delete(old);
  }
  m_renderStateBlock = list;
}

gxGeometryDescription gxMeshElement::GetDescription() const {
  gxGeometryDescription description;
  gxGeometryDescriptionReset(description);
  if (m_geometrySet) m_geometrySet->GetDescription(description);
  return description;
}

// One routine reads and writes, so the order of the steps is the file layout. Version 2 holds
// texture name, material, geometry set and face set; version 3 drops the first two and adds
// surface properties at the end; version 4 adds attributes after them. An absent part writes no
// block, and the reader peeks at the block type to tell.
void gxMeshElement::Serialise(pkSerialiser& s, int vertexCount) {
  const bool reading = s.Input();
  const int version = gxSerialiseVersion(s, kVersion, kVersionAtMost);
  if (version == kElementVersionTextureName) {
    qorString name;
    if (!reading && m_surfaceProperties && m_surfaceProperties->GetTexture(0))
      name = m_surfaceProperties->GetTexture(0)->GetName();
    s.TextFormatting("Texture\t");
    s.StringData(name);
    s.TextNewLine();
    if (reading && m_surfaceProperties) {
      gxTextureArchive* archive = gxTextureArchive::GetInstance();
      m_surfaceProperties->SetTexture(0, !name.empty() && archive ? archive->GetTexture(name.c_str()) : nullptr);
    }
  }
  if (version < kElementVersionSurface) {
    if (m_surfaceProperties == nullptr) m_surfaceProperties = NewSurfaceProperties(nullptr);
    gxMaterial material = m_surfaceProperties->GetMaterial();
    gxSerialise(s, material);
    m_surfaceProperties->SetMaterial(material);
  }
  if (reading) {
    if (s.PeekBlockType() == "GeometrySet") {
      gxGeometrySet* loaded = gxInternal_CreateGeometrySetFromSerialiser(s);
      if (m_geometrySet) m_geometrySet->Release();
      m_geometrySet = loaded;
      if (m_geometrySet) m_geometrySet->AddReference();
    }
  } else if (m_geometrySet) {
    m_geometrySet->Serialise(s);
  }
  if (reading) {
    DeleteFaceSet();
    if (s.PeekBlockType() == "MeshFaceSet") {
      qorMemoryAllocationContext context(kElementPoolSet);
      m_faceSet = new gxFaceSet(gxFaceSet::kTriangleList);
    }
  }
  if (m_faceSet) m_faceSet->Serialise(s, vertexCount);
  if (version >= kElementVersionSurface) {
    if (reading) {
      DeleteSurfaceProperties();
      if (s.PeekBlockType() == "SurfaceProperties") m_surfaceProperties = NewSurfaceProperties(nullptr);
    }
    if (m_surfaceProperties) m_surfaceProperties->Serialise(s);
  }
  if (version >= kElementVersionAttributes) {
    // Bits outside 0xFFFF0011 describe this object in memory. Letting the file change kBlockList,
    // for one, would make m_renderStateBlock be read in the wrong layout.
    unsigned int stored = m_attributes & kStoredAttributes;
    gxSerialiseUnsignedInt(s, stored, "attributes");
    if (reading) m_attributes = (m_attributes & ~kStoredAttributes) | (stored & kStoredAttributes);
  }
  // Has to follow the attributes, since they say whether the blend was chosen explicitly.
  // Otherwise it is derived from the texture and material, on writing as well as on reading.
  if (!(m_attributes & kExplicitPixelBlend) && m_surfaceProperties) {
    m_surfaceProperties->GetRenderStateGroup(0).SetPixelBlend(gxRenderStateManager::GetDefaultPixelBlend(
        m_surfaceProperties->GetTexture(0), &m_surfaceProperties->GetMaterial()));
  }
}

// Discards run before builds, so setting both flags rebuilds. The geometry step needs a vertex set
// and a face set, and the block step needs surface properties; a missing one skips that step
// without an error.
void gxMeshElement::Optimise(gxVertexSet* vertexSet, gxSceneOptimiserInfo& info, gxMeshSurface& mesh) {
  gxRenderDeviceBase& device = gxInternal_GetRenderDevice("gxMeshElement::Optimise");
  const unsigned int flags = info.flags;
  g_glintorInternal_currentOptimisationMeshElement = this;
  if ((flags & kElementDiscardGeometry) && !(m_attributes & kKeepGeometrySet)) SetGeometrySet(nullptr);
  if (flags & kElementDiscardStateBlocks) DeleteExactSlotBlock();
  if ((flags & kElementBuildGeometry) && !(m_attributes & kKeepGeometrySet) && vertexSet && m_faceSet) {
    const gxGeometrySetInfo geometryInfo = {GeometryFlagsOf(m_surfaceProperties), g_attributeMask};
    if (m_surfaceProperties) device.SetMaterial(m_surfaceProperties->GetMaterial());
    // The two globals are raised just around CreateGeometrySet and put back afterwards, so that
    // elements without kDualTextureGeometry are built with the caller's values.
    const bool savedStripLengths = g_gxInternalHack_useDualTextureStripLengths;
    const bool savedSecondPass = g_gxInternalHack_ignoreSecondPassTextureCoords;
    if (m_attributes & kDualTextureGeometry) {
      g_gxInternalHack_useDualTextureStripLengths = true;
      g_gxInternalHack_ignoreSecondPassTextureCoords = true;
    }
    if (m_geometrySet) m_geometrySet->Release();
    m_geometrySet = device.CreateGeometrySet(*vertexSet, *m_faceSet, geometryInfo);
    if (m_geometrySet) m_geometrySet->AddReference();
    g_gxInternalHack_useDualTextureStripLengths = savedStripLengths;
    g_gxInternalHack_ignoreSecondPassTextureCoords = savedSecondPass;
  }
  if (!(flags & kElementBuildStateBlocks) || m_surfaceProperties == nullptr) return;
  gxMeshElementBehaviour* behaviour = gxMeshElementBehaviour::s_defaultBehaviour;
  // A refusal empties the active slot, so drawing that finds no block falls back to material and
  // surface.
  if (behaviour && !behaviour->Optimise(mesh, *this, info)) {
    DeleteExactSlotBlock();
    return;
  }
  gxTexture* texture0 = m_surfaceProperties->GetTexture(0);
  gxTexture* texture1 = m_surfaceProperties->GetTexture(1);
  const int palettes0 = PaletteCountOf(texture0);
  const int palettes1 = PaletteCountOf(texture1);
  // One index picks the palette for both stages, so two textures with several palettes cannot be
  // paired. A null texture or one that reports no palettes counts as 1.
  if (palettes0 >= 2 && palettes1 >= 2) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gxMeshElement::Optimise: both textures have palettes (%d and %d)\n", palettes0, palettes1));
    qorFatalErrorMinimal();
  }
  const int palettes = std::max(palettes0, palettes1);
  // The count can grow here but not shrink: 3 palettes with 1 block give 3 slots, while 2 palettes
  // with 4 blocks leave 4 and refill slots 0 and 1.
  SetRenderStateBlockCount(std::max(palettes, GetRenderStateBlockCount()));
  const int savedIndex = s_activeRenderStateBlockIndex;
  for (int i = 0; i < palettes; ++i) {
    s_activeRenderStateBlockIndex = i;
    void* block = GetCurrentRenderStateBlock();
    if (block == nullptr) block = device.CreateStateBlock();
    if (block == nullptr) continue;
    std::uint32_t* const savedTask = currentVU1Task;
    device.SetTexture(0, nullptr);
    // Each stage is emptied before its palette changes and bound again afterwards, so the device
    // gets the texture with palette i already active.
    if (palettes0 >= 2) texture0->SetActivePalette(i);
    device.SetTexture(0, texture0);
    device.SetTexture(1, nullptr);
    if (palettes1 >= 2) texture1->SetActivePalette(i);
    device.SetTexture(1, texture1);
    gxRenderStateManager::ApplyStateGroup(m_surfaceProperties->GetRenderStateGroup(0), 0);
    if (m_surfaceProperties->GetAttributes() & gxSurfaceProperties::kAttributeSecondGroup)
      gxRenderStateManager::ApplyStateGroup(m_surfaceProperties->GetRenderStateGroup(1), 1);
    device.SetMaterial(m_surfaceProperties->GetMaterial());
    device.GetStateBlock(block);
    if (m_geometrySet) device.ApplyGeometrySetToStateBlock(block, m_geometrySet);
    if (palettes0 >= 2) texture0->SetActivePalette(0);
    if (palettes1 >= 2) texture1->SetActivePalette(0);
    SetRenderStateBlock(block);
    if (!g_gxPS2_simpleStateBlockModeEnabled) currentVU1Task = savedTask;
  }
  s_activeRenderStateBlockIndex = savedIndex;
}

// A block takes the place of the material and surface calls. With neither a block nor surface
// properties nothing is set, and the device keeps the state it had.
void gxInternal_ApplyMeshElementRenderState(gxRenderDeviceBase* device, gxMeshElement& element) {
  if (g_hackAllowNoRenderState) return;
  if (void* block = element.GetCurrentRenderStateBlock()) {
    device->SetStateBlock(block);
    return;
  }
  if (gxSurfaceProperties* surface = element.GetSurfaceProperties()) {
    device->SetMaterial(surface->GetMaterial());
    surface->Apply(element);
  }
}

// The else relies on lower not exceeding upper: a point above upper then cannot also be below
// lower. The box must therefore start from a real point, not from an inverted box.
void AccumulateBoundingBox(gxBoundingBox& box, const mlVector3D& point) {
  for (int axis = 0; axis < 3; ++axis) {
    if (point[axis] > box.upper[axis]) {
      box.upper[axis] = point[axis];
    } else if (point[axis] < box.lower[axis]) {
      box.lower[axis] = point[axis];
    }
  }
}

// The starting box already spans everything, so no point could enlarge it; the first vertex
// visited replaces both corners and later ones extend them. If the lock yields no valid iterator,
// the starting box is returned.
gxBoundingBox gxMeshElement_GetBoundingBox(gxVertexSet& vertexSet, gxFaceSet& faceSet) {
  gxBoundingBox box = {mlVector3D(-kElementBoxStart, -kElementBoxStart, -kElementBoxStart),
                       mlVector3D(kElementBoxStart, kElementBoxStart, kElementBoxStart)};
  gxVertexIterator<mlVector3D> positions;
  vertexSet.LockPosition(gxVertexSet::kAccessRead, 0, vertexSet.GetVertexCount() - 1, positions);
  bool first = true;
  auto visit = [&](int index) {
    if (!positions.IsValid()) return;
    if (first) {
      box.lower = box.upper = positions[index];
      first = false;
    } else {
      AccumulateBoundingBox(box, positions[index]);
    }
  };
  const int groups = faceSet.GetFaceGroupCount();
  for (int g = 0; g < groups; ++g) {
    const gxFaceGroup group = faceSet.GetFaceGroup(g);
    const unsigned short* at = group.indices + group.offset;
    if (group.primitiveType == gxFaceSet::kTriangleList) {
      for (int k = 0; k < 3; ++k) visit(at[k]);
    } else {
      // A strip stores its index count first, then the indices. A count of 5 gives triangles at k
      // = 0, 1 and 2; a count below 3 gives none, so its vertices do not affect the box.
      const int length = at[0];
      for (int k = 0; k + 2 < length; ++k) {
        // Odd triangles swap their first two corners to keep one winding: indices a b c d give a b
        // c, then c b d.
        const bool swapped = k & 1;
        visit(at[1 + k + (swapped ? 1 : 0)]);
        visit(at[1 + k + (swapped ? 0 : 1)]);
        visit(at[1 + k + 2]);
      }
    }
  }
  vertexSet.Unlock();
  return box;
}
