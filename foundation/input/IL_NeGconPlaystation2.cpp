/*
 * Assembles the racing pad in its constructor. Several report bytes feed two inputs at once, so
 * the same control can be configured as a button, as an axis or as both.
 */
#include "foundation/input/IL_NeGconPlaystation2.h"

namespace {

// Report bytes: buttons, then wheel, I, II and L as analog bytes.
constexpr int kNeGconButtons2 = 3;
// From here on a whole byte belongs to one control, unlike the button byte, where each bit is a
// button.
constexpr int kNeGconWheel = 4;
constexpr int kNeGconI = 5;
constexpr int kNeGconII = 6;
constexpr int kNeGconL = 7;

}  // namespace

ilNeGconPlaystation2::ilNeGconPlaystation2(ilPeripheralType type, const qorString& name, std::uint8_t* report, int port,
                                           int slot)
    : ilPeripheralPlaystation2(type, name, report, port, slot) {
  AddDirectionPadButtons();
  AddSymbolButtons();
  AddStartButton();
  AddPlaystation2Button(kNeGconButtons2, 0x08, "R1");
  AddPlaystation2AnalogButton(kNeGconI, "I Button");
  AddPlaystation2AnalogButton(kNeGconII, "II Button");
  AddPlaystation2Button(kNeGconL, 0x01, "L1");
  AddPlaystation2CalibratedAxisWithButtons(kNeGconWheel, -1.0f, 1.0f, "Wheel", "WheelLeft", "WheelRight");
  // Reads the same byte as "I Button", so one squeeze drives both the button and a pedal value
  // from 0 to 1; II works the same way.
  AddPlaystation2Axis(kNeGconI, 0.0f, 1.0f, "Right Pedal");
  AddPlaystation2Axis(kNeGconII, 0.0f, 1.0f, "Left Pedal");
  AddPlaystation2Axis(kNeGconL, 0.0f, 1.0f, "Pressure L1");
}

ilNeGconPlaystation2::~ilNeGconPlaystation2() = default;
