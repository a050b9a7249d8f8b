// What the jobs handed to the drawing threads read and write of local memory, by runs of blocks, so that whatever
// else reads or writes local memory (an image transfer, a CLUT load) waits only for the jobs that touch the blocks
// it touches, and not for every job started. Only the thread that drives the synthesiser comes here.
#pragma once

#include <cstdint>

namespace platform::gs {

class GS_MemoryHazards {
 public:
  // Runs of blocks a job is noted with, each way; more are merged into the runs they lie nearest.
  static constexpr int kRuns = 4;
  // Blocks first … last; empty when first > last.
  struct Run {
    std::uint32_t first = 1, last = 0;
  };
  // What one job may read and write: runs of blocks, and whether it reads the CLUT buffer.
  struct Touch {
    Run reads[kRuns];
    Run writes[kRuns];
    int readRuns = 0, writeRuns = 0;
    bool readsClut = false;

    void Read(std::uint32_t first, std::uint32_t last) { Add(reads, readRuns, first, last); }
    void Write(std::uint32_t first, std::uint32_t last) { Add(writes, writeRuns, first, last); }
    // True when the job may read or write blocks first … last (with `written`: may write them).
    bool Meets(std::uint32_t first, std::uint32_t last, bool written) const;

   private:
    static void Add(Run* runs, int& count, std::uint32_t first, std::uint32_t last);
  };

  // Job `job`, as GS_BandWorkers::Start numbered it, touches no more than `touch`. A job started and never noted is
  // taken to touch everything.
  static void Note(std::uint64_t job, const Touch& touch);
  // Returns when every job started that writes blocks first … last is done, and with `write`, every one that reads
  // them too: the caller may then read them (or write them).
  static void WaitForBlocks(std::uint32_t first, std::uint32_t last, bool write);
  // True when WaitForBlocks would wait: a job started and not yet done may touch the blocks so.
  static bool Pending(std::uint32_t first, std::uint32_t last, bool write);
  // The job WaitForBlocks would wait for (0: none): the latest one started and not yet done that may touch the blocks
  // so. The jobs started after it touch none of them.
  static std::uint64_t Latest(std::uint32_t first, std::uint32_t last, bool write);
  // Returns when every job started that reads the CLUT buffer is done.
  static void WaitForClutReaders();
};

}  // namespace platform::gs
