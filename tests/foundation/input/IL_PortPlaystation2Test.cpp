/*
 * Drives a pad port one frame at a time against simulated pads and checks which peripheral it
 * attaches, how a raw report becomes button and axis state, and how the motor and pressure state
 * machine advances. The fixture registers the port creators, installs a default configuration and
 * opens port 0. A test then changes the source's pads, runs Frame so that the port notices, and
 * looks at the port or its Dual Shock. The plain tests build their own environment, because they
 * check module loading and failures to open.
 */
#include "foundation/input/IL_PortPlaystation2.h"

#include "foundation/input/IL_AxisInput.h"
#include "foundation/input/IL_ButtonInput.h"
#include "foundation/input/IL_DualShockPlaystation2.h"
#include "foundation/input/IL_PeripheralConfig.h"
#include "foundation/iop/OS_IRXManager_PS2.h"
#include "foundation/iop/OS_IRXManager_PS2_Testing.h"
#include "platform/iop/IOP_Loader.h"
#include "platform/iop/IOP_Loader_Testing.h"
#include "platform/pad/PAD_Library.h"
#include "platform/pad/PAD_State.h"
#include "tests/support/TS_Input.h"
#include "tests/support/TS_PadSource.h"

#include <gtest/gtest.h>

using platform::pad::Kind;
using testsupport::FindAxis;
using testsupport::FindButton;

// Named, not anonymous: the fixture is the base of the test classes gtest declares outside it.
namespace portplaystation2test {

constexpr unsigned kCrossFlag = 0x40;
constexpr unsigned kRightStickFlag = 0x1000;

class PortPlaystation2Test : public ::testing::Test {
 protected:
  void SetUp() override {
    ilPort::RegisterBuiltInPortCreators();
    ilPort::ClearDefaultConfigs();
    config.ButtonMapping().insert(qorString("Cross"), kCrossFlag);
    config.ButtonMapping().insert(qorString("AnalogR Right"), kRightStickFlag);
    ilPort::SetDefaultConfig(&config);
    source.pads[0].kind = Kind::DualShock2;
    port = static_cast<ilPortPlaystation2*>(ilPort::Open(0, ilPeripheralType_DualShock2));
    ASSERT_NE(port, nullptr);
  }
  void TearDown() override {
    // The port goes first, while the configuration, the pad source and the environment it was
    // opened with still exist. The defaults are then cleared because they were given the address
    // of a fixture member.
    delete port;
    ilPort::ClearDefaultConfigs();
  }

  void Frame() { testsupport::RunInputFrame(++frame); }
  // The cast is unchecked, so call this only while a Dual Shock is attached. With nothing attached
  // it gives null.
  ilDualShockPlaystation2* DualShock() { return static_cast<ilDualShockPlaystation2*>(port->PrimaryPeripheral()); }

  testsupport::PadPortEnvironment environment;
  testsupport::PadSource source;
  ilPeripheralConfig config{ilPeripheralType_DualShock};
  ilPortPlaystation2* port = nullptr;
  unsigned frame = 0;
};

}  // namespace portplaystation2test

using namespace portplaystation2test;

TEST_F(PortPlaystation2Test, EachControllerKindAttachesItsPeripheral) {
  struct Case {
    Kind kind;
    ilPeripheralType type;
    const char* name;
    int mode;
  } cases[] = {
      {Kind::DualShock2, ilPeripheralType_DualShock2, "Dual Shock 2(R)", 7},
      {Kind::DualShock, ilPeripheralType_DualShock, "Dual Shock(R)", 7},
      {Kind::Digital, ilPeripheralType_DigitalController, "Digital Controller", 4},
      {Kind::Joystick, ilPeripheralType_Joystick, "Joystick", 5},
      {Kind::NeGcon, ilPeripheralType_NeGcon, "NeGcon(R)", 2},
      {Kind::Gun, ilPeripheralType_Gun, "Namco/Konami GunCON(R)", 6},
  };
  for (const Case& c : cases) {
    source.pads[0].kind = Kind::None;  // unplugged for a frame before the next controller
    Frame();
    EXPECT_EQ(port->PrimaryPeripheral(), nullptr);
    source.pads[0].kind = c.kind;
    Frame();
    ASSERT_NE(port->PrimaryPeripheral(), nullptr) << c.name;
    EXPECT_EQ(port->PrimaryPeripheral()->Type(), c.type);
    EXPECT_EQ(port->PrimaryPeripheral()->Name(), c.name);
    EXPECT_EQ(port->PeripheralCount(), 1);
    EXPECT_EQ(port->CurrentMode(), c.mode);
  }
}

