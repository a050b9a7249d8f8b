#include "platform/gs/GS_BandWorkers.h"

#include "platform/gs/GS_UsableCpus.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace platform::gs {

namespace {

// Threads that draw at once, the caller included: the host's cores are shared with everything else.
constexpr int kMaxThreads = 8;
// How long the caller polls for the helpers' last bands before it yields between looks: they are
// usually a band's time away, and a yield is a call into the kernel.
constexpr std::chrono::microseconds kCallerSpin{200};
// How long a helper polls for the next job before it sleeps, at first: the passes of a frame come in quick
// succession, and waking sleeping threads costs the caller more than a pass's set-up. Each helper then sets its own
// poll from the gaps it saw (GS_BandWorkers::NextHelperSpin).
constexpr std::chrono::microseconds kHelperSpin{50};
// Jobs of up to this many bands are handed out band by band from a mask, each helper taking its own first.
constexpr int kMaskBands = 64;
// Rounds between looks at the clock.
constexpr int kRoundsPerLook = 64;

// Set in a forked child, which has none of the helper threads.
bool g_forked = false;

void Pause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

// A ticket names the job being handed out (the low half of its number, high half of the ticket), its bands
// (bits 16-31) and the next band to hand out (low 16).
constexpr std::uint64_t Ticket(std::uint64_t job, std::uint64_t bands, std::uint64_t band) {
  return (job & 0xFFFFFFFFu) << 32 | bands << 16 | band;
}

// Where a job started beside the ones before it stands, with its number (bits 2 up) so that a slot reused for a
// later job never matches: waiting to be run early; run early, by the thread that took it; done early; or reached
// in order, to be ended by whoever draws it (every job started by Start is that from the first).
enum Beside : std::uint64_t { kBesideWaiting = 0, kBesideRunning = 1, kBesideRan = 2, kBesideInOrder = 3 };
constexpr std::uint64_t BesideState(std::uint64_t job, Beside state) {
  return job << 2 | state;
}

}  // namespace

struct GS_BandWorkers::Shared {
  // A queued job; slot n % kMaxQueued holds job n until it is done.
  struct alignas(64) Slot {
    Job job = nullptr;
    void* context = nullptr;
    int bands = 0;
    std::atomic<int> done{0};
    // For a job of at most kMaskBands bands: bit b set once band b is taken (bits past the last band always set).
    // All set while the slot waits to be handed out, so no band is taken before.
    std::atomic<std::uint64_t> taken{~std::uint64_t{0}};
    // The bands each helper takes first (bit b: band b), from the job's homes. A helper holding an old ticket may
    // read them while the next job's are written: it then only tries bands in the wrong order.
    std::atomic<std::uint64_t> own[kMaxThreads] = {};
    // For a job started beside those before it: where it stands (BesideState), and the job it waits for.
    std::atomic<std::uint64_t> beside{0};
    std::atomic<std::uint64_t> after{0};
  };
  Slot slots[kMaxQueued];
  // Counts the jobs handed out: sleeping helpers wait on it (no lock, so woken helpers do not queue for one).
  alignas(64) std::atomic<std::uint32_t> generation{0};
  std::atomic<int> sleepers{0};
  alignas(64) std::atomic<std::uint64_t> ticket{0};
  // Jobs are numbered from 1: the last one queued, the last one whose bands are all done, the one the ticket names.
  alignas(64) std::atomic<std::uint64_t> queued{0};
  alignas(64) std::atomic<std::uint64_t> finished{0};
  std::atomic<std::uint64_t> published{0};
  // Jobs started beside those before them and not yet taken early or reached in order.
  alignas(64) std::atomic<int> besideWaiting{0};
  int limit = 1;
  int helpers = 0;

  // Hands job n out once job n - 1 is done and job n is queued; both the caller that queues it and the thread
  // that finishes the job before try, and one of them does it.
  void Publish(std::uint64_t n) {
    if (finished.load(std::memory_order_seq_cst) != n - 1 || queued.load(std::memory_order_seq_cst) < n) return;
    std::uint64_t expected = n - 1;
    if (!published.compare_exchange_strong(expected, n, std::memory_order_seq_cst)) return;
    Slot& slot = slots[n % kMaxQueued];
    // A job run early ends here when it is done, or by the thread running it once it is.
    const std::uint64_t stood = slot.beside.exchange(BesideState(n, kBesideInOrder), std::memory_order_seq_cst);
    if (stood == BesideState(n, kBesideWaiting)) besideWaiting.fetch_sub(1, std::memory_order_relaxed);
    if (stood == BesideState(n, kBesideRunning)) return;
    if (stood == BesideState(n, kBesideRan)) {
      finished.store(n, std::memory_order_seq_cst);
      Publish(n + 1);
      return;
    }
    const int bands = slot.bands;
    if (bands <= kMaskBands) {
      slot.taken.store(bands == kMaskBands ? 0 : ~std::uint64_t{0} << bands, std::memory_order_seq_cst);
    }
    ticket.store(Ticket(n, static_cast<std::uint64_t>(bands), 0), std::memory_order_seq_cst);
    generation.fetch_add(1, std::memory_order_seq_cst);
    // One helper is woken; it wakes more as the job's bands call for them (WakeMore).
    if (sleepers.load(std::memory_order_seq_cst) > 0) generation.notify_one();
  }

