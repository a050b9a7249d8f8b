/*
 * Exercises the sound library's process-wide state: the running mark, the device instance, the
 * frame rate, the counters, the debug options and the debug manager. That state outlives a test,
 * so tests put back what later ones rely on, such as the 60 Hz rate or the host's cycle counter.
 * RecordingDevice does no real work and lets the frame bracket be watched from inside. The fatal
 * version check runs in a child process, so its exit does not end the test run.
 */
#include "sound/library/AU_System.h"

#include "platform/ee/EE_Clock.h"
#include "platform/ee/EE_Clock_Testing.h"
#include "sound/library/AUX_Utility.h"
#include "sound/library/AU_AudioDeviceBase.h"
#include "sound/library/AU_DebugManager.h"
#include "sound/library/AU_DebugOptions.h"
#include "sound/library/AU_DebugOptions_Testing.h"
#include "sound/library/AU_PerformanceManager.h"
#include "sound/library/AU_Stopwatch.h"

#include <gtest/gtest.h>

namespace {

// A device whose frame work records whether the bracket's mark was already set.
class RecordingDevice : public auAudioDeviceBase {
 public:
  void QueryIopMemory(int&, int&, int&) override {}
  void QuerySpuMemory(int&, int&, int&) override {}
  void QueryIopLocalMemory(int&, int&, int&) override {}
  void QueryIopStartupMemory(int&, int&, int&) override {}
  void SilenceVoices() override {}
  bool inFrameDuringBegin = false;
  bool inFrameDuringEnd = false;

