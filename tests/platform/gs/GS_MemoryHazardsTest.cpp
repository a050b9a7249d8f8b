// A transfer or a CLUT load waits only for the drawing jobs that touch what it touches: a job that writes the blocks
// it reads, a job that reads or writes the blocks it writes, a job that reads the CLUT buffer it loads, and any job
// never noted.
#include "platform/gs/GS_MemoryHazards.h"

#include "platform/gs/GS_BandWorkers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

// A namespace of its own: the test programs are built as unity files.
namespace gs_memory_hazards_test {

using namespace platform::gs;

TEST(GSMemoryHazards, TouchesMeetWhatTheirRunsCover) {
  struct Case {
    const char* name;
    std::uint32_t first, last;
    bool written;
    bool meets;
  };
  // Reads blocks 100 … 199, writes 1,000 … 1,031 and 2,000.
  GS_MemoryHazards::Touch touch;
  touch.Read(100, 199);
  touch.Write(1000, 1031);
  touch.Write(2000, 2000);
  const Case cases[] = {
      {"a read of blocks only read", 150, 160, true, false},
      {"a write over blocks read", 150, 160, false, true},
      {"a write ending on the first block read", 0, 100, false, true},
      {"a write starting on the last block read", 199, 300, false, true},
      {"a write just past the blocks read", 200, 999, false, false},
      {"a read of blocks written", 1031, 1040, true, true},
      {"a read of the one block written", 2000, 2000, true, true},
      {"a read between the runs written", 1032, 1999, true, false},
      {"a write over everything", 0, 16383, false, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(touch.Meets(c.first, c.last, c.written), c.meets) << c.name;
  }
  // An empty run touches nothing.
  GS_MemoryHazards::Touch empty;
  empty.Read(1, 0);
  empty.Write(5, 4);
  EXPECT_FALSE(empty.Meets(0, 16383, false));
}

TEST(GSMemoryHazards, RunsPastTheLimitMergeWithoutLosingBlocks) {
  // More runs than a touch keeps: every block of each stays covered, and blocks far from all stay apart.
  GS_MemoryHazards::Touch touch;
  const std::uint32_t starts[] = {0, 1000, 3000, 6000, 10000, 10100, 16000, 5000};
  for (const std::uint32_t start : starts) touch.Write(start, start + 9);
  EXPECT_LE(touch.writeRuns, GS_MemoryHazards::kRuns);
  for (const std::uint32_t start : starts) {
    for (std::uint32_t block = start; block <= start + 9; ++block) {
      ASSERT_TRUE(touch.Meets(block, block, true)) << "block " << block;
    }
  }
  // The nearest runs are joined first: the widest gaps stay open.
  EXPECT_FALSE(touch.Meets(6100, 9900, true));
  EXPECT_FALSE(touch.Meets(10200, 15900, true));
  // Runs that touch or overlap become one.
  GS_MemoryHazards::Touch joined;
  joined.Read(0, 9);
  joined.Read(10, 19);
  joined.Read(15, 40);
  EXPECT_EQ(joined.readRuns, 1);
  EXPECT_TRUE(joined.Meets(0, 40, false));
}

// A job whose one band waits until it is let go.
struct Held {
  std::atomic<bool> go{false};
  static void Band(void* context, int) {
    const Held& held = *static_cast<const Held*>(context);
    while (!held.go.load(std::memory_order_acquire)) std::this_thread::yield();
  }
};

// A job whose band waits until it is let go on a drawing helper, but not on the thread that started it: a caller
// that waits for an earlier job draws whatever band is left meanwhile, and held there it could never return to let
// the band go. `onCaller` tells that the caller drew it.
struct HeldOnHelpers {
  std::atomic<bool> go{false};
  std::atomic<bool> onCaller{false};
  std::thread::id caller = std::this_thread::get_id();
  static void Band(void* context, int) {
    HeldOnHelpers& held = *static_cast<HeldOnHelpers*>(context);
    if (std::this_thread::get_id() == held.caller) {
      held.onCaller.store(true, std::memory_order_release);
      return;
    }
    while (!held.go.load(std::memory_order_acquire)) std::this_thread::yield();
  }
};

// Lets `held` go a little later, from another thread: a wait that must happen then ends.
std::thread LetGoSoon(Held& held) {
  return std::thread([&held] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    held.go.store(true, std::memory_order_release);
  });
}

TEST(GSMemoryHazards, WaitsOnlyForTheJobsThatTouchTheBlocks) {
  GS_BandWorkers& workers = GS_BandWorkers::Instance();
  if (workers.Threads() < 2) GTEST_SKIP() << "no drawing helpers here";
  struct Case {
    const char* name;
    std::uint32_t first, last;
    bool write;
    bool waits;
  };
  const Case cases[] = {
      {"a read of blocks the job only reads", 120, 130, false, false},
      {"a write apart from everything the job touches", 4000, 5000, true, false},
      {"a write over blocks the job reads", 120, 130, true, true},
      {"a read of blocks the job writes", 1010, 1010, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Held held;
    const std::uint64_t job = workers.Start(1, &Held::Band, &held);
    GS_MemoryHazards::Touch touch;
    touch.Read(100, 199);
    touch.Write(1000, 1031);
    GS_MemoryHazards::Note(job, touch);
    // Asked before the job may end, the hazard is the one the wait finds.
    EXPECT_EQ(GS_MemoryHazards::Pending(c.first, c.last, c.write), c.waits);
    std::thread letGo = LetGoSoon(held);
    GS_MemoryHazards::WaitForBlocks(c.first, c.last, c.write);
    // The job can only be done when the wait waited for it to be let go.
    EXPECT_EQ(workers.Done(job), c.waits);
    letGo.join();
    workers.Wait();
    // A job done is no hazard.
    EXPECT_FALSE(GS_MemoryHazards::Pending(c.first, c.last, c.write));
  }
}

TEST(GSMemoryHazards, AWaitForALaterJobWaitsForTheEarlierOnesToo) {
  GS_BandWorkers& workers = GS_BandWorkers::Instance();
  if (workers.Threads() < 2) GTEST_SKIP() << "no drawing helpers here";
  // The first job reads the CLUT and writes blocks 0 … 9; the second, never noted, may touch anything.
  Held first, second;
  const std::uint64_t one = workers.Start(1, &Held::Band, &first);
  GS_MemoryHazards::Touch touch;
  touch.Write(0, 9);
  touch.readsClut = true;
  GS_MemoryHazards::Note(one, touch);
  const std::uint64_t two = workers.Start(1, &Held::Band, &second);
  std::thread letGoFirst = LetGoSoon(first), letGoSecond = LetGoSoon(second);
  GS_MemoryHazards::WaitForBlocks(9000, 9000, false);
  EXPECT_TRUE(workers.Done(two));
  EXPECT_TRUE(workers.Done(one));
  letGoFirst.join();
  letGoSecond.join();

  // Only the first, noted, job reads the CLUT; the second reads nothing the CLUT load reads.
  Held third;
  HeldOnHelpers fourth;
  const std::uint64_t three = workers.Start(1, &Held::Band, &third);
  GS_MemoryHazards::Note(three, touch);
  const std::uint64_t four = workers.Start(1, &HeldOnHelpers::Band, &fourth);
  GS_MemoryHazards::Touch apart;
  apart.Write(5000, 5100);
  GS_MemoryHazards::Note(four, apart);
  std::thread letGoThird = LetGoSoon(third);
  GS_MemoryHazards::WaitForClutReaders();
  EXPECT_TRUE(workers.Done(three));
  // (Drawn by the waiting caller, the fourth was over before the wait ended: then there is nothing to tell.)
  if (!fourth.onCaller.load(std::memory_order_acquire)) EXPECT_FALSE(workers.Done(four));
  fourth.go.store(true, std::memory_order_release);
  letGoThird.join();
  workers.Wait();
}

}  // namespace gs_memory_hazards_test
