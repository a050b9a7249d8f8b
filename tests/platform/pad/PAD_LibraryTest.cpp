/*
 * Calls the scePad functions against a test source whose pads the tests fill in by hand, and
 * checks return values, report bytes and motor output. The fixture opens the library and port 0
 * before each test and closes the library after it. A test sets a controller kind and its state,
 * may start a request such as pressure mode, polls it to its end, and then reads the report.
 * Requests take effect only once polled to completion, so that order matters. The last two tests
 * go without the fixture because they check the opening itself.
 */
#include "platform/pad/PAD_Library.h"

#include "platform/iop/IOP_Loader.h"
#include "platform/iop/IOP_Loader_Testing.h"
#include "platform/pad/PAD_State.h"
#include "tests/support/TS_PadSource.h"

#include <gtest/gtest.h>

#include <cstdint>

using platform::pad::Kind;

// Named, not anonymous: the fixture is the base of the test classes gtest declares outside it.
namespace padlibrarytest {

// What scePadGetReqState returns. Here 0 is the good result, unlike the calls that start a
// request, which return 1 when accepted and 0 when refused.
constexpr int kBusy = 2;
constexpr int kDone = 0;
constexpr int kFailed = 1;

class PadLibraryTest : public ::testing::Test {
 protected:
  // If one of these checks fails, gtest skips the test body but still runs TearDown.
  void SetUp() override {
    ASSERT_EQ(scePadInit(0), 1);
    ASSERT_EQ(scePadPortOpen(0, 0, workArea), 1);
  }
  void TearDown() override { scePadEnd(); }

  int ReadReport() { return scePadRead(0, 0, report); }

  // Finishes a request the way the game's state machines poll it.
  void FinishRequest() {
    // The polling itself moves the request on: the first call still sees it busy and the second
    // sees it done. A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_EQ(scePadGetReqState(0, 0), kBusy);
    ASSERT_EQ(scePadGetReqState(0, 0), kDone);
  }

  testsupport::PadSource source;
  // The library ends the program on an area that is not aligned to 64 bytes. As a member it also
  // lasts until TearDown has closed the port.
  alignas(64) std::uint8_t workArea[platform::pad::kWorkAreaSize] = {};
  std::uint8_t report[32] = {};
};

}  // namespace padlibrarytest

using namespace padlibrarytest;

TEST_F(PadLibraryTest, NoControllerReadsNothing) {
  EXPECT_EQ(scePadGetState(0, 0), 0);
  EXPECT_EQ(ReadReport(), 0);
  EXPECT_EQ(scePadInfoMode(0, 0, 1, 0), 0);
  EXPECT_EQ(scePadGetState(1, 0), 0) << "port 1 is not open";
}

TEST_F(PadLibraryTest, ReportIsActiveLowWithModeAndLength) {
  source.pads[0].kind = Kind::DualShock2;
  source.pads[0].buttons = platform::pad::kStart | platform::pad::kCross;
  source.pads[0].axes[0] = 200;
  source.pads[0].axes[3] = 10;
  EXPECT_EQ(scePadGetState(0, 0), 6);
  ASSERT_EQ(ReadReport(), 32);
  EXPECT_EQ(report[0], 0);
  // The high digit is the mode, 7, and the low digit counts the data in pairs of bytes: 3 pairs
  // are the two button bytes and four stick bytes. With the 12 pressures added it becomes 9, hence
  // 0x79 in pressure mode, while a digital pad has the buttons alone, 0x41.
  EXPECT_EQ(report[1], 0x73);
  EXPECT_EQ(report[2], 0xFF & ~0x08);
  EXPECT_EQ(report[3], 0xFF & ~0x40);
  EXPECT_EQ(report[4], 200);
  EXPECT_EQ(report[7], 10);
  EXPECT_EQ(report[8], 0) << "no pressures before pressure mode";
}

