// Jobs queued on the worker threads run one after another in the order they were started, each band once, while
// the caller goes on; waiting for one job waits for the jobs before it.
#include "platform/gs/GS_BandWorkers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <iterator>
#include <random>
#include <thread>
#include <vector>

// A namespace of its own: the test programs are built as unity files.
namespace gs_band_workers_test {

using namespace platform::gs;

// Each band of each job notes when it started and ended on one shared clock of events.
struct Log {
  std::atomic<int> clock{0};
  struct Band {
    std::atomic<int> starts{0};
    int started = -1, ended = -1;
  };
  std::vector<std::vector<Band>> jobs;
};

struct JobContext {
  Log* log;
  int index;
  int work;  // rounds of busy work a band does, so that bands of a job overlap
};

void NoteBand(void* context, int band) {
  const JobContext& job = *static_cast<const JobContext*>(context);
  Log::Band& entry = job.log->jobs[static_cast<std::size_t>(job.index)][static_cast<std::size_t>(band)];
  entry.starts.fetch_add(1);
  entry.started = job.log->clock.fetch_add(1);
  volatile std::uint64_t sum = 0;
  for (int k = 0; k < job.work; ++k) sum = sum + static_cast<std::uint64_t>(k) * 3;
  entry.ended = job.log->clock.fetch_add(1);
}

// Homes for half the jobs: bands three by three, or all at one helper (the others take them from it).
int ThreeByThree(const void*, int band) {
  return band / 3;
}
int AllAtOne(const void*, int) {
  return 5;
}

// Runs `count` jobs of random band counts (up to the pool's queue and beyond; either side of the 64 bands that are
// handed out from a mask) and checks each band ran once and no band of a job started before every band of the job
// before it ended.
void RunQueuedJobs(int threads, int count, std::uint32_t seed) {
  GS_BandWorkers& workers = GS_BandWorkers::Instance();
  workers.Limit(threads);
  std::mt19937 random(seed);
  Log log;
  std::vector<JobContext> contexts;
  contexts.reserve(static_cast<std::size_t>(count));
  log.jobs.resize(static_cast<std::size_t>(count));
  std::vector<std::uint64_t> numbers;
  for (int j = 0; j < count; ++j) {
    const int bands = j % 5 == 4 ? 60 + static_cast<int>(random() % 10) : 1 + static_cast<int>(random() % 24);
    log.jobs[static_cast<std::size_t>(j)] = std::vector<Log::Band>(static_cast<std::size_t>(bands));
    contexts.push_back({&log, j, static_cast<int>(random() % 4000)});
  }
  for (int j = 0; j < count; ++j) {
    const GS_BandWorkers::Home homes[] = {nullptr, &ThreeByThree, nullptr, &AllAtOne};
    const std::uint64_t number = workers.Start(static_cast<int>(log.jobs[static_cast<std::size_t>(j)].size()),
                                               &NoteBand, &contexts[static_cast<std::size_t>(j)], homes[j % 4]);
    // A job run on the caller at once has no number of its own: it is done with the ones before it.
    if (!numbers.empty()) {
      if (threads > 1) {
        EXPECT_GT(number, numbers.back());
      } else {
        EXPECT_EQ(number, numbers.back());
      }
    }
    numbers.push_back(number);
    // Now and then the caller waits for a job half-way back, as a batch reusing its buffers does.
    if (j % 7 == 6) {
      const std::uint64_t earlier = numbers[static_cast<std::size_t>(j / 2)];
      workers.WaitFor(earlier);
      EXPECT_TRUE(workers.Done(earlier));
      for (const Log::Band& band : log.jobs[static_cast<std::size_t>(j / 2)]) EXPECT_GE(band.ended, 0);
    }
  }
  workers.Wait();
  EXPECT_FALSE(workers.Busy());
  EXPECT_TRUE(workers.Done(numbers.back()));
  int previousEnd = -1;
  for (int j = 0; j < count; ++j) {
    const auto& bands = log.jobs[static_cast<std::size_t>(j)];
    int firstStart = 1 << 30, lastEnd = -1;
    for (const Log::Band& band : bands) {
      EXPECT_EQ(band.starts.load(), 1) << "job " << j;
      firstStart = std::min(firstStart, band.started);
      lastEnd = std::max(lastEnd, band.ended);
    }
    EXPECT_GT(firstStart, previousEnd) << "job " << j << " began before the job before it ended";
    previousEnd = lastEnd;
  }
  workers.Limit(64);
}

TEST(GSBandWorkers, QueuedJobsRunInOrderEachBandOnce) {
  struct Case {
    int threads;
    int jobs;
    std::uint32_t seed;
  };
  const Case cases[] = {
      {64, 3 * GS_BandWorkers::kMaxQueued + 5, 1},  // more jobs than the queue holds
      {64, 200, 2},
      {2, 60, 3},
      {1, 40, 4},  // no helpers: every job runs on the caller as it is started
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "threads " << c.threads << ", seed " << c.seed);
    RunQueuedJobs(c.threads, c.jobs, c.seed);
  }
}

