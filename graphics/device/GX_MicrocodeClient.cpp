/*
 * Turns indexed strips of positions, normals, colours and texture coordinates into PS2 DMA packets
 * that feed VU1 with batches of vertices, and links those packets into the display list. A
 * client's constructor picks a batch size from the primitive type and the global compile state;
 * AddStripVerts then cuts the strips into batches and writes them in chunks, each headed by a DMA
 * tag. The permanent client builds its packet in scratch memory and keeps an exact-size copy in
 * DMA memory. The compile state has to stay the same from construction to the end of
 * AddStripVerts.
 */
#include "graphics/device/GX_MicrocodeClient.h"

#include "foundation/maths/ML_Vector2D.h"
#include "foundation/maths/ML_Vector3D.h"
#include "foundation/maths/ML_Vector4D.h"
#include "foundation/support/QOR_FatalError.h"
#include "graphics/device/GX_AnimationDeviceExtension.h"
#include "graphics/device/GX_Color.h"
#include "graphics/device/GX_MicrocodeShaderManager.h"
#include "graphics/device/GX_PS2DisplayList.h"
#include "graphics/device/GX_PS2RenderStates.h"
#include "graphics/device/GX_RenderDeviceTypes.h"
#include "graphics/device/GX_TextureNative_Playstation2_Notify.h"
#include "graphics/device/GX_TexturePS2.h"
#include "platform/ee/EE_Memory.h"
#include "platform/vu/VU_VertexPacketFormat.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace vp = platform::vu::packet;

// While non-null, AddStripVerts records in it the offsets and strides of the data it writes. A
// word of 0 means not yet known, so a fresh descriptor has to start zeroed.
gxPS2VertexDescriptor* s_geoSetDescriptor = nullptr;
gxVertexSet* g_glintorInternal_currentOptimisationVertexSet = nullptr;
bool g_normaliseTextureU = false;
bool g_normaliseTextureV = false;
// The current tween and envelope are read twice: the constructor picks the batch size by them and
// AddStripVerts adds their blocks. Set them before constructing the client and leave them until
// its packet is written.
const gxMeshVertexTweenDeviceInfo* g_glintorInternal_currentMeshVertexTweenBeingCompiled = nullptr;
const gxMeshEnvelopePatchInfo* g_glintorInternal_currentMeshEnvelopeBeingCompiled = nullptr;
const int* g_glintorInternal_currentMeshEnvelopeLocalToGlobalBoneMapping = nullptr;
int g_glintorInternal_currentMeshEnvelopeLocalToGlobalBoneCount = 0;
float g_monoConversionTintThreshold = 0.16f;
// This counter and the next describe what was sent, repeated vertices included, and batches rather
// than source strips: one triangle strip of 70 at batch size 28 goes out as 28 + 28 + 18, so they
// read 74 and 3.
int g_lastMicrocodeClientStripVertCount = 0;
int g_lastMicrocodeClientStripCount = 0;
int g_lastMicrocodeClientPermanentMemorySize = 0;
bool g_ps2VertexColorNukesNormals = false;
// This power p and the two scales below belong together and change through SetCompressionPower: a
// 16-bit v stands for v * 2^p / 32767, or for a radius v * 2^(p-10) / 32767. At p = 4 positions
// reach 16 and radii 1/64.
int g_gxVertexCompressionPowerOfTwo = 4;
float g_gxVertexDecompressionScale = 16.0f / 32767.0f;
float g_gxVertexDecompressionScaleRadius = 1.0f / 64.0f / 32767.0f;
gxTextureNative_Playstation2_Notify* gxMicrocodeClient::ms_DMAMemAllocator = nullptr;

// The client's own allocator wins over the texture system's; the result is null when neither is
// set, which AllocatePacketMemory treats as fatal. The lookup is repeated when a packet is freed,
// so the allocator must not be swapped while its packets are alive.
gxTextureNative_Playstation2_Notify* gxMicrocodeClient::GetDMAMemAllocator() {
  return ms_DMAMemAllocator != nullptr ? ms_DMAMemAllocator : gxTexturePS2::ms_notify;
}

// Indexed by primitive type; the first number of each row is the GS PRIM type and equals the
// index. A triangle strip or fan repeats 2 vertices when it is cut between batches and a line
// strip 1; the unconnected types repeat none and are cut between whole primitives.
const gxMicrocodeClient::PrimitiveType gxMicrocodeClient::m_primitiveTypeList[7] = {
    {0, 1, 0, 0}, {1, 2, 0, 0}, {2, 1, 1, 1}, {3, 3, 0, 0}, {4, 1, 2, 1}, {5, 1, 2, 1}, {6, 2, 0, 0},
};

