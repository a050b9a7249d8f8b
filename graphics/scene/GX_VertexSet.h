// The shared array of per-vertex attributes behind a mesh (positions, normals, colours, intensities,
// texture coordinates). The render device makes the concrete set and owns its storage; this base holds the
// attribute word and the count and builds loading, saving, transformation and validation on the lock
// interface.
#pragma once
#include "graphics/device/GX_SharedObject.h"
#include "graphics/scene/GX_VertexIterator.h"

class gxColor;
class gxRenderDeviceBase;
class mlTransform;
class mlVector2D;
class mlVector3D;
class pkSerialiser;

class gxVertexSet : public gxSharedResource<8> {
 public:
  // Bits of the attribute word.
  using Attribute = unsigned int;
  static constexpr Attribute kPosition = 0x1;
  static constexpr Attribute kNormal = 0x4;
  static constexpr Attribute kColor = 0x8;
  static constexpr Attribute kTextureCoords = 0x40;
  static constexpr Attribute kIntensity = 0x4000;
  static constexpr Attribute kDirectNormals = 0x20000;
  // Texture stage count minus one.
  static constexpr Attribute kTextureStageField = 0xC0000;
  static constexpr int kTextureStageShift = 18;
  static constexpr Attribute kTangents = 0x100000;
  static constexpr int kMaximumTextureStages = 8;

  enum AccessMode : int { kAccessRead = 0, kAccessWrite = 1, kAccessReadWrite = 2 };

  using TextureCoords = mlVector2D[kMaximumTextureStages];
  using ColorGroup = gxColor[2];
  using Weights = float[8];
  using Tangents = mlVector3D[8];
  using RawVertex = unsigned char[8];

  // The reference count starts at 0; the device raises it to 1, its own reference.
  gxVertexSet(int count, unsigned int attributes, gxRenderDeviceBase& device);
  ~gxVertexSet() override;

  virtual bool IsAttributeSupported(Attribute attribute) const = 0;
  virtual bool IsLocked() const = 0;
  virtual int GetVertexCount() const = 0;
  // 1 with colours, else 0.
  virtual int GetColorCount() const;
  virtual int GetWeightCount() const = 0;
  virtual int GetTextureStageCount() const = 0;
  virtual void LockPosition(AccessMode mode, int first, int last, gxVertexIterator<mlVector3D>& it) = 0;
  virtual void LockNormal(AccessMode mode, int first, int last, gxVertexIterator<mlVector3D>& it) = 0;
  virtual void LockColor(AccessMode mode, int first, int last, gxVertexIterator<gxColor>& it) = 0;
  // The base leaves the iterator as the caller set it.
  virtual void LockColorGroup(AccessMode mode, int first, int last, gxVertexIterator<ColorGroup>& it);
  virtual void LockIntensity(AccessMode mode, int first, int last, gxVertexIterator<float>& it) = 0;
  virtual void LockTextureCoords(AccessMode mode, int first, int last, gxVertexIterator<TextureCoords>& it) = 0;
  virtual void LockWeights(AccessMode mode, int first, int last, gxVertexIterator<Weights>& it) = 0;
  // The base leaves the iterator as the caller set it.
  virtual void LockTangent(AccessMode mode, int first, int last, gxVertexIterator<Tangents>& it);
  // Fatal on the base.
  virtual void LockVertex(AccessMode mode, int first, int last, gxVertexIterator<RawVertex>& it);
  // Ends every lock of the set.
  virtual void Unlock() = 0;
  // Positions through the transform's TransformPoint; normals through TransformVector, then normalised
  // unless exactly zero.
  virtual void Transform(const mlTransform& transform);
  // Position 0, normal +Z, colour white, intensity 1, texture coordinates (0, 0).
  virtual void InitialiseDefaultAttributes();
  virtual gxVertexSet* Clone() const = 0;
  // The versioned arrays inside the "VertexSet" block.
  virtual void Serialise(pkSerialiser& s);
  virtual void Validate();
  virtual void SerialiseNativeData(pkSerialiser& s);

  unsigned int GetAttributes() const { return m_attributes; }
  void SetAttribute(Attribute attribute, bool on);
  int GetRequestedVertexCount() const { return m_requestedCount; }
  gxRenderDeviceBase& GetRenderDevice() const { return *m_device; }
  // Drops one reference: at 0 the set destroys itself; at exactly 1 the device is asked to drop its own
  // reference (DeleteVertexSet), so the last holder's Release ends the set.
  void Release();

  static constexpr int kVersion = 1;

 private:
  unsigned int m_attributes;
  int m_requestedCount;
  gxRenderDeviceBase* m_device;
};

// Stage count from an attribute word: bits 18-19 plus one.
inline int gxVertexSet_StageCountOf(unsigned int attributes) {
  return static_cast<int>((attributes & gxVertexSet::kTextureStageField) >> gxVertexSet::kTextureStageShift) + 1;
}

// Reads or writes the "VertexSet" block. Reading: another block next leaves *set null and the stream
// untouched; otherwise the device makes the set (its own single reference) and the block fills it. No
// device, or one that makes no vertex sets, leaves *set null and the block skipped. Writing: nothing for null.
void gxVertexSetSerialise(gxVertexSet** set, pkSerialiser& s);

// Loaded sets with normals also get direct normals (0x20000) while this is on.
extern bool g_gxVertexSetUseDirectNormals;