  // For a helper woken while ticket `t` is handed out: wakes the sleeping helpers the bands of its job still untaken
  // call for (GS_BandWorkers::HelpersToWake). A helper woken for nothing finds no band and sleeps again; the caller
  // draws whatever no helper takes, so no wake is ever needed for a job to end.
  void WakeMore(std::uint64_t t) {
    const int sleeping = sleepers.load(std::memory_order_seq_cst);
    if (sleeping == 0) return;
    const auto bands = static_cast<int>((t >> 16) & 0xFFFF);
    const int left = bands <= kMaskBands
                         ? __builtin_popcountll(~slots[(t >> 32) % kMaxQueued].taken.load(std::memory_order_acquire))
                         : bands - static_cast<int>(t & 0xFFFF);
    for (int k = GS_BandWorkers::HelpersToWake(left, sleeping); k > 0; --k) generation.notify_one();
  }

  // Draws band `band` of the job in `slot`, taken by this thread, and ends the job after its last band.
  void DrawBand(Slot& slot, int band) {
    // The job cannot end before this band is done: its slot stays as it is.
    const int bands = slot.bands;
    slot.job(slot.context, band);
    if (slot.done.fetch_add(1, std::memory_order_acq_rel) + 1 == bands) {
      // Jobs end in order: the one before ended before this one was handed out.
      const std::uint64_t n = finished.load(std::memory_order_relaxed) + 1;
      finished.store(n, std::memory_order_seq_cst);
      Publish(n + 1);
    }
  }

  // Runs a job started beside the ones before it whose job to wait for is done, if one waits; false when none did.
  bool RunBeside() {
    if (besideWaiting.load(std::memory_order_acquire) == 0) return false;
    const std::uint64_t last = queued.load(std::memory_order_acquire);
    for (std::uint64_t n = finished.load(std::memory_order_acquire) + 1; n <= last; ++n) {
      Slot& slot = slots[n % kMaxQueued];
      std::uint64_t expected = BesideState(n, kBesideWaiting);
      if (slot.beside.load(std::memory_order_acquire) != expected) continue;
      if (slot.after.load(std::memory_order_acquire) > finished.load(std::memory_order_acquire)) continue;
      if (!slot.beside.compare_exchange_strong(expected, BesideState(n, kBesideRunning), std::memory_order_acq_rel)) {
        continue;
      }
      besideWaiting.fetch_sub(1, std::memory_order_relaxed);
      slot.job(slot.context, 0);
      // Reached in order meanwhile: the jobs before it are done, and this thread ends it.
      if (slot.beside.exchange(BesideState(n, kBesideRan), std::memory_order_acq_rel) ==
          BesideState(n, kBesideInOrder)) {
        finished.store(n, std::memory_order_seq_cst);
        Publish(n + 1);
      }
      return true;
    }
    return false;
  }

  // Takes band `band` of the job in `slot` when nobody has.
  static bool Take(Slot& slot, int band) {
    const std::uint64_t bit = std::uint64_t{1} << band;
    return (slot.taken.load(std::memory_order_relaxed) & bit) == 0 &&
           (slot.taken.fetch_or(bit, std::memory_order_acq_rel) & bit) == 0;
  }

  // Takes and draws bands of the job the ticket names until none is left; false when no band was left to take.
  bool Draw(int self) {
    bool drew = false;
    for (;;) {
      std::uint64_t t = ticket.load(std::memory_order_acquire);
      const auto bands = static_cast<int>((t >> 16) & 0xFFFF);
      if (bands <= kMaskBands) return DrawFromMask(self, slots[(t >> 32) % kMaxQueued], bands) || drew;
      const std::uint64_t band = t & 0xFFFF;
      if (band >= static_cast<std::uint64_t>(bands)) return drew;
      // A ticket changed meanwhile may name a job handed out by mask: look again.
      if (!ticket.compare_exchange_strong(t, t + 1, std::memory_order_acq_rel, std::memory_order_acquire)) continue;
      DrawBand(slots[(t >> 32) % kMaxQueued], static_cast<int>(band));
      drew = true;
    }
  }

