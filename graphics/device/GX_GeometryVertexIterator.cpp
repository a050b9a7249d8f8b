/*
 * Walks the vertices of a packed PS2 vertex packet and gives access to their positions and colours
 * in place. Moving to an index either shifts the pointers within the current batch or works out
 * the place anew from the descriptor's counts and word offsets. An index outside the vertex range
 * makes the iterator invalid, which also serves as the end of a loop. The reading and writing
 * methods do not check for this, so they need a valid iterator.
 */
#include "graphics/device/GX_GeometryVertexIterator.h"

#include "foundation/maths/ML_Vector3D.h"
#include "graphics/device/GX_Color.h"
#include "graphics/device/GX_MicrocodeClient.h"
#include "platform/ee/EE_Memory.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

using D = gxPS2VertexDescriptor;
constexpr std::uint32_t kColourAttribute = 0x8;
constexpr std::uint32_t kIntensityAttribute = 0x4000;
constexpr std::uint32_t kPositionAttribute = 0x1;
constexpr std::uint32_t kTextureAttribute = 0x40;
constexpr std::uint32_t kSecondStageAttributes = 0xC0000;
// Batches in one DMA chunk.
constexpr int kChunkBatches = 127;

}  // namespace

// Red is in the lowest five bits and alpha in the top one. Channels are multiplied by 16 and
// capped, so 8 gives 128 / 255 and everything from 16 up gives 1.
gxColor gxPS2_UnpackColor5551(std::uint16_t colour) {
  auto channel = [colour](int shift) {
    return static_cast<float>(std::min(16 * ((colour >> shift) & 0x1F), 255)) / 255.0f;
  };
  return gxColor(channel(0), channel(5), channel(10), (colour & 0x8000) != 0 ? 1.0f : 0.0f);
}

// Three 16-bit values, or three floats. With a texture set and second-stage attributes together,
// each position takes four words.
int gxGeometryVertexIterator::PositionBytes(bool compressed, unsigned int attributeGroup) {
  if (compressed) return 6;
  const bool twoSets = (attributeGroup & kTextureAttribute) != 0 && (attributeGroup & kSecondStageAttributes) != 0;
  return twoSets ? 16 : 12;
}

// Rounded up to whole words, plus one word when compressed: five compressed positions are 30
// bytes, so 8 words and then 9.
int gxGeometryVertexIterator::PositionBlockWords(bool compressed, unsigned int attributeGroup, int n) {
  const int dataWords = (n * PositionBytes(compressed, attributeGroup) + 3) / 4;
  return compressed ? dataWords + 1 : dataWords;
}

gxGeometryVertexIterator::gxGeometryVertexIterator(const gxPS2VertexDescriptor* descriptor, unsigned int attributeGroup,
                                                   bool compressed, int index)
    : m_descriptor(descriptor), m_attributeGroup(attributeGroup), m_compressed(compressed) {
  if (m_descriptor == nullptr) {
    Invalidate();
    return;
  }
  SetVertexIndex(index);
}

void gxGeometryVertexIterator::Invalidate() {
  m_vertexIndex = -1;
  m_positionStride = -1;
  m_position = m_colour = m_third = nullptr;
  m_indexInPacket = m_verticesInPacket = 0;
}

void gxGeometryVertexIterator::SetVertexIndex(int index) {
  if (m_descriptor == nullptr) return;
  const std::uint32_t* w = m_descriptor->words;
  if (index < 0 || index >= static_cast<int>(w[D::kVertexCount])) {
    Invalidate();
    return;
  }
  // Within the same batch the pointers can simply move, backwards too. From place 5 of a batch of
  // 20, a step of 2 leads to place 7, while a step of 15 leaves the batch. The strides of 2 and 4
  // bytes must match those in Place.
  const int step = index - m_vertexIndex;
  const int within = m_indexInPacket + step;
  if (m_vertexIndex >= 0 && within >= 0 && within < m_verticesInPacket) {
    m_position += static_cast<long>(step) * m_positionStride;
    m_colour += 2L * step;
    m_third += 4L * step;
    m_indexInPacket = within;
    m_vertexIndex = index;
    return;
  }
  gxGeometryVertexPlace place{};
  if (!Place(*m_descriptor, m_attributeGroup, m_compressed, index, place)) {
    Invalidate();
    return;
  }
  auto* data = static_cast<unsigned char*>(platform::ee::FromBus(w[D::kPacket]));
  m_positionStride = PositionBytes(m_compressed, m_attributeGroup);
  m_position = data + place.position;
  m_colour = data + place.colour;
  m_third = data + place.third;
  m_indexInPacket = place.indexInPacket;
  m_verticesInPacket = place.verticesInPacket;
  m_vertexIndex = index;
}

