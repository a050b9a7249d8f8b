#include "platform/gs/GS_BandWorkers.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

namespace platform::gs {

namespace {

// Threads that draw at once, the caller included: the host's cores are shared with everything else.
constexpr int kMaxThreads = 8;
// How long the caller polls for the helpers' last bands before it yields between looks: they are
// usually a band's time away, and a yield is a call into the kernel.
constexpr std::chrono::microseconds kCallerSpin{200};
// How long a helper polls for the next job before it sleeps: the passes of a frame come in quick succession, and
// waking sleeping threads costs the caller more than a pass's set-up.
constexpr std::chrono::microseconds kHelperSpin{300};
// Rounds between looks at the clock.
constexpr int kRoundsPerLook = 64;

// Set in a forked child, which has none of the helper threads.
bool g_forked = false;

void Pause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

// A ticket names a job (its number, high half), its bands (bits 16-31) and the next band to hand out (low 16).
constexpr std::uint64_t Ticket(std::uint64_t job, std::uint64_t bands, std::uint64_t band) {
  return job << 32 | bands << 16 | band;
}

}  // namespace

struct GS_BandWorkers::Shared {
  // Counts the jobs handed out: sleeping helpers wait on it (no lock, so woken helpers do not queue for one).
  std::atomic<std::uint32_t> generation{0};
  std::atomic<std::uint64_t> ticket{0};
  std::atomic<int> done{0};
  std::atomic<int> sleepers{0};
  // The job in progress; written only while no band of an earlier job can still be taken.
  Job job = nullptr;
  void* context = nullptr;
  int limit = 1;
  int helpers = 0;
  // The job Start handed out and Wait has not seen finish (0 bands: none).
  std::uint64_t started = 0;
  int startedBands = 0;

  // Takes and draws bands of job `number` until none is left.
  void Draw(std::uint64_t number) {
    std::uint64_t t = ticket.load(std::memory_order_acquire);
    while ((t >> 32) == number) {
      const std::uint64_t band = t & 0xFFFF;
      if (band >= ((t >> 16) & 0xFFFF)) return;
      if (ticket.compare_exchange_weak(t, t + 1, std::memory_order_acq_rel, std::memory_order_acquire)) {
        job(context, static_cast<int>(band));
        done.fetch_add(1, std::memory_order_release);
        t = ticket.load(std::memory_order_acquire);
      }
    }
  }

  void Work() {
    std::uint64_t seen = 0;
    for (;;) {
      std::uint64_t number = ticket.load(std::memory_order_acquire) >> 32;
      const auto until = std::chrono::steady_clock::now() + kHelperSpin;
      for (int round = 1; number == seen; ++round) {
        Pause();
        number = ticket.load(std::memory_order_acquire) >> 32;
        if (round % kRoundsPerLook == 0 && std::chrono::steady_clock::now() >= until) break;
      }
      if (number == seen) {
        // A job handed out after `g` was read changes the generation, so the wait returns at once.
        const std::uint32_t g = generation.load(std::memory_order_seq_cst);
        sleepers.fetch_add(1, std::memory_order_seq_cst);
        if ((ticket.load(std::memory_order_seq_cst) >> 32) == seen) generation.wait(g, std::memory_order_seq_cst);
        sleepers.fetch_sub(1, std::memory_order_seq_cst);
        number = ticket.load(std::memory_order_acquire) >> 32;
        if (number == seen) continue;
      }
      seen = number;
      Draw(number);
    }
  }
};

GS_BandWorkers::GS_BandWorkers() : shared_(new Shared) {
  const int cores = static_cast<int>(std::thread::hardware_concurrency());
  shared_->helpers = std::clamp(cores, 1, kMaxThreads) - 1;
  shared_->limit = shared_->helpers + 1;
  // A fork copies memory but no helper: nothing may be half drawn then, and the child draws alone.
  pthread_atfork([] { Instance().Wait(); }, nullptr, [] { g_forked = true; });
  for (int helper = 0; helper < shared_->helpers; ++helper) {
    std::thread([shared = shared_] { shared->Work(); }).detach();
  }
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

void GS_BandWorkers::Start(int bands, Job job, void* context) {
  Wait();
  if (bands <= 0) return;
  bands = std::min(bands, 0xFFFF);
  if (bands == 1 || Threads() == 1) {
    for (int band = 0; band < bands; ++band) job(context, band);
    return;
  }
  Shared& s = *shared_;
  // Every band of the last job is done, so no helper reads these now.
  s.job = job;
  s.context = context;
  s.done.store(0, std::memory_order_relaxed);
  const std::uint64_t number = (s.ticket.load(std::memory_order_relaxed) >> 32) + 1;
  s.ticket.store(Ticket(number, static_cast<std::uint64_t>(bands), 0), std::memory_order_seq_cst);
  s.generation.fetch_add(1, std::memory_order_seq_cst);
  if (s.sleepers.load(std::memory_order_seq_cst) > 0) s.generation.notify_all();
  s.started = number;
  s.startedBands = bands;
}

bool GS_BandWorkers::Busy() const {
  const Shared& s = *shared_;
  return s.startedBands != 0 && s.done.load(std::memory_order_acquire) != s.startedBands;
}

void GS_BandWorkers::Wait() {
  Shared& s = *shared_;
  if (s.startedBands == 0) return;
  s.Draw(s.started);
  const auto until = std::chrono::steady_clock::now() + kCallerSpin;
  bool spinning = true;
  for (int round = 1; s.done.load(std::memory_order_acquire) != s.startedBands; ++round) {
    if (spinning) {
      Pause();
      if (round % kRoundsPerLook == 0) spinning = std::chrono::steady_clock::now() < until;
    } else {
      std::this_thread::yield();
    }
  }
  s.startedBands = 0;
}

}  // namespace platform::gs