namespace {

constexpr unsigned int kSpriteRadiusAttribute = 0x10000;

unsigned int VertexSetAttributes(const gxVertexSet* set) {
  return g_ps2VertexSetAttributesReader != nullptr ? g_ps2VertexSetAttributesReader(set) : 0;
}

constexpr int kDefaultBatch = 28;
constexpr int kLineBatch = 14;
constexpr int kSpriteBatch = 9;
constexpr int kTweenBatch = 20;
constexpr int kEnvelopeBatch = 29;
// Words an envelope adds: per vertex its two quadwords, per batch the bone list, its UNPACK and two STCYCLs.
constexpr long kEnvelopeVertexBytes = 32;
constexpr long kEnvelopeBatchBytes = 48;
constexpr int kDualTextureBatch = 21;
// The GS PRIM bit that draws the second texture pass with the second context.
constexpr std::uint64_t kPrimCtxt = 0x200;
constexpr int kTexturePower = 4;
// GS PRIM bits of the templates.
constexpr std::uint64_t kPrimIip = 0x8;
constexpr std::uint64_t kPrimTme = 0x10;
constexpr std::uint64_t kPrimAbe = 0x40;
// ST, RGBAQ, XYZF2 and RGBAQ, XYZF2.
constexpr std::uint64_t kRegsTextured = 0x412;
constexpr std::uint64_t kRegsLines = 0x41;
// Has to equal the 10 used in SetCompressionPower and
// gxPS2Internal_FloatToSignedFraction16ForRadius, because the ROW value for w undoes the scaling
// done there.
constexpr int kRadiusExtraPower = 10;
// The GS PRIM of a triangle fan.
constexpr int kGsPrimFan = 5;

void SetCompressionPower(int p) {
  g_gxVertexCompressionPowerOfTwo = p;
  g_gxVertexDecompressionScale = std::ldexp(1.0f, p) / 32767.0f;
  g_gxVertexDecompressionScaleRadius = std::ldexp(1.0f, p - 10) / 32767.0f;
}

using vp::TemplateTag;

float FloatOfBits(std::uint32_t bits) {
  float f = 0.0f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

std::uint32_t BitsOfFloat(float f) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

// 5:5:5:1 from a colour of floats (1.0 is 128 on the GS).
std::uint16_t Pack5551(const gxColor& c) {
  // Scaled to GS units and clamped before the low three bits are dropped: 1.0 becomes 128 and then
  // 16, while 2.0 saturates at 255 and becomes 31.
  auto channel = [](float v) {
    return static_cast<std::uint16_t>(std::clamp(static_cast<int>(v * 128.0f), 0, 255) >> 3);
  };
  return static_cast<std::uint16_t>(channel(c.r) | (channel(c.g) << 5) | (channel(c.b) << 10) |
                                    ((c.a * 255.0f > 127.0f ? 1 : 0) << 15));
}

// 5:5:5:1 from a record's 0xAARRGGBB (GS intensities are halved).
std::uint16_t Pack5551(std::uint32_t argb) {
  // Halving makes 255 into 127, which leaves 15 in five bits, one step below the 16 that the float
  // version gives for 1.0. Alpha is just the record's top bit, so it is set from 128 upwards.
  const std::uint32_t r = ((argb >> 16) & 0xFF) >> 1;
  const std::uint32_t g = ((argb >> 8) & 0xFF) >> 1;
  const std::uint32_t b = (argb & 0xFF) >> 1;
  return static_cast<std::uint16_t>((r >> 3) | ((g >> 3) << 5) | ((b >> 3) << 10) | ((argb >> 31) << 15));
}

std::uint32_t Pack8888(const gxColor& c) {
  auto channel = [](float v) { return static_cast<std::uint32_t>(std::clamp(static_cast<int>(v * 128.0f), 0, 255)); };
  return channel(c.r) | (channel(c.g) << 8) | (channel(c.b) << 16) | (channel(c.a) << 24);
}

std::uint32_t Pack8888(std::uint32_t argb) {
  return (((argb >> 16) & 0xFF) >> 1) | ((((argb >> 8) & 0xFF) >> 1) << 8) | (((argb & 0xFF) >> 1) << 16) |
         (((argb >> 24) & 0xFF) >> 1) << 24;
}

// Within the tint threshold of grey: the largest channel less the smallest.
bool NearGrey(const gxColor& c) {
  return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) <= g_monoConversionTintThreshold;
}

std::uint8_t GsByte(float v) {
  return static_cast<std::uint8_t>(std::clamp(static_cast<int>(v * 128.0f), 0, 255));
}

// One vertex of a batch: its index and whether it draws nothing.
struct BatchVertex {
  int index;
  bool noKick;
};

// The packet writer: words at a growing pointer, with the offset of each word from the packet start.
class PacketWriter {
 public:
  // Nothing here checks the space left, so the buffer has to be sized beforehand, as with
  // GetDataPacketSizeEstimateWords.
  explicit PacketWriter(std::uint32_t* out) : m_start(out), m_at(out) {}
  void Word(std::uint32_t w) { *m_at++ = w; }
  void Float(float f) { Word(BitsOfFloat(f)); }
  // Two to a word, the first in the low half. An odd count is completed with a zero because UNPACK
  // data ends on a word boundary: five vertices of three halves make 15 halves and 8 words.
  void Halves(const std::vector<std::uint16_t>& halves) {
    for (std::size_t i = 0; i < halves.size(); i += 2) {
      const std::uint32_t high = i + 1 < halves.size() ? halves[i + 1] : 0;
      Word(halves[i] | (high << 16));
    }
  }
  // Bytes packed four to a word, the last word padded with zeros.
  void Bytes(const std::vector<std::uint8_t>& bytes) {
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
      std::uint32_t word = 0;
      for (std::size_t k = 0; k < 4 && i + k < bytes.size(); ++k)
        word |= static_cast<std::uint32_t>(bytes[i + k]) << (8 * k);
      Word(word);
    }
  }
  // Alignment is counted from the packet start, so that start has to be quadword aligned itself.
  // The filler must be a code the VIF can run, as it is sent along with the rest.
  void PadToQuadword() {
    while ((m_at - m_start) % 4 != 0) Word(vp::kNop);
  }
  std::uint32_t* At() const { return m_at; }
  std::uint32_t Offset() const { return static_cast<std::uint32_t>(m_at - m_start); }
  int Words() const { return static_cast<int>(m_at - m_start); }

 private:
  std::uint32_t* m_start;
  std::uint32_t* m_at;
};

// The descriptor's colour offset, taken at the first colour block.
void NoteColourOffset(bool first, std::uint32_t offset) {
  if (first && s_geoSetDescriptor != nullptr && s_geoSetDescriptor->words[gxPS2VertexDescriptor::kColourOffset] == 0)
    s_geoSetDescriptor->words[gxPS2VertexDescriptor::kColourOffset] = offset;
}

// After the batch's float base positions: the target-minus-base deltas at vuAddress + 62, one quadword after
// another (the tween program reads them so), then the vertex slots' write cycle again.
void OutputMeshVertexTweenPositionPacket(PacketWriter& w, const std::vector<BatchVertex>& batch,
                                         std::uint32_t vuAddress, const gxMeshVertexTweenDeviceInfo& tween) {
  // One write per cycle puts the deltas in consecutive quadwords; with the vertex slots' cycle
  // still in force they would be spread out across the slots.
  w.Word(vp::kStcycl | 0x0101);
  w.Word(vp::UnpackCode(vp::kV3_32, static_cast<std::uint32_t>(batch.size()), vuAddress + vp::kTweenDeltas - 1));
  for (const BatchVertex& v : batch) {
    // A vertex beyond the tween's arrays gets a zero delta and so stays at its base position.
    const bool known = v.index < tween.vertexCount && tween.fromPositions != nullptr && tween.toPositions != nullptr;
    const mlVector3D from = known ? tween.fromPositions[v.index] : mlVector3D(0.0f, 0.0f, 0.0f);
    const mlVector3D to = known ? tween.toPositions[v.index] : from;
    w.Float(to.x - from.x);
    w.Float(to.y - from.y);
    w.Float(to.z - from.z);
  }
  w.Word(vp::kStcycl | 0x0100 | vp::kSlotQuadwords);
}

