#include "platform/gs/GS_Gif.h"

#include "platform/ee/EE_Process.h"
#include "platform/gs/GS_Registers.h"
#include "platform/gs/GS_State.h"
#include "platform/gs/GS_Transfer.h"

#include <algorithm>
#include <cstring>

namespace platform::gs {

namespace {

std::uint64_t Load64(const std::uint8_t* p) {
  std::uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

std::uint32_t Bits(std::uint64_t v, int shift, int count) {
  return static_cast<std::uint32_t>((v >> shift) & ((1ull << count) - 1));
}

// One PACKED quadword for register descriptor `descriptor`.
void WritePacked(GS_State& gs, std::uint32_t descriptor, std::uint64_t lo, std::uint64_t hi) {
  switch (descriptor) {
    case PRIM:
      gsWriteRegister(gs, PRIM, lo & 0x7FF);
      break;
    case RGBAQ:
      gsWritePackedRgbaq(gs, lo, hi);
      break;
    case ST:
      gsWritePackedSt(gs, lo, hi);
      break;
    case UV:
      gsWriteRegister(gs, UV, Bits(lo, 0, 14) | (static_cast<std::uint64_t>(Bits(lo, 32, 14)) << 16));
      break;
    case XYZF2:
      gsWritePackedXyzf(gs, lo, hi);
      break;
    case XYZ2: {
      const bool noKick = (hi >> 47) & 1;
      const std::uint64_t value = Bits(lo, 0, 16) | (static_cast<std::uint64_t>(Bits(lo, 32, 16)) << 16) |
                                  (static_cast<std::uint64_t>(Bits(hi, 0, 32)) << 32);
      gsWriteVertex(gs, noKick ? XYZ3 : XYZ2, value);
      break;
    }
    case FOG:
      gsWriteRegister(gs, FOG, static_cast<std::uint64_t>(Bits(hi, 36, 8)) << 56);
      break;
    case kPackedAD:
      gsWriteRegister(gs, static_cast<std::uint32_t>(hi & 0xFF), lo);
      break;
    case kPackedNop:
      break;
    default:
      // TEX0_1/2, CLAMP_1/2, XYZF3, XYZ3 and the reserved 0xB: the low double word is the register.
      if (descriptor == 0xB) break;
      if (descriptor == XYZF3 || descriptor == XYZ3) {
        WritePacked(gs, descriptor == XYZF3 ? XYZF2 : XYZ2, lo, hi | (1ull << 47));
        break;
      }
      gsWriteRegister(gs, descriptor, lo);
      break;
  }
}

std::uint32_t Descriptor(const GS_GifPath& path) {
  return static_cast<std::uint32_t>((path.regs >> (4 * path.regIndex)) & 0xF);
}

void NextRegister(GS_GifPath& path) {
  if (++path.regIndex == path.regCount) {
    path.regIndex = 0;
    --path.loopsLeft;
  }
}

// Whether the tag's registers are whole ST, RGBAQ, XYZF2 vertices (the vector units' strips and sprites).
bool VertexTriples(const GS_GifPath& path) {
  if (path.regCount % 3 != 0) return false;
  for (std::uint32_t r = 0; r < path.regCount; r += 3) {
    if (((path.regs >> (4 * r)) & 0xFFF) != (ST | RGBAQ << 4 | XYZF2 << 8)) return false;
  }
  return true;
}

// As many PACKED quadwords of the current packet as `available` holds, the tag's descriptors read once;
// returns the quadwords taken.
std::uint32_t WritePackedRun(GS_State& gs, GS_GifPath& path, const std::uint8_t* qw, std::uint32_t available) {
  std::uint32_t taken = 0;
  if (path.regIndex % 3 == 0 && VertexTriples(path)) {
    // Every vertex of the packet that `available` holds whole; a vertex cut short goes the general way.
    const std::uint64_t remaining = std::uint64_t{path.loopsLeft - 1} * path.regCount + path.regCount - path.regIndex;
    const std::uint32_t run = static_cast<std::uint32_t>(std::min<std::uint64_t>(remaining, available) / 3 * 3);
    gsWritePackedVertices(gs, qw, run / 3);
    taken = run;
    const std::uint32_t index = path.regIndex + taken;
    // One vertex a loop (three registers) is the usual tag: a division by a constant.
    const std::uint32_t loops = path.regCount == 3 ? index / 3 : index / path.regCount;
    path.loopsLeft -= loops;
    path.regIndex = index - loops * path.regCount;
    qw += std::size_t{taken} * 16;
  }
  std::uint32_t descriptors[16];
  for (std::uint32_t r = 0; r < path.regCount; ++r)
    descriptors[r] = static_cast<std::uint32_t>((path.regs >> (4 * r)) & 0xF);
  const std::uint32_t regCount = path.regCount;
  std::uint32_t regIndex = path.regIndex;
  std::uint32_t loopsLeft = path.loopsLeft;
  while (taken < available && loopsLeft > 0) {
    WritePacked(gs, descriptors[regIndex], Load64(qw), Load64(qw + 8));
    qw += 16;
    ++taken;
    if (++regIndex == regCount) {
      regIndex = 0;
      --loopsLeft;
    }
  }
  path.regIndex = regIndex;
  path.loopsLeft = loopsLeft;
  return taken;
}

}  // namespace

void gsGifTransfer(GS_State& gs, int pathNumber, const std::uint8_t* data, std::uint32_t quadwords) {
  if (pathNumber < 1 || pathNumber > 3) platform::ee::Fail("gs: GIF path %d does not exist", pathNumber);
  if (data == nullptr && quadwords > 0)
    platform::ee::Fail("gs: PATH%d transfer of %u quadwords from null", pathNumber, quadwords);
  GS_GifPath& path = gs.paths[pathNumber - 1];
  std::uint32_t q = 0;
  while (q < quadwords) {
    const std::uint8_t* qw = data + static_cast<std::size_t>(q) * 16;
    if (!path.inPacket || path.loopsLeft == 0) {
      // A GIF tag.
      const std::uint64_t lo = Load64(qw), hi = Load64(qw + 8);
      ++q;
      ++path.tagCount;
      path.loopsLeft = Bits(lo, 0, 15);
      path.eop = (lo >> 15) & 1;
      path.flg = Bits(lo, 58, 2);
      path.regCount = Bits(lo, 60, 4);
      if (path.regCount == 0) path.regCount = 16;
      path.regs = hi;
      path.regIndex = 0;
      path.inPacket = path.loopsLeft > 0;
      if ((lo >> 46) & 1) gsWriteRegister(gs, PRIM, Bits(lo, 47, 11));  // PRE: PRIM from the tag
      continue;
    }
    switch (path.flg) {
      case kGifPacked:
        q += WritePackedRun(gs, path, qw, quadwords - q);
        break;
      case kGifReglist:
        // Two registers per quadword; an odd total leaves the last half unused.
        for (int half = 0; half < 2 && path.loopsLeft > 0; ++half) {
          const std::uint32_t descriptor = Descriptor(path);
          if (descriptor != kPackedAD && descriptor != kPackedNop) {
            gsWriteRegister(gs, descriptor, Load64(qw + 8 * half));
          }
          NextRegister(path);
        }
        ++q;
        break;
      default: {
        // IMAGE: NLOOP quadwords of pixel data for the host-to-local transfer.
        const std::uint32_t count = std::min(path.loopsLeft, quadwords - q);
        gsTransferData(gs, qw, static_cast<std::size_t>(count) * 16, 16);
        path.loopsLeft -= count;
        q += count;
        break;
      }
    }
    if (path.loopsLeft == 0) path.inPacket = false;
  }
}

}  // namespace platform::gs