TEST_F(PadLibraryTest, EachKindReportsItsModes) {
  struct Case {
    Kind kind;
    int mode, extended, actuators, pressure, byte1;
  } cases[] = {
      {Kind::Digital, 4, 0, 0, 0, 0x41},  {Kind::DualShock, 7, 7, 2, 0, 0x73}, {Kind::DualShock2, 7, 7, 2, 1, 0x73},
      {Kind::Joystick, 5, 0, 0, 0, 0x53}, {Kind::NeGcon, 2, 0, 0, 0, 0x23},    {Kind::Gun, 6, 0, 0, 0, 0x63},
  };
  // The kind changes under an open port, with no reopening between cases, so the answers must
  // follow the source at each call.
  for (const Case& c : cases) {
    source.pads[0].kind = c.kind;
    EXPECT_EQ(scePadInfoMode(0, 0, 1, 0), c.mode);
    EXPECT_EQ(scePadInfoMode(0, 0, 2, 0), c.extended);
    EXPECT_EQ(scePadInfoAct(0, 0, -1, 0), c.actuators);
    EXPECT_EQ(scePadInfoPressMode(0, 0), c.pressure);
    ASSERT_EQ(ReadReport(), 32);
    EXPECT_EQ(report[1], c.byte1);
  }
}

TEST_F(PadLibraryTest, PressureModeAddsThePressureBytes) {
  source.pads[0].kind = Kind::DualShock2;
  source.pads[0].pressures[0] = 200;
  source.pads[0].pressures[11] = 9;
  ASSERT_EQ(scePadEnterPressMode(0, 0), 1);
  EXPECT_EQ(scePadEnterPressMode(0, 0), 0) << "one request at a time";
  // The request was accepted but not yet polled, so the report must still have its old form.
  ReadReport();
  EXPECT_EQ(report[1], 0x73) << "not before the request is done";
  FinishRequest();
  ReadReport();
  EXPECT_EQ(report[1], 0x79);
  EXPECT_EQ(report[8], 200);
  EXPECT_EQ(report[19], 9);
  ASSERT_EQ(scePadExitPressMode(0, 0), 1);
  FinishRequest();
  ReadReport();
  EXPECT_EQ(report[1], 0x73);
}

TEST_F(PadLibraryTest, AFreshControllerStartsOutOfPressureMode) {
  source.pads[0].kind = Kind::DualShock2;
  scePadEnterPressMode(0, 0);
  FinishRequest();
  source.pads[0].kind = Kind::None;
  // Gives the library a look at the empty port. Without a call here the source would go from one
  // DualShock2 to another with nothing to show that the first was removed.
  EXPECT_EQ(scePadGetState(0, 0), 0);
  source.pads[0].kind = Kind::DualShock2;
  ReadReport();
  EXPECT_EQ(report[1], 0x73);
}

TEST_F(PadLibraryTest, OnlyTheDualShock2EntersPressureMode) {
  source.pads[0].kind = Kind::DualShock;
  EXPECT_EQ(scePadEnterPressMode(0, 0), 0);
  // A digital pad has no motors to align, so this request is refused as well.
  source.pads[0].kind = Kind::Digital;
  EXPECT_EQ(scePadSetActAlign(0, 0, workArea), 0);
}

TEST_F(PadLibraryTest, MotorsFollowTheAlignment) {
  source.pads[0].kind = Kind::DualShock;
  // Each entry says which motor the output byte at the same place drives: 0 is the fast one, 1 the
  // slow one, 0xFF none. Output {1, 180} therefore turns the fast motor on and sets the slow one
  // to 180.
  const std::uint8_t align[6] = {0, 1, 0xFF, 0xFF, 0xFF, 0xFF};
  const std::uint8_t output[6] = {1, 180, 0, 0, 0, 0};
  EXPECT_EQ(scePadSetActDirect(0, 0, output), 0) << "nothing is sent before the alignment";
  ASSERT_EQ(scePadSetActAlign(0, 0, align), 1);
  FinishRequest();
  ASSERT_EQ(scePadSetActDirect(0, 0, output), 1);
  EXPECT_TRUE(source.fast[0]);
  EXPECT_EQ(source.slow[0], 180);
  EXPECT_EQ(platform::pad::ActuatorOutput(0)[1], 180);

  // With the entries swapped, byte 0 drives the slow motor and byte 1 the fast one, so {90, 0}
  // means slow at 90 and fast off.
  const std::uint8_t swapped[6] = {1, 0, 0xFF, 0xFF, 0xFF, 0xFF};
  const std::uint8_t second[6] = {90, 0, 0, 0, 0, 0};
  scePadSetActAlign(0, 0, swapped);
  FinishRequest();
  scePadSetActDirect(0, 0, second);
  EXPECT_FALSE(source.fast[0]);
  EXPECT_EQ(source.slow[0], 90);
}