bool gxGeometryVertexIterator::Place(const gxPS2VertexDescriptor& descriptor, unsigned int attributeGroup,
                                     bool compressed, int index, gxGeometryVertexPlace& out) {
  const std::uint32_t* w = descriptor.words;
  const long long count = w[D::kVertexCount];
  const long long perGroup = w[D::kVerticesPerGroup];
  const long long perBatch = w[D::kVerticesPerBatch];
  // Besides the range, this rules out division by zero for a descriptor without group or batch
  // sizes.
  if (index < 0 || index >= count || perGroup == 0 || perBatch == 0) return false;
  // With 120 vertices a group, 30 a batch and 4 batches a group, index 155 is in group 1 at 35, so
  // batch 1, place 5, and batch 1 + 1 * 4 = 5 overall.
  const long long group = index / perGroup;
  const long long r = index - group * perGroup;
  const long long batch = r / perBatch;
  const long long k = r - batch * perBatch;
  const long long g = batch + group * w[D::kBatchesPerGroup];
  const long long word = w[D::kHeaderWords] + (g / kChunkBatches) * w[D::kExtraWordsPerChunk] +
                         group * w[D::kExtraWordsPerGroup] + g * w[D::kWordsPerBatch];
  // The last batch may be short: with 170 vertices in that example it holds 170 - 120 - 30 = 20.
  // The block sizes below depend on this number.
  const long long inPacket = std::min(perBatch, count - group * perGroup - perBatch * batch);
  const long long packet = 4 * word;
  const long long blockBytes = 4LL * PositionBlockWords(compressed, attributeGroup, static_cast<int>(inPacket));
  const bool colours = (attributeGroup & (kColourAttribute | kIntensityAttribute)) != 0;
  // Results are byte offsets from the start of the packet, while the descriptor counts in words,
  // hence the factors of 4.
  out.position = packet + PositionBytes(compressed, attributeGroup) * k;
  out.colour = packet + blockBytes + 4LL * w[D::kColourOffset] + 2 * k;
  out.third = packet + blockBytes + 4LL * w[D::kTexCoordOffset] + 4 * k;
  // Colours push the third block back by their own size. They take two bytes each, rounded up to
  // words, so five colours need three words.
  if (colours) out.third += 4 * (w[D::kColourOffset] + (inPacket + 1) / 2);
  out.indexInPacket = static_cast<int>(k);
  out.verticesInPacket = static_cast<int>(inPacket);
  return true;
}

gxGeometryVertexIterator& gxGeometryVertexIterator::operator++() {
  // Stepping past the last vertex invalidates the iterator. An invalid one holds -1 and so moves
  // to vertex 0 if there is one.
  SetVertexIndex(m_vertexIndex + 1);
  return *this;
}

bool gxGeometryVertexIterator::operator==(const gxGeometryVertexIterator& other) const {
  // Any two invalid iterators are equal, whatever their descriptors, so one of them can stand for
  // the end.
  if (!IsValid() || !other.IsValid()) return IsValid() == other.IsValid();
  return m_descriptor == other.m_descriptor && m_vertexIndex == other.m_vertexIndex;
}

mlVector3D gxGeometryVertexIterator::GetPosition() const {
  if (m_compressed) {
    std::int16_t q[3];
    // Copied bytewise because six-byte positions are not all word-aligned.
    std::memcpy(q, m_position, sizeof q);
    return mlVector3D(q[0] * g_gxVertexDecompressionScale, q[1] * g_gxVertexDecompressionScale,
                      q[2] * g_gxVertexDecompressionScale);
  }
  float f[3];
  std::memcpy(f, m_position, sizeof f);
  return mlVector3D(f[0], f[1], f[2]);
}

void gxGeometryVertexIterator::SetPosition(const mlVector3D& position) {
  // A packet without positions is left untouched.
  if ((m_attributeGroup & kPositionAttribute) == 0) return;
  if (m_compressed) {
    const std::int16_t q[3] = {gxPS2Internal_FloatToSignedFraction16(position.x),
                               gxPS2Internal_FloatToSignedFraction16(position.y),
                               gxPS2Internal_FloatToSignedFraction16(position.z)};
    std::memcpy(m_position, q, sizeof q);
    return;
  }
  const float f[3] = {position.x, position.y, position.z};
  // Writes 12 bytes even where a position takes 16, so the fourth word keeps its content.
  std::memcpy(m_position, f, sizeof f);
}

gxColor gxGeometryVertexIterator::GetColor() const {
  std::uint16_t c = 0;
  std::memcpy(&c, m_colour, sizeof c);
  return gxPS2_UnpackColor5551(c);
}