TEST(GSBandWorkers, OnOneThreadAJobIsDoneWhenStartReturns) {
  GS_BandWorkers& workers = GS_BandWorkers::Instance();
  workers.Limit(1);
  Log log;
  log.jobs.resize(1);
  log.jobs[0] = std::vector<Log::Band>(5);
  JobContext context{&log, 0, 10};
  const std::uint64_t number = workers.Start(5, &NoteBand, &context);
  EXPECT_TRUE(workers.Done(number));
  EXPECT_FALSE(workers.Busy());
  for (const Log::Band& band : log.jobs[0]) EXPECT_EQ(band.starts.load(), 1);
  workers.Limit(64);
}

// Each band of a job reads what another band of the job before wrote, then writes its own cell of the other
// buffer: every job sees the whole of the one before, and nothing of the one after.
TEST(GSBandWorkers, AJobSeesEverythingTheJobBeforeItWrote) {
  constexpr int kBands = 24;
  constexpr int kJobs = 100;
  struct Shared {
    int cells[2][kBands] = {};
    std::atomic<int> wrong{0};
  };
  struct Context {
    Shared* shared;
    int job;
  };
  Shared shared;
  std::vector<Context> contexts;
  for (int j = 0; j < kJobs; ++j) contexts.push_back({&shared, j});
  GS_BandWorkers& workers = GS_BandWorkers::Instance();
  for (int j = 0; j < kJobs; ++j) {
    workers.Start(
        kBands,
        [](void* context, int band) {
          const Context& c = *static_cast<const Context*>(context);
          if (c.shared->cells[c.job % 2][(band + 7) % kBands] != c.job) c.shared->wrong.fetch_add(1);
          volatile int spin = 0;
          for (int k = 0; k < 200; ++k) spin = spin + k;
          c.shared->cells[(c.job + 1) % 2][band] = c.job + 1;
        },
        &contexts[static_cast<std::size_t>(j)]);
  }
  workers.Wait();
  EXPECT_EQ(shared.wrong.load(), 0);
  for (int cell : shared.cells[kJobs % 2]) EXPECT_EQ(cell, kJobs);
}

// A helper's poll follows the gaps between jobs: gaps a poll up to the longest covers lengthen it, longer ones
// shorten it, always between the bounds.
TEST(GSBandWorkers, AHelpersPollFollowsTheGapsBetweenJobs) {
  using std::chrono::microseconds;
  constexpr microseconds kMin = GS_BandWorkers::kMinHelperSpin, kMax = GS_BandWorkers::kMaxHelperSpin;
  struct Case {
    microseconds spin, idle, next;
  };
  const Case cases[] = {
      {microseconds{20}, microseconds{3}, microseconds{40}},  // the job came while it polled
      {microseconds{20}, microseconds{60}, microseconds{40}},  // it slept, but a longer poll would have seen the job
      {microseconds{20}, kMax, microseconds{10}},             // a gap no poll covers
      {microseconds{20}, microseconds{50000}, microseconds{10}},
      {kMax, microseconds{1}, kMax},                        // never past the longest poll
      {kMin, microseconds{50000}, kMin},                    // nor below the shortest
      {microseconds{0}, microseconds{1}, kMin},             // a poll of nothing still grows
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "spin " << c.spin.count() << " us, idle " << c.idle.count() << " us");
    EXPECT_EQ(GS_BandWorkers::NextHelperSpin(c.spin, c.idle), c.next);
  }
  // A frame's long wait for the game after a run of passes: the poll is at its shortest within a few such waits, and
  // back at its longest within a few passes.
  microseconds spin = kMax;
  for (int k = 0; k < 5; ++k) spin = GS_BandWorkers::NextHelperSpin(spin, microseconds{8000});
  EXPECT_EQ(spin, kMin);
  for (int k = 0; k < 5; ++k) spin = GS_BandWorkers::NextHelperSpin(spin, microseconds{30});
  EXPECT_EQ(spin, kMax);
}