TEST_F(PortPlaystation2Test, ModeFourIsADigitalPadOnlyWithoutActuators) {
  source.pads[0].kind = Kind::Digital;
  EXPECT_EQ(port->CreatePeripheral(4)->Type(), ilPeripheralType_DigitalController);
  source.pads[0].kind = Kind::DualShock;
  EXPECT_EQ(port->CreatePeripheral(4)->Type(), ilPeripheralType_DualShock);
  EXPECT_EQ(port->CreatePeripheral(0), nullptr);
  EXPECT_EQ(port->CreatePeripheral(-1), nullptr);
  // Mode 3 gives a gun even though the simulated pad is a Dual Shock; the gun in the table above
  // shows up as mode 6. The call also records the mode it was given.
  EXPECT_EQ(port->CreatePeripheral(3)->Type(), ilPeripheralType_Gun);
  EXPECT_EQ(port->CurrentMode(), 3);
}

TEST_F(PortPlaystation2Test, PressesArriveConfiguredAndActiveHigh) {
  Frame();
  ASSERT_NE(DualShock(), nullptr);
  EXPECT_TRUE(DualShock()->IsConfigured()) << "the Dual Shock configuration fits the Dual Shock 2";
  EXPECT_EQ(DualShock()->ButtonCurrent(), 0u);
  source.pads[0].buttons = platform::pad::kCross;
  // The stick counts as a button above 192: 193 together with Cross gives 0x40 | 0x1000 = 0x1040.
  // Back at 192, the stick's bit moves to ButtonUp while Cross stays held.
  source.pads[0].axes[0] = 193;
  Frame();
  EXPECT_EQ(DualShock()->ButtonDown(), kCrossFlag | kRightStickFlag);
  source.pads[0].axes[0] = 192;
  Frame();
  EXPECT_EQ(DualShock()->ButtonCurrent(), kCrossFlag);
  EXPECT_EQ(DualShock()->ButtonUp(), kRightStickFlag);
}

TEST_F(PortPlaystation2Test, ActuatorStateMachineReachesPressureMode) {
  std::vector<int> states;
  for (int i = 0; i < 8; ++i) {
    Frame();
    states.push_back(DualShock()->GetActuatorState());
  }
  // Each entry is the state after one frame. States 2 and 4 take two frames each and 5 is reached
  // on the seventh, so tests that need pressure mode run eight frames.
  EXPECT_EQ(states, (std::vector<int>{1, 2, 2, 3, 4, 4, 5, 5}));
  source.pads[0].pressures[0] = 200;  // Right
  source.pads[0].pressures[1] = 50;   // Left
  Frame();
  EXPECT_EQ(port->Report()[1], 0x79);
  // The raw value is the right pressure less the left one: 200 - 50 = 150.
  EXPECT_EQ(FindAxis(*DualShock(), "Pressure DPad X")->RawValue(), 150);
}

TEST_F(PortPlaystation2Test, DualShockWithoutPressureStaysAtThree) {
  source.pads[0].kind = Kind::DualShock;
  std::vector<int> states;
  for (int i = 0; i < 6; ++i) {
    Frame();
    states.push_back(DualShock()->GetActuatorState());
  }
  EXPECT_EQ(states, (std::vector<int>{1, 2, 2, 3, 3, 3}));
}

