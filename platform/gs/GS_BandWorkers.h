// A small pool of threads that draw bands of rows beside the calling thread (the one that drives the synthesiser;
// jobs come from it alone). Jobs run one after another in the order they were started: every band of a job is
// done before any band of the next is taken, so primitives keep their order and the picture is the one a single
// thread draws. The caller may go on setting up the next primitives while the jobs it started are drawn.
#pragma once

#include <chrono>
#include <cstdint>

namespace platform::gs {

class GS_BandWorkers {
 public:
  using Job = void (*)(void* context, int band);
  // Names (with a number >= 0) the memory band `band` of a job mostly draws over, such as a stripe of rows or a
  // group of columns: bands of the same name go to the same helper first, from job to job, so that helpers mostly
  // draw over what is in their own caches. Only jobs of up to 64 bands are shared out this way.
  using Home = int (*)(const void* context, int band);

  // The pool, started on first use.
  static GS_BandWorkers& Instance();

  // Threads that can draw at once, the caller included (1: no helpers).
  int Threads() const;

  // Runs job(context, band) once for each band 0 … bands - 1, after every job started before, and returns when
  // all are done.
  void Run(int bands, Job job, void* context);

  // Queues job(context, band) for bands 0 … bands - 1 behind the jobs started before and returns its number, at
  // once unless kMaxQueued jobs are waiting already (with no helpers it runs the job on the caller first). The
  // context must stay as it is until the job is done; the caller may meanwhile do work of its own that touches
  // nothing the queued jobs touch.
  std::uint64_t Start(int bands, Job job, void* context, Home home = nullptr);
  // Queues job(context, 0), a job of one band, as Start does, except that it may run as soon as job `after` and the
  // jobs before it are done (0: at once), beside the jobs started between them and it, which must touch nothing it
  // touches. Jobs started after it still wait for it, and it counts as done only once every job before it is: Done,
  // WaitFor and the jobs' order look the same as for Start.
  std::uint64_t StartBeside(Job job, void* context, std::uint64_t after);
  // Returns when every job started so far is done (the caller draws bands meanwhile).
  void Wait();
  // Returns when job `number` and every job before it are done.
  void WaitFor(std::uint64_t number);
  // True when job `number` is done.
  bool Done(std::uint64_t number) const;
  // The number of the last job started (0: none yet).
  std::uint64_t Queued() const;
  // True while bands of a job started are still to be drawn (Wait would have to wait).
  bool Busy() const;

  // Draws with at most `threads` threads (1: everything on the caller); tests compare the two.
  void Limit(int threads);

  // Jobs that may wait at once.
  static constexpr int kMaxQueued = 32;

  // The threads a pool draws with on `usable` CPUs, given the text of the host's "ROBOTS_DRAW_THREADS" setting
  // (null when unset): a whole number from 1 up caps the count (1: the caller draws alone), anything else is
  // ignored. Several processes drawing side by side, as a test run's do, each take one CPU best: helpers that
  // wait for work spin on CPUs the other processes need.
  static int ThreadsFor(int usable, const char* setting);

  // How long a helper polls for its next job before it sleeps, its poll having been `spin` and its last wait for a
  // job `idle` long: a wait that a longer poll would have covered doubles the poll, up to kMaxHelperSpin, and a
  // longer one halves it, down to kMinHelperSpin. The gaps between the passes of a frame keep it long; the gaps of a
  // frame that waits for the game (or for a machine busy with other work) shorten it, so a helper that would poll
  // in vain sleeps almost at once.
  static std::chrono::microseconds NextHelperSpin(std::chrono::microseconds spin, std::chrono::microseconds idle);
  static constexpr std::chrono::microseconds kMinHelperSpin{4};
  static constexpr std::chrono::microseconds kMaxHelperSpin{100};

  // The sleeping helpers a helper just woken for a job wakes in turn, `bandsLeft` bands of the job being still
  // untaken and `sleeping` helpers asleep: the thread that hands a job out wakes one helper alone, and each one woken
  // wakes up to kWakesPerHelper more while there are bands beyond the one it takes itself. The wakes spread over the
  // helpers as a tree, so the caller, whose time the frame waits on, pays for one wake a job instead of one a helper.
  static int HelpersToWake(int bandsLeft, int sleeping);
  static constexpr int kWakesPerHelper = 2;

 private:
  GS_BandWorkers();
  struct Shared;
  Shared* shared_;
};

}  // namespace platform::gs