// After the kick mask: the patch's bone list and each vertex's envelope record, one quadword per element.
void OutputMeshEnvelopePacket(PacketWriter& w, const std::vector<BatchVertex>& batch, std::uint32_t header,
                              const gxMeshEnvelopePatchInfo& patch, bool lines) {
  const auto count = static_cast<std::uint32_t>(batch.size());
  w.Word(vp::kStcycl | 0x0101);
  // The count given here fixes how much data must follow: the bone header, then 8 words for each
  // vertex. A change to either loop below has to change it too, or the VIF would take codes for
  // data or data for codes.
  w.Word(vp::UnpackCode(vp::kV4_32, vp::kEnvelopeHeaderQuadwords + vp::kEnvelopeVertexQuadwords * count,
                        vp::EnvelopeAddress(header, count)));
  const int* mapping = g_glintorInternal_currentMeshEnvelopeLocalToGlobalBoneMapping;
  const int bones = mapping != nullptr ? std::clamp(g_glintorInternal_currentMeshEnvelopeLocalToGlobalBoneCount, 0,
                                                    static_cast<int>(vp::kEnvelopeMaximumBones))
                                       : 0;
  w.Word(static_cast<std::uint32_t>(bones));
  // The list is filled with zeros to its full length, so the vertex records start at the same
  // distance whatever the bone count. Entries are global indices times 4: global bone 5 is stored
  // as 20.
  for (int b = 0; b < static_cast<int>(vp::kEnvelopeMaximumBones); ++b) {
    const int global = b < bones ? mapping[b] : 0;
    w.Word(static_cast<std::uint32_t>(global * 4));
  }
  for (const BatchVertex& v : batch) {
    // A vertex the patch has no record for follows its first bone alone.
    const gxMeshEnvelopeVertex record = v.index < patch.vertexCount && patch.vertices != nullptr
                                            ? patch.vertices[v.index]
                                            : gxMeshEnvelopeVertex{{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f}};
    // Five values and three zeros make two quadwords: the three bones and the first weight in one,
    // the second weight alone in the other.
    for (float value : {record.bones[0], record.bones[1], record.bones[2], record.weights[0], record.weights[1]})
      w.Float(value);
    for (int k = 0; k < 3; ++k) w.Word(0);
  }
  w.Word(vp::kStcycl | 0x0100 | (lines ? 2u : 3u));
}

// The descriptor's bookkeeping of one batch whose position data starts at word `o`.
void DescribeBatch(gxPS2VertexDescriptor& d, std::uint32_t o, int n) {
  using W = gxPS2VertexDescriptor;
  // Learns the packet's spacing as batches arrive: the first gives the header, the second the
  // stride, the first one off its predicted place the extra words per group, and the next such one
  // the extra words per chunk. With data at words 20, 120, 220 and 330 the header is 20 and the
  // stride 100; the fourth was expected at 320, so a group is 3 batches with 10 extra words.
  std::uint32_t* w = d.words;
  // Zero can stand for unset because a chunk's tag and templates come before the first position
  // data, so a real offset is not 0.
  if (w[W::kHeaderWords] == 0) {
    w[W::kHeaderWords] = o;
    w[W::kBatchesPerGroup] += 1;
  } else if (w[W::kWordsPerBatch] == 0) {
    w[W::kWordsPerBatch] = o - w[W::kHeaderWords];
    w[W::kBatchesPerGroup] += 1;
  } else if (w[W::kExtraWordsPerGroup] == 0 || w[W::kExtraWordsPerChunk] == 0) {
    // Until the group length is known, the count grows on the guess that this batch still belongs
    // to the first group; a mismatch below takes that back.
    if (w[W::kExtraWordsPerGroup] == 0) w[W::kBatchesPerGroup] += 1;
    const std::uint32_t k = w[W::kBatchCount];
    const std::uint32_t expected = w[W::kHeaderWords] + k * w[W::kWordsPerBatch] +
                                   (k / w[W::kBatchesPerGroup]) * w[W::kExtraWordsPerGroup] +
                                   (k / vp::kMaximumChunkBatches) * w[W::kExtraWordsPerChunk];
    if (o != expected) {
      const std::uint32_t delta = o - expected;
      if (w[W::kExtraWordsPerGroup] == 0) {
        w[W::kBatchesPerGroup] -= 1;
        w[W::kExtraWordsPerGroup] = delta;
        // The batch that broke the pattern is not in the total yet, which grows only further down,
        // so this is the vertex count of the first group alone.
        w[W::kVerticesPerGroup] = w[W::kVertexCount];
      } else {
        w[W::kExtraWordsPerChunk] = delta;
      }
    }
  }
  w[W::kVertexCount] += static_cast<std::uint32_t>(n);
  w[W::kBatchCount] += 1;
  if (w[W::kVerticesPerBatch] == 0) w[W::kVerticesPerBatch] = static_cast<std::uint32_t>(n);
}

}  // namespace

unsigned int (*g_ps2VertexSetAttributesReader)(const gxVertexSet*) = nullptr;

void gxPS2Internal_SetPositionCompressionRange(float range) {
  // Picks the smallest power of two above the range: 10 has ilogb 3 and gives power 4, a reach of
  // 16, while exactly 16 gives power 5. The range has to be positive and finite for ilogb to yield
  // a usable exponent.
  SetCompressionPower(std::ilogb(range) + 1);
}

namespace {

std::int16_t SignedFraction16(float scaled) {
  // Clamped first and then rounded to the nearest step, so values out of range saturate instead of
  // wrapping. The result runs from -32767 to 32767; -32768 does not occur.
  return static_cast<std::int16_t>(std::floor(0.5f + 32767.0f * std::clamp(scaled, -1.0f, 1.0f)));
}

}  // namespace

std::int16_t gxPS2Internal_FloatToSignedFraction16(float x) {
  // Uses the power current at the time of the call: 4.0 at power 4 becomes 0.25 and then 8192.
  // Decoding needs the same power, so it must not change within a packet.
  return SignedFraction16(x * std::ldexp(1.0f, -g_gxVertexCompressionPowerOfTwo));
}

std::int16_t gxPS2Internal_FloatToSignedFraction16ForRadius(float r) {
  // Sizes get ten more bits of fraction: at power 4 the radius is multiplied by 64, so 0.01
  // becomes 0.64 and then 20971, and anything above 1/64 is clamped.
  return SignedFraction16(r * std::ldexp(1.0f, 10 - g_gxVertexCompressionPowerOfTwo));
}

gxTextureCoordBounds GetTextureCoordBounds(const mlVector2D* texCoords, const int* indices, int count, int setCount,
                                           int set) {
  // The start values are inverted so that the first vertex replaces both; with a count of 0 they
  // are returned as they are, min above max.
  gxTextureCoordBounds bounds = {mlVector2D(3.4028235e37f, 3.4028235e37f), mlVector2D(-3.4028235e37f, -3.4028235e37f)};
  for (int i = 0; i < count; ++i) {
    const mlVector2D& t = texCoords[static_cast<std::size_t>(indices[i]) * static_cast<std::size_t>(setCount) +
                                    static_cast<std::size_t>(set)];
    bounds.min = mlVector2D(std::min(bounds.min.x, t.x), std::min(bounds.min.y, t.y));
    bounds.max = mlVector2D(std::max(bounds.max.x, t.x), std::max(bounds.max.y, t.y));
  }
  return bounds;
}

