/*
 * Runs the PlayStation 2 audio device against a fake sound driver and checks the traffic both
 * ways: commands and frame packets out, status replies in. Queued records leave when a frame
 * begins, and the status asked for in one frame is parsed in the next, so many tests run an extra
 * Frame before they look at a result. The fake's stall switches hold calls open, which is how the
 * waits, the time-outs and the teardown are reached. Fatal cases run in a child process, where
 * exit code and message are matched.
 */
#include "sound/library/ps2/AU_AudioDevice_PlayStation2.h"

#include "foundation/iop/OS_IOPMemoryServices_PS2.h"
#include "foundation/support/QOR_MemoryManager.h"
#include "foundation/support/QOR_Profiler.h"
#include "platform/ee/EE_Clock.h"
#include "platform/iop/IOP_Memory.h"
#include "sound/library/AU_DebugManager.h"
#include "sound/library/AU_PerformanceManager.h"
#include "sound/library/ps2/AU_SIFCommander.h"
#include "sound/library/ps2/AU_ToneLibrary_PlayStation2.h"
#include "tests/sound/TS_FakeSoundRpc.h"
#include "tests/sound/TS_SoundSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Copies instead of casting, so the bytes need no particular alignment; up to three bytes left
// over at the end are dropped.
std::vector<std::uint32_t> Words(const std::vector<std::uint8_t>& bytes) {
  std::vector<std::uint32_t> words(bytes.size() / 4);
  std::memcpy(words.data(), bytes.data(), words.size() * 4);
  return words;
}

// Members are destroyed in reverse order, so device has to stay declared after sound: it still
// talks to the driver while it goes, and the sound system must outlive it.
struct AudioDevice : ::testing::Test {
  tsSoundSystem sound;
  tsFakeSoundDriver& driver = tsFakeSoundDriver::Instance();
  std::unique_ptr<auAudioDevice_PlayStation2> device;
  void SetUp() override { device.reset(sound.StartDevice()); }
  // The device waits for what is in flight when it goes: nothing stays stalled past the test.
  void TearDown() override {
    driver.stallCommands = false;
    driver.stallRequests = false;
  }
  void Frame() {
    device->BeginFrame();
    device->EndFrame();
  }
};

TEST_F(AudioDevice, StartupTalksToTheDriverInOrder) {
  std::vector<int> commands;
  for (const tsSoundCall& call : driver.calls) commands.push_back(call.command);
  // The calls are listed in order of arrival, so an added, missing or swapped startup command
  // fails here. The last one, 13, carries the options checked below.
  EXPECT_EQ(commands, (std::vector<int>{1, 2, 6, 7, 13}));
  EXPECT_EQ(Words(driver.calls.back().arguments)[0] & 0xFFFF, 0x0100u) << "mono off, new pitch formula on";
  EXPECT_NE(osIOPMemoryServices_PS2::GetAudioSubsystemMemoryTraceCallback(), nullptr);
  EXPECT_TRUE(device->IsStarted());
}

TEST_F(AudioDevice, AnEmptyFramePacketIsFiveWordsSentAsSixtyFour) {
  Frame();
  ASSERT_EQ(driver.packets.size(), 1u);
  // Word by word: 37 ends the voices, 2 is the tag in front of the two noise clocks of 50, and 1
  // ends the packet.
  EXPECT_EQ(Words(driver.packets[0]), (std::vector<std::uint32_t>{37, 2, 50, 50, 1}));
  // Five 4-byte words: the end of the voices, the two noise clocks and the end of the packet.
  EXPECT_EQ(device->GetLastFramePacketLength(), 20);
  // Only the transfer is padded; the length reported above stays at the 20 bytes of real records.
  // The call takes no results, because the status comes back through a request of its own.
  EXPECT_EQ(driver.calls.back().sendSize, 64);
  EXPECT_TRUE(driver.calls.back().resultsNull);
}

TEST_F(AudioDevice, IsInFrameHoldsOnlyInsideTheBracket) {
  EXPECT_FALSE(device->IsInFrame());
  device->BeginFrame();
  EXPECT_TRUE(device->IsInFrame());
  device->EndFrame();
  EXPECT_FALSE(device->IsInFrame());
}

TEST_F(AudioDevice, FlushStateSendsTwoPackets) {
  device->FlushState();
  EXPECT_EQ(driver.packets.size(), 2u);
  EXPECT_FALSE(device->IsInFrame());
}

