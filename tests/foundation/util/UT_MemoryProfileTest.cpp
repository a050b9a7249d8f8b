/*
 * Checks that a profile reports the memory taken between BeginProfile and EndProfile. EndProfile
 * returns the amount in MiB and leaves whole-number figures in two statics. A counting device
 * shows when the profile asks for a flush, and a child process runs the real memory pools, so that
 * their set-up stays out of the other tests.
 */
#include "foundation/util/UT_MemoryProfile.h"

#include "foundation/support/QOR_MemoryManager.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "tests/support/TS_ChildProcess.h"

#include <gtest/gtest.h>

namespace {

// A device that counts the flushes it is asked for.
class FlushCountingDevice : public gxRenderDeviceBase {
 public:
  void Flush(unsigned int flags) override {
    ++flushes;
    lastFlags = flags;
  }
  int flushes = 0;
  unsigned lastFlags = 0;
};

// The statics start at 5, so the zeros checked below must have been written by the profile.
TEST(MemoryProfile, NothingAllocatedIsZero) {
  utMemoryProfile::s_lastMainMemoryUsed = 5;
  utMemoryProfile::s_lastTextureMemoryUsed = 5;
  utMemoryProfile profile;
  profile.BeginProfile("idle");
  EXPECT_EQ(profile.EndProfile(false), 0.0f);
  EXPECT_EQ(utMemoryProfile::s_lastMainMemoryUsed, 0);
  EXPECT_EQ(utMemoryProfile::s_lastTextureMemoryUsed, 0);
}

// Constructing the device is not enough for a flush; it must have been started. After Startup one
// begin and end pair asks for two flushes.
TEST(MemoryProfile, FlushesOnlyARunningDevice) {
  FlushCountingDevice device;
  utMemoryProfile profile;
  profile.BeginProfile("stopped");
  profile.EndProfile(true);
  EXPECT_EQ(device.flushes, 0);
  device.Startup();
  profile.BeginProfile("running");
  profile.EndProfile(true);
  EXPECT_EQ(device.flushes, 2);
  EXPECT_EQ(device.lastFlags, 4u);
}

TEST(MemoryProfile, CountsWhatThePoolsGaveAway) {
  EXPECT_EQ(0, testsupport::RunInChildProcess([] {
              // The pool's size has to be set before the memory manager starts.
              g_poolsizeRealTime = 65536;
              qorMemoryManager_Startup();
              utMemoryProfile profile;
              profile.BeginProfile("level");
              // 2 MiB from the normal pool and 32 KiB from the real-time pool.
              void* normal = qorMallocRelease(2 * 1048576);
              // The pool setting decides where the next request goes, so it is switched for this
              // one block only.
              qorMemoryManager::SetAllocationPools(qorMemoryPool_RealTime);
              void* realTime = qorMallocRelease(32768);
              qorMemoryManager::SetAllocationPools(qorMemoryPool_Normal);
              ASSERT_NE(normal, nullptr);
              ASSERT_NE(realTime, nullptr);
              const float used = profile.EndProfile(false);
              // Each block carries its 4-byte size word, rounded up to 16 bytes.
              const float expected = (2.0f * 1048576 + 16 + 32768 + 16) / 1048576.0f;
              EXPECT_FLOAT_EQ(used, expected);
              // The static holds thousandths of a MiB with the fraction cut off: 2129952 bytes are
              // about 2.03128 MiB, kept as 2031.
              EXPECT_EQ(utMemoryProfile::s_lastMainMemoryUsed, static_cast<int>(expected * 1000.0f));
              qorFreeRelease(normal);
              qorFreeRelease(realTime);
              // The blocks are already free when this profile begins, so they do not show up as a
              // negative amount.
              profile.BeginProfile("freeing");
              EXPECT_EQ(profile.EndProfile(false), 0.0f);
            }));
}

}  // namespace
