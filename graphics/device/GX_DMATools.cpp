#include "graphics/device/GX_DMATools.h"

#include "foundation/maths/ML_Vector2D.h"
#include "foundation/maths/ML_Vector4D.h"
#include "foundation/support/QOR_FatalError.h"
#include "graphics/device/GX_PS2DisplayList.h"
#include "platform/dma/DMA_Controller.h"
#include "platform/ee/EE_Memory.h"
#include "platform/vu/VU_VertexPacketFormat.h"

#include <algorithm>

namespace vp = platform::vu::packet;

namespace {

// Grid batches: up to 13 columns, the next batch starting 12 columns on, so that neighbours share a column.
constexpr int kBatchColumns = 13;
constexpr int kBatchStep = 12;
// GS PRIM of the two templates: triangle fan and triangle strip, Gouraud, textured, alpha blended.
constexpr std::uint64_t kPrimFan = 0x5D;
constexpr std::uint64_t kPrimStrip = 0x5C;
constexpr std::uint64_t kFanLoops = 5;
// ST, RGBAQ, XYZF2.
constexpr std::uint64_t kTemplateRegisters = 0x412;
constexpr std::uint64_t kTemplateRegisterCount = 3;
// STCYCL: cycle length 6, write length 1, so that the two rows interleave as strip vertices 3 quadwords apart.
constexpr std::uint32_t kInterleaveCycle = vp::kStcycl | (1u << 8) | 6u;
constexpr std::uint32_t kPlainCycle = vp::kStcycl | (1u << 8) | 1u;
constexpr std::uint32_t kOneFloatBits = 0x3F800000;
// STMASK: z of each masked element from the row register (1.0), x, y and w from the data.
constexpr std::uint32_t kTextureMask = 0x10101010;
// Kick mask: the first two vertices of a strip draw nothing.
constexpr std::uint32_t kStripStartKickMask = 0x0000C000;
constexpr std::uint32_t kV2_32 = 0x64;
constexpr std::uint32_t kMaskedV2_32 = 0x74;
constexpr std::uint32_t kEop = 0x8000;

constexpr int kHeaderQuadwords = 5;
constexpr int kTrailerQuadwords = 1;
// Per batch: the header's tag and data, two position references, the kick mask's tag and data.
constexpr int kBatchFixedQuadwords = 6;

std::uint64_t TemplateTag(std::uint64_t nloop, std::uint64_t prim) {
  return nloop | (1ull << 15) | (1ull << 46) | (prim << 47) | (kTemplateRegisterCount << 60);
}

int BatchesPerRowPair(int columns) {
  return columns < 2 ? 0 : (columns - 2) / kBatchStep + 1;
}

void Tag(std::uint32_t* at, std::uint32_t id, std::uint32_t qwc, std::uint32_t address, std::uint32_t vif0,
         std::uint32_t vif1) {
  at[0] = (id << 28) | qwc;
  at[1] = address;
  at[2] = vif0;
  at[3] = vif1;
}

constexpr std::uint32_t RoundUp(std::uint32_t value, std::uint32_t multiple) {
  return (value + multiple - 1) / multiple * multiple;
}

}  // namespace

void gxDMATools::Render(const std::uint32_t* chain) {
  std::uint32_t* at = gxPS2Internal_ReserveQuadwords(1);
  Tag(at, platform::dma::kCall, 0, platform::ee::BusAddress(chain), vp::kMscal, vp::kFlush);
}

int gxDMATools::GetGridChainWords(int columns, int rows, bool perVertexData, bool textureCoordinates) {
  const long long batches = rows < 2 ? 0 : static_cast<long long>(rows - 1) * BatchesPerRowPair(columns);
  const long long perBatch = kBatchFixedQuadwords + (perVertexData ? 2 : 0) + (textureCoordinates ? 2 : 0);
  const long long quadwords = kHeaderQuadwords + batches * perBatch + kTrailerQuadwords;
  if (quadwords * 4 > 0x7FFFFFFF) {
    qorPlatformOutputDebugString(
        qorInternal::FormatDebugString("gxDMATools: a grid of %d x %d vertices is too large\n", columns, rows));
    qorFatalErrorMinimal();
  }
  return static_cast<int>(quadwords * 4);
}

