/*
 * Keeps vertex attributes in separate arrays and hands out strided iterators that point straight
 * into them. The constructor allocates just the arrays named in the attribute mask, and the Lock
 * methods for those arrays share one template that turns a first index into an address. An
 * attribute without an array gives a zeroed iterator, so callers can ask for it and test the
 * result. The iterators own nothing and hold only while the set exists.
 */
#include "graphics/device/ps2/GX_VertexSetPS2.h"

#include "graphics/device/GX_RenderDeviceBase.h"

#include <cstddef>

gxVertexSetPS2::gxVertexSetPS2(int count, unsigned int attributes, gxRenderDeviceBase& device)
    : gxVertexSet(count, attributes, device), m_vertexCount(count) {
  // A negative count gives empty arrays instead of wrapping to a huge size_t.
  const auto n = static_cast<std::size_t>(count < 0 ? 0 : count);
  if ((attributes & kPosition) != 0) {
    m_positions.assign(n, mlVector4D(0.0f, 0.0f, 0.0f, 1.0f));
    m_bytesPerVertex += 16;
  }
  if ((attributes & kIntensity) != 0) {
    m_intensities.assign(n, 1.0f);
    m_bytesPerVertex += 4;
  }
  if ((attributes & kNormal) != 0) {
    m_normals.assign(n, mlVector4D(0.0f, 0.0f, 0.0f, 0.0f));
    m_bytesPerVertex += 16;
  }
  if ((attributes & kColor) != 0) {
    m_colours.assign(n, gxColor(1.0f, 1.0f, 1.0f, 1.0f));
    m_bytesPerVertex += 16;
  }
  if ((attributes & kTextureCoords) != 0) {
    // With 2 stages, 10 vertices need 20 entries and each vertex grows by 16 bytes.
    const auto stages = static_cast<std::size_t>(GetTextureStageCount());
    m_texCoords.assign(n * stages, mlVector2D(0.0f, 0.0f));
    m_bytesPerVertex += static_cast<int>(8 * stages);
  }
}

gxVertexSetPS2::~gxVertexSetPS2() {
  m_vertexCount = 0;
}

bool gxVertexSetPS2::IsAttributeSupported(Attribute attribute) const {
  return (GetAttributes() & attribute) != 0;
}

// The stride is in bytes: first 3 at stride 16 starts at byte 48. The set counts as locked even
// when the iterator comes back zeroed, so Unlock is due either way.
template <typename T, typename E>
void gxVertexSetPS2::Lock(std::vector<E>& array, int first, int stride, gxVertexIterator<T>& it) {
  m_locked = true;
  if (array.empty() || first < 0 || first >= m_vertexCount) {
    it.Zero();
    return;
  }
  auto* base = reinterpret_cast<unsigned char*>(array.data());
  it.pointer = reinterpret_cast<T*>(base + static_cast<std::ptrdiff_t>(first) * stride);
  it.stride = stride;
}

// The stride follows the stored mlVector4D, not the mlVector3D the iterator shows.
void gxVertexSetPS2::LockPosition(AccessMode, int first, int, gxVertexIterator<mlVector3D>& it) {
  Lock(m_positions, first, 16, it);
}
void gxVertexSetPS2::LockNormal(AccessMode, int first, int, gxVertexIterator<mlVector3D>& it) {
  Lock(m_normals, first, 16, it);
}
void gxVertexSetPS2::LockColor(AccessMode, int first, int, gxVertexIterator<gxColor>& it) {
  Lock(m_colours, first, 16, it);
}
void gxVertexSetPS2::LockIntensity(AccessMode, int first, int, gxVertexIterator<float>& it) {
  Lock(m_intensities, first, 4, it);
}
void gxVertexSetPS2::LockTextureCoords(AccessMode, int first, int, gxVertexIterator<TextureCoords>& it) {
  Lock(m_texCoords, first, 8 * GetTextureStageCount(), it);
}
void gxVertexSetPS2::LockWeights(AccessMode, int, int, gxVertexIterator<Weights>& it) {
  m_locked = true;
  it.Zero();
}

gxVertexSet* gxVertexSetPS2::Clone() const {
  gxVertexSet* made = GetRenderDevice().CreateVertexSet(m_vertexCount, GetAttributes());
  auto* copy = dynamic_cast<gxVertexSetPS2*>(made);
  // A null or foreign set goes back as the device made it, without this set's data.
  if (copy == nullptr) return made;
  auto copyArray = [](auto& to, const auto& from) {
    // Arrays of unequal size keep the defaults their constructor gave them.
    if (!to.empty() && to.size() == from.size()) to = from;
  };
  copyArray(copy->m_positions, m_positions);
  copyArray(copy->m_normals, m_normals);
  copyArray(copy->m_texCoords, m_texCoords);
  copyArray(copy->m_colours, m_colours);
  copyArray(copy->m_intensities, m_intensities);
  return copy;
}