TEST_F(PortPlaystation2Test, AFailedAlignmentIsRetried) {
  Frame();
  Frame();  // alignment asked
  // The second frame left the state at 2 with its request pending. The failure sends it back to 1
  // and the steps 2, 2, 3 run again, so 3 is reached on the sixth frame instead of the fourth.
  platform::pad::FailNextRequest(0);
  Frame();
  EXPECT_EQ(DualShock()->GetActuatorState(), 1);
  std::vector<int> states;
  for (int i = 0; i < 3; ++i) {
    Frame();
    states.push_back(DualShock()->GetActuatorState());
  }
  EXPECT_EQ(states, (std::vector<int>{2, 2, 3}));
}

TEST_F(PortPlaystation2Test, VibrationIsSentOnlyOnceTheMotorsWork) {
  Frame();
  // After one frame the state is 1, so nothing may reach the pad yet. The slow motor's 2.0 is
  // clamped to 255 and kept, and neither Vibrate nor StopVibration replaces it at this stage.
  DualShock()->VibrateSlowMotor(2.0f);
  DualShock()->Vibrate(1.0f, 20.0f, 0);
  DualShock()->StopVibration();
  EXPECT_EQ(source.rumbles, 0);
  EXPECT_EQ(DualShock()->ActuatorOutput()[1], 255) << "the slow motor is remembered, clamped";
  for (int i = 0; i < 3; ++i) Frame();
  ASSERT_EQ(DualShock()->GetActuatorState(), 3);

  // At full amplitude, 20 drives the slow motor alone at 100, 55 drives both with the slow one at
  // 255, and 100 drives the quick one alone. At 1 and 600, or with zero amplitude, both stay off.
  struct Case {
    float amplitude, frequency;
    bool fast;
    int slow;
  } cases[] = {{1, 20, false, 100}, {1, 55, true, 255}, {1, 100, true, 0},
               {1, 600, false, 0},  {0, 20, false, 0},  {1, 1, false, 0}};
  for (const Case& c : cases) {
    DualShock()->Vibrate(c.amplitude, c.frequency, 3);
    EXPECT_EQ(source.fast[0], c.fast) << c.frequency;
    EXPECT_EQ(source.slow[0], c.slow) << c.frequency;
  }
  // The quick motor is either on or off, so 0.5 turns it on. The slow one takes a level: 0.5 * 255
  // = 127.5, cut to 127.
  DualShock()->VibrateQuickMotor(0.5f);
  DualShock()->VibrateSlowMotor(0.5f);
  EXPECT_TRUE(source.fast[0]);
  EXPECT_EQ(source.slow[0], 127);
  DualShock()->StopVibration();
  EXPECT_FALSE(source.fast[0]);
  EXPECT_EQ(source.slow[0], 0);
}

TEST_F(PortPlaystation2Test, DisconnectDetachesAndReconnectReattaches) {
  for (int i = 0; i < 8; ++i) Frame();
  ASSERT_EQ(DualShock()->GetActuatorState(), 5);
  source.pads[0].kind = Kind::None;
  Frame();
  EXPECT_EQ(port->PrimaryPeripheral(), nullptr);
  EXPECT_EQ(port->PeripheralCount(), 0);
  source.pads[0].kind = Kind::DualShock2;
  Frame();
  ASSERT_NE(DualShock(), nullptr);
  EXPECT_EQ(DualShock()->GetActuatorState(), 1) << "the state machine starts again";
  EXPECT_TRUE(DualShock()->IsConfigured());
}

TEST_F(PortPlaystation2Test, TransitionalStatesLeaveThePortAlone) {
  Frame();
  source.pads[0].buttons = platform::pad::kCross;
  platform::pad::ForceState(0, 1);
  Frame();
  EXPECT_EQ(DualShock()->ButtonCurrent(), 0u) << "the report was not read";
  EXPECT_NE(port->PrimaryPeripheral(), nullptr);
  // Passing -1 lifts the forced state. Cross was held through both frames, so the press arrives
  // with the next report that is read.
  platform::pad::ForceState(0, -1);
  Frame();
  EXPECT_EQ(DualShock()->ButtonCurrent(), kCrossFlag);
}