std::uint32_t* gxDMATools::SendVertexDataToVU1FromGrid(std::uint32_t* out, int capacityWords,
                                                       const mlVector4D* positions, const mlVector4D* normals,
                                                       const std::uint32_t* colours,
                                                       const mlVector2D* textureCoordinates, int columns, int rowStride,
                                                       int rows) {
  const bool perVertexData = colours != nullptr || normals != nullptr;
  const int words = GetGridChainWords(columns, rows, perVertexData, textureCoordinates != nullptr);
  if (words > capacityWords) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gxDMATools: the chain of a %d x %d vertex grid takes %d words, the buffer holds %d\n", columns, rows, words,
        capacityWords));
    qorFatalErrorMinimal();
  }
  std::uint32_t* at = out;

  // Header: the two GIF tag templates, the row register (1.0) and the mask for the texture coordinates.
  // The header sets the write cycle it unpacks with: the chain may be the first thing VIF1 runs after a reset.
  Tag(at, platform::dma::kCnt, kHeaderQuadwords - 1, 0, kPlainCycle, vp::UnpackCode(vp::kV4_32, 2, vp::kPolygonTag));
  const std::uint64_t templates[4] = {TemplateTag(kFanLoops, kPrimFan), kTemplateRegisters, TemplateTag(0, kPrimStrip),
                                      kTemplateRegisters};
  for (int i = 0; i < 4; ++i) {
    at[4 + 2 * i] = static_cast<std::uint32_t>(templates[i]);
    at[5 + 2 * i] = static_cast<std::uint32_t>(templates[i] >> 32);
  }
  const std::uint32_t settings[8] = {vp::kStrow,    kOneFloatBits, kOneFloatBits, kOneFloatBits,
                                     kOneFloatBits, vp::kStmask,   kTextureMask,  vp::kNop};
  for (int i = 0; i < 8; ++i) at[12 + i] = settings[i];
  at += 4 * kHeaderQuadwords;

  const auto reference = [&at](const void* data, std::uint32_t quadwords, std::uint32_t unpack) {
    Tag(at, platform::dma::kRef, quadwords, platform::ee::BusAddress(data), kInterleaveCycle, unpack);
    at += 4;
  };

  std::uint32_t buffer = 0;
  for (int row = 0; row + 1 < rows; ++row) {
    for (int first = 0; first + 1 < columns; first += kBatchStep) {
      const std::uint32_t n = static_cast<std::uint32_t>(std::min(kBatchColumns, columns - first));
      const std::uint32_t base = vp::BufferAddress(buffer);
      buffer = (buffer + 1) % vp::kBufferCount;

      Tag(at, platform::dma::kCnt, 1, 0, vp::kItop | (base - 1), vp::UnpackCode(kV2_32, 1, base - 1));
      at[4] = kEop | (2 * n);
      at[5] = 0;
      at[6] = vp::kNop;
      at[7] = vp::kNop;
      at += 8;

      for (int r = 0; r < 2; ++r) {
        const std::size_t element = static_cast<std::size_t>(row + r) * rowStride + first;
        reference(positions + element, n, vp::UnpackCode(vp::kV4_32, n, base + 2 + 3 * r));
      }
      for (int r = 0; r < 2; ++r) {
        const std::size_t element = static_cast<std::size_t>(row + r) * rowStride + first;
        if (colours != nullptr) {
          const std::uint32_t count = RoundUp(n, 4);
          reference(colours + element, count / 4, vp::UnpackCode(vp::kV4_8, count, base + 1 + 3 * r, true));
        } else if (normals != nullptr) {
          reference(normals + element, n, vp::UnpackCode(vp::kV4_32, n, base + 1 + 3 * r));
        }
      }
      if (textureCoordinates != nullptr) {
        for (int r = 0; r < 2; ++r) {
          const std::size_t element = static_cast<std::size_t>(row + r) * rowStride + first;
          const std::uint32_t count = RoundUp(n, 2);
          reference(textureCoordinates + element, count / 2, vp::UnpackCode(kMaskedV2_32, count, base + 3 * r));
        }
      }

      Tag(at, platform::dma::kCnt, 1, 0, vp::kNop, vp::UnpackCode(vp::kV2_16, 1, base + 6 * n + 3));
      at[4] = kStripStartKickMask;
      at[5] = vp::kMscnt;
      at[6] = vp::kNop;
      at[7] = vp::kNop;
      at += 8;
    }
  }

  Tag(at, platform::dma::kRet, 0, 0, vp::kFlush, vp::kNop);
  return at + 4;
}