// A helper woken for a job wakes others only for bands beyond the one it takes, never more than are asleep, and no
// more than its share of the tree of wakes.
TEST(GSBandWorkers, AWokenHelperWakesOthersForTheBandsLeft) {
  constexpr int kWakes = GS_BandWorkers::kWakesPerHelper;
  struct Case {
    int bandsLeft, sleeping, wakes;
  };
  const Case cases[] = {
      {0, 5, 0},           // every band taken before it woke
      {1, 5, 0},           // the one left is its own
      {2, 5, 1},           //
      {3, 5, kWakes},      //
      {64, 5, kWakes},     // a whole job: its share, not every sleeper
      {64, 1, 1},          // no more than are asleep
      {64, 0, 0},          //
      {-3, 4, 0},          // a stale count from a ticket of another job
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bandsLeft << " bands left, " << c.sleeping << " asleep");
    EXPECT_EQ(GS_BandWorkers::HelpersToWake(c.bandsLeft, c.sleeping), c.wakes);
  }
}

// Jobs handed out after gaps long enough for every helper to fall asleep: the helpers are woken one by one from the
// first, and each job still has each band drawn once, after the job before it.
TEST(GSBandWorkers, JobsAfterTheHelpersSleepRunEachBandOnce) {
  GS_BandWorkers& workers = GS_BandWorkers::Instance();
  const int bandCounts[] = {1, 2, 3, 8, 64, 65, 300};
  Log log;
  log.jobs.resize(std::size(bandCounts) * 2);
  std::vector<JobContext> contexts;
  for (std::size_t j = 0; j < log.jobs.size(); ++j) {
    log.jobs[j] = std::vector<Log::Band>(static_cast<std::size_t>(bandCounts[j / 2]));
    contexts.push_back({&log, static_cast<int>(j), 2000});
  }
  for (std::size_t j = 0; j < log.jobs.size(); j += 2) {
    // Far past the longest poll: the helpers sleep when the job comes, and the one after it follows at once.
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    workers.Start(bandCounts[j / 2], &NoteBand, &contexts[j]);
    workers.Start(bandCounts[j / 2], &NoteBand, &contexts[j + 1], &ThreeByThree);
    workers.Wait();
  }
  int previousEnd = -1;
  for (std::size_t j = 0; j < log.jobs.size(); ++j) {
    int firstStart = 1 << 30, lastEnd = -1;
    for (const Log::Band& band : log.jobs[j]) {
      EXPECT_EQ(band.starts.load(), 1) << "job " << j;
      firstStart = std::min(firstStart, band.started);
      lastEnd = std::max(lastEnd, band.ended);
    }
    EXPECT_GT(firstStart, previousEnd) << "job " << j << " began before the job before it ended";
    previousEnd = lastEnd;
  }
}

// A job started beside the ones before it runs once the job it waits for is done, while the job between them is still
// drawing; or, waiting for that job, after it. Either way the job after it starts only once it is done.
TEST(GSBandWorkers, AJobStartedBesideRunsOnceTheJobItWaitsForIsDone) {
  GS_BandWorkers& workers = GS_BandWorkers::Instance();
  if (workers.Threads() < 2) GTEST_SKIP() << "no helper threads";
  struct Shared {
    std::atomic<bool> besideRan{false};
    std::atomic<int> clock{0};
    int started[4] = {-1, -1, -1, -1}, ended[4] = {-1, -1, -1, -1};
    bool besideDuringTheJobBetween = false;
    std::chrono::milliseconds between{0};
  };
  struct Context {
    Shared* shared;
    int index;  // 0: the job waited for, 1: the job between, 2: the job beside, 3: the job after
  };
  for (const bool afterTheJobBetween : {false, true}) {
    SCOPED_TRACE(afterTheJobBetween ? "waiting for the job between" : "waiting for the job before");
    Shared shared;
    shared.between = std::chrono::milliseconds(afterTheJobBetween ? 20 : 2000);
    Context contexts[4] = {{&shared, 0}, {&shared, 1}, {&shared, 2}, {&shared, 3}};
    auto run = [](void* context, int) {
      const Context& c = *static_cast<const Context*>(context);
      Shared& s = *c.shared;
      s.started[c.index] = s.clock.fetch_add(1);
      if (c.index == 1) {
        // Draws until the job beside has run, or a while (long where it should run meanwhile, short where not).
        const auto until = std::chrono::steady_clock::now() + s.between;
        while (!s.besideRan.load() && std::chrono::steady_clock::now() < until) std::this_thread::yield();
        s.besideDuringTheJobBetween = s.besideRan.load();
      }
      if (c.index == 2) s.besideRan.store(true);
      s.ended[c.index] = s.clock.fetch_add(1);
    };
    const std::uint64_t before = workers.Start(1, run, &contexts[0]);
    const std::uint64_t between = workers.Start(1, run, &contexts[1]);
    const std::uint64_t beside = workers.StartBeside(run, &contexts[2], afterTheJobBetween ? between : before);
    const std::uint64_t after = workers.Start(1, run, &contexts[3]);
    EXPECT_GT(beside, between);
    EXPECT_GT(after, beside);
    workers.Wait();
    EXPECT_TRUE(workers.Done(after));
    EXPECT_EQ(shared.besideDuringTheJobBetween, !afterTheJobBetween);
    EXPECT_GT(shared.started[2], shared.ended[afterTheJobBetween ? 1 : 0]);
    EXPECT_GT(shared.started[3], shared.ended[2]);
    EXPECT_GT(shared.started[3], shared.ended[1]);
  }
}

