// Everything the synthesiser holds: local memory, the register files, the vertex queue, the CLUT buffer, the
// GIF paths and the transfer in progress. One instance; the step functions of the other GS files act on it.
#pragma once
#include <cstdint>
#include <vector>

namespace platform::gs {

struct GS_Vertex {
  int x = 0, y = 0;  // window coordinates, 1/16 pixel (XYOFFSET already taken off)
  std::uint32_t z = 0;
  std::uint8_t r = 0, g = 0, b = 0, a = 0, f = 0;
  float s = 0, t = 0, q = 1;
  int u = 0, v = 0;  // 1/16 texel
};

// One GIF path's position inside the packet it is reading.
struct GS_GifPath {
  bool inPacket = false;
  std::uint32_t loopsLeft = 0;  // NLOOP still to come
  std::uint32_t regCount = 0;   // NREG (16 for 0)
  std::uint64_t regs = 0;       // REGS
  std::uint32_t regIndex = 0;   // next register of the current loop
  std::uint32_t flg = 0;        // 0 PACKED, 1 REGLIST, 2/3 IMAGE
  bool eop = false;
  std::uint64_t tagCount = 0;  // tags read, for fault reports
};

// The host↔local or local→host transfer that TRXDIR started.
struct GS_TransferState {
  int direction = 3;  // TRXDIR.XDIR; 3: none
  std::uint64_t bitbltbuf = 0, trxpos = 0, trxreg = 0;
  int x = 0, y = 0;  // next pixel, relative to the rectangle
  std::uint32_t pending = 0;
  int pendingBits = 0;                 // bits of a pixel carried over between data words
  std::vector<std::uint8_t> readBack;  // local→host data not yet taken
  std::size_t readPosition = 0;
};

struct GS_State {
  std::vector<std::uint32_t> memory;
  std::uint64_t privileged[32] = {};
  std::uint64_t regs[0x63] = {};
  std::uint32_t packedQ = 0x3F800000;  // Q from the last PACKED ST, used by the next PACKED RGBAQ
  // The vertices a primitive waits for are queue[queueStart] onward. A strip's window slides up the queue
  // and is moved back to the start only when it reaches the end, so most kicks copy no vertex.
  static constexpr int kQueueSlots = 64;
  GS_Vertex queue[kQueueSlots];
  int queueStart = 0;
  int queued = 0;
  GS_Vertex current;  // attributes the next vertex kick takes
  std::uint16_t clut[512] = {};
  // The 32-bit colours of the CLUT's 256 entries, entry e being clut[e] | clut[e + 256] << 16: kept with it.
  std::uint32_t clutColours[256] = {};
  // CLUT loads so far: drawing that waits in a batch keeps a copy of the CLUT it reads, made again after a load.
  std::uint64_t clutLoads = 0;
  std::uint32_t cbp0 = 0, cbp1 = 0;
  GS_GifPath paths[3];
  GS_TransferState transfer;

  GS_State();
  explicit GS_State(std::vector<std::uint32_t>&& cleared);
  std::uint64_t& Privileged(std::uint32_t address);  // fails on an address that names no register
};

GS_State& gsState();
void gsResetState(GS_State& gs);

// A general register write (A+D, REGLIST, PACKED and HWREG all end here).
void gsWriteRegister(GS_State& gs, std::uint32_t reg, std::uint64_t value);

// The vertex registers alone, as gsWriteRegister writes them: the GIF's PACKED vertex data calls these
// straight. gsWriteVertex takes XYZ2, XYZ3, XYZF2 or XYZF3.
void gsWriteRgbaq(GS_State& gs, std::uint64_t value);
void gsWriteSt(GS_State& gs, std::uint64_t value);
void gsWriteVertex(GS_State& gs, std::uint32_t reg, std::uint64_t value);

// What a vertex kick reads of the drawing context (primitive kind, window offset). Writes of the vertex
// registers change none of it, so a run of them may read it once and pass it to each kick.
struct GS_KickContext {
  std::uint32_t kind;
  int vertices;  // that the kind needs before it draws
  int offsetX, offsetY;
};
GS_KickContext gsKickContext(const GS_State& gs);
void gsWriteVertex(GS_State& gs, const GS_KickContext& context, std::uint32_t reg, std::uint64_t value);

// The PACKED forms of ST (Q kept for the next RGBAQ), RGBAQ (Q from the last PACKED ST) and XYZF2 (XYZF3 when
// ADC is set), each one quadword.
void gsWritePackedSt(GS_State& gs, std::uint64_t lo, std::uint64_t hi);
void gsWritePackedRgbaq(GS_State& gs, std::uint64_t lo, std::uint64_t hi);
void gsWritePackedXyzf(GS_State& gs, std::uint64_t lo, std::uint64_t hi);
// `vertices` whole PACKED ST, RGBAQ, XYZF2 triples from `data` (48 bytes each): the same register writes and
// kicks as the three quadwords one by one.
void gsWritePackedVertices(GS_State& gs, const std::uint8_t* data, std::uint32_t vertices);

}  // namespace platform::gs
