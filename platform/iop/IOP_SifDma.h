// The SIF's DMA channel between the EE and the IOP: transfers run one after another, each ending at a poll
// point, where an EE-to-IOP transfer makes its copy from main memory into IOP memory.
#pragma once
#include <cstddef>
#include <cstdint>

// One EE-to-IOP transfer as sceSifSetDma takes it.
struct SifDmaTransfer {
  std::uint32_t source;       // EE bus address
  std::uint32_t destination;  // IOP address
  std::int32_t size;          // bytes, 1 to kSifDmaMaxSize
  std::int32_t attribute;
};

constexpr std::int32_t kSifDmaMaxSize = 0xFFFF0;
constexpr int kSifDmaMaxList = 8;

// Queues `count` transfers and returns the id of the last (never 0). Each copies its bytes when it ends. A
// null source, a destination outside IOP memory or a bad size is a platform failure.
unsigned sceSifSetDma(const SifDmaTransfer* transfers, int count);
// A poll point; then a negative value when transfer `id` has ended, 1 while it is queued or running.
int sceSifDmaStat(unsigned id);

namespace platform::iop {

using TransferEnd = void (*)(void* context, const void* payload, std::size_t size);

// Queues a transfer of `bytes` on the channel and returns its id. `ended` runs, with a copy of the payload,
// at the poll point where the transfer ends, before the transfer reads as finished.
unsigned StartSifTransfer(std::uint32_t bytes, TransferEnd ended, void* context, const void* payload, std::size_t size);

}  // namespace platform::iop