void GetOptimalTextureCoordOffset(const mlVector2D* texCoords, const int* indices, const bool* drawn, int count,
                                  int setCount, int set, mlVector2D* offsets) {
  int start = 0;
  for (int i = 1; i <= count; ++i) {
    // A run ends where an undrawn vertex follows a drawn one, which is where a new strip begins
    // inside a batch, or at the end. With vertices 0, 1, 4 and 5 of seven undrawn, the runs are
    // 0-3 and 4-6. A run shares one offset because its triangles join its vertices.
    if (i < count && (drawn[i] || !drawn[i - 1])) continue;
    const gxTextureCoordBounds bounds = GetTextureCoordBounds(texCoords, indices + start, i - start, setCount, set);
    // The shift is a whole number of repeats, so a wrapping texture looks the same. A u from 5.2
    // to 7.4 has its middle at 6.3, moves by -6 and runs from -0.8 to 1.4, which helps to keep it
    // inside the compressed range.
    const mlVector2D offset(g_normaliseTextureU ? -std::trunc(0.5f * (bounds.min.x + bounds.max.x)) : 0.0f,
                            g_normaliseTextureV ? -std::trunc(0.5f * (bounds.min.y + bounds.max.y)) : 0.0f);
    for (int k = start; k < i; ++k) offsets[k] = offset;
    start = i;
  }
}

gxMicrocodeClient::gxMicrocodeClient(unsigned int primType, bool texCoords, bool normals, bool colours,
                                     bool intensities)
    : m_primType(static_cast<int>(primType)),
      m_hasTexCoords(texCoords),
      m_hasNormals(normals),
      m_hasColours(colours),
      m_coloursAreIntensities(intensities),
      m_batchSize(kDefaultBatch) {
  if (primType > 6) {
    qorPlatformOutputDebugString(
        qorInternal::FormatDebugString("gxMicrocodeClient: primitive type %u is outside 0..6\n", primType));
    qorFatalErrorMinimal();
  }
  const unsigned int attributes = g_glintorInternal_currentOptimisationVertexSet != nullptr
                                      ? VertexSetAttributes(g_glintorInternal_currentOptimisationVertexSet)
                                      : 0;
  // The first match wins, so an envelope outranks a tween and a tween outranks the sprite and line
  // sizes.
  if (g_glintorInternal_currentMeshEnvelopeBeingCompiled != nullptr) {
    m_batchSize = kEnvelopeBatch;
  } else if (g_glintorInternal_currentMeshVertexTweenBeingCompiled != nullptr) {
    m_batchSize = kTweenBatch;
  } else if ((attributes & kSpriteRadiusAttribute) != 0 || primType == 6) {
    m_batchSize = kSpriteBatch;
  } else if (primType == 1) {
    m_batchSize = kLineBatch;
  }
}

gxMicrocodeClient::~gxMicrocodeClient() = default;

void gxMicrocodeClient::SetBatchSize(int n) {
  // At least 3, because a continued triangle strip or fan spends 2 places on repeated vertices and
  // has to bring a new one for the cutting loop in AddStripVerts to advance.
  if (n < 3 || n > static_cast<int>(vp::kMaximumBatch)) {
    qorPlatformOutputDebugString(
        qorInternal::FormatDebugString("gxMicrocodeClient: batch size %d is outside 3..%u\n", n, vp::kMaximumBatch));
    qorFatalErrorMinimal();
  }
  m_batchSize = n;
}

int gxMicrocodeClient::GetDataPacketSizeEstimateWords(int vertexCount, int stripWords,
                                                      const unsigned short* strips) const {
  // Allows 64 bytes a vertex, 144 a batch and 16 more, rounded up to quadwords. A strip of 70 at
  // batch size 28 counts as 3 pieces and 4 batches: 4480 + 576 + 16 = 5072 bytes, or 1268 words.
  const int n = m_batchSize;
  long v = vertexCount;
  long b = (vertexCount + n - 1) / n;
  for (int i = 0; i < stripWords;) {
    const int length = strips[i];
    const int c = (length + n - 1) / n;
    v += length;
    b += c + 1 + (2 * c) / n;
    i += 1 + length;
  }
  long bytes = 64 * v + 144 * b + 16;
  if (g_glintorInternal_currentMeshEnvelopeBeingCompiled != nullptr)
    bytes += kEnvelopeVertexBytes * v + kEnvelopeBatchBytes * b;
  bytes = (bytes + 15) / 16 * 16;
  return static_cast<int>(bytes / 4);
}

