// The console device's editable vertex set: plain arrays of positions, normals, colours, intensities and
// texture coordinates, one array per supported attribute, that geometry-set building compiles into packets.
#pragma once
#include "foundation/maths/ML_Vector2D.h"
#include "foundation/maths/ML_Vector4D.h"
#include "graphics/device/GX_Color.h"
#include "graphics/scene/GX_VertexSet.h"

#include <vector>

class gxVertexSetPS2 : public gxVertexSet {
 public:
  // Positions (0, 0, 0, 1), colours opaque white, intensities 1, texture coordinates (0, 0).
  gxVertexSetPS2(int count, unsigned int attributes, gxRenderDeviceBase& device);
  ~gxVertexSetPS2() override;

  bool IsAttributeSupported(Attribute attribute) const override;
  bool IsLocked() const override { return m_locked; }
  int GetVertexCount() const override { return m_vertexCount; }
  int GetWeightCount() const override { return 0; }
  int GetTextureStageCount() const override { return gxVertexSet_StageCountOf(GetAttributes()); }
  void LockPosition(AccessMode mode, int first, int last, gxVertexIterator<mlVector3D>& it) override;
  void LockNormal(AccessMode mode, int first, int last, gxVertexIterator<mlVector3D>& it) override;
  void LockColor(AccessMode mode, int first, int last, gxVertexIterator<gxColor>& it) override;
  void LockIntensity(AccessMode mode, int first, int last, gxVertexIterator<float>& it) override;
  void LockTextureCoords(AccessMode mode, int first, int last, gxVertexIterator<TextureCoords>& it) override;
  // No weights: an empty iterator.
  void LockWeights(AccessMode mode, int first, int last, gxVertexIterator<Weights>& it) override;
  void Unlock() override { m_locked = false; }
  // A set of the same count and attributes from the device, every array both have copied.
  gxVertexSet* Clone() const override;

  int GetBytesPerVertex() const { return m_bytesPerVertex; }

 private:
  template <typename T, typename E>
  void Lock(std::vector<E>& array, int first, int stride, gxVertexIterator<T>& it);

  bool m_locked = false;
  std::vector<mlVector4D> m_positions;
  std::vector<mlVector4D> m_normals;
  // All stages of one vertex together.
  std::vector<mlVector2D> m_texCoords;
  std::vector<gxColor> m_colours;
  std::vector<float> m_intensities;
  int m_vertexCount;
  int m_bytesPerVertex = 0;
};