TEST_F(PortPlaystation2Test, DigitalReportCentresTheSticks) {
  source.pads[0].kind = Kind::DualShock;
  source.pads[0].axes[0] = 255;
  Frame();
  EXPECT_TRUE(DualShock()->GetAnalogState());
  DualShock()->SetAnalogState(false, true);
  Frame();
  // The state machine polls only its own requests: the test finishes the mode request.
  scePadGetReqState(0, 0);
  scePadGetReqState(0, 0);
  Frame();
  EXPECT_FALSE(DualShock()->GetAnalogState());
  // Bytes 4 to 7 hold the sticks, centred here although the pad's own axis is at 255. A byte of
  // 127 gives exactly 0.0 on the axis and is too low to press the stick's button.
  for (int i = 4; i < 8; ++i) EXPECT_EQ(port->Report()[i], 127);
  EXPECT_FALSE(FindButton(*DualShock(), "AnalogR Right")->IsDown());
  EXPECT_EQ(FindAxis(*DualShock(), "Right X")->Value(), 0.0f);
}

// Other buttons may be held as well. The false cases directly after a true one show that the
// answer is not latched.
TEST_F(PortPlaystation2Test, SoftResetNeedsSelectAndStart) {
  struct Case {
    std::uint16_t buttons;
    bool reset;
  } cases[] = {{platform::pad::kSelect | platform::pad::kStart, true},
               {platform::pad::kSelect, false},
               {platform::pad::kStart, false},
               {platform::pad::kSelect | platform::pad::kStart | platform::pad::kCross, true}};
  for (const Case& c : cases) {
    source.pads[0].buttons = c.buttons;
    Frame();
    EXPECT_EQ(port->SoftResetIsPressed(), c.reset) << c.buttons;
  }
}

TEST_F(PortPlaystation2Test, SecondPassInOneRefreshKeepsThePreviousReport) {
  Frame();
  // This extra pass makes the next Frame skip its read, so a press set after it shows up one frame
  // late.
  ilPort::UpdateAll(false);  // same refresh as the frame before
  source.pads[0].buttons = platform::pad::kCross;
  Frame();
  EXPECT_EQ(DualShock()->ButtonCurrent(), 0u) << "the read was skipped";
  Frame();
  EXPECT_EQ(DualShock()->ButtonCurrent(), kCrossFlag);

  // With the switch off, the same extra pass no longer delays the change. The switch is a global,
  // and a failed EXPECT does not leave the test, so the line that turns it back on is still
  // reached.
  g_syncInputReadsToRefresh = false;
  source.pads[0].buttons = 0;
  ilPort::UpdateAll(false);
  Frame();
  EXPECT_EQ(DualShock()->ButtonCurrent(), 0u) << "reads every pass when the switch is off";
  g_syncInputReadsToRefresh = true;
}

TEST_F(PortPlaystation2Test, SecondPortUsesPadPortOne) {
  source.pads[1].kind = Kind::Gun;
  ilPort* second = ilPort::Open(1, ilPeripheralType_Gun);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(ilPortPlaystation2::OpenPortCount(), 2);
  Frame();
  ASSERT_NE(second->PrimaryPeripheral(), nullptr);
  EXPECT_EQ(second->PrimaryPeripheral()->Type(), ilPeripheralType_Gun);
  delete second;
  EXPECT_EQ(ilPortPlaystation2::OpenPortCount(), 1);
}

