/*
 * Checks how keyboard and controller events become the pad state of the two ports. The tests queue
 * key events or plug in virtual controllers and then read a port for a given frame number. That
 * number matters: the first read of a new frame pumps the events, and further reads of the same
 * frame see the same state. Tests on the fixture start their own sources, while the others use the
 * program's installed ones or a set made in a child process.
 */
#include "platform/host/HOST_PadSources.h"

#include "platform/pad/PAD_Library.h"
#include "platform/pad/PAD_State.h"
#include "tests/support/TS_VirtualController.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <vector>

using platform::host::PadSources;
using platform::pad::Kind;
using platform::pad::State;
using testsupport::VirtualController;

// Named, not anonymous: the fixture is the base of the test classes gtest declares outside it.
namespace padsourcestest {

class PadSourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // This has to come before Start: a real controller on the machine would take port 0 from the
    // keyboard.
    testsupport::HideMachineControllers();
    ASSERT_TRUE(pads.Start());
  }

  State Read(unsigned frame, int port) {
    State state;
    pads.Read(frame, port, state);
    return state;
  }

  // Returns void because ASSERT_EQ leaves the function with a plain return. A failure therefore
  // ends this helper but not the test that called it.
  static void PushKey(Uint32 type, SDL_Scancode key) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.scancode = key;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  }

  PadSources pads;
};

}  // namespace padsourcestest

using namespace padsourcestest;

TEST_F(PadSourcesTest, Port0IsTheKeyboardUntilAControllerArrives) {
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_SPACE);
  State keyboard = Read(1, 0);
  EXPECT_EQ(keyboard.kind, Kind::DualShock2);
  EXPECT_EQ(keyboard.buttons, platform::pad::kCross);
  EXPECT_EQ(Read(1, 1).kind, Kind::None) << "the keyboard is never port 1";

  VirtualController first;
  first.SetButton(SDL_CONTROLLER_BUTTON_B, true);
  // Frame 1 was already pumped by the first read, so the new controller is not noticed until frame
  // 2 is read.
  EXPECT_EQ(Read(1, 0).buttons, platform::pad::kCross) << "not before the next frame's pump";
  EXPECT_EQ(Read(2, 0).buttons, platform::pad::kCircle) << "the controller replaces the keyboard";
  EXPECT_EQ(Read(2, 1).kind, Kind::None);

  VirtualController second;
  second.SetButton(SDL_CONTROLLER_BUTTON_Y, true);
  EXPECT_EQ(Read(3, 0).buttons, platform::pad::kCircle);
  EXPECT_EQ(Read(3, 1).buttons, platform::pad::kTriangle);

  // Space never got a key-up event, so it still counts as held when the keyboard returns. The
  // second controller stays on port 1 and does not move down to the free port 0.
  first.Unplug();
  EXPECT_EQ(Read(4, 0).buttons, platform::pad::kCross) << "back to the keyboard, Space still held";
  EXPECT_EQ(Read(4, 1).buttons, platform::pad::kTriangle);
}

TEST_F(PadSourcesTest, EventsArePumpedOncePerFrame) {
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_RETURN);
  EXPECT_EQ(Read(0, 0).buttons, platform::pad::kStart) << "the very first read pumps";
  PushKey(SDL_KEYUP, SDL_SCANCODE_RETURN);
  EXPECT_EQ(Read(0, 0).buttons, platform::pad::kStart);
  EXPECT_EQ(Read(0, 1).kind, Kind::None);
  EXPECT_EQ(Read(0, 0).buttons, platform::pad::kStart) << "the release waits for the next frame";
  EXPECT_EQ(Read(1, 0).buttons, 0);
}

TEST_F(PadSourcesTest, MotorsGoToThePortsController) {
  pads.Rumble(0, true, 255);  // the keyboard has no motors
  VirtualController first, second;
  // The new controllers get their ports in the pump that this read causes, so it must come before
  // the motors are driven.
  Read(0, 0);
  pads.Rumble(1, false, 128);
  pads.Rumble(0, true, 0);
  // The large motor comes first in each pair and the small one second. The small motor is only on
  // or off, so on becomes 0xFFFF. The large one is scaled from 8 to 16 bits by 257: 128 gives
  // 32896, and 255 would give 65535.
  const std::vector<VirtualController::RumbleCall> port0 = {{0, 0xFFFF}}, port1 = {{128 * 257, 0}};
  EXPECT_EQ(first.rumbles, port0);
  EXPECT_EQ(second.rumbles, port1);
}

TEST(PadSources, InstallStartsTheProgramsSourcesAndStopEndsThem) {
  testsupport::HideMachineControllers();
  // If an earlier test had left the subsystem running, the check after Install would prove
  // nothing.
  ASSERT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
  PadSources& pads = PadSources::Install();
  EXPECT_EQ(platform::pad::GetSource(), &pads);
  EXPECT_NE(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
  EXPECT_EQ(&PadSources::Install(), &pads) << "one program, one set of pads";
  pads.Stop();
  platform::pad::SetSource(nullptr);
  EXPECT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);

  State state;
  pads.Read(0, 0, state);
  EXPECT_EQ(state.kind, Kind::DualShock2) << "stopped, the keyboard still answers";
}

TEST(PadSourcesDeathTest, InterruptStillEndsTheProgram) {
  // The statement runs in a child process, so the signal does not end the test run. SDL normally
  // installs a SIGINT handler that turns the signal into a quit event; with that in place the
  // child would not die by the signal.
  EXPECT_EXIT(
      {
        // The default action, as a shell gives it: a program started in the background inherits it ignored.
        std::signal(SIGINT, SIG_DFL);
        PadSources pads;
        pads.Start();
        std::raise(SIGINT);
      },
      ::testing::KilledBySignal(SIGINT), "");
}