  // Draw for a job of at most kMaskBands bands in `slot` (`bands`, as the ticket read said). Helper `self` (-1: the
  // caller) first takes the bands whose home falls to it, the same ones from job to job, so that it mostly draws
  // over memory it drew before; then any left, from the last. A slot that waits has every bit set, so only the job
  // handed out gives bands, whatever job the ticket read named.
  bool DrawFromMask(int self, Slot& slot, int bands) {
    bool drew = false;
    if (self >= 0) {
      for (std::uint64_t mine = slot.own[self].load(std::memory_order_relaxed); mine != 0; mine &= mine - 1) {
        const int band = __builtin_ctzll(mine);
        if (band < bands && Take(slot, band)) {
          DrawBand(slot, band);
          drew = true;
        }
      }
    }
    for (;;) {
      const std::uint64_t free = ~slot.taken.load(std::memory_order_acquire);
      if (free == 0) return drew;
      const int band = 63 - __builtin_clzll(free);
      if (!Take(slot, band)) continue;
      DrawBand(slot, band);
      drew = true;
    }
  }

  void Work(int self) {
    std::uint64_t seen = 0;
    std::chrono::microseconds spin = kHelperSpin;
    for (;;) {
      std::uint64_t t = ticket.load(std::memory_order_acquire);
      if (t == seen) {
        const auto idle = std::chrono::steady_clock::now();
        const auto until = idle + spin;
        for (int round = 1; t == seen; ++round) {
          if (!RunBeside()) Pause();
          t = ticket.load(std::memory_order_acquire);
          if (round % kRoundsPerLook == 0 && std::chrono::steady_clock::now() >= until) break;
        }
        if (t == seen) {
          // A job handed out after `g` was read changes the generation, so the wait returns at once.
          const std::uint32_t g = generation.load(std::memory_order_seq_cst);
          sleepers.fetch_add(1, std::memory_order_seq_cst);
          const bool slept = ticket.load(std::memory_order_seq_cst) == seen;
          if (slept) generation.wait(g, std::memory_order_seq_cst);
          sleepers.fetch_sub(1, std::memory_order_seq_cst);
          t = ticket.load(std::memory_order_acquire);
          if (slept && t != seen) WakeMore(t);
        }
        spin = GS_BandWorkers::NextHelperSpin(
            spin, std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - idle));
        if (t == seen) continue;
      }
      Draw(self);
      // Every band of this ticket is taken: wait for the next one, unless it came meanwhile.
      const std::uint64_t now = ticket.load(std::memory_order_acquire);
      const auto bands = static_cast<int>((now >> 16) & 0xFFFF);
      if (bands <= kMaskBands) {
        seen = now == t ? now : 0;
      } else {
        seen = static_cast<int>(now & 0xFFFF) < bands ? 0 : now;
      }
    }
  }

  // Draws bands, or waits a little, until job `number` is done.
  void WaitFor(std::uint64_t number) {
    if (finished.load(std::memory_order_acquire) >= number) return;
    const auto until = std::chrono::steady_clock::now() + kCallerSpin;
    bool spinning = true;
    for (int round = 1; finished.load(std::memory_order_acquire) < number; ++round) {
      if (Draw(-1) || RunBeside()) continue;
      if (spinning) {
        Pause();
        if (round % kRoundsPerLook == 0) spinning = std::chrono::steady_clock::now() < until;
      } else {
        std::this_thread::yield();
      }
    }
  }
};

GS_BandWorkers::GS_BandWorkers() : shared_(new Shared) {
  // Helpers only for the CPUs the process may run on: pinned to one, the caller draws alone.
  shared_->helpers = ThreadsFor(GS_UsableCpus::Count(), std::getenv("ROBOTS_DRAW_THREADS")) - 1;
  shared_->limit = shared_->helpers + 1;
  // A fork copies memory but no helper: nothing may be half drawn then, and the child draws alone.
  pthread_atfork([] { Instance().Wait(); }, nullptr, [] { g_forked = true; });
  for (int helper = 0; helper < shared_->helpers; ++helper) {
    std::thread([shared = shared_, helper] { shared->Work(helper); }).detach();
  }
}

std::chrono::microseconds GS_BandWorkers::NextHelperSpin(std::chrono::microseconds spin,
                                                         std::chrono::microseconds idle) {
  if (idle < kMaxHelperSpin) return std::min(std::max(spin * 2, kMinHelperSpin), kMaxHelperSpin);
  return std::max(spin / 2, kMinHelperSpin);
}