 protected:
  // The two flags can only become true if BeginFrame sets the mark before it calls this hook, and
  // EndFrame clears it after calling the one below.
  void DoBeginFrame() override { inFrameDuringBegin = IsInFrame(); }
  void DoEndFrame() override { inFrameDuringEnd = IsInFrame(); }
};

TEST(SoundSystem, VersionAndRunningMark) {
  auSystem::CheckVersion(0x3112001C, 6);
  auSystem::StartupInternal();
  EXPECT_TRUE(auSystem::IsRunning());
  EXPECT_NE(auPerformanceManager::GetInstance(), nullptr);
  auSystem::Shutdown();
  EXPECT_FALSE(auSystem::IsRunning());
  EXPECT_EQ(auPerformanceManager::GetInstance(), nullptr);
  // Only the revision differs from the accepted pair above, 5 against 6, so a matching version
  // number alone is not enough.
  EXPECT_EXIT(auSystem::CheckVersion(0x3112001C, 5), ::testing::ExitedWithCode(1),
              "built for version 0x3112001C revision 5");
}

TEST(SoundSystem, TheDeviceBracketAndItsInstance) {
  {
    // The inner block ends the device's life before the last check, which expects its destruction
    // to have cleared s_instance.
    RecordingDevice device;
    EXPECT_EQ(auAudioDeviceBase::s_instance, &device);
    EXPECT_FALSE(device.IsStarted());
    device.Startup();
    EXPECT_TRUE(device.IsStarted());
    EXPECT_FALSE(device.IsInFrame());
    device.BeginFrame();
    EXPECT_TRUE(device.IsInFrame());
    device.EndFrame();
    EXPECT_FALSE(device.IsInFrame());
    EXPECT_TRUE(device.inFrameDuringBegin);
    EXPECT_TRUE(device.inFrameDuringEnd);
    // RecordingDevice overrides neither of these, so null is the base class's own answer, and
    // callers have to be ready for it.
    EXPECT_EQ(device.CreateExtension("DolbySurroundController"), nullptr);
    EXPECT_EQ(device.CreateToneLibrary(0), nullptr);
  }
  EXPECT_EQ(auAudioDeviceBase::s_instance, nullptr);
}

TEST(SoundSystem, StopwatchWrapsAsAThirtyTwoBitDifference) {
  // The count is fixed before the stopwatch is made, since the stopwatch measures from its
  // construction; an elapsed time of 0 needs both readings to see the same count.
  platform::ee::SetCycleCount(0);
  auStopwatch fresh;
  EXPECT_EQ(fresh.GetElapsedMicroseconds(), 0u);
  // At 294.912 cycles a microsecond, 2949120 cycles are 10000 microseconds.
  platform::ee::AdvanceCycleCount(2949120);  // 10 ms
  EXPECT_NEAR(fresh.GetElapsedMicroseconds(), 10000u, 1u);
  // Across the microsecond clock's 2^32 wrap the difference stays small.
  // 2^32 - 5,000 microseconds, moved in steps the clock's 32-bit counter can follow.
  std::uint64_t cycles = static_cast<std::uint64_t>((4294967296.0 - 5000.0) * 294.912);
  // Each step of 2^30 cycles is about 3.64 seconds, a quarter of the 32-bit counter's range. The
  // throwaway stopwatch makes the clock read the counter after each step, so that no wrap of it
  // goes by unseen.
  for (; cycles > (1u << 30); cycles -= (1u << 30)) {
    platform::ee::AdvanceCycleCount(1u << 30);
    auStopwatch().GetElapsedMicroseconds();
  }
  platform::ee::AdvanceCycleCount(cycles);
  auStopwatch late;
  platform::ee::AdvanceCycleCount(2949120);
  EXPECT_NEAR(late.GetElapsedMicroseconds(), 10000u, 1u);
  // The injected count would otherwise stay in force for the tests that follow.
  platform::ee::UseHostCycleCounter();
}

TEST(SoundSystem, FrameRateDefaultsToSixty) {
  EXPECT_EQ(auxUtility::GetFrameRate(), 60.0f);
  auxUtility::SetFrameRate(50.0f);
  EXPECT_EQ(auxUtility::GetFrameRate(), 50.0f);
  // The rate is shared by the whole process, so the default checked above is put back.
  auxUtility::SetFrameRate(60.0f);
}

TEST(SoundSystem, CountersKeepTableOrderAndSums) {
  auPerformanceManager::Startup();
  for (int i = 0; i < auPerformanceCounter_Count; ++i)
    EXPECT_EQ(auPerformanceManager::GetCounterValue(static_cast<auPerformanceCounter>(i)), 0.0f);
  EXPECT_STREQ(auPerformanceManager::GetCounterName(auPerformanceCounter_BeginFrameTime), "BeginFrameTime");
  EXPECT_STREQ(auPerformanceManager::GetCounterName(auPerformanceCounter_IOPProcessFramePacketTime),
               "IOPProcessFramePacketTime");
  auPerformanceManager::IncrementCounterValue(auPerformanceCounter_Voice3DCount, 1);
  auPerformanceManager::IncrementCounterValue(auPerformanceCounter_Voice3DCount, 1);
  auPerformanceManager::DecrementCounterValue(auPerformanceCounter_Voice3DCount, 1);
  EXPECT_EQ(auPerformanceManager::GetCounterValue(auPerformanceCounter_Voice3DCount), 1.0f);
  auPerformanceManager::Shutdown();
  // Nothing is asserted afterwards: the line passes by returning although the manager is gone, so
  // code that still counts after shutdown does no harm.
  auPerformanceManager::IncrementCounterValue(auPerformanceCounter_Voice3DCount, 1);  // dropped
}

TEST(SoundDebugOptions, BooleanValues) {
  struct Case {
    const char* value;  // null: unset
    bool defaultValue;
    bool expected;
  };
  // Unset and empty both give the default. YES, TRUE and 1 mean true, with case ignored; other
  // text means false, so "on" turns a true default into false. In the rows with a non-empty value
  // the default is the opposite of the result, which proves that the value decided.
  const Case cases[] = {{nullptr, true, true}, {nullptr, false, false}, {"YES", false, true},
                        {"yEs", false, true},  {"TRUE", false, true},   {"1", false, true},
                        {"on", true, false},   {"0", true, false},      {"", true, true}};
  for (const Case& c : cases) {
    // Without the reset, a value set by an earlier row or test would answer for the unset case.
    auDebugOptions_ResetForTesting();
    if (c.value) auDebugOptions_SetForTesting("X", c.value);
    EXPECT_EQ(auDebugOptions::QueryBoolOption("X", c.defaultValue), c.expected) << (c.value ? c.value : "unset");
  }
  auDebugOptions_ResetForTesting();
  EXPECT_EQ(auDebugOptions::QueryStringOption("IrxPath", "host0:/iop/"), "host0:/iop/");
  auDebugOptions_ResetForTesting();
}

TEST(SoundDebugManager, EntriesGrowToTheirIndex) {
  auDebugManager& manager = auDebugManager::GetInstance();
  auDebugVoiceInformation voice;
  voice.handle = 7;
  // Writing index 3 into an empty list makes 4 entries, the first three left at their defaults.
  // The later write to index 1 reuses its entry and does not shrink the list.
  manager.SetVoiceInformation(3, voice);
  ASSERT_EQ(manager.GetVoices().size(), 4u);
  EXPECT_EQ(manager.GetVoices()[3].handle, 7);
  voice.handle = 8;
  manager.SetVoiceInformation(1, voice);
  EXPECT_EQ(manager.GetVoices().size(), 4u);
  EXPECT_EQ(manager.GetVoices()[1].handle, 8);
  // Destroyed so that the next user of the instance does not inherit these voices.
  auDebugManager::DestroyInstance();
}

}  // namespace
