/*
 * Assembles the joystick entirely in its constructor, from the shared button groups and four stick
 * axes that each also provide two buttons. Polling and configuring are left to the base classes.
 */
#include "foundation/input/IL_JoystickPlaystation2.h"

namespace {

// Each stick direction is one byte of the report, right stick first.
constexpr int kJoystickRightX = 4;
constexpr int kJoystickRightY = 5;
constexpr int kJoystickLeftX = 6;
constexpr int kJoystickLeftY = 7;

}  // namespace

ilJoystickPlaystation2::ilJoystickPlaystation2(ilPeripheralType type, const qorString& name, std::uint8_t* report,
                                               int port, int slot)
    : ilPeripheralPlaystation2(type, name, report, port, slot) {
  AddDirectionPadButtons();
  AddSymbolButtons();
  AddTriggerButtons();
  AddStartButton();
  AddSelectButton();
  // Configurations find inputs by these names, so renaming one cuts off the mappings that use it.
  AddPlaystation2CalibratedAxisWithButtons(kJoystickRightX, -1.0f, 1.0f, "Right X", "AnalogR Right", "AnalogR Left");
  AddPlaystation2CalibratedAxisWithButtons(kJoystickRightY, -1.0f, 1.0f, "Right Y", "AnalogR Down", "AnalogR Up");
  AddPlaystation2CalibratedAxisWithButtons(kJoystickLeftX, -1.0f, 1.0f, "Left X", "AnalogL Right", "AnalogL Left");
  AddPlaystation2CalibratedAxisWithButtons(kJoystickLeftY, -1.0f, 1.0f, "Left Y", "AnalogL Down", "AnalogL Up");
}

ilJoystickPlaystation2::~ilJoystickPlaystation2() = default;
