// The VU1 vertex-packet contract between the EE's microcode clients and the renderer program: data-memory
// addresses, the batch header, vertex slots, layout codes, the kick mask and the VIF codes the clients
// write. Shared by the clients, the renderer and its shader stages, the packet walker, tests and benches.
#pragma once
#include <cstdint>

namespace platform::vu::packet {

// Data memory (quadword addresses).
constexpr std::uint32_t kContextLoadMatrix = 0;  // 0-3 model to screen (camera 1)
constexpr std::uint32_t kActiveList = 4;         // count, debug mode; then (program, context) pairs 5-8
constexpr std::uint32_t kMaximumActive = 4;
constexpr std::uint32_t kClipContext = 13;   // 13-16 model to device clip
constexpr std::uint32_t kClipToScreen = 17;  // 17-20
constexpr std::uint32_t kClipFlag = 21;      // x: 1 while the draw must be clipped
constexpr std::uint32_t kFirstPackedContext = 53;
constexpr std::uint32_t kBufferBase = 180;
constexpr std::uint32_t kBufferSize = 272;
constexpr std::uint32_t kBufferCount = 3;
constexpr std::uint32_t kSecondPassPolygonTag = 1020;
constexpr std::uint32_t kSecondPassStripTag = 1021;
constexpr std::uint32_t kPolygonTag = 1022;
constexpr std::uint32_t kStripTag = 1023;

constexpr std::uint32_t BufferAddress(std::uint32_t buffer) {
  return kBufferBase + kBufferSize * buffer;
}

// Batch header at H: x = vertex count | kHeaderFlag, y = layout code, z = the row value R(p) as a float.
constexpr std::uint32_t kHeaderFlag = 0x8000;
enum LayoutCode : std::uint32_t {
  kLayoutPlain = 0,  // float positions (also sprite radius, uncompressed)
  kLayoutCompressedRadius = 1,
  kLayoutCompressed = 2,
  kLayoutTextured = 3,
  kLayoutNormals = 4,
  // Float base positions, and the tween's target-minus-base deltas from H + kTweenDeltas, one per vertex.
  kLayoutTween = 5,
};
constexpr std::uint32_t kTweenDeltas = 63;
// Vertex i of a batch: ST (or normal) at H + 1 + 3i, RGBAQ (or normal) at H + 2 + 3i, XYZ at H + 3 + 3i.
constexpr std::uint32_t kSlotQuadwords = 3;
// Kick mask: one V2-16 element at H + 3n + 4, bit 15 of x for vertex 0 down to vertex 15, then y.
constexpr std::uint32_t KickMaskAddress(std::uint32_t header, std::uint32_t count) {
  return header + kSlotQuadwords * count + 4;
}
// A tween batch keeps its mask after the deltas (a full batch of 20 would put it on the first delta).
constexpr std::uint32_t KickMaskAddress(std::uint32_t header, std::uint32_t count, std::uint32_t layout) {
  return layout == kLayoutTween ? header + kTweenDeltas + count : KickMaskAddress(header, count);
}
constexpr std::uint32_t kMaximumBatch = 29;
// A skinned batch's envelope block at H + 3n + 10 (after the kick mask): two quadwords of the patch's bone
// count and its bones' matrix offsets in the envelope context (global index x 4), then two quadwords per
// vertex: three bone slots, two weights (the third is 1 less both) and three unused words.
constexpr std::uint32_t kEnvelopeOffset = 10;
constexpr std::uint32_t kEnvelopeHeaderQuadwords = 2;
constexpr std::uint32_t kEnvelopeVertexQuadwords = 2;
constexpr std::uint32_t kEnvelopeMaximumBones = 7;
constexpr std::uint32_t EnvelopeAddress(std::uint32_t header, std::uint32_t count) {
  return header + kSlotQuadwords * count + kEnvelopeOffset;
}

// R(p): the row value 258 x 2^p whose float bits the VIF adds to 16-bit fractions.
constexpr std::uint32_t RowBits(int p) {
  return 0x43810000u + (static_cast<std::uint32_t>(p) << 23);
}

// VIF codes the clients write.
constexpr std::uint32_t kNop = 0x00000000;
constexpr std::uint32_t kStcycl = 0x01000000;
constexpr std::uint32_t kItop = 0x04000000;
constexpr std::uint32_t kStmod = 0x05000000;
constexpr std::uint32_t kFlush = 0x11000000;
constexpr std::uint32_t kFlushA = 0x13000000;
constexpr std::uint32_t kMscal = 0x14000000;
constexpr std::uint32_t kMscnt = 0x17000000;
constexpr std::uint32_t kStmask = 0x20000000;
constexpr std::uint32_t kStrow = 0x30000000;
constexpr std::uint32_t kStcol = 0x31000000;
constexpr std::uint32_t kUnpack = 0x60000000;
constexpr std::uint32_t kUnpackUsn = 0x4000;
// UNPACK formats (bits 24-29 of the code with the unpack bits).
constexpr std::uint32_t kS32 = 0x60;
constexpr std::uint32_t kS8 = 0x62;
constexpr std::uint32_t kMaskedS8 = 0x72;
constexpr std::uint32_t kV2_16 = 0x65;
constexpr std::uint32_t kV3_32 = 0x68;
constexpr std::uint32_t kV3_16 = 0x69;
constexpr std::uint32_t kV4_32 = 0x6C;
constexpr std::uint32_t kV4_16 = 0x6D;
constexpr std::uint32_t kV4_8 = 0x6E;
constexpr std::uint32_t kV4_5 = 0x6F;
constexpr std::uint32_t kMaskedV2_16 = 0x75;

constexpr std::uint32_t UnpackCode(std::uint32_t format, std::uint32_t count, std::uint32_t address, bool usn = false) {
  return (format << 24) | ((count & 0xFF) << 16) | (usn ? kUnpackUsn : 0) | (address & 0x3FF);
}

// GIF tag templates at 1022 and 1023 (EOP, PRE, PRIM, PACKED with NREG registers). Sprite batches carry a
// quad tag (four corners of ST, RGBAQ, XYZF2 as a strip) at 1022 and a sprite tag (ST RGBAQ XYZF2 ST XYZF2)
// at 1023, both with Gouraud shading, texturing and blending.
constexpr std::uint64_t TemplateTag(std::uint64_t nloop, std::uint64_t prim, std::uint64_t nreg) {
  return nloop | (1ull << 15) | (1ull << 46) | (prim << 47) | (nreg << 60);
}
constexpr std::uint64_t kTemplatePrimAttributes = 0x58;  // IIP, TME, ABE
constexpr std::uint64_t kQuadTagRegisters = 0x412412412412;
constexpr std::uint64_t kQuadTagRegisterCount = 12;
constexpr std::uint64_t kSpriteTagRegisters = 0x42412;
constexpr std::uint64_t kSpriteTagRegisterCount = 5;
constexpr std::uint64_t kGsPrimTriangleStrip = 4;
constexpr std::uint64_t kGsPrimSprite = 6;

// DMA tags of the packet's chunks.
constexpr std::uint32_t kDmaCnt = 0x10000000;
constexpr std::uint32_t kDmaRet = 0x60000000;
constexpr std::uint32_t kDmaCall = 0x50000000;
constexpr std::uint32_t kMaximumChunkBatches = 127;

}  // namespace platform::vu::packet

namespace platform::vu::packet {

// A 16-bit fraction that the VIF's row addition turned into the float 258 x 2^p + s x 2^(p - 15): back to
// s x 2^p / 32767, the value the EE compressed.
inline float DecodeFraction(float stored, float row) {
  return (stored - row) * (32768.0f / 32767.0f);
}

inline float RowFloat(int p) {
  const std::uint32_t bits = RowBits(p);
  float f = 0.0f;
  __builtin_memcpy(&f, &bits, sizeof f);
  return f;
}

// Whether vertex i of a batch draws nothing, from the kick mask's two words.
inline bool NoKick(const std::uint32_t* mask, std::uint32_t i) {
  return i < 16 ? ((mask[0] >> (15 - i)) & 1) != 0 : ((mask[1] >> (31 - i)) & 1) != 0;
}

// The stage entry the renderer runs its shaders with (0 is MSCAL, 1 an MSCNT batch).
constexpr int kStageEntry = 0x100;

}  // namespace platform::vu::packet
