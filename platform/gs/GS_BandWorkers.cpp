#include "platform/gs/GS_BandWorkers.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace platform::gs {

namespace {

// Threads that draw at once, the caller included: the host's cores are shared with everything else.
constexpr int kMaxThreads = 4;
// Rounds a helper polls for the next job before it sleeps: primitives come in quick succession.
constexpr int kSpinRounds = 256;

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
  std::mutex mutex;
  std::condition_variable wake;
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
      for (int round = 0; number == seen && round < kSpinRounds; ++round) {
        Pause();
        number = ticket.load(std::memory_order_acquire) >> 32;
      }
      if (number == seen) {
        std::unique_lock<std::mutex> lock(mutex);
        sleepers.fetch_add(1, std::memory_order_acq_rel);
        wake.wait(lock, [&] { return (ticket.load(std::memory_order_acquire) >> 32) != seen; });
        sleepers.fetch_sub(1, std::memory_order_acq_rel);
        number = ticket.load(std::memory_order_acquire) >> 32;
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
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    s.ticket.store(Ticket(number, static_cast<std::uint64_t>(bands), 0), std::memory_order_release);
  }
  if (s.sleepers.load(std::memory_order_acquire) > 0) s.wake.notify_all();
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
  for (int round = 0; s.done.load(std::memory_order_acquire) != s.startedBands; ++round) {
    if (round < kSpinRounds) {
      Pause();
    } else {
      std::this_thread::yield();
    }
  }
  s.startedBands = 0;
}

}  // namespace platform::gs