TEST_F(AudioDevice, TheFirstFrameParsesNothing) {
  // A status that would be fatal if read: the first frame has no request outstanding.
  driver.useStatusOverride = true;
  // The 16 words before offset 64 are plain numbers, where any bits are accepted. The word at 64
  // is the count of voice owners, and 0xEEEEEEEE is far beyond the table, so a parse has to fail
  // there.
  driver.statusOverride = std::string(68, '\xEE');
  driver.WriteStatus();
  Frame();
  EXPECT_EQ(driver.packets.size(), 1u);
  // The second frame is the first with an answer to read, namely the one to the request made by
  // the frame above.
  EXPECT_EXIT(Frame(), ::testing::ExitedWithCode(1), "Sound driver status: offset 64");
}

TEST_F(AudioDevice, APlayedHandleIsPlayingOneFrameAfterItsPacket) {
  Frame();
  const int handle = auAudioDevice_PlayStation2::GetNewHandle();
  device->EnqueueTag(32);
  device->EnqueueVoiceHandle(handle);
  // IsDevicePlaying answers from the last status parsed, not from what was queued. The play leaves
  // with the next packet, and the status that lists the handle is parsed one frame after that. Tag
  // 33 ends the play with the same delay: the handle still counts as playing after the frame that
  // sends it and is gone after the next.
  EXPECT_FALSE(device->IsDevicePlaying(handle));
  device->BeginFrame();  // the packet with the play goes out
  EXPECT_FALSE(device->IsDevicePlaying(handle));
  device->EndFrame();
  EXPECT_EQ(Words(driver.packets.back())[0], 32u);
  Frame();
  EXPECT_TRUE(device->IsDevicePlaying(handle));
  device->EnqueueTag(33);
  device->EnqueueVoiceHandle(handle);
  Frame();
  EXPECT_TRUE(device->IsDevicePlaying(handle));
  Frame();
  EXPECT_FALSE(device->IsDevicePlaying(handle));
}

TEST_F(AudioDevice, HandlesCountUpByOne) {
  const int first = auAudioDevice_PlayStation2::GetNewHandle();
  // The counter is shared by the process, so the first value depends on the tests run before; only
  // the lower bound and the step can be checked.
  EXPECT_GE(first, 100);
  EXPECT_EQ(auAudioDevice_PlayStation2::GetNewHandle(), first + 1);
}

TEST_F(AudioDevice, TheStatusFeedsTheCountersAndThePendingLoads) {
  tsSoundStatus status;
  // The driver reports microseconds and the counters hold seconds, so 2500 becomes 0.0025.
  status.times[2] = 2500;
  status.pendingLoads = 3;
  driver.useStatusOverride = true;
  driver.statusOverride = status.Bytes();
  // The first frame asks for the status and the second parses it.
  Frame();
  Frame();
  EXPECT_EQ(device->GetPendingToneLibraryLoads(), 3);
  EXPECT_EQ(g_auPendingToneLibraryLoadRequests, 3);
  EXPECT_FLOAT_EQ(g_IOPRenderTime, 0.0025f);
  EXPECT_FLOAT_EQ(auPerformanceManager::GetCounterValue(auPerformanceCounter_IOPProcessFramePacketTime), 0.0025f);
  EXPECT_FLOAT_EQ(auPerformanceManager::GetCounterValue(auPerformanceCounter_IOPBeginFrameTime), 0.001f);
}

// The records of tag 70 (stream data arrived) at the head of every packet sent so far, as handles.
std::vector<std::uint32_t> ArrivedHandles(const tsFakeSoundDriver& driver) {
  std::vector<std::uint32_t> handles;
  for (const auto& packet : driver.packets) {
    const std::vector<std::uint32_t> words = Words(packet);
    // Each record is two words, tag and handle, and the scan of a packet stops at the first other
    // tag. A packet of 70, 555, 37 and so on yields 555 alone. Testing i + 1 keeps the handle's
    // read inside the packet.
    for (std::size_t i = 0; i + 1 < words.size() && words[i] == 70; i += 2) handles.push_back(words[i + 1]);
  }
  return handles;
}