int gxMicrocodeClient::AddStripVerts(std::uint32_t* out, const unsigned short* strips, int stripWords, int texCoordSets,
                                     const gxPrimitiveVertex* vertices, const mlVector4D* positions,
                                     const gxColor* colours, const mlVector4D* normals, const mlVector2D* texCoords,
                                     const float* intensities, bool centreTexCoords) {
  g_lastMicrocodeClientStripVertCount = 0;
  g_lastMicrocodeClientStripCount = 0;
  const PrimitiveType& row = m_primitiveTypeList[m_primType];
  const bool lines = m_primType == 1 || m_primType == 2;
  // Sprites: one per vertex, its size from the first texture coordinate, two quadwords a vertex (colour,
  // then position and size) for the sprite programs.
  const bool radius = m_primType == 6 ||
                      (g_glintorInternal_currentOptimisationVertexSet != nullptr &&
                       (VertexSetAttributes(g_glintorInternal_currentOptimisationVertexSet) & kSpriteRadiusAttribute));
  // Lines and sprites use slots of 2 quadwords, colour then position; the others use 3, for
  // texture coordinates, colour or normal, and position. The addresses, write cycle and kick mask
  // below follow from this flag.
  const bool twoSlots = lines || radius;
  const gxMeshVertexTweenDeviceInfo* tween = g_glintorInternal_currentMeshVertexTweenBeingCompiled;
  const gxMeshEnvelopePatchInfo* envelope = g_glintorInternal_currentMeshEnvelopeBeingCompiled;
  bool useNormals = m_hasNormals && normals != nullptr && !radius;
  const bool useIntensities =
      m_hasColours && m_coloursAreIntensities && intensities != nullptr && colours == nullptr && vertices == nullptr;
  bool useColours = m_hasColours && (colours != nullptr || vertices != nullptr || useIntensities);
  // In a slot of 3 both would be unpacked to the same quadword, h + 2, so one of them has to give
  // way.
  if (useNormals && useColours) {
    if (g_ps2VertexColorNukesNormals) {
      useNormals = false;
    } else {
      useColours = false;
    }
  }
  if (useNormals && tween != nullptr) {
    qorPlatformOutputDebugString("gxMicrocodeClient: normals cannot go with a vertex tween\n");
    qorFatalErrorMinimal();
  }
  const bool haveTexCoords = texCoordSets > 0 && (texCoords != nullptr || vertices != nullptr);
  const bool useTexCoords = m_hasTexCoords && haveTexCoords && !radius;
  // Texture sets as stored per vertex, and as sent: the second only from the arrays.
  const int storedSets = std::max(texCoordSets, 1);
  const bool twoSets = useTexCoords && vertices == nullptr && texCoordSets >= 2;
  // Done before n is read below. It replaces the constructor's choice or a size given to
  // SetBatchSize, and stays with the client afterwards.
  if (twoSets) m_batchSize = kDualTextureBatch;
  // A textured packet loads the second pass's templates too, whatever its sets: the blocks a material gives it
  // may draw it a second time (the dual-texture stages), and those kick whatever lies at 1020 and 1021.
  const bool secondPassTags = useTexCoords;
  const int savedPower = g_gxVertexCompressionPowerOfTwo;
  // Tween deltas are added to float base positions, and bones move positions beyond any compression range.
  const bool compressed = m_compressPositions && tween == nullptr && envelope == nullptr;
  // Grey vertex colours go as one luminance byte beside the alpha byte (32-bit colour only).
  bool mono = useColours && !useIntensities && g_ps2Use32BitVertexColour && colours != nullptr && !lines;
  if (useTexCoords || useNormals) SetCompressionPower(kTexturePower);
  // Fixed for the rest of the packet: the batch headers, the ROW values and the converted data
  // agree only as long as nothing else sets the power before it is restored at the end.
  const int p = g_gxVertexCompressionPowerOfTwo;

  // Batches: indices with their no-draw flags, strips cut at N and continued with their last vertices; a fan
  // goes on round its first vertex, so it is continued with that one and its last.
  std::vector<std::vector<BatchVertex>> batches(1);
  const int n = m_batchSize;
  const bool fan = row.prim == kGsPrimFan;
  // Each strip is a length followed by that many indices. At batch size 28 a triangle strip of 70
  // gives 28 vertices, then 2 repeated and 26 new, then 2 repeated and 16 new.
  for (int i = 0; i < stripWords;) {
    const int length = strips[i];
    const unsigned short* indices = strips + i + 1;
    i += 1 + length;
    if (length <= 0) continue;
    int taken = 0;
    bool continuation = false;
    while (taken < length) {
      std::vector<BatchVertex>* batch = &batches.back();
      int pieceStart = static_cast<int>(batch->size());
      if (continuation) {
        batches.emplace_back();
        batch = &batches.back();
        // Repeated vertices are flagged as undrawn because the previous batch already drew their
        // primitives. With 28 taken, a triangle strip repeats positions 26 and 27, a fan 0 and 27.
        for (int r = row.repeated; r > 0; --r) {
          batch->push_back({indices[fan && r == row.repeated ? 0 : taken - r], true});
        }
        pieceStart = 0;
      } else if (n - static_cast<int>(batch->size()) < std::min(3, length)) {
        // Strips share a batch while there is room. One that would get fewer than 3 places, or
        // fewer than its own length when that is shorter, starts a new batch instead.
        batches.emplace_back();
        batch = &batches.back();
        pieceStart = 0;
      }
      int room = n - static_cast<int>(batch->size());
      // Separate primitives are not split between batches: of 28 places, triangles use 27.
      if (!row.continuous) room -= room % row.verticesPerPrimitive;
      const int take = std::min(room, length - taken);
      for (int k = 0; k < take; ++k) {
        const int position = static_cast<int>(batch->size()) - pieceStart;
        // Only a strip's first piece flags its opening vertices here; in a continuation the
        // repeated ones carry the flag already. The position counts from pieceStart because the
        // strip may begin in the middle of a batch.
        batch->push_back({indices[taken + k], row.continuous != 0 && !continuation && position < row.repeated});
      }
      taken += take;
      continuation = taken < length && row.continuous != 0;
      if (taken < length && !row.continuous) batches.emplace_back();
    }
  }
  // Without vertices the initial empty batch goes too, so no chunk is opened and the packet has 0
  // words.
  if (batches.back().empty()) batches.pop_back();

  // Texture offsets per strip run (centring) or none.
  auto texCoordOf = [&](int index, int set = 0) {
    return vertices != nullptr ? mlVector2D(vertices[index].u, vertices[index].v)
                               : texCoords[static_cast<std::size_t>(index) * storedSets + set];
  };
  if (mono) {
    // One tinted colour anywhere turns the grey form off for the whole packet, so its batches
    // share one colour format.
    for (const auto& batch : batches)
      for (const BatchVertex& v : batch) mono = mono && NearGrey(colours[v.index]);
  }
  // Per batch vertex and texture set, the shift its strip is centred by (none without centring).
  const int sentSets = twoSets ? 2 : 1;
  std::vector<mlVector2D> texOffsets;
  auto centre = [&](const std::vector<BatchVertex>& batch) {
    const std::size_t count = batch.size();
    texOffsets.assign(count * static_cast<std::size_t>(sentSets), mlVector2D(0.0f, 0.0f));
    if (!centreTexCoords || !useTexCoords) return;
    std::vector<mlVector2D> coords(count * static_cast<std::size_t>(sentSets));
    std::vector<int> order(count);
    std::unique_ptr<bool[]> drawn(new bool[count]);
    std::vector<mlVector2D> offsets(count);
    // The coordinates are gathered in batch order, which makes the index list plain 0, 1, 2 and so
    // on. The drawn flags let GetOptimalTextureCoordOffset find the strips within the batch.
    for (std::size_t k = 0; k < count; ++k) {
      order[k] = static_cast<int>(k);
      drawn[k] = !batch[k].noKick;
      for (int set = 0; set < sentSets; ++set)
        coords[k * static_cast<std::size_t>(sentSets) + static_cast<std::size_t>(set)] =
            texCoordOf(batch[k].index, set);
    }
    for (int set = 0; set < sentSets; ++set) {
      GetOptimalTextureCoordOffset(coords.data(), order.data(), drawn.get(), static_cast<int>(count), sentSets, set,
                                   offsets.data());
      for (std::size_t k = 0; k < count; ++k)
        texOffsets[k * static_cast<std::size_t>(sentSets) + static_cast<std::size_t>(set)] = offsets[k];
    }
  };
  auto texCoordSent = [&](std::size_t k, int index, int set) {
    const mlVector2D t = texCoordOf(index, set);
    const mlVector2D& o = texOffsets[k * static_cast<std::size_t>(sentSets) + static_cast<std::size_t>(set)];
    return mlVector2D(t.x + o.x, t.y + o.y);
  };

  PacketWriter w(out);
  std::uint32_t* chunkTag = nullptr;
  int chunkBatches = 0;
  int buffer = 0;
  auto openChunk = [&]() {
    // The tag's place is kept because its quadword count is unknown until closeChunk. Two zero
    // words reserve it, and the two VIF codes after them fill the rest of the tag's quadword.
    chunkTag = w.At();
    chunkBatches = 0;
    w.Word(0);
    w.Word(0);
    w.Word(vp::kStcycl | 0x0101);
    w.Word(vp::UnpackCode(vp::kV4_32, secondPassTags ? 4 : 2,
                          secondPassTags ? vp::kSecondPassPolygonTag : vp::kPolygonTag));
    const std::uint64_t gsPrim = static_cast<std::uint64_t>(row.prim);
    const std::uint64_t prim = gsPrim | kPrimIip | (useTexCoords ? kPrimTme : 0) | kPrimAbe;
    const std::uint64_t regs = lines ? kRegsLines : kRegsTextured;
    const std::uint64_t nreg = lines ? 2 : 3;
    // Clipped polygons go out as fans: PRIM bit 0 turns a strip (4) into a fan (5). Sprites: a quad tag and
    // a sprite tag.
    const std::uint64_t tags[4] = {
        radius ? TemplateTag(0, vp::kGsPrimTriangleStrip | vp::kTemplatePrimAttributes, vp::kQuadTagRegisterCount)
               : TemplateTag(5, prim | 1, nreg),
        radius ? vp::kQuadTagRegisters : regs,
        radius ? TemplateTag(0, vp::kGsPrimSprite | vp::kTemplatePrimAttributes, vp::kSpriteTagRegisterCount)
               : TemplateTag(0, prim, nreg),
        radius ? vp::kSpriteTagRegisters : regs};
    // The second pass's templates go to the start of the range that the single UNPACK of 4
    // quadwords fills, so they have to be sent before the usual ones.
    if (secondPassTags) {
      for (std::uint64_t t :
           {TemplateTag(5, prim | 1 | kPrimCtxt, nreg), regs, TemplateTag(0, prim | kPrimCtxt, nreg), regs}) {
        w.Word(static_cast<std::uint32_t>(t));
        w.Word(static_cast<std::uint32_t>(t >> 32));
      }
    }
    for (std::uint64_t t : tags) {
      w.Word(static_cast<std::uint32_t>(t));
      w.Word(static_cast<std::uint32_t>(t >> 32));
    }
    // ROW is needed only when a block is unpacked with STMOD 1, which adds it to the data. One
    // setting serves positions, normals and texture coordinates alike, which is why they share one
    // power.
    if (compressed || useTexCoords || useNormals) {
      w.Word(vp::kStrow);
      for (int k = 0; k < 3; ++k) w.Word(vp::RowBits(p));
      // A sprite's size travels in w with ten more bits of fraction.
      w.Word(vp::RowBits(radius ? p - kRadiusExtraPower : p));
    }
    // Writes one quadword and then skips to the next slot, so an UNPACK of one attribute fills its
    // place in each vertex slot and leaves the neighbouring attributes alone.
    w.Word(vp::kStcycl | 0x0100 | (twoSlots ? 2u : 3u));
  };
  auto closeChunk = [&](bool last) {
    // Makes the VIF wait until the microprogram and its transfers to the GS are done, so that the
    // next chunk does not overwrite templates still in use.
    w.Word(vp::kFlush);
    w.PadToQuadword();
    // The tag's own quadword is left out: a chunk of 40 words is 10 quadwords and stores 9.
    const auto quadwords = static_cast<std::uint32_t>((w.At() - chunkTag) / 4 - 1);
    // A packet reached by a DMA call has to end in a return, which takes the transfer back to the
    // display list; earlier chunks simply run on into the next.
    chunkTag[0] = (last && RenderCallDataPacket() ? vp::kDmaRet : vp::kDmaCnt) | quadwords;
  };

  bool firstColour = true;
  std::uint32_t colourEnd = 0;
  bool firstTexCoords = true;
  for (std::size_t bi = 0; bi < batches.size(); ++bi) {
    if (chunkTag == nullptr || chunkBatches == static_cast<int>(vp::kMaximumChunkBatches)) {
      if (chunkTag != nullptr) closeChunk(false);
      openChunk();
    }
    const std::vector<BatchVertex>& batch = batches[bi];
    const auto count = static_cast<std::uint32_t>(batch.size());
    centre(batch);
    const std::uint32_t h = vp::BufferAddress(static_cast<std::uint32_t>(buffer));
    const std::uint32_t layout = radius             ? (compressed ? vp::kLayoutCompressedRadius : vp::kLayoutPlain)
                                 : tween != nullptr ? vp::kLayoutTween
                                 : compressed       ? vp::kLayoutCompressed
                                 : useNormals       ? vp::kLayoutNormals
                                 : useTexCoords     ? vp::kLayoutTextured
                                                    : vp::kLayoutPlain;
    // Batches rotate through the buffers, so the VIF can fill one while the program works on
    // another; ITOP tells the program where this batch lies.
    w.Word(vp::kItop | h);
    w.Word(vp::UnpackCode(vp::kV3_32, 1, h));
    w.Word(count | vp::kHeaderFlag);
    w.Word(layout);
    w.Word(vp::RowBits(p));
    // The slots begin after the header quadword: with slots of 3, vertex 5 has its position at h +
    // 3 + 15 = h + 18.
    const std::uint32_t positionAddress = h + (twoSlots ? 2 : 3);
    auto radiusOf = [&](int index) { return haveTexCoords ? texCoordOf(index).x : 1.0f; };
    std::uint32_t positionEnd = 0;
    auto positionOf = [&](int index) {
      return vertices != nullptr ? mlVector4D(vertices[index].x, vertices[index].y, vertices[index].z, 1.0f)
                                 : positions[index];
    };
    if (compressed) {
      // The mode stays in force until the next STMOD, so it brackets just the 16-bit blocks. Left
      // on, it would add ROW to the colours and the kick mask too.
      w.Word(vp::kStmod | 1);
      w.Word(vp::UnpackCode(radius ? vp::kV4_16 : vp::kV3_16, count, positionAddress));
      if (s_geoSetDescriptor != nullptr) DescribeBatch(*s_geoSetDescriptor, w.Offset(), static_cast<int>(count));
      std::vector<std::uint16_t> halves;
      for (const BatchVertex& v : batch) {
        const mlVector4D q = positionOf(v.index);
        for (float c : {q.x, q.y, q.z})
          halves.push_back(static_cast<std::uint16_t>(gxPS2Internal_FloatToSignedFraction16(c)));
        if (radius)
          halves.push_back(
              static_cast<std::uint16_t>(gxPS2Internal_FloatToSignedFraction16ForRadius(radiusOf(v.index))));
      }
      w.Halves(halves);
      w.Word(vp::kStmod);
    } else {
      // Floats; with a second texture set its u rides in w, for a sprite its size.
      w.Word(vp::UnpackCode(twoSets || radius ? vp::kV4_32 : vp::kV3_32, count, positionAddress));
      if (s_geoSetDescriptor != nullptr) DescribeBatch(*s_geoSetDescriptor, w.Offset(), static_cast<int>(count));
      for (std::size_t k = 0; k < batch.size(); ++k) {
        const BatchVertex& v = batch[k];
        const mlVector4D q = positionOf(v.index);
        w.Float(q.x);
        w.Float(q.y);
        w.Float(q.z);
        if (twoSets) w.Float(texCoordSent(k, v.index, 1).x);
        if (radius) w.Float(radiusOf(v.index));
      }
      if (tween != nullptr) OutputMeshVertexTweenPositionPacket(w, batch, h + 1, *tween);
    }
    // Tween deltas are already included here, so the offsets noted below for colours, or for
    // texture coordinates without colours, count from behind them.
    positionEnd = w.Offset();
    if (useNormals) {
      w.Word(vp::kStmod | 1);
      w.Word(vp::UnpackCode(vp::kV3_16, count, h + 2));
      std::vector<std::uint16_t> halves;
      for (const BatchVertex& v : batch) {
        const mlVector4D& q = normals[v.index];
        for (float c : {q.x, q.y, q.z})
          halves.push_back(static_cast<std::uint16_t>(gxPS2Internal_FloatToSignedFraction16(c)));
      }
      w.Halves(halves);
      w.Word(vp::kStmod);
    }
    if (useColours) {
      const std::uint32_t address = h + (twoSlots ? 1 : 2);
      if (useIntensities) {
        w.Word(vp::UnpackCode(vp::kV4_5, count, address, true));
        NoteColourOffset(firstColour, w.Offset() - positionEnd);
        std::vector<std::uint16_t> halves;
        for (const BatchVertex& v : batch) {
          const float i = intensities[v.index];
          halves.push_back(Pack5551(gxColor(i, i, i, 1.0f)));
        }
        w.Halves(halves);
      } else if (mono) {
        // Alpha (first in every channel) from one byte, then red, green and blue from the luminance byte
        // with w write-protected.
        w.Word(vp::UnpackCode(vp::kS8, count, address, true));
        NoteColourOffset(firstColour, w.Offset() - positionEnd);
        std::vector<std::uint8_t> bytes;
        for (const BatchVertex& v : batch) bytes.push_back(GsByte(colours[v.index].a));
        w.Bytes(bytes);
        w.Word(vp::kStmask);
        w.Word(0xC0C0C0C0u);
        w.Word(vp::UnpackCode(vp::kMaskedS8, count, address, true));
        bytes.clear();
        for (const BatchVertex& v : batch) {
          const gxColor& c = colours[v.index];
          bytes.push_back(GsByte(0.299f * c.r + 0.587f * c.g + 0.114f * c.b));
        }
        w.Bytes(bytes);
        // Puts the mask back for the masked texture-coordinate UNPACK that may follow; with w
        // still protected, that one would leave w unwritten.
        w.Word(vp::kStmask);
        w.Word(0x20202020u);
      } else if (g_ps2Use32BitVertexColour) {
        w.Word(vp::UnpackCode(vp::kV4_8, count, address, true));
        NoteColourOffset(firstColour, w.Offset() - positionEnd);
        for (const BatchVertex& v : batch) {
          w.Word(vertices != nullptr ? Pack8888(vertices[v.index].colour) : Pack8888(colours[v.index]));
        }
      } else {
        w.Word(vp::UnpackCode(vp::kV4_5, count, address, true));
        NoteColourOffset(firstColour, w.Offset() - positionEnd);
        std::vector<std::uint16_t> halves;
        for (const BatchVertex& v : batch) {
          halves.push_back(vertices != nullptr ? Pack5551(vertices[v.index].colour) : Pack5551(colours[v.index]));
        }
        w.Halves(halves);
      }
      firstColour = false;
      colourEnd = w.Offset();
    }
    if (useTexCoords) {
      w.Word(vp::kStmod | 1);
      w.Word(vp::UnpackCode(twoSets ? vp::kV4_16 : vp::kMaskedV2_16, count, h + 1));
      if (firstTexCoords && s_geoSetDescriptor != nullptr &&
          s_geoSetDescriptor->words[gxPS2VertexDescriptor::kTexCoordOffset] == 0) {
        // Counted from the end of the colours when there are any, so that it holds for batches of any size.
        s_geoSetDescriptor->words[gxPS2VertexDescriptor::kTexCoordOffset] =
            w.Offset() - (useColours ? colourEnd : positionEnd);
      }
      std::vector<std::uint16_t> halves;
      for (std::size_t k = 0; k < batch.size(); ++k) {
        for (int set = 0; set < sentSets; ++set) {
          const mlVector2D t = texCoordSent(k, batch[k].index, set);
          halves.push_back(static_cast<std::uint16_t>(gxPS2Internal_FloatToSignedFraction16(t.x)));
          halves.push_back(static_cast<std::uint16_t>(gxPS2Internal_FloatToSignedFraction16(t.y)));
        }
      }
      w.Halves(halves);
      w.Word(vp::kStmod);
      firstTexCoords = false;
    }
    if (!twoSlots) {
      // Vertex k owns bit 31 - k, and the halves are swapped when the word is written. With
      // vertices 0, 1 and 16 undrawn the mask is 0xC0008000 and the word 0x8000C000, so x reads
      // 0xC000 and y 0x8000.
      std::uint32_t mask = 0;
      for (std::uint32_t k = 0; k < count && k < 32; ++k) {
        if (batch[k].noKick) mask |= 0x80000000u >> k;
      }
      w.Word(vp::UnpackCode(vp::kV2_16, 1, vp::KickMaskAddress(h, count, layout)));
      // x holds vertices 0-15 (vertex 0 in bit 15), y vertices 16-31.
      w.Word((mask >> 16) | ((mask & 0xFFFF) << 16));
    }
    if (envelope != nullptr) OutputMeshEnvelopePacket(w, batch, h, *envelope, lines);
    // MSCNT resumes the program where it last stopped, so an MSCAL has to have started it earlier,
    // as Render and RenderPrimitive do. It comes last, once the whole batch has been unpacked.
    w.Word(vp::kMscnt);
    buffer = (buffer + 1) % static_cast<int>(vp::kBufferCount);
    ++chunkBatches;
    g_lastMicrocodeClientStripVertCount += static_cast<int>(count);
    g_lastMicrocodeClientStripCount += 1;
  }
  if (chunkTag != nullptr) closeChunk(true);
  // Counts source vertices without repeats and adds up over calls: the strip of 70 adds 70, though
  // 74 were sent.
  for (int i = 0; i < stripWords;) {
    m_verticesAdded += strips[i];
    i += 1 + strips[i];
  }
  if (s_geoSetDescriptor != nullptr) {
    std::uint32_t* d = s_geoSetDescriptor->words;
    // No batch left the regular spacing, so the whole packet counts as one group.
    if (d[gxPS2VertexDescriptor::kVerticesPerGroup] == 0) {
      d[gxPS2VertexDescriptor::kVerticesPerGroup] = d[gxPS2VertexDescriptor::kVertexCount];
    }
    if (d[gxPS2VertexDescriptor::kBatchesPerGroup] == 0) {
      d[gxPS2VertexDescriptor::kBatchesPerGroup] = d[gxPS2VertexDescriptor::kBatchCount];
    }
  }
  SetCompressionPower(savedPower);
  m_packetBytes = w.Words() * 4;
  (void)FloatOfBits;
  return w.Words();
}

