/*
 * Writes triangle strips and sprites vertex by vertex straight into the VU1 display list, as DMA
 * chunks of VIF codes. PrimitiveStart opens a chunk and sends the GIF tag templates; the vertices
 * then fill batches that rotate through the VU buffers, and ending the set closes the batch, then
 * the chunk. m_at is the write cursor and currentVU1Task the end of the reserved room, so each
 * write needs a Reserve that covers it. Counts and tags are written as placeholders and filled in
 * on closing. The last closed chunk is remembered so that it can be drawn again by reference.
 */
#include "graphics/device/GX_MicrocodePrimitive.h"

#include "foundation/maths/ML_Vector2D.h"
#include "foundation/maths/ML_Vector3D.h"
#include "graphics/device/GX_MicrocodeShaderManager.h"
#include "graphics/device/GX_PS2DisplayList.h"
#include "graphics/device/GX_PS2GSRegisters.h"
#include "platform/ee/EE_Memory.h"
#include "platform/vu/VU_VertexPacketFormat.h"

#include <bit>
#include <cstring>

namespace vp = platform::vu::packet;

namespace {

// A multiple of kStripGroup, so a full batch is exactly seven whole unpack groups.
constexpr int kStripBatchVertices = 28;
constexpr int kStripGroup = 4;
constexpr int kBuilderSpriteBatch = 8;
constexpr std::uint32_t kStcycl11 = 0x01000101;
constexpr std::uint32_t kStcyclStrip = 0x01000103;   // cycle 3, write 1: ST, RGBAQ, XYZ per vertex
constexpr std::uint32_t kStcyclSprite = 0x01000102;  // cycle 2, write 1: colour, position and size
constexpr std::uint32_t kStcol = 0x31000000;
constexpr std::uint32_t kStmask = 0x20000000;
// Two bits per field: the value 2 in the third field takes it from the column register. A masked
// V2-32 unpack supplies only S and T, and Q comes out as the 1.0 set by STCOL.
constexpr std::uint32_t kQFromColumn = 0x20202020;
constexpr std::uint32_t kMaskedV2_32 = 0x74;
constexpr std::uint32_t kStripKickMask = 0xC000;       // the first two vertices of a batch draw nothing
constexpr std::uint64_t kBuilderRegsTextured = 0x412;  // ST, RGBAQ, XYZF2
constexpr std::uint64_t kPrimStrip = 4;
constexpr std::uint64_t kPrimAttributes = vp::kTemplatePrimAttributes;
constexpr std::uint32_t kDmaRef = 0x30000000;
constexpr unsigned long kGS_SCANMSK = 0x22;

constexpr auto BuilderTemplateTag = vp::TemplateTag;

// 0xAARRGGBB to the bytes R, G, B, A, each halved (255 becomes the GS's 1.0 almost).
std::uint32_t HalvedRgba(unsigned int argb) {
  // For example 0xFF804020 gives r 0x40, g 0x20, b 0x10 and a 0x7F, packed as 0x7F102040.
  const std::uint32_t r = ((argb >> 16) & 0xFF) >> 1;
  const std::uint32_t g = ((argb >> 8) & 0xFF) >> 1;
  const std::uint32_t b = (argb & 0xFF) >> 1;
  const std::uint32_t a = ((argb >> 24) & 0xFF) >> 1;
  return r | g << 8 | b << 16 | a << 24;
}

// The renderer reads every vertex's texture coordinates as fractions stored under the texture row (the form
// the clients' 16-bit unpack leaves), so a coordinate goes in that form: written as it stands it would come out
// short by the row, and a clamped texture would show only its edge.
constexpr int kTextureRow = 4;

std::uint32_t Bits(float f) {
  return std::bit_cast<std::uint32_t>(f);
}

std::uint32_t BatchHeader(int buffer) {
  return vp::BufferAddress(static_cast<std::uint32_t>(buffer));
}

}  // namespace

// Extends the list only by what the cursor lacks, in whole quadwords: 18 words wanted with 2 still
// free reserves 16 words, 4 quadwords. The returned pointer is dropped, because writing simply
// runs on from the old room into the new; nothing else may reserve from the list while a chunk is
// open.
void gxMicrocodePrimitive::Reserve(int words) {
  const std::ptrdiff_t missing = (m_at + words) - currentVU1Task;
  if (missing > 0) gxPS2Internal_ReserveQuadwords(static_cast<int>((missing + 3) / 4));
}

