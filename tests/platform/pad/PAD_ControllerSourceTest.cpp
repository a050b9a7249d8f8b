/*
 * Drives the SDL controller source with virtual controllers and compares the pad state it yields.
 * A test changes a virtual controller, pumps so that SDL's events and joystick state reach the
 * source, then reads a port and checks buttons, sticks and pressures. Motor requests travel the
 * other way, and the virtual controller records the rumble calls that reach it. A button or stick
 * change needs SDL to update before a read can show it, while an unplug must show at once. The
 * last test puts the pad library on top and checks the report bytes.
 */
#include "platform/pad/PAD_ControllerSource.h"

#include "platform/pad/PAD_Library.h"
#include "platform/pad/PAD_State.h"
#include "tests/support/TS_PadSource.h"
#include "tests/support/TS_VirtualController.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

using platform::pad::ControllerSource;
using platform::pad::Kind;
using platform::pad::State;
using testsupport::VirtualController;
using Rumble = testsupport::VirtualController::RumbleCall;

// Named, not anonymous: the fixture is the base of the test classes gtest declares outside it.
namespace controllersourcetest {

class ControllerSourceTest : public ::testing::Test {
 protected:
  // SDL's events as the host's pump hands them over; joystick state moves on with the pump too.
  void Pump() {
    // Polls until the queue is empty, so one call carries several changes, such as three
    // controllers plugged in together.
    SDL_Event event;
    while (SDL_PollEvent(&event)) source.HandleEvent(event);
  }

  // Starts from a fresh State, so nothing from an earlier read can make a check pass.
  State Read(int port) {
    State state;
    source.Read(0, port, state);
    return state;
  }

  // Declared before source, so it is constructed first and destroyed last: source never outlives
  // it.
  testsupport::SdlControllers sdl;
  ControllerSource source;
};

}  // namespace controllersourcetest

using namespace controllersourcetest;

TEST_F(ControllerSourceTest, NoControllerNoPad) {
  source.OpenPresent();
  Pump();
  EXPECT_EQ(Read(0).kind, Kind::None);
  EXPECT_EQ(Read(1).kind, Kind::None);
  source.Rumble(0, true, 255);  // nowhere to go: ignored
}

TEST_F(ControllerSourceTest, ButtonsMapToThePad) {
  VirtualController pad;
  Pump();
  struct Case {
    SDL_GameControllerButton button;
    std::uint16_t bit;
    // Index of the button's pressure byte. With -1 no index in the loop below matches, so all the
    // pressures must then stay 0.
    int pressure;
  } cases[] = {
      {SDL_CONTROLLER_BUTTON_A, platform::pad::kCross, 6},
      {SDL_CONTROLLER_BUTTON_B, platform::pad::kCircle, 5},
      {SDL_CONTROLLER_BUTTON_X, platform::pad::kSquare, 7},
      {SDL_CONTROLLER_BUTTON_Y, platform::pad::kTriangle, 4},
      {SDL_CONTROLLER_BUTTON_BACK, platform::pad::kSelect, -1},
      {SDL_CONTROLLER_BUTTON_START, platform::pad::kStart, -1},
      {SDL_CONTROLLER_BUTTON_LEFTSTICK, platform::pad::kL3, -1},
      {SDL_CONTROLLER_BUTTON_RIGHTSTICK, platform::pad::kR3, -1},
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, platform::pad::kL1, 8},
      {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, platform::pad::kR1, 9},
      {SDL_CONTROLLER_BUTTON_DPAD_UP, platform::pad::kUp, 2},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, platform::pad::kDown, 3},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, platform::pad::kLeft, 1},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, platform::pad::kRight, 0},
      {SDL_CONTROLLER_BUTTON_GUIDE, 0, -1},
  };
  // Each button is released and pumped before the next case, because the exact comparison of
  // buttons would fail on a bit left over from the case before.
  for (const Case& c : cases) {
    SCOPED_TRACE(SDL_GameControllerGetStringForButton(c.button));
    pad.SetButton(c.button, true);
    Pump();
    State state = Read(0);
    EXPECT_EQ(state.kind, Kind::DualShock2);
    EXPECT_EQ(state.buttons, c.bit);
    for (int i = 0; i < platform::pad::kPressureCount; ++i)
      EXPECT_EQ(state.pressures[i], i == c.pressure ? 255 : 0) << "pressure " << i;
    pad.SetButton(c.button, false);
    Pump();
    EXPECT_EQ(Read(0).buttons, 0);
  }
}