void gxMicrocodeClient::Render() {
  // One quadword does it all: the call tag sends the DMA on to the packet, and the codes beside it
  // start the program and wait for it to stop before the packet's data arrives. The packet has to
  // stay in place until the DMA has read it.
  std::uint32_t* at = gxPS2Internal_ReserveQuadwords(1);
  at[0] = vp::kDmaCall;
  at[1] = platform::ee::BusAddress(GetDataPacket());
  at[2] = vp::kMscal | static_cast<std::uint32_t>(rendererMicrocode);
  at[3] = vp::kFlush;
}

void gxMicrocodeClient::RenderPrimitive() {
  // Unlike Render, this uses a continue tag with no data, so the DMA carries on with what comes
  // next in the list. PostRender is called only when the program start is in place.
  std::uint32_t* at = gxPS2Internal_ReserveQuadwords(1);
  at[0] = vp::kDmaCnt;
  at[1] = 0;
  at[2] = vp::kMscal | static_cast<std::uint32_t>(rendererMicrocode);
  at[3] = vp::kFlush;
  PostRender();
}

gxMicrocodeClientPermanent::gxMicrocodeClientPermanent(unsigned int primType, bool texCoords, bool normals,
                                                       bool colours, bool intensities, const unsigned short* strips,
                                                       int stripWords, int texCoordSets, const mlVector4D* positions,
                                                       const gxColor* colourArray, const mlVector4D* normalArray,
                                                       const mlVector2D* texCoordArray, const float* intensityArray,
                                                       bool compressPositions)
    : gxMicrocodeClient(primType, texCoords, normals, colours, intensities) {
  SetCompressPositions(compressPositions);
  const int estimate = GetDataPacketSizeEstimateWords(0, stripWords, strips);
  // Built in ordinary memory first, because the exact size is known only afterwards and the DMA
  // block can then be made to fit.
  std::vector<std::uint32_t> scratch(static_cast<std::size_t>(estimate) + 4);
  // A mesh's strips are re-centred in texture space; the axes that may move are the compile state's.
  const int words = AddStripVerts(scratch.data(), strips, stripWords, texCoordSets, nullptr, positions, colourArray,
                                  normalArray, texCoordArray, intensityArray, true);
  if (words > estimate) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gxMicrocodeClientPermanent: the packet of %d words outgrew its estimate of %d\n", words, estimate));
    qorFatalErrorMinimal();
  }
  m_packet = AllocatePacketMemory(words);
  std::memcpy(m_packet, scratch.data(), static_cast<std::size_t>(words) * 4);
  m_packetWords = words;
  g_lastMicrocodeClientPermanentMemorySize = words * 4;
}

