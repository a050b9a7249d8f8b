/*
 * Drives the profiler in two ways. The first test calls the interrupt handler directly on a local
 * object and reads its sample buffer back; the others go through the static start and stop calls,
 * which share one running instance. A run must be stopped before its test ends, because a start is
 * refused while an instance exists.
 */
#include "foundation/support/QOR_StatProfiler.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <string>

namespace {

TEST(StatProfiler, HandlerStoresInterruptedAddressesUntilTheBufferIsFull) {
  qorStatProfiler profiler;
  void* address = reinterpret_cast<void*>(std::uintptr_t{0x00401234});
  EXPECT_EQ(qorStatProfilerIntHandler(9, &profiler, address), 0);
  EXPECT_EQ(qorStatProfilerIntHandler(8, &profiler, address), 0);  // another cause stores nothing
  qorStatProfilerIntHandler(9, &profiler, reinterpret_cast<void*>(std::uintptr_t{0x7F0000001000}));
  ASSERT_EQ(profiler.GetSampleCount(), 2u);
  EXPECT_EQ(profiler.GetSamples()[0], 0x00401234u);
  EXPECT_EQ(profiler.GetSamples()[1], 0xFFFFFFFFu);  // outside the program's 32-bit space
  // Two samples are already stored, so the loop makes kMaxSamples + 8 calls for kMaxSamples - 2
  // free slots; the last ten must be dropped without raising the count.
  for (unsigned i = 2; i < qorStatProfiler::kMaxSamples + 10; ++i) qorStatProfilerIntHandler(9, &profiler, address);
  EXPECT_EQ(profiler.GetSampleCount(), 6000000u);
}

long FileSize(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 ? static_cast<long>(info.st_size) : -1;
}

TEST(StatProfiler, OneRunAtATimeAndItsSamplesGoToTheFile) {
  const std::string path = ::testing::TempDir() + "stat_profiler_run.profile";
  std::remove(path.c_str());
  ASSERT_TRUE(qorStatProfiler::StartProfiler(path.c_str()));
  qorStatProfiler* running = qorStatProfiler::GetInstance();
  ASSERT_NE(running, nullptr);
  const std::string other = ::testing::TempDir() + "stat_profiler_other.profile";
  EXPECT_FALSE(qorStatProfiler::StartProfiler(other.c_str()));
  EXPECT_EQ(qorStatProfiler::GetInstance(), running);
  // -1 from FileSize means stat found nothing: the refused start did not even create its file.
  EXPECT_EQ(FileSize(other), -1);
  // Busy work until the sampler has fired (bounded: the test asserts no rate).
  volatile unsigned sink = 0;
  // sink is volatile, so the compiler has to keep the loop that burns the time.
  for (unsigned long i = 0; i < 4000000000ul && running->GetSampleCount() == 0; ++i) sink = sink + 1;
  EXPECT_GT(running->GetSampleCount(), 0u);
  EXPECT_TRUE(qorStatProfiler::StopProfiler());
  EXPECT_EQ(qorStatProfiler::GetInstance(), nullptr);
  const long size = FileSize(path);
  EXPECT_GT(size, 0);
  // Samples are 32-bit values, so a file of whole samples divides by 4.
  EXPECT_EQ(size % 4, 0);
  EXPECT_FALSE(qorStatProfiler::StopProfiler());
  std::remove(path.c_str());
}

TEST(StatProfiler, FileThatCannotBeOpenedRefusesToStart) {
  EXPECT_FALSE(qorStatProfiler::StartProfiler("/nonexistent-folder/x.profile"));
  EXPECT_FALSE(qorStatProfiler::StopProfiler());
  EXPECT_EQ(qorStatProfiler::GetInstance(), nullptr);
}

}  // namespace
