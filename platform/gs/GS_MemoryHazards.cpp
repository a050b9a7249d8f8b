#include "platform/gs/GS_MemoryHazards.h"

#include "platform/gs/GS_BandWorkers.h"

#include <algorithm>

namespace platform::gs {

namespace {

// A job noted, in slot job % kMaxQueued: no more jobs than that wait at once.
struct Noted {
  std::uint64_t job = 0;
  GS_MemoryHazards::Touch touch;
};

Noted* Slots() {
  // Never destroyed: drawing may go on while statics are destroyed at exit.
  static Noted* slots = new Noted[GS_BandWorkers::kMaxQueued];
  return slots;
}

bool RunsMeet(const GS_MemoryHazards::Run* runs, int count, std::uint32_t first, std::uint32_t last) {
  for (int k = 0; k < count; ++k) {
    if (runs[k].first <= last && first <= runs[k].last) return true;
  }
  return false;
}

// The latest job started and not yet done for which `hazard(touch)` holds (or that was never noted); 0 when there is
// none. Waiting for it waits for every job before it: jobs end in the order they were started.
template <class Hazard>
std::uint64_t Latest(Hazard hazard) {
  GS_BandWorkers& workers = GS_BandWorkers::Instance();
  const std::uint64_t queued = workers.Queued();
  const Noted* slots = Slots();
  // Job n is started only once job n - kMaxQueued is done.
  const std::uint64_t oldest = queued > GS_BandWorkers::kMaxQueued ? queued - GS_BandWorkers::kMaxQueued + 1 : 1;
  for (std::uint64_t job = queued; job >= oldest && job > 0; --job) {
    if (workers.Done(job)) return 0;
    const Noted& noted = slots[job % GS_BandWorkers::kMaxQueued];
    if (noted.job != job || hazard(noted.touch)) return job;
  }
  return 0;
}

template <class Hazard>
void WaitForLatest(Hazard hazard) {
  if (const std::uint64_t job = Latest(hazard)) GS_BandWorkers::Instance().WaitFor(job);
}

}  // namespace

void GS_MemoryHazards::Touch::Add(Run* runs, int& count, std::uint32_t first, std::uint32_t last) {
  if (first > last) return;
  // The runs kept and the new one, in order, those that meet or follow one another as one; past the runs a touch
  // keeps, the two that lie nearest each other become one too.
  Run all[kRuns + 1];
  std::copy(runs, runs + count, all);
  all[count] = {first, last};
  std::sort(all, all + count + 1, [](const Run& a, const Run& b) { return a.first < b.first; });
  int kept = 0;
  for (int k = 0; k <= count; ++k) {
    if (kept > 0 && all[k].first <= std::uint64_t{all[kept - 1].last} + 1) {
      all[kept - 1].last = std::max(all[kept - 1].last, all[k].last);
    } else {
      all[kept++] = all[k];
    }
  }
  if (kept > kRuns) {
    int nearest = 0;
    for (int k = 1; k + 1 < kept; ++k) {
      if (all[k + 1].first - all[k].last < all[nearest + 1].first - all[nearest].last) nearest = k;
    }
    all[nearest].last = all[nearest + 1].last;
    std::copy(all + nearest + 2, all + kept, all + nearest + 1);
    --kept;
  }
  std::copy(all, all + kept, runs);
  count = kept;
}

bool GS_MemoryHazards::Touch::Meets(std::uint32_t first, std::uint32_t last, bool written) const {
  return RunsMeet(writes, writeRuns, first, last) || (!written && RunsMeet(reads, readRuns, first, last));
}

void GS_MemoryHazards::Note(std::uint64_t job, const Touch& touch) {
  if (job == 0 || GS_BandWorkers::Instance().Done(job)) return;
  Noted& noted = Slots()[job % GS_BandWorkers::kMaxQueued];
  noted.job = job;
  noted.touch = touch;
}

void GS_MemoryHazards::WaitForBlocks(std::uint32_t first, std::uint32_t last, bool write) {
  // A read of the blocks waits for the jobs that write them; a write, for those that read them too.
  WaitForLatest([&](const Touch& touch) { return touch.Meets(first, last, !write); });
}

bool GS_MemoryHazards::Pending(std::uint32_t first, std::uint32_t last, bool write) {
  return Latest(first, last, write) != 0;
}

std::uint64_t GS_MemoryHazards::Latest(std::uint32_t first, std::uint32_t last, bool write) {
  return platform::gs::Latest([&](const Touch& touch) { return touch.Meets(first, last, !write); });
}

void GS_MemoryHazards::WaitForClutReaders() {
  WaitForLatest([](const Touch& touch) { return touch.readsClut; });
}

}  // namespace platform::gs