TEST_F(AudioDevice, FinishedTransfersAreReportedInTheNextPacket) {
  const std::uint32_t iop = 0x180000;
  auto* data = static_cast<std::uint8_t*>(tsAllocateLow(256));
  for (int i = 0; i < 256; ++i) data[i] = static_cast<std::uint8_t>(i);
  device->QueueEEToIOPTransfer(data, 256, iop, 70, 555);
  // Completion is seen at a frame's beginning once the channel has finished the copy.
  for (int frame = 0; frame < 5; ++frame) Frame();
  // Five frames are more than the copy needs, so a record sent again in a later packet would show
  // up here as a second 555.
  EXPECT_EQ(ArrivedHandles(driver), (std::vector<std::uint32_t>{555})) << "reported once";
  EXPECT_EQ(platform::iop::IopMemory(iop, 256)[200], 200);
  // Its slot is free again but remembers the handle: cancelling returns at once.
  device->CancelAllEEToIOPTransfers(555);
}

TEST_F(AudioDevice, TransferSlotsRunOutAndUnknownHandlesAreFatal) {
  auto* data = tsAllocateLow(64);
  // Handles 600 to 603 take all four slots. The fifth transfer below fails in a child process, so
  // the four are still queued here when the test goes on.
  for (int i = 0; i < 4; ++i) device->QueueEEToIOPTransfer(data, 64, 0x180000, 70, 600 + i);
  EXPECT_EXIT(device->QueueEEToIOPTransfer(data, 64, 0x180000, 70, 604), ::testing::ExitedWithCode(1),
              "a transfer for handle 604 while all 4 slots are busy");
  device->CancelAllEEToIOPTransfers(601);
  for (int frame = 0; frame < 8; ++frame) Frame();
  std::vector<std::uint32_t> reported = ArrivedHandles(driver);
  // Sorted because the order in which the transfers finish is not what is being checked.
  std::sort(reported.begin(), reported.end());
  EXPECT_EQ(reported, (std::vector<std::uint32_t>{600, 602, 603})) << "the cancelled transfer sends no record";
  // A handle that a slot still remembers may be cancelled after its transfer is done, but one that
  // no slot has carried is taken for a caller's error.
  EXPECT_EXIT(device->CancelAllEEToIOPTransfers(999), ::testing::ExitedWithCode(1),
              "no transfer slot ever carried handle 999");
}

TEST_F(AudioDevice, DebugRefreshNamesChannelsAndCollectsPriorities) {
  tsSoundStatus status;
  // The three kinds of owner: 0x10000 is shown as reserved, 0xFFFFFFFF marks a free voice and gets
  // an empty name, and another value is shown as its number. The table has 48 channels even though
  // only three owners are sent.
  status.owners = {0x10000, 0xFFFFFFFF, 123};
  status.managed = {{1, 2, 3}};
  driver.useStatusOverride = true;
  driver.statusOverride = status.Bytes();
  Frame();
  Frame();
  device->RefreshDebugManager();
  const auDebugManager& manager = auDebugManager::GetInstance();
  ASSERT_EQ(manager.GetChannels().size(), 48u);
  EXPECT_EQ(manager.GetChannels()[0].name, "<reserved>");
  EXPECT_EQ(manager.GetChannels()[1].name, "");
  EXPECT_EQ(manager.GetChannels()[2].name, "<123>");
  EXPECT_EQ(manager.GetChannels()[2].owner, 123u);
  EXPECT_TRUE(manager.GetManaged().empty()) << "the first refresh only switches collection on";
  // This frame's parse is the first with collection switched on and brings in the one managed
  // record. The two refreshes below each append it, which makes 2.
  Frame();
  device->RefreshDebugManager();
  device->RefreshDebugManager();
  EXPECT_EQ(manager.GetManaged().size(), 2u) << "the lists keep growing across refreshes";
}

TEST_F(AudioDevice, QueriesAndTheMemoryTracer) {
  int a, b, c;
  device->QueryIopMemory(a, b, c);
  EXPECT_EQ(a, 800);
  EXPECT_EQ(c, 802);
  const std::size_t before = driver.calls.size();
  // The second pair of parentheses calls the returned callback, which sends its three commands to
  // the driver: 10, 11 and then 9.
  osIOPMemoryServices_PS2::GetAudioSubsystemMemoryTraceCallback()();
  ASSERT_EQ(driver.calls.size(), before + 3);
  EXPECT_EQ(driver.calls[before].command, 10);
  EXPECT_EQ(driver.calls[before + 1].command, 11);
  EXPECT_EQ(driver.calls[before + 2].command, 9);
}

TEST_F(AudioDevice, ZipArchivesOpenAndCloseOnTheDriver) {
  device->OpenZipArchive("sounde.zip", "");
  device->CloseZipArchive("sounde.zip", "second");
  // The log shows 0 for an open and 1 for a close, then both strings, so an empty second string
  // leaves a bare colon at the end.
  EXPECT_EQ(driver.zipCommands, (std::vector<std::string>{"0:sounde.zip:", "1:sounde.zip:second"}));
  EXPECT_EQ(device->CreateExtension("Unknown"), nullptr);
}