TEST_F(ControllerSourceTest, SticksSpanTheReportBytes) {
  VirtualController pad;
  Pump();
  // The expected bytes fit (value + 32768) / 256 with the fraction dropped: -256 gives 32512 / 256
  // = 127, 255 gives 33023 / 256 = 128, and 256 gives 129. A resting stick therefore reads 128,
  // and both ends of the range reach 0 and 255 without overflowing.
  struct Case {
    Sint16 value;
    std::uint8_t byte;
  } cases[] = {{-32768, 0}, {-256, 127}, {0, 128}, {255, 128}, {256, 129}, {32767, 255}};
  // Listed in the order of the report's stick bytes, right stick before left, so the loop index is
  // also the index into state.axes.
  const SDL_GameControllerAxis sticks[] = {SDL_CONTROLLER_AXIS_RIGHTX, SDL_CONTROLLER_AXIS_RIGHTY,
                                           SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY};
  for (int axis = 0; axis < platform::pad::kAxisCount; ++axis) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "axis " << axis << " at " << c.value);
      pad.SetAxis(sticks[axis], c.value);
      Pump();
      State state = Read(0);
      for (int i = 0; i < platform::pad::kAxisCount; ++i)
        EXPECT_EQ(state.axes[i], i == axis ? c.byte : platform::pad::kAxisCentre) << "report axis " << i;
      EXPECT_EQ(state.buttons, 0) << "a stick holds no button";
    }
    // Centres this stick before the next one is tried. The pump in the next round delivers it
    // together with the new movement.
    pad.SetAxis(sticks[axis], 0);
  }
}

TEST_F(ControllerSourceTest, TriggersGivePressureAndHoldL2R2PastTheThreshold) {
  VirtualController pad;
  Pump();
  // The pressures fit value / 128 with the fraction dropped: 3855 gives 30, 3983 gives 31, 20000
  // gives 156 and 32767 gives 255. The button is still up at 30 and held at 31, so these two rows
  // pin the threshold from both sides.
  struct Case {
    Sint16 value;
    std::uint8_t pressure;
    bool held;
  } cases[] = {{0, 0, false}, {3855, 30, false}, {3983, 31, true}, {20000, 156, true}, {32767, 255, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    pad.SetAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, c.value);
    // Clears what the second half of the previous round left on the right trigger, so the zero
    // check on pressures[11] holds.
    pad.SetAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    Pump();
    State left = Read(0);
    EXPECT_EQ(left.pressures[10], c.pressure);
    EXPECT_EQ(left.pressures[11], 0);
    EXPECT_EQ(left.buttons, c.held ? platform::pad::kL2 : 0);

    pad.SetAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0);
    pad.SetAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, c.value);
    Pump();
    State right = Read(0);
    EXPECT_EQ(right.pressures[11], c.pressure);
    EXPECT_EQ(right.pressures[10], 0);
    EXPECT_EQ(right.buttons, c.held ? platform::pad::kR2 : 0);
  }
}

// Three controllers compete for two ports. Each holds a different button, so the button read on a
// port tells which controller it has.
TEST_F(ControllerSourceTest, PortsKeepTheirControllersAcrossHotPlug) {
  VirtualController first, second, third;
  first.SetButton(SDL_CONTROLLER_BUTTON_A, true);
  second.SetButton(SDL_CONTROLLER_BUTTON_B, true);
  third.SetButton(SDL_CONTROLLER_BUTTON_X, true);
  Pump();
  EXPECT_EQ(Read(0).buttons, platform::pad::kCross);
  EXPECT_EQ(Read(1).buttons, platform::pad::kCircle);

  first.Unplug();
  Pump();
  EXPECT_EQ(Read(0).buttons, platform::pad::kSquare) << "the waiting controller takes the free port";
  EXPECT_EQ(Read(1).buttons, platform::pad::kCircle) << "port 1 keeps its controller";

  third.Unplug();
  Pump();
  EXPECT_EQ(Read(0).kind, Kind::None);
  EXPECT_EQ(Read(1).kind, Kind::DualShock2);
  second.Unplug();
  Pump();
  EXPECT_EQ(Read(1).kind, Kind::None);
}

// No pump follows the unplug, so the removal event has not been handled when Read runs. Read has
// to find out for itself that the controller is gone.
TEST_F(ControllerSourceTest, UnpluggedControllerIsGoneBeforeItsEventArrives) {
  VirtualController pad;
  Pump();
  ASSERT_EQ(Read(0).kind, Kind::DualShock2);
  pad.Unplug();
  EXPECT_EQ(Read(0).kind, Kind::None);
}

TEST_F(ControllerSourceTest, ControllersPresentAtStartAreOpened) {
  VirtualController pad;
  pad.SetButton(SDL_CONTROLLER_BUTTON_START, true);
  // Lets SDL take in the new controller and its held button first, since the flush below then
  // drops the queued events and leaves OpenPresent as the way to find it.
  SDL_GameControllerUpdate();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // the device-added events went elsewhere
  source.OpenPresent();
  EXPECT_EQ(Read(0).buttons, platform::pad::kStart);
  Pump();
  EXPECT_EQ(Read(1).kind, Kind::None) << "one controller is opened once";
}

