// A particle effect fed from a buffer of points (position and normal or size/velocity per point), filled from
// a vertex set at construction and moved point by point by its owner.
#pragma once
#include "graphics/effects/GX_ParticleEffect_DataDriven.h"

class gxVertexSet;
class mlVector3D;
class mlVector4D;

class gxxParticleEffect_VertexBuffer : public gxxParticleEffect_DataDriven {
 public:
  // A null vertex set leaves the effect without a point buffer.
  gxxParticleEffect_VertexBuffer(const char* pipelineName, gxVertexSet* vertexSet);
  // The point buffer goes back through the device's deferred frees: the list in flight may still read it.
  ~gxxParticleEffect_VertexBuffer() override;

  // Ignored for an index outside the points or without a point buffer.
  void SetPoint(int index, const mlVector3D& position, float size, const mlVector3D* velocity);
  int GetPointCount() const { return m_pointCount; }
  const mlVector4D* GetPoints() const { return m_points; }

 private:
  mlVector4D* m_points = nullptr;
  int m_pointCount = 0;
  bool m_dmaMemory = false;  // taken from the console device's DMA memory
};