// Type 4 without attributes merely satisfies the base constructor; ReadRecord and AdoptPacket can
// supply the real values.
gxMicrocodeClientPermanent::gxMicrocodeClientPermanent() : gxMicrocodeClient(4, false, false, false, false) {}

gxMicrocodeClientPermanent::~gxMicrocodeClientPermanent() {
  gxTextureNative_Playstation2_Notify* allocator = GetDMAMemAllocator();
  if (allocator != nullptr && m_packet != nullptr) allocator->FreeDMAMem(m_packet, gxPS2_DMAMemAlign_None);
}

std::uint32_t* gxMicrocodeClientPermanent::AllocatePacketMemory(int words) {
  gxTextureNative_Playstation2_Notify* allocator = GetDMAMemAllocator();
  if (allocator == nullptr) {
    qorPlatformOutputDebugString("gxMicrocodeClientPermanent: no DMA memory without a render device\n");
    qorFatalErrorMinimal();
  }
  return allocator->AllocDMAMemWords(words, gxPS2_DMAMemAlign_None);
}

void gxMicrocodeClientPermanent::AdoptPacket(std::uint32_t* packet, int words) {
  // Ownership passes to the client, whose destructor frees the block through the DMA allocator, so
  // it has to come from there. A packet held before is not freed here, so call this on a client
  // that has none.
  m_packet = packet;
  m_packetWords = words;
}