// Jobs started beside others among jobs started in order, each waiting for a random job before it: every band runs
// once, a job beside starts after the job it waits for ended, and every job after it starts once it ended. Waiting for
// a job beside waits for the ones before it too.
TEST(GSBandWorkers, JobsStartedBesideKeepTheOrderOfEverythingElse) {
  GS_BandWorkers& workers = GS_BandWorkers::Instance();
  for (const int threads : {64, 2, 1}) {
    SCOPED_TRACE(testing::Message() << "threads " << threads);
    workers.Limit(threads);
    constexpr int kJobs = 300;
    std::mt19937 random(7);
    Log log;
    log.jobs.resize(kJobs);
    std::vector<JobContext> contexts;
    std::vector<int> waitsFor(kJobs, -2);  // the index of the job a job beside waits for; -2: started in order
    std::vector<std::uint64_t> numbers;
    for (int j = 0; j < kJobs; ++j) {
      const bool beside = j > 0 && random() % 3 == 0;
      log.jobs[static_cast<std::size_t>(j)] =
          std::vector<Log::Band>(beside ? 1 : 1 + static_cast<std::size_t>(random() % 12));
      contexts.push_back({&log, j, static_cast<int>(random() % 3000)});
      if (beside) waitsFor[static_cast<std::size_t>(j)] = static_cast<int>(random() % static_cast<unsigned>(j + 1)) - 1;
    }
    for (int j = 0; j < kJobs; ++j) {
      const auto index = static_cast<std::size_t>(j);
      if (waitsFor[index] == -2) {
        numbers.push_back(
            workers.Start(static_cast<int>(log.jobs[index].size()), &NoteBand, &contexts[index], &ThreeByThree));
      } else {
        const std::uint64_t after = waitsFor[index] < 0 ? 0 : numbers[static_cast<std::size_t>(waitsFor[index])];
        numbers.push_back(workers.StartBeside(&NoteBand, &contexts[index], after));
        if (j % 11 == 0) {
          workers.WaitFor(numbers.back());
          for (int k = 0; k <= j; ++k) {
            for (const Log::Band& band : log.jobs[static_cast<std::size_t>(k)]) EXPECT_GE(band.ended, 0) << "job " << k;
          }
        }
      }
    }
    workers.Wait();
    EXPECT_FALSE(workers.Busy());
    auto started = [&](int j) {
      int first = 1 << 30;
      for (const Log::Band& band : log.jobs[static_cast<std::size_t>(j)]) first = std::min(first, band.started);
      return first;
    };
    auto ended = [&](int j) {
      int last = -1;
      for (const Log::Band& band : log.jobs[static_cast<std::size_t>(j)]) last = std::max(last, band.ended);
      return last;
    };
    int lastEnded = -1;  // of every job before, beside ones included
    for (int j = 0; j < kJobs; ++j) {
      const auto index = static_cast<std::size_t>(j);
      for (const Log::Band& band : log.jobs[index]) EXPECT_EQ(band.starts.load(), 1) << "job " << j;
      if (waitsFor[index] == -2) {
        EXPECT_GT(started(j), lastEnded) << "job " << j << " began before a job before it ended";
      } else if (waitsFor[index] >= 0) {
        EXPECT_GT(started(j), ended(waitsFor[index])) << "job " << j << " began before the job it waits for ended";
      }
      // A job beside may run before the jobs it does not wait for: the ones after it wait for it and for them.
      if (waitsFor[index] == -2) lastEnded = std::max(lastEnded, ended(j));
      if (waitsFor[index] != -2) {
        for (int k = j + 1; k < kJobs; ++k) {
          if (waitsFor[static_cast<std::size_t>(k)] == -2) {
            EXPECT_GT(started(k), ended(j)) << "job " << k << " began before job " << j << " beside it ended";
            break;
          }
        }
      }
    }
  }
  workers.Limit(64);
}

}  // namespace gs_band_workers_test