TEST_F(PortPlaystation2Test, ADualShockLeavesPressureModeWhenDeleted) {
  for (int i = 0; i < 8; ++i) Frame();
  ASSERT_EQ(DualShock()->GetActuatorState(), 5);
  DualShock()->VibrateSlowMotor(1.0f);
  // A stand-alone Dual Shock on the same pad, driven to pressure mode, then deleted.
  std::uint8_t report[32] = {};
  // This peripheral is added to no port, so no frame updates it and UpdateInternal is called by
  // hand, once for each step of the state machine.
  auto* pad = new ilDualShockPlaystation2(ilPeripheralType_DualShock2, qorString("Dual Shock 2(R)"), report, 0, 0);
  for (int i = 0; i < 8; ++i) pad->UpdateInternal();
  ASSERT_EQ(pad->GetActuatorState(), 5);
  delete pad;
  EXPECT_EQ(source.slow[0], 0) << "motors off";
  // The mode request made by the deletion needs two polls to finish; only then does a read show
  // its effect.
  scePadGetReqState(0, 0);
  scePadGetReqState(0, 0);
  unsigned char bytes[32];
  ASSERT_EQ(scePadRead(0, 0, bytes), 32);
  EXPECT_EQ(bytes[1], 0x73) << "pressure mode left";
}

TEST(PortPlaystation2Module, TheFirstPortLoadsThePadModule) {
  testsupport::PadPortEnvironment environment;
  testsupport::PadSource source;
  platform::iop::ResetIop();
  ilPort::RegisterBuiltInPortCreators();
  ilPort* first = ilPort::Open(0, ilPeripheralType_DualShock2);
  EXPECT_EQ(platform::iop::ModuleStartCount("padman.irx"), 1);
  EXPECT_TRUE(osIRXManager_PS2Testing::IsModuleLoaded(qorString("padman.irx")));
  ilPort* second = ilPort::Open(1, ilPeripheralType_DualShock2);
  EXPECT_EQ(platform::iop::ModuleStartCount("padman.irx"), 1);
  delete second;
  delete first;
  EXPECT_EQ(ilPortPlaystation2::s_AlignedBlock[0].GetAlignedMemory(), nullptr) << "freed with the last port";
}

TEST(PortPlaystation2ModuleDeathTest, FailingToOpenIsFatal) {
  testsupport::PadPortEnvironment environment;
  testsupport::PadSource source;
  ilPort::RegisterBuiltInPortCreators();
  // Port ids 0 and 2 share pad port 0: the second cannot open it.
  ilPort* first = ilPort::Open(0, ilPeripheralType_DualShock2);
  // EXPECT_EXIT runs the constructor in a child process, so the fatal exit leaves this process and
  // its first port as they were.
  EXPECT_EXIT(ilPortPlaystation2(2, qorString("Another"), ilPeripheralType_DualShock2), ::testing::ExitedWithCode(1),
              "Generic fatal error");
  delete first;
  // The second failure needs a module that is neither loaded nor on the disc. The manager is
  // restarted over an empty data root and the IOP is reset, so that Open has to look for the file
  // again.
  tsTempDataRoot empty;
  osIRXManager_PS2::Shutdown();
  osIRXManager_PS2::Startup();
  platform::iop::ResetIop();
  EXPECT_EXIT(ilPort::Open(0, ilPeripheralType_DualShock2), ::testing::ExitedWithCode(1), "Generic fatal error")
      << "no padman.irx on the disc";
}

// The game locks a new pad in analog mode as soon as it sees it: the main-mode request in flight is followed
// to its end, and the motors and pressure mode come after it.
TEST_F(PortPlaystation2Test, AnAnalogLockDoesNotHoldUpTheMotorsOrPressureMode) {
  Frame();
  ASSERT_NE(DualShock(), nullptr);
  DualShock()->SetAnalogState(true, true);
  for (int i = 0; i < 12; ++i) Frame();
  EXPECT_EQ(DualShock()->GetActuatorState(), 5);
  DualShock()->Vibrate(1.0f, 400.0f, 666);
  EXPECT_TRUE(source.fast[0]);
}
