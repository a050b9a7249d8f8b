// The block allocator beside the C library's malloc and free on one fixed mixed workload, measured in the
// same run: allocations of 0 bytes to several kilobytes from the bottom and the top of the region, freed in
// random order. The ratio (allocator time / malloc time) is printed at the end.
#include "bench/BN_MedianRecorder.h"
#include "foundation/support/QOR_MemoryAllocator.h"
#include "platform/ee/EE_Memory.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kOperationCount = 200000;
constexpr int kLiveTarget = 4000;
constexpr unsigned kRegionBytes = 64u << 20;

struct Operation {
  bool allocate;
  bool high;      // from the top of the region (the allocator's allocate-high)
  unsigned size;  // bytes asked for
  unsigned slot;  // where the block's pointer is kept until it is freed
};

// One fixed sequence: the live count wanders around the target, and every block is freed by the end.
const std::vector<Operation>& Workload() {
  static const std::vector<Operation> operations = [] {
    std::mt19937 random(7151u);
    std::vector<Operation> made;
    made.reserve(kOperationCount + kLiveTarget * 2);
    std::vector<unsigned> live;
    std::vector<unsigned> freeSlots;
    unsigned slotCount = 0;
    for (int i = 0; i < kOperationCount; ++i) {
      const bool allocate = live.empty() || random() % (2 * kLiveTarget) >= live.size();
      if (allocate) {
        const unsigned pick = random() % 100;
        const unsigned size = pick < 50 ? random() % 65 : (pick < 85 ? 65 + random() % 448 : 513 + random() % 7680);
        unsigned slot;
        if (freeSlots.empty()) {
          slot = slotCount++;
        } else {
          slot = freeSlots.back();
          freeSlots.pop_back();
        }
        made.push_back({true, random() % 4 == 0, size, slot});
        live.push_back(slot);
      } else {
        const std::size_t index = random() % live.size();
        made.push_back({false, false, 0, live[index]});
        freeSlots.push_back(live[index]);
        live[index] = live.back();
        live.pop_back();
      }
    }
    std::shuffle(live.begin(), live.end(), random);
    for (unsigned slot : live) made.push_back({false, false, 0, slot});
    return made;
  }();
  return operations;
}

std::size_t SlotCount() {
  std::size_t count = 0;
  for (const Operation& operation : Workload()) count = std::max<std::size_t>(count, operation.slot + 1);
  return count;
}

// One region for every run: like the C library's heap, it stays mapped and warm from one run to the next
// instead of being faulted in afresh each time.
void* Region() {
  static void* const region = platform::ee::AllocateLow(kRegionBytes);
  return region;
}

void BM_Workload_qorMemoryAllocator(benchmark::State& state) {
  const std::vector<Operation>& operations = Workload();
  std::vector<void*> slots(SlotCount());
  qorMemoryAllocator* saved = qorMemoryAllocator::s_pool;
  qorMemoryAllocator* allocator = qorMemoryAllocator::CreateInstance(Region(), kRegionBytes);
  qorMemoryAllocator::s_pool = saved;
  const unsigned freeAtStart = allocator->GetFreeBytes();
  for (auto _ : state) {
    for (const Operation& operation : operations) {
      if (operation.allocate) {
        void* block = operation.high ? allocator->AllocateHigh(operation.size) : allocator->Allocate(operation.size);
        *static_cast<volatile std::uint8_t*>(block) = 1;
        slots[operation.slot] = block;
      } else {
        allocator->Deallocate(slots[operation.slot]);
      }
    }
  }
  if (allocator->GetFreeBytes() != freeAtStart || allocator->GetPoolLargestFree() != freeAtStart) {
    state.SkipWithError("the region did not come back whole");
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(operations.size()));
}

void BM_Workload_Malloc(benchmark::State& state) {
  const std::vector<Operation>& operations = Workload();
  std::vector<void*> slots(SlotCount());
  // Each pass ends with everything freed, and by default the C library then gives the top of its heap back
  // to the system and faults it in again on the next pass. The region keeps its memory; so must the heap,
  // or the reference pays for system calls and page faults that the allocator never makes.
  mallopt(M_TRIM_THRESHOLD, static_cast<int>(kRegionBytes));
  for (auto _ : state) {
    for (const Operation& operation : operations) {
      if (operation.allocate) {
        void* block = std::malloc(operation.size);
        *static_cast<volatile std::uint8_t*>(block) = 1;
        slots[operation.slot] = block;
      } else {
        std::free(slots[operation.slot]);
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(operations.size()));
}

BENCHMARK(BM_Workload_qorMemoryAllocator)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Workload_Malloc)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bnMedianRecorder recorder;
  benchmark::RunSpecifiedBenchmarks(&recorder);
  benchmark::Shutdown();
  const double ours = recorder.Median("BM_Workload_qorMemoryAllocator");
  const double reference = recorder.Median("BM_Workload_Malloc");
  if (ours > 0.0 && reference > 0.0) {
    std::printf("\n%zu operations per pass: qorMemoryAllocator %.3f ms, malloc/free %.3f ms\n", Workload().size(), ours,
                reference);
    std::printf("ratio %.2fx (target: at most 1.50x)\n", ours / reference);
  }
  return 0;
}
