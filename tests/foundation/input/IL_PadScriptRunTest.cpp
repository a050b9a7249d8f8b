/*
 * Plays a pad script through the pad library into two open ports for forty frames and checks the
 * frame in which each press, release and change of device arrives. The script is set as the source
 * and the default configurations are registered before the ports open, since those configurations
 * give the inputs their flags. Each frame updates the input once and then records the masks of
 * both ports in maps keyed by frame.
 */
#include "foundation/input/IL_AxisInput.h"
#include "foundation/input/IL_Peripheral.h"
#include "foundation/input/IL_PeripheralConfig.h"
#include "foundation/input/IL_Port.h"
#include "platform/pad/PAD_Library.h"
#include "platform/pad/PAD_Script.h"
#include "tests/support/TS_Input.h"
#include "tests/support/TS_PadSource.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// Each flag is a bit of its own, so a combined mask still tells which inputs took part. The
// pressure axis needs one too, because it appears in the button masks.
constexpr unsigned kCross = 0x1;
constexpr unsigned kStart = 0x2;
constexpr unsigned kTrigger = 0x4;
constexpr unsigned kPressureX = 0x10;

}  // namespace

// A headless run as the game does it: a pad script as the source, both console ports open, one port
// update per frame of the headless clock.
TEST(PadScriptRun, PressesArriveAtThePortInTheirFrames) {
  // A row holds for its port until that port's next row: Cross is down from frame 10 to 14 and
  // released by the "-" at 15.
  const char* text =
      "# frame port buttons\n"
      "10  0 Cross\n"
      "15  0 -\n"
      "20  0 Start+Cross\n"
      "21  1 kind gun\n"
      "24  1 Circle 0x01 0x2C 0x00 0x64\n"
      "26  1 -      0x01 0x2C 0x00 0x64\n"
      "30  0 Right  128 128 128 128  200 50 0 0 0 0 0 0 0 0 0 0\n";
  testsupport::PadPortEnvironment environment;
  platform::pad::Script script;
  std::string error;
  ASSERT_TRUE(script.Parse(text, "run.pad", error)) << error;
  platform::pad::Reset();
  testsupport::StartPadModule();
  platform::pad::SetSource(&script);

  ilPeripheralConfig pad(ilPeripheralType_DualShock2);
  pad.ButtonMapping().insert(qorString("Cross"), kCross);
  pad.ButtonMapping().insert(qorString("Start"), kStart);
  pad.AxisMapping().insert(qorString("Pressure DPad X"), kPressureX);
  ilPeripheralConfig gun(ilPeripheralType_Gun);
  gun.ButtonMapping().insert(qorString("Trigger"), kTrigger);
  ilPort::ClearDefaultConfigs();
  ilPort::SetDefaultConfig(&pad);
  ilPort::SetDefaultConfig(&gun);
  ilPort::RegisterBuiltInPortCreators();
  ilPort* port0 = ilPort::Open(0, ilPeripheralType_DualShock2);
  // Port 1 opens as a pad and turns into a gun only when the script says so at frame 21.
  ilPort* port1 = ilPort::Open(1, ilPeripheralType_DualShock2);
  ASSERT_NE(port0, nullptr);
  ASSERT_NE(port1, nullptr);

  std::map<unsigned, unsigned> down, up;
  std::map<unsigned, float> gunX;
  float pressureX = 0.0f;
  for (unsigned frame = 0; frame < 40; ++frame) {
    testsupport::RunInputFrame(frame);
    for (ilPort* port : {port0, port1}) {
      ilPeripheral* p = port->PrimaryPeripheral();
      if (!p) continue;
      // Only frames with an event get an entry, so comparing whole maps also proves that no other
      // frame had one.
      if (p->ButtonDown()) down[frame] |= p->ButtonDown();
      if (p->ButtonUp()) up[frame] |= p->ButtonUp();
      if (p->Type() == ilPeripheralType_Gun) gunX[frame] = testsupport::FindAxis(*p, "X Position")->Value();
    }
    if (frame == 30) pressureX = port0->PrimaryPeripheral()->AxisValue(kPressureX);
  }
  EXPECT_EQ(down, (std::map<unsigned, unsigned>{{10, kCross}, {20, kCross | kStart}, {24, kTrigger}, {30, kPressureX}}))
      << "an axis pushed past 0.1 is a button too";
  EXPECT_EQ(up, (std::map<unsigned, unsigned>{{15, kCross}, {26, kTrigger}, {30, kCross | kStart}}));
  EXPECT_EQ(port1->PrimaryPeripheral()->Type(), ilPeripheralType_Gun);
  EXPECT_EQ(gunX.begin()->first, 21u) << "the gun is attached from frame 21";
  // The gun's X is high byte then low byte: 0x01 * 256 + 0x2C = 300.
  EXPECT_FLOAT_EQ(gunX[24], 300.0f);
  EXPECT_NEAR(pressureX, 150.0f / 255.0f, 1e-6) << "Right 200 against Left 50, in pressure mode by then";

  delete port1;
  delete port0;
  ilPort::ClearDefaultConfigs();
  // The source is a local object, so it is detached before it goes out of scope.
  platform::pad::SetSource(nullptr);
}