// Waits run on the injected clock: each poll of a stalled call moves it by one second.
TEST_F(AudioDevice, ACommandNeverCompletedIsFatalAfterTwentySeconds) {
  // Commands left from startup are finished first, so that the stall hits only the ones below. The
  // first SilenceVoices is sent without waiting; the second has to wait for it, and that wait runs
  // out.
  auSIFCommander::WaitUntilAsynchronousCommandIsComplete();
  driver.stallCommands = true;
  EXPECT_EXIT(
      {
        device->SilenceVoices();
        device->SilenceVoices();
      },
      ::testing::ExitedWithCode(1), "Sound driver: command Master_SilenceVoices timed out after 20.0 s");
}

TEST_F(AudioDevice, TheTimeOutHoldsWhileTheTrayIsOpen) {
  auSIFCommander::WaitUntilAsynchronousCommandIsComplete();
  driver.stallCommands = true;
  driver.ReportTray(true);
  // The stall ends after 100 polls, or 100 seconds on the injected clock, five times the limit
  // that is fatal with the tray closed.
  driver.onStalledPoll = [&](int polls) {
    if (polls == 100) driver.stallCommands = false;
  };
  const float before = qorProfiler::GetCurrentTime();
  device->SilenceVoices();
  device->SilenceVoices();
  // The bound is a little under 100 to leave room for float rounding; the poll count below is
  // exact.
  EXPECT_GT(qorProfiler::GetCurrentTime() - before, 99.0f);
  EXPECT_EQ(driver.stalledPolls, 100);
}

TEST_F(AudioDevice, ADriverFatalReportEndsAnyWait) {
  auSIFCommander::WaitUntilAsynchronousCommandIsComplete();
  driver.stallCommands = true;
  driver.onStalledPoll = [&](int polls) {
    // The report arrives at the second poll, long before the 20-second limit, so it is the report
    // that ends the wait. Its 600 characters are cut to 511, which the line end straight after
    // x{511} in the pattern proves.
    if (polls == 2) driver.ReportFatalError(std::string(600, 'x'));
  };
  EXPECT_EXIT(
      {
        device->SilenceVoices();
        device->SilenceVoices();
      },
      ::testing::ExitedWithCode(1), "Sound driver fatal error: x{511}\n");
}

TEST_F(AudioDevice, AMissingStatusRequestTimesOut) {
  Frame();
  // The request made by the frame above is still outstanding, and the next frame has to wait for
  // it before it can parse.
  driver.stallRequests = true;
  EXPECT_EXIT(Frame(), ::testing::ExitedWithCode(1), "Sound driver: the status request timed out");
}

// Blocks given back to the heap while a test counts them.
int s_blocksFreed = 0;
// CountingDeallocate calls this without a test for null and passes each block on to it, so the
// blocks really are freed while they are counted.
qorDeallocateCallback s_previousDeallocate = nullptr;
void CountingDeallocate(void* pointer) {
  ++s_blocksFreed;
  s_previousDeallocate(pointer);
}

TEST_F(AudioDevice, ADeviceGoingWaitsForItsStatusRequestBeforeItsBufferGoes) {
  // The last frame's status request is still in flight while the device goes: it writes into the device's
  // status buffer, so the device must wait for it before any of its blocks goes back to the heap.
  Frame();
  driver.stallRequests = true;
  int freedAtTheWait = -1;
  driver.onStalledPoll = [&](int) {
    // Takes the count at the first poll only. The start value of -1 means no wait took place, so a
    // final 0 proves both that the device waited and that nothing had been freed by then. Lifting
    // the stall lets the wait end.
    if (freedAtTheWait < 0) freedAtTheWait = s_blocksFreed;
    driver.stallRequests = false;
  };
  s_blocksFreed = 0;
  s_previousDeallocate = qorSetDeallocateCallback(CountingDeallocate);
  device.reset();
  qorSetDeallocateCallback(s_previousDeallocate);
  // The lambda refers to a local of this test, so it must not stay installed after the test
  // returns.
  driver.onStalledPoll = nullptr;
  EXPECT_EQ(freedAtTheWait, 0);
  EXPECT_GT(s_blocksFreed, 0) << "the status buffer went";
}

}  // namespace