int GS_BandWorkers::HelpersToWake(int bandsLeft, int sleeping) {
  // The helper takes one band itself.
  return std::clamp(std::min(bandsLeft - 1, sleeping), 0, kWakesPerHelper);
}

int GS_BandWorkers::ThreadsFor(int usable, const char* setting) {
  int threads = std::clamp(usable, 1, kMaxThreads);
  if (setting != nullptr && *setting != '\0') {
    char* end = nullptr;
    const long cap = std::strtol(setting, &end, 10);
    if (*end == '\0' && cap >= 1) threads = static_cast<int>(std::min<long>(threads, cap));
  }
  return threads;
}

GS_BandWorkers& GS_BandWorkers::Instance() {
  // Never destroyed: the helpers wait in it until the process ends.
  static GS_BandWorkers* pool = new GS_BandWorkers;
  return *pool;
}

int GS_BandWorkers::Threads() const {
  return g_forked ? 1 : shared_->limit;
}

void GS_BandWorkers::Limit(int threads) {
  Wait();
  shared_->limit = std::clamp(threads, 1, shared_->helpers + 1);
}

void GS_BandWorkers::Run(int bands, Job job, void* context) {
  Start(bands, job, context);
  Wait();
}

std::uint64_t GS_BandWorkers::Start(int bands, Job job, void* context, Home home) {
  Shared& s = *shared_;
  bands = std::min(bands, 0xFFFF);
  if (bands <= 0) return s.queued.load(std::memory_order_relaxed);
  if (Threads() == 1) {
    Wait();
    for (int band = 0; band < bands; ++band) job(context, band);
    return s.queued.load(std::memory_order_relaxed);
  }
  const std::uint64_t n = s.queued.load(std::memory_order_relaxed) + 1;
  // The slot is free once the job that held it is done.
  if (n > static_cast<std::uint64_t>(kMaxQueued)) s.WaitFor(n - kMaxQueued);
  Shared::Slot& slot = s.slots[n % kMaxQueued];
  slot.job = job;
  slot.context = context;
  slot.bands = bands;
  if (bands <= kMaskBands) {
    std::uint64_t own[kMaxThreads] = {};
    for (int band = 0; band < bands; ++band) {
      const int place = home ? home(context, band) : band;
      own[static_cast<unsigned>(place) % static_cast<unsigned>(s.helpers)] |= std::uint64_t{1} << band;
    }
    for (int helper = 0; helper < kMaxThreads; ++helper) slot.own[helper].store(own[helper], std::memory_order_relaxed);
  }
  slot.done.store(0, std::memory_order_relaxed);
  slot.beside.store(BesideState(n, kBesideInOrder), std::memory_order_relaxed);
  s.queued.store(n, std::memory_order_seq_cst);
  s.Publish(n);
  return n;
}

std::uint64_t GS_BandWorkers::StartBeside(Job job, void* context, std::uint64_t after) {
  Shared& s = *shared_;
  if (Threads() == 1) return Start(1, job, context);
  const std::uint64_t n = s.queued.load(std::memory_order_relaxed) + 1;
  if (n > static_cast<std::uint64_t>(kMaxQueued)) s.WaitFor(n - kMaxQueued);
  Shared::Slot& slot = s.slots[n % kMaxQueued];
  slot.job = job;
  slot.context = context;
  slot.bands = 1;
  for (int helper = 0; helper < kMaxThreads; ++helper) slot.own[helper].store(0, std::memory_order_relaxed);
  slot.done.store(0, std::memory_order_relaxed);
  slot.after.store(std::min(after, n - 1), std::memory_order_relaxed);
  s.besideWaiting.fetch_add(1, std::memory_order_relaxed);
  slot.beside.store(BesideState(n, kBesideWaiting), std::memory_order_release);
  s.queued.store(n, std::memory_order_seq_cst);
  s.Publish(n);
  return n;
}

void GS_BandWorkers::Wait() {
  shared_->WaitFor(shared_->queued.load(std::memory_order_relaxed));
}

void GS_BandWorkers::WaitFor(std::uint64_t number) {
  shared_->WaitFor(number);
}

bool GS_BandWorkers::Done(std::uint64_t number) const {
  return shared_->finished.load(std::memory_order_acquire) >= number;
}

std::uint64_t GS_BandWorkers::Queued() const {
  return shared_->queued.load(std::memory_order_relaxed);
}

bool GS_BandWorkers::Busy() const {
  return shared_->finished.load(std::memory_order_acquire) != shared_->queued.load(std::memory_order_relaxed);
}

}  // namespace platform::gs
