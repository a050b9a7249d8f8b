// One drawable part of a mesh surface: its face set into the mesh's vertex set, the device geometry set
// built from them, its surface properties and one render-state block per texture palette. Its share of
// the mesh's data in scene files and of the optimisation.
#pragma once
#include "graphics/scene/GX_BoundingBox.h"
#include "graphics/scene/GX_GeometryDescription.h"

class gxFaceSet;
class gxGeometrySet;
class gxMaterial;
class gxMeshSurface;
class gxRenderDeviceBase;
class gxSceneOptimiserInfo;
class gxSurfaceProperties;
class gxTexture;
class gxVertexSet;
class mlVector3D;
class pkSerialiser;

class gxMeshElement {
 public:
  // Bits of the attribute word.
  static constexpr unsigned int kConstructed = 0x1;
  static constexpr unsigned int kKeepSurfaceProperties = 0x2;
  static constexpr unsigned int kKeepFaceSet = 0x4;
  static constexpr unsigned int kKeepGeometrySet = 0x8;
  static constexpr unsigned int kExplicitPixelBlend = 0x10;
  static constexpr unsigned int kInDetailLevel = 0x20;
  static constexpr unsigned int kDualTextureGeometry = 0x80;
  static constexpr unsigned int kOwnsStateBlocks = 0x100;
  static constexpr unsigned int kBlockList = 0x200;
  static constexpr unsigned int kUserTypeMask = 0xFF000000;
  // The bits scene files carry.
  static constexpr unsigned int kStoredAttributes = 0xFFFF0011;
  static constexpr int kVersion = 4;

  // Default surface properties given the texture (stage 0) and the material; attributes 0x1 | 0x100.
  gxMeshElement(const gxMaterial& material, gxTexture* texture);
  // Shares the geometry set, copies the face set and surface properties; no state block.
  gxMeshElement(const gxMeshElement& other);
  gxMeshElement& operator=(const gxMeshElement& other);
  ~gxMeshElement();

  gxFaceSet* GetFaceSet() const { return m_faceSet; }
  // The element owns the face set from then on.
  void SetFaceSet(gxFaceSet* faceSet) { m_faceSet = faceSet; }
  // Destroys the face set.
  void DeleteFaceSet();
  gxGeometrySet* GetGeometrySet() const { return m_geometrySet; }
  void SetGeometrySet(gxGeometrySet* geometrySet);
  gxSurfaceProperties* GetSurfaceProperties() const { return m_surfaceProperties; }
  // Destroys the surface properties.
  void DeleteSurfaceProperties();
  unsigned int GetAttributes() const { return m_attributes; }
  void SetAttribute(unsigned int attribute, bool on);
  void SetUserType(int type);

  // Blocks: the one for the active index, clamped to the block count (null when none).
  void* GetCurrentRenderStateBlock() const;
  int GetRenderStateBlockCount() const;
  // The active index's exact slot (fatal when it is not below the block count); an owned block replaced by
  // a different one is deleted through the device.
  void SetRenderStateBlock(void* block);
  // At least 1: shrinking deletes the owned blocks past the new count; one block is held without a list.
  void SetRenderStateBlockCount(int count);

  gxGeometryDescription GetDescription() const;
  // The element's data in scene files (version 4). Reading checks the face set against `vertexCount` (-1:
  // not known).
  void Serialise(pkSerialiser& s, int vertexCount = -1);
  // Builds or discards the geometry set and the state blocks as the option flags say.
  void Optimise(gxVertexSet* vertexSet, gxSceneOptimiserInfo& info, gxMeshSurface& mesh);

  // Selects the block of elements with several; drawing clamps it to each element's count.
  static int s_activeRenderStateBlockIndex;

 private:
  struct BlockList;
  void*& ExactSlot();
  void DeleteExactSlotBlock();
  void DeleteBlock(void* block) const;

  gxFaceSet* m_faceSet = nullptr;
  gxGeometrySet* m_geometrySet = nullptr;
  void* m_renderStateBlock = nullptr;
  gxSurfaceProperties* m_surfaceProperties = nullptr;
  unsigned int m_attributes = 0;
};

// Unless g_hackAllowNoRenderState: the element's current block, or else its material and surface.
void gxInternal_ApplyMeshElementRenderState(gxRenderDeviceBase* device, gxMeshElement& element);
// The box around every vertex the face set draws; the starting box (lower corner -3.4028235e37 on each
// axis, upper 3.4028235e37) when it draws none.
gxBoundingBox gxMeshElement_GetBoundingBox(gxVertexSet& vertexSet, gxFaceSet& faceSet);
void AccumulateBoundingBox(gxBoundingBox& box, const mlVector3D& point);

// The render state of elements is not applied at all on the ordinary drawing path.
extern bool g_hackAllowNoRenderState;
// The element whose geometry set is being built, for the device.
extern gxMeshElement* g_glintorInternal_currentOptimisationMeshElement;
extern bool g_gxInternalHack_useDualTextureStripLengths;
extern bool g_gxInternalHack_ignoreSecondPassTextureCoords;
extern unsigned int g_attributeMask;
