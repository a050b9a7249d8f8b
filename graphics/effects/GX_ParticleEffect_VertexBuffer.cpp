/*
 * Copies a vertex set into an interleaved point buffer and feeds that buffer to the particle
 * effect as its input. Each point takes two vectors: position with texture U in w, then normal
 * with texture V in w. The constructor fills the buffer once; afterwards SetPoint overwrites
 * single points in place, until the destructor frees the buffer.
 */
#include "graphics/effects/GX_ParticleEffect_VertexBuffer.h"

#include "foundation/maths/ML_Vector2D.h"
#include "foundation/maths/ML_Vector4D.h"
#include "graphics/device/GX_RenderDevicePS2.h"
#include "graphics/effects/GX_ParticleEffectContext.h"
#include "graphics/scene/GX_VertexIterator.h"
#include "graphics/scene/GX_VertexSet.h"

namespace {

// Points live in memory a display list may reference: the console device's DMA memory while it runs.
gxRenderDevicePS2* DmaDevice() {
  // Null both when there is no device and when the device is of another type, so callers need only
  // one test.
  return dynamic_cast<gxRenderDevicePS2*>(gxRenderDeviceBase::GetInstance());
}

mlVector4D* AllocatePoints(int quadwords, bool& dmaMemory) {
  gxRenderDevicePS2* device = DmaDevice();
  dmaMemory = device != nullptr;
  if (device)
    return static_cast<mlVector4D*>(device->AllocDMAMemWords(quadwords * 4, gxRenderDevicePS2::DMAAlign_Quadword128));
  return new mlVector4D[static_cast<std::size_t>(quadwords)];
}

}  // namespace

gxxParticleEffect_VertexBuffer::gxxParticleEffect_VertexBuffer(const char* pipelineName, gxVertexSet* vertexSet)
    : gxxParticleEffect_DataDriven(pipelineName) {
  // The members keep their defaults here, so SetPoint does nothing and the destructor has nothing
  // to free.
  if (vertexSet == nullptr) return;
  const int count = vertexSet->GetVertexCount();
  gxVertexIterator<mlVector3D> positions;
  gxVertexIterator<mlVector3D> normals;
  gxVertexIterator<gxVertexSet::TextureCoords> uvs;
  vertexSet->LockPosition(gxVertexSet::kAccessRead, 0, count - 1, positions);
  vertexSet->LockNormal(gxVertexSet::kAccessRead, 0, count - 1, normals);
  const bool textured = vertexSet->IsAttributeSupported(gxVertexSet::kTextureCoords);
  if (textured) vertexSet->LockTextureCoords(gxVertexSet::kAccessRead, 0, count - 1, uvs);
  // Two spare points follow the real ones and stay zero: 10 points take 24 vectors, of which
  // SetInputBuffer is told 20.
  m_points = AllocatePoints((count + 2) * 2, m_dmaMemory);
  for (int i = 0; i < (count + 2) * 2; ++i) m_points[i] = mlVector4D(0.0f, 0.0f, 0.0f, 0.0f);
  for (int i = 0; i < count; ++i) {
    const mlVector3D p = positions.IsValid() ? positions[i] : mlVector3D(0.0f, 0.0f, 0.0f);
    const mlVector3D n = normals.IsValid() ? normals[i] : mlVector3D(0.0f, 0.0f, 0.0f);
    const bool uv = textured && uvs.IsValid();
    m_points[2 * i] = mlVector4D(p.x, p.y, p.z, uv ? uvs[i][0].x : 1.0f);
    m_points[2 * i + 1] = mlVector4D(n.x, n.y, n.z, uv ? uvs[i][0].y : 0.0f);
  }
  vertexSet->Unlock();
  m_pointCount = count;
  SetInputBuffer(m_points, 2 * count);
  // The base constructor already ran this before a buffer existed; it has to run again now that
  // the input is set.
  Initialise();
  m_effectContext->activeParticleCount = count;
}

gxxParticleEffect_VertexBuffer::~gxxParticleEffect_VertexBuffer() {
  if (m_points == nullptr) return;
  gxRenderDevicePS2* device = DmaDevice();
  if (m_dmaMemory && device) {
    device->FreeDMAMem(m_points, gxRenderDevicePS2::DMAAlign_Quadword128);
  } else {
    delete[] m_points;
  }
  m_points = nullptr;
}

void gxxParticleEffect_VertexBuffer::SetPoint(int index, const mlVector3D& position, float size,
                                              const mlVector3D* velocity) {
  if (m_points == nullptr || index < 0 || index >= m_pointCount) return;
  mlVector4D& p = m_points[2 * index];
  p.x = position.x;
  p.y = position.y;
  p.z = position.z;
  mlVector4D& q = m_points[2 * index + 1];
  // Size replaces the texture V stored here at construction, while U in the first vector's w is
  // kept. Without a velocity the old normal or velocity stays.
  q.w = size;
  if (velocity) {
    q.x = velocity->x;
    q.y = velocity->y;
    q.z = velocity->z;
  }
}