// The tag quadword's upper half carries MSCAL of the renderer and FLUSH; its lower half stays 0
// until CloseChunk knows the length.
void gxMicrocodePrimitive::OpenChunk() {
  m_at = gxPS2Internal_ReserveQuadwords(1);
  m_chunk = m_at;
  Word(0);  // DMA tag, closed with the chunk
  Word(0);
  Word(vp::kMscal | static_cast<std::uint32_t>(rendererMicrocode));
  Word(vp::kFlush);
  m_chunkBatches = 0;
}

void gxMicrocodePrimitive::PrimitiveStart() {
  OpenChunk();
  m_batch = nullptr;
  m_batchVertices = 0;
  m_buffer = 0;
  m_open = true;
  if (m_sprites) {
    StartSpriteVIFPacket();
  } else {
    StartTriStripVIFPacket();
  }
}

// The templates go up under cycle 1/1, as consecutive quadwords; only then is the interleaving
// cycle for the vertices set. The 18 words reserved are 2 codes, 8 of templates and 8 of cycle,
// column and mask.
void gxMicrocodePrimitive::StartVIFPacket(const std::uint64_t templates[4], std::uint32_t writeCycle) {
  Reserve(2 + 8 + 8);
  Word(kStcycl11);
  Word(vp::UnpackCode(vp::kV4_32, 2, vp::kPolygonTag));
  std::memcpy(m_at, templates, 4 * sizeof templates[0]);
  m_at += 8;
  Word(writeCycle);
  Word(kStcol);
  for (int i = 0; i < 4; ++i) Word(Bits(1.0f));
  Word(kStmask);
  Word(kQFromColumn);
}

void gxMicrocodePrimitive::StartTriStripVIFPacket() {
  const std::uint64_t tags[4] = {BuilderTemplateTag(5, (kPrimStrip | kPrimAttributes) | 1, 3), kBuilderRegsTextured,
                                 BuilderTemplateTag(0, kPrimStrip | kPrimAttributes, 3), kBuilderRegsTextured};
  StartVIFPacket(tags, kStcyclStrip);
}

void gxMicrocodePrimitive::StartSpriteVIFPacket() {
  const std::uint64_t tags[4] = {
      BuilderTemplateTag(0, vp::kGsPrimTriangleStrip | kPrimAttributes, vp::kQuadTagRegisterCount),
      vp::kQuadTagRegisters, BuilderTemplateTag(0, vp::kGsPrimSprite | kPrimAttributes, vp::kSpriteTagRegisterCount),
      vp::kSpriteTagRegisters};
  StartVIFPacket(tags, kStcyclSprite);
}

// A full chunk is changed before the batch begins, so a batch never spans two chunks. The buffer
// rotation carries on across the change. The count word stays 0 until CloseBatch.
void gxMicrocodePrimitive::OpenBatch() {
  if (m_chunkBatches == kMaximumChunkBatches) {
    CloseChunk();
    OpenChunk();
  }
  Reserve(3);
  m_batch = m_at;
  const std::uint32_t h = BatchHeader(m_buffer);
  Word(vp::kItop | h);
  Word(vp::UnpackCode(vp::kS32, 1, h));
  m_countWord = m_at;
  Word(0);
  m_batchVertices = 0;
}

// Does nothing without an open batch. An empty batch is rewound, and neither the buffer nor the
// chunk's batch count moves on.
void gxMicrocodePrimitive::CloseBatch() {
  if (m_batch == nullptr) return;
  if (m_batchVertices == 0) {
    m_at = m_batch;  // nothing to draw: the batch leaves no trace
    m_batch = nullptr;
    return;
  }
  *m_countWord = static_cast<std::uint32_t>(m_batchVertices) | vp::kHeaderFlag;
  const std::uint32_t h = BatchHeader(m_buffer);
  if (m_sprites) {
    Reserve(2);
  } else {
    Reserve(4);
    // The mask's address depends on the final vertex count, so it can only be written here, after
    // the vertices.
    Word(vp::UnpackCode(vp::kV2_16, 1, vp::KickMaskAddress(h, static_cast<std::uint32_t>(m_batchVertices))));
    Word(kStripKickMask);
  }
  Word(vp::kFlush);
  Word(vp::kMscnt);
  m_buffer = (m_buffer + 1) % static_cast<int>(vp::kBufferCount);
  ++m_chunkBatches;
  m_batch = nullptr;
}

