/*
 * Walks a vertex packet without running it and stops at the first thing that breaks a rule. The
 * outer loop steps from DMA tag to DMA tag, and the inner loop reads the VIF codes of one chunk,
 * skipping the data that belongs to each. The cycle settings of STCYCL carry over from chunk to
 * chunk, since later UNPACKs depend on them for their addresses.
 */
#include "graphics/device/GX_PS2VertexPacketCheck.h"

#include "platform/vu/VU_VertexPacketFormat.h"

namespace {

namespace vp = platform::vu::packet;

constexpr std::uint32_t kCheckDataQuadwords = 1024;
constexpr std::uint32_t kCheckDmaCntId = 1;
constexpr std::uint32_t kCheckDmaRetId = 6;

// Writes through both pointers unconditionally, so the caller must supply them. A packet that
// passes leaves them untouched.
bool Reject(const char* check, int at, const char** failure, int* offset) {
  *failure = check;
  *offset = at;
  return false;
}

}  // namespace

bool gxPS2Internal_CheckVertexPacket(const std::uint32_t* words, int quadwords, const char** failure, int* offset) {
  if (quadwords <= 0) return Reject("the packet is empty", 0, failure, offset);
  int qw = 0;
  std::uint32_t cycle = 1;
  std::uint32_t writeLength = 1;
  while (qw < quadwords) {
    const int tagWord = qw * 4;
    const std::uint32_t tag = words[tagWord];
    const std::uint32_t id = (tag >> 28) & 7;
    const int qwc = static_cast<int>(tag & 0xFFFF);
    if ((tag & 0x0FFF0000) != 0 || words[tagWord + 1] != 0)
      return Reject("a DMA tag with more than ID and QWC", tagWord, failure, offset);
    if (id != kCheckDmaCntId && id != kCheckDmaRetId)
      return Reject("a DMA tag other than CNT or RET", tagWord, failure, offset);
    // The quadword after this chunk: the tag itself plus its QWC quadwords of data. It always lies
    // beyond qw, so the walk moves forward even when QWC is 0.
    const int end = qw + 1 + qwc;
    if (end > quadwords) return Reject("a chunk runs past the packet", tagWord, failure, offset);
    // Both directions are tested: a RET before the end fails, and so does a CNT that reaches it.
    if ((id == kCheckDmaRetId) != (end == quadwords))
      return Reject("RET is not the one final chunk", tagWord, failure, offset);
    // The tag's two VIF words, then the chunk's data.
    int w = tagWord + 2;
    const int endWord = end * 4;
    while (w < endWord) {
      const int codeWord = w;
      const std::uint32_t code = words[w++];
      const std::uint32_t cmd = (code >> 24) & 0x7F;
      const std::uint32_t immediate = code & 0xFFFF;
      if (code & 0x80000000u) return Reject("a VIF code with the interrupt bit", codeWord, failure, offset);
      if (cmd >= 0x60) {
        const std::uint32_t vn = (cmd >> 2) & 3;
        const std::uint32_t vl = cmd & 3;
        if (vl == 3 && vn != 3) return Reject("an UNPACK format that does not exist", codeWord, failure, offset);
        std::uint32_t num = (code >> 16) & 0xFF;
        // The NUM field has 8 bits, and the VIF takes 0 as 256.
        if (num == 0) num = 256;
        if (immediate & 0x8000) return Reject("an UNPACK relative to TOPS", codeWord, failure, offset);
        const std::uint32_t address = immediate & 0x3FF;
        // Element i lands at address + (i / WL) x CL + i % WL.
        const std::uint32_t last = num - 1;
        // With CL 4, WL 2 and 5 elements, the last index is 4 and lands at address + 8. Because CL
        // is at least WL, the last element has the highest address, so checking it covers the
        // others.
        const std::uint32_t lastAddress =
            writeLength == 0 ? address : address + (last / writeLength) * cycle + last % writeLength;
        if (lastAddress >= kCheckDataQuadwords)
          return Reject("an UNPACK outside VU1 data memory", codeWord, failure, offset);
        // V4-5 packs an element into 16 bits; other formats take vn + 1 components of 32, 16 or 8
        // bits. Three V3-16 elements are 144 bits, which round up to 5 words.
        const std::uint32_t bits = vl == 3 ? 16u * num : (32u >> vl) * (vn + 1) * num;
        const int dataWords = static_cast<int>((bits + 31) / 32);
        if (w + dataWords > endWord) return Reject("UNPACK data runs past its chunk", codeWord, failure, offset);
        w += dataWords;
        continue;
      }
      switch (cmd) {
        case 0x00:  // NOP
        case 0x05:  // STMOD
        case 0x11:  // FLUSH
        case 0x17:  // MSCNT
          break;
        case 0x01:  // STCYCL
          cycle = immediate & 0xFF;
          writeLength = (immediate >> 8) & 0xFF;
          // This keeps the division above from meeting a zero WL and rules out filling writes,
          // where the data would be shorter than NUM suggests.
          if (writeLength == 0 || cycle < writeLength)
            return Reject("STCYCL other than CL >= WL > 0", codeWord, failure, offset);
          break;
        case 0x04: {  // ITOP
          const std::uint32_t top = immediate & 0x3FF;
          if (top != vp::BufferAddress(0) && top != vp::BufferAddress(1) && top != vp::BufferAddress(2)) {
            return Reject("ITOP outside the batch buffers", codeWord, failure, offset);
          }
          break;
        }
        case 0x20:  // STMASK
          if (w + 1 > endWord) return Reject("STMASK data runs past its chunk", codeWord, failure, offset);
          w += 1;
          break;
        case 0x30:  // STROW
        case 0x31:  // STCOL
          if (w + 4 > endWord) return Reject("STROW or STCOL data runs past its chunk", codeWord, failure, offset);
          w += 4;
          break;
        default:
          return Reject("a VIF code the packet builder does not write", codeWord, failure, offset);
      }
    }
    qw = end;
  }
  return true;
}