TEST_F(ControllerSourceTest, MotorsReachTheControllerOnlyWhenTheyChange) {
  VirtualController pad, other;
  Pump();
  source.Rumble(0, true, 100);
  // The slow motor's 0 to 255 level is multiplied by 257 to fill SDL's 16 bits: 100 becomes 25700
  // and 255 becomes 65535. The fast motor is only on or off, so it is 0xFFFF or 0.
  const std::vector<Rumble> first = {{100 * 257, 0xFFFF}};
  EXPECT_EQ(pad.rumbles, first);

  // Stopped behind the source's back (as SDL does when a rumble runs out): the unchanged state is not
  // sent again.
  SDL_GameControllerRumble(SDL_GameControllerFromInstanceID(pad.Instance()), 0, 0, 0);
  pad.rumbles.clear();
  source.Rumble(0, true, 100);
  EXPECT_TRUE(pad.rumbles.empty());

  // Each of these calls differs from the state before it, so all three must be sent, including the
  // last one that stops both motors.
  source.Rumble(0, false, 255);
  source.Rumble(0, true, 0);
  source.Rumble(0, false, 0);
  const std::vector<Rumble> changes = {{0xFFFF, 0}, {0, 0xFFFF}, {0, 0}};
  EXPECT_EQ(pad.rumbles, changes);
  EXPECT_TRUE(other.rumbles.empty()) << "port 0's motors are port 0's";

  source.Rumble(1, false, 1);
  const std::vector<Rumble> port1 = {{257, 0}};
  EXPECT_EQ(other.rumbles, port1);
}

TEST_F(ControllerSourceTest, ANewControllerOnAPortStartsWithItsMotorsOff) {
  // Held by pointer so that the controller can be destroyed in the middle of the test, before its
  // replacement appears.
  auto first = std::make_unique<VirtualController>();
  Pump();
  source.Rumble(0, true, 50);
  first.reset();
  VirtualController next;
  Pump();
  // The same request as before the swap. If the last state sent were remembered across
  // controllers, it would count as unchanged and the new controller would stay still.
  source.Rumble(0, true, 50);
  const std::vector<Rumble> sent = {{50 * 257, 0xFFFF}};
  EXPECT_EQ(next.rumbles, sent) << "the state the old controller had is sent to the new one";
}

TEST_F(ControllerSourceTest, PadLibraryReadsTheControllerActiveLow) {
  testsupport::StartPadModule();
  platform::pad::Reset();
  platform::pad::SetSource(&source);
  VirtualController pad;
  Pump();
  pad.SetButton(SDL_CONTROLLER_BUTTON_A, true);
  pad.SetButton(SDL_CONTROLLER_BUTTON_START, true);
  pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
  pad.SetAxis(SDL_CONTROLLER_AXIS_RIGHTY, -32768);
  pad.SetAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  Pump();

  alignas(64) std::uint8_t workArea[platform::pad::kWorkAreaSize] = {};
  std::uint8_t report[32] = {};
  ASSERT_EQ(scePadInit(0), 1);
  ASSERT_EQ(scePadPortOpen(0, 0, workArea), 1);
  EXPECT_EQ(scePadGetState(0, 0), 6);
  EXPECT_EQ(scePadInfoPressMode(0, 0), 1);
  ASSERT_EQ(scePadEnterPressMode(0, 0), 1);
  // Polling moves the request along: the first call still finds it busy, and the second must
  // report 0, done. Only then does the report carry pressures.
  scePadGetReqState(0, 0);
  EXPECT_EQ(scePadGetReqState(0, 0), 0);
  ASSERT_EQ(scePadRead(0, 0, report), 32);
  // Bytes 8 to 19 are the pressures in index order, so Cross, index 6, lands in byte 14 and R2,
  // index 11, in byte 19. Active-low buttons clear their bits: Start leaves 0xF7 in byte 2, Cross
  // with R2 leaves 0xBD in byte 3.
  const std::uint8_t expected[20] = {
      0x00,
      0x79,  // status, analog mode with pressures
      0xFF & ~0x08,
      0xFF & ~(0x40 | 0x02),  // Start; Cross and R2, active-low
      128,
      0,
      255,
      128,  // right X, right Y, left X, left Y
      0,
      0,
      0,
      0,
      0,
      0,
      255,
      0,
      0,
      0,
      0,
      255,  // Cross and R2 pressures
  };
  for (int i = 0; i < 20; ++i) EXPECT_EQ(report[i], expected[i]) << "byte " << i;
  EXPECT_EQ(scePadRead(1, 0, report), 0) << "port 1 is not open";

  scePadEnd();
  // The fixture's source is destroyed after this test, so the library must not keep a pointer to
  // it.
  platform::pad::SetSource(nullptr);
}