TEST_F(PadLibraryTest, AFailedRequestReportsFailureUntilTheNext) {
  source.pads[0].kind = Kind::DualShock2;
  // Affects one request only. That request is still accepted, and the failure shows when it is
  // polled, with no busy answer before it.
  platform::pad::FailNextRequest(0);
  ASSERT_EQ(scePadEnterPressMode(0, 0), 1);
  EXPECT_EQ(scePadGetReqState(0, 0), kFailed);
  EXPECT_EQ(scePadGetReqState(0, 0), kFailed);
  ASSERT_EQ(scePadEnterPressMode(0, 0), 1);
  FinishRequest();
  ReadReport();
  EXPECT_EQ(report[1], 0x79);
}

TEST_F(PadLibraryTest, DigitalMainModeDropsTheSticks) {
  source.pads[0].kind = Kind::DualShock;
  ASSERT_EQ(scePadSetMainMode(0, 0, 0, 3), 1);
  FinishRequest();
  EXPECT_EQ(scePadInfoMode(0, 0, 1, 0), 4);
  // The controller can still do mode 7 although it now runs in mode 4, so the two queries differ.
  EXPECT_EQ(scePadInfoMode(0, 0, 2, 0), 7);
  ReadReport();
  EXPECT_EQ(report[1], 0x41);
}

TEST_F(PadLibraryTest, ForcedTransitionalStateReadsNothing) {
  source.pads[0].kind = Kind::DualShock;
  platform::pad::ForceState(0, 1);
  EXPECT_EQ(scePadGetState(0, 0), 1);
  EXPECT_EQ(ReadReport(), 0);
  // -1 ends the forcing, and the state comes from the source again.
  platform::pad::ForceState(0, -1);
  EXPECT_EQ(ReadReport(), 32);
}

TEST_F(PadLibraryTest, PortsAndSlots) {
  EXPECT_EQ(scePadPortOpen(0, 0, workArea), 0) << "already open";
  alignas(64) std::uint8_t other[platform::pad::kWorkAreaSize];
  EXPECT_EQ(scePadPortOpen(1, 1, other), 0) << "no multitap";
  EXPECT_EQ(scePadPortOpen(2, 0, other), 0);
  EXPECT_EQ(scePadPortOpen(1, 0, other), 1);
  EXPECT_EQ(scePadPortClose(1, 0), 1);
  EXPECT_EQ(scePadPortClose(1, 0), 0);
  scePadEnd();
  EXPECT_EQ(scePadPortOpen(1, 0, other), 0) << "library closed";
}

TEST_F(PadLibraryTest, FramesReachTheSource) {
  struct FrameSource : platform::pad::Source {
    void Read(unsigned frame, int, platform::pad::State& state) override {
      state.kind = Kind::DualShock;
      if (frame >= 3) state.buttons = platform::pad::kCircle;
    }
  } frames;
  // Reads at frame 2 and then 3 straddle the point where the source presses Circle, so the button
  // shows only if the frame number set here reaches Read.
  platform::pad::SetSource(&frames);
  platform::pad::SetFrame(2);
  ReadReport();
  EXPECT_EQ(report[3], 0xFF);
  platform::pad::SetFrame(3);
  ReadReport();
  EXPECT_EQ(report[3], 0xFF & ~0x20);
  // frames is local and dies before TearDown closes the library, so the fixture's source goes back
  // in first.
  platform::pad::SetSource(&source);
}

TEST(PadLibraryDeathTest, MisalignedWorkAreaIsAFailure) {
  testsupport::PadSource source;
  scePadInit(0);
  // The 64 spare bytes keep area + 8 within the array for the whole work area, so alignment is the
  // only thing wrong with it.
  alignas(64) std::uint8_t area[platform::pad::kWorkAreaSize + 64];
  EXPECT_EXIT(scePadPortOpen(0, 0, area + 8), ::testing::ExitedWithCode(1), "not aligned to 64 bytes");
  scePadEnd();
}

TEST(PadLibraryModule, InitNeedsThePadModuleOnTheIop) {
  testsupport::PadSource source;
  // Clears the IOP, so that the first scePadInit finds no pad module and returns 0. Starting the
  // module is all that changes before the second.
  platform::iop::ResetIop();
  EXPECT_EQ(scePadInit(0), 0);
  testsupport::StartPadModule();
  EXPECT_EQ(scePadInit(0), 1);
  scePadEnd();
}