// DMA counts quadwords, so the chunk is padded with zero words, which are VIF NOPs. With 22 words
// written, 2 are added, making 6 quadwords; the tag says 5, since it does not count itself.
void gxMicrocodePrimitive::CloseChunk() {
  const std::ptrdiff_t words = m_at - m_chunk;
  const int pad = static_cast<int>((4 - words % 4) % 4);
  Reserve(pad);
  for (int i = 0; i < pad; ++i) Word(0);
  currentVU1Task = m_at;  // room reserved past a dropped batch goes back to the list
  const auto quadwords = static_cast<std::uint32_t>((m_at - m_chunk) / 4);
  m_chunk[0] = vp::kDmaCnt | (quadwords - 1);
  m_chunk[1] = 0;
  m_lastChunk = m_chunk;
  m_lastChunkQuadwords = static_cast<int>(quadwords);
}

// The batch must close before the chunk, whose tag takes its length from the cursor. A second call
// does nothing.
void gxMicrocodePrimitive::EndSet() {
  if (!m_open) return;
  CloseBatch();
  Reserve(1);
  Word(vp::kFlush);
  CloseChunk();
  m_open = false;
}

// A new batch keeps strips apart: its first two vertices draw nothing, so no triangle joins it to
// the strip before.
void gxMicrocodePrimitive::PrimitiveStartTriStrip() {
  CloseBatch();
  OpenBatch();
}

float gxMicrocodePrimitive::StoredTexCoord(float c) {
  return vp::RowFloat(kTextureRow) + c * (32767.0f / 32768.0f);
}

// Writes the three unpacks of a group of four with zeroed data, to be filled in place. The cycle
// of 3 spreads each block over every third quadword: coordinates at the slot, colour one above,
// position two above. The vertex count is not touched here.
gxMicrocodePrimitive::TriStripGroup gxMicrocodePrimitive::StartTriStripUnpack() {
  if (m_batch == nullptr) OpenBatch();
  const std::uint32_t slot =
      BatchHeader(m_buffer) + 1 + vp::kSlotQuadwords * static_cast<std::uint32_t>(m_batchVertices);
  Reserve(3 + 12 + 4 + 8);
  Word(vp::UnpackCode(vp::kV3_32, 4, slot + 2));
  std::memset(m_at, 0, 12 * 4);
  m_at += 12;
  Word(vp::UnpackCode(vp::kV4_8, 4, slot + 1, true));
  std::memset(m_at, 0, 4 * 4);
  m_at += 4;
  Word(vp::UnpackCode(kMaskedV2_32, 4, slot));
  std::memset(m_at, 0, 8 * 4);
  m_at += 8;
  // The group is 27 words, the first an unpack code. Colours start 13 words on (12 of positions
  // and a code), coordinates 5 after those.
  m_groupData = m_at - 26;  // the position block's first word
  return {m_groupData, m_groupData + 13, m_groupData + 18};
}