namespace {

// Word offsets of the client record.
enum RecordWord : int {
  kRecordRow = 0,
  kRecordFlags = 1,
  kRecordBatch = 2,
  kRecordBatchTwin = 3,
  kRecordVerticesAdded = 4,
  kRecordVertexCount = 5,
  kRecordPacketBytes = 6,
  kRecordPacket = 7,
};

}  // namespace

void gxMicrocodeClient::WriteRecord(std::uint8_t* out) const {
  std::uint32_t w[kRecordBytes / 4] = {};
  w[kRecordRow] = static_cast<std::uint32_t>(m_primType);
  // One byte per flag, from texture coordinates in the lowest to intensities in the highest:
  // texture coordinates and colours alone give 0x00010001.
  w[kRecordFlags] = static_cast<std::uint32_t>(m_hasTexCoords) | static_cast<std::uint32_t>(m_hasNormals) << 8 |
                    static_cast<std::uint32_t>(m_hasColours) << 16 |
                    static_cast<std::uint32_t>(m_coloursAreIntensities) << 24;
  w[kRecordBatch] = static_cast<std::uint32_t>(m_batchSize);
  w[kRecordBatchTwin] = static_cast<std::uint32_t>(m_batchSize);
  w[kRecordVerticesAdded] = static_cast<std::uint32_t>(m_verticesAdded);
  w[kRecordVertexCount] = static_cast<std::uint32_t>(m_verticesAdded);
  w[kRecordPacketBytes] = static_cast<std::uint32_t>(m_packetBytes);
  // An address would mean nothing once the record is stored, so 0 is written; a client read back
  // can get its packet through AdoptPacket.
  w[kRecordPacket] = 0;
  std::memcpy(out, w, sizeof w);
}

bool gxMicrocodeClient::ReadRecord(const std::uint8_t* in) {
  std::uint32_t w[kRecordBytes / 4];
  std::memcpy(w, in, sizeof w);
  const auto batch = static_cast<std::int32_t>(w[kRecordBatch]);
  // The limits of the constructor and SetBatchSize are applied before any member is written, so a
  // refused record leaves the client as it was. The batch size is compared as signed, so
  // 0xFFFFFFFF fails as -1.
  if (w[kRecordRow] > 6 || batch < 3 || batch > static_cast<std::int32_t>(vp::kMaximumBatch)) return false;
  m_primType = static_cast<int>(w[kRecordRow]);
  m_hasTexCoords = (w[kRecordFlags] & 0xFF) != 0;
  m_hasNormals = (w[kRecordFlags] >> 8 & 0xFF) != 0;
  m_hasColours = (w[kRecordFlags] >> 16 & 0xFF) != 0;
  m_coloursAreIntensities = (w[kRecordFlags] >> 24 & 0xFF) != 0;
  m_batchSize = batch;
  m_verticesAdded = static_cast<int>(w[kRecordVerticesAdded]);
  m_packetBytes = static_cast<int>(w[kRecordPacketBytes]);
  return true;
}