void gxMicrocodePrimitive::PrimitiveAddTriStripVertex(float x, float y, float z, unsigned int colour, float u,
                                                      float v) {
  if (m_batch == nullptr) OpenBatch();
  if (m_batchVertices == kStripBatchVertices) {
    // Full: the strip goes on in a new batch from its last two vertices.
    const Vertex a = m_last[0];
    // Both are copied out first because adding the first one again already shifts m_last. In a
    // strip of 30, batch one draws 26 triangles and batch two, holding the last four vertices,
    // draws the other 2.
    const Vertex b = m_last[1];
    CloseBatch();
    OpenBatch();
    PrimitiveAddTriStripVertex(a.x, a.y, a.z, a.colour, a.u, a.v);
    PrimitiveAddTriStripVertex(b.x, b.y, b.z, b.colour, b.u, b.v);
  }
  // The sixth vertex of a batch, for instance, has inGroup 1 and fills position words 3 to 5,
  // colour 1 and coordinate words 2 and 3.
  const int inGroup = m_batchVertices % kStripGroup;
  if (inGroup == 0) StartTriStripUnpack();
  std::uint32_t* positions = m_groupData;
  std::uint32_t* colours = positions + 13;
  std::uint32_t* uvs = colours + 5;
  positions[3 * inGroup] = Bits(x);
  positions[3 * inGroup + 1] = Bits(y);
  positions[3 * inGroup + 2] = Bits(z);
  colours[inGroup] = HalvedRgba(colour);
  uvs[2 * inGroup] = Bits(gxMicrocodePrimitive::StoredTexCoord(u));
  uvs[2 * inGroup + 1] = Bits(gxMicrocodePrimitive::StoredTexCoord(v));
  ++m_batchVertices;
  m_last[0] = m_last[1];
  m_last[1] = {x, y, z, colour, u, v};
}

void gxMicrocodePrimitive::PrimitiveAddTriStripVertex(const mlVector3D* position, unsigned int colour,
                                                      const mlVector2D* uv) {
  PrimitiveAddTriStripVertex(position->x, position->y, position->z, colour, uv->x, uv->y);
}

// SCANMSK 0 masks no scan lines; it is set even when no set was open.
void gxMicrocodePrimitive::PrimitiveEndTriStripSet() {
  EndSet();
  SetGSRegister(kGS_SCANMSK, 0);
}

// Sprites share no vertices, so a full batch carries nothing over. The blocks for all eight are
// reserved and zeroed at once; a shorter batch still sends eight, and the count word tells how
// many are real.
void gxMicrocodePrimitive::PrimitiveAddSpriteVertex(float x, float y, float z, unsigned int colour, float size) {
  if (m_batch != nullptr && m_batchVertices == kBuilderSpriteBatch) CloseBatch();
  if (m_batch == nullptr) {
    OpenBatch();
    const std::uint32_t slot = BatchHeader(m_buffer) + 1;
    Reserve(2 + 32 + 8);
    Word(vp::UnpackCode(vp::kV4_32, kBuilderSpriteBatch, slot + 1));
    std::memset(m_at, 0, 32 * 4);
    m_at += 32;
    Word(vp::UnpackCode(vp::kV4_8, kBuilderSpriteBatch, slot, true));
    std::memset(m_at, 0, 8 * 4);
    m_at += 8;
    // The blocks take 42 words, codes included; this is the first position word, and the colours
    // begin 33 words further (32 of data and a code).
    m_groupData = m_at - 41;
  }
  std::uint32_t* positions = m_groupData;
  std::uint32_t* colours = positions + 33;
  const int i = m_batchVertices;
  positions[4 * i] = Bits(x);
  positions[4 * i + 1] = Bits(y);
  positions[4 * i + 2] = Bits(z);
  positions[4 * i + 3] = Bits(size);
  colours[i] = HalvedRgba(colour);
  ++m_batchVertices;
}

void gxMicrocodePrimitive::PrimitiveAddSpriteVertex(const mlVector3D* position, unsigned int colour, float size) {
  PrimitiveAddSpriteVertex(position->x, position->y, position->z, colour, size);
}

void gxMicrocodePrimitive::PrimitiveEndSpriteSet() {
  EndSet();
}

// The reference skips the old tag quadword, hence the length less one and the fresh MSCAL and
// FLUSH. The chunk's data is read in place, so it must stay intact until the DMA has run. Without
// a closed chunk nothing is written.
void gxMicrocodePrimitive::PrimitiveReRender() {
  if (m_lastChunk == nullptr) return;
  std::uint32_t* at = gxPS2Internal_ReserveQuadwords(1);
  at[0] = kDmaRef | static_cast<std::uint32_t>(m_lastChunkQuadwords - 1);
  at[1] = platform::ee::BusAddress(m_lastChunk + 4);
  at[2] = vp::kMscal | static_cast<std::uint32_t>(rendererMicrocode);
  at[3] = vp::kFlush;
}
