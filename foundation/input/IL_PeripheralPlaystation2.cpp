/*
 * Turns the bytes of one pad report into named buttons and axes. Each builder creates input
 * objects that point at a byte of m_report and hands them to AddButton or AddAxis, so nothing is
 * copied and new report contents show through at once. Builders that combine two inputs need those
 * inputs created first. GetAnalogState stands apart from this: it asks the pad library directly
 * and does not look at the shared buffer.
 */
#include "foundation/input/IL_PeripheralPlaystation2.h"

#include "foundation/input/IL_Playstation2AnalogButton.h"
#include "foundation/input/IL_Playstation2Axis.h"
#include "foundation/input/IL_Playstation2AxisFromTwoButtons.h"
#include "foundation/input/IL_Playstation2AxisFromTwoPressureButtons.h"
#include "foundation/input/IL_Playstation2Button.h"
#include "foundation/input/IL_Playstation2CalibratedAxis.h"
#include "foundation/input/IL_Playstation2DigitizedAxis.h"
#include "foundation/input/IL_Playstation2PressureButton.h"
#include "foundation/support/QOR_FatalError.h"
#include "platform/pad/PAD_Library.h"

namespace {

// Pad report layout.
constexpr int kReportSize = 32;
constexpr int kReportModeByte = 1;
// Names run from bit 0 upwards, here and for the next byte: Select is mask 0x01, Start 0x08, Left
// 0x80.
constexpr int kReportButtons1 = 2;  // Select L3 R3 Start Up Right Down Left
constexpr int kReportButtons2 = 3;  // L2 R2 L1 R1 Triangle Circle Cross Square
constexpr int kReportRightX = 4;
constexpr int kReportRightY = 5;
constexpr int kReportLeftX = 6;
constexpr int kReportLeftY = 7;
// Fewer data words than this: the pad sends no analog bytes.
constexpr int kReportAnalogWords = 2;

// A stick direction counts as a button 64 steps off the centre of 128.
constexpr int kStickHighThreshold = static_cast<int>(64.0f) + 128;  // 192
// The comparison in Playstation2DigitizedAxis is strict, so the low button is first held at 63 and
// the high one at 193; 64 and 192 themselves read as released.
constexpr int kStickLowThreshold = static_cast<int>(-64.0f) + 128;  // 64
constexpr float kStickDeadZone = 0.2f;
constexpr float kPressureDPadDeadZone = 0.05f;

}  // namespace

// Adds no inputs; derived classes choose them by calling the protected builders. The report buffer
// is not owned, and since inputs keep addresses inside it, it must stay in place for as long as
// they are read.
ilPeripheralPlaystation2::ilPeripheralPlaystation2(ilPeripheralType type, const qorString& name, std::uint8_t* report,
                                                   int port, int slot)
    : ilPeripheral(type, name), m_port(port), m_slot(slot), m_report(report) {}

ilPeripheralPlaystation2::~ilPeripheralPlaystation2() = default;

// Reads into a local buffer, so the inputs built over m_report do not change as a side effect. A
// length of 0 means no report and counts as not analog.
bool ilPeripheralPlaystation2::GetAnalogState() const {
  unsigned char report[kReportSize];
  const int length = scePadRead(m_port, m_slot, report);
  if (length == 0) return false;
  if (length != kReportSize) qorFatalErrorMinimal();
  // The low four bits count the data words: a mode byte of 0x41 gives 1 and so false, 0x73 gives 3
  // and so true.
  return (report[kReportModeByte] & 0x0F) >= kReportAnalogWords;
}

// The button is returned as well as added, so that a caller can build an axis on top of it. A set
// bit reads as held, so the buffer must carry pressed buttons as ones.
ilButtonInput* ilPeripheralPlaystation2::AddReportButton(int byte, std::uint8_t mask, const char* name) {
  ilButtonInput* button = new Playstation2Button(qorString(name), m_report + byte, mask);
  AddButton(button);
  return button;
}

// The four buttons come first because the two axes keep pointers to them. Up is the negative side
// of "DPad Y", so the axis grows downwards, as the stick Y axes do.
void ilPeripheralPlaystation2::AddDirectionPadButtons() {
  ilButtonInput* up = AddReportButton(kReportButtons1, 0x10, "Up");
  ilButtonInput* right = AddReportButton(kReportButtons1, 0x20, "Right");
  ilButtonInput* down = AddReportButton(kReportButtons1, 0x40, "Down");
  ilButtonInput* left = AddReportButton(kReportButtons1, 0x80, "Left");
  AddAxis(new Playstation2AxisFromTwoButtons(qorString("DPad X"), left, right));
  AddAxis(new Playstation2AxisFromTwoButtons(qorString("DPad Y"), up, down));
}

void ilPeripheralPlaystation2::AddSymbolButtons() {
  AddReportButton(kReportButtons2, 0x10, "Triangle");
  AddReportButton(kReportButtons2, 0x20, "Circle");
  AddReportButton(kReportButtons2, 0x40, "Cross");
  AddReportButton(kReportButtons2, 0x80, "Square");
}

void ilPeripheralPlaystation2::AddTriggerButtons() {
  AddReportButton(kReportButtons2, 0x01, "L2");
  AddReportButton(kReportButtons2, 0x02, "R2");
  AddReportButton(kReportButtons2, 0x04, "L1");
  AddReportButton(kReportButtons2, 0x08, "R1");
}

void ilPeripheralPlaystation2::AddStartButton() {
  AddReportButton(kReportButtons1, 0x08, "Start");
}

void ilPeripheralPlaystation2::AddSelectButton() {
  AddReportButton(kReportButtons1, 0x01, "Select");
}

// The high end of each byte is right or down, which is why those names are passed before left and
// up.
void ilPeripheralPlaystation2::AddLeftRightStickAxes() {
  AddPlaystation2AxisWithButtons(kReportRightX, -1.0f, 1.0f, kStickDeadZone, "Right X", "AnalogR Right",
                                 "AnalogR Left");
  AddPlaystation2AxisWithButtons(kReportRightY, -1.0f, 1.0f, kStickDeadZone, "Right Y", "AnalogR Down", "AnalogR Up");
  AddPlaystation2AxisWithButtons(kReportLeftX, -1.0f, 1.0f, kStickDeadZone, "Left X", "AnalogL Right", "AnalogL Left");
  AddPlaystation2AxisWithButtons(kReportLeftY, -1.0f, 1.0f, kStickDeadZone, "Left Y", "AnalogL Down", "AnalogL Up");
}

// One byte feeds three inputs. The dead zone shapes only the axis; the two buttons compare the raw
// byte with their thresholds and ignore both range and dead zone.
void ilPeripheralPlaystation2::AddPlaystation2AxisWithButtons(int byte, float min, float max, float deadZone,
                                                              const char* axis, const char* high, const char* low) {
  auto* input = new Playstation2Axis(qorString(axis), m_report + byte);
  input->SetRangeWithDeadZone(min, max, deadZone);
  AddAxis(input);
  AddButton(new Playstation2DigitizedAxis(qorString(high), m_report + byte, kStickHighThreshold));
  AddButton(new Playstation2DigitizedAxis(qorString(low), m_report + byte, kStickLowThreshold));
}

void ilPeripheralPlaystation2::AddPlaystation2CalibratedAxisWithButtons(int byte, float min, float max,
                                                                        const char* axis, const char* high,
                                                                        const char* low) {
  auto* input = new Playstation2CalibratedAxis(qorString(axis), m_report + byte);
  // These values map each byte to itself, since the raw centre is also 127: 100 stays 100 and 200
  // stays 200. A later Calibrate call can replace them.
  input->Calibrate(0, 127, 255);
  input->SetRange(min, max);
  AddAxis(input);
  AddButton(new Playstation2DigitizedAxis(qorString(high), m_report + byte, kStickHighThreshold));
  AddButton(new Playstation2DigitizedAxis(qorString(low), m_report + byte, kStickLowThreshold));
}

void ilPeripheralPlaystation2::AddPlaystation2Axis(int byte, float min, float max, const char* name) {
  auto* input = new Playstation2Axis(qorString(name), m_report + byte);
  input->SetRange(min, max);
  AddAxis(input);
}

// Registered as an axis, not as a button. The result is returned so that it can be passed on to
// AddPlaystation2PressureDPadAxes.
Playstation2PressureButton* ilPeripheralPlaystation2::AddPlaystation2PressureButton(int byte, float min, float max,
                                                                                    const char* name) {
  auto* input = new Playstation2PressureButton(qorString(name), m_report + byte);
  input->SetRange(min, max);
  AddAxis(input);
  return input;
}

void ilPeripheralPlaystation2::AddPlaystation2AnalogButton(int byte, const char* name) {
  AddButton(new Playstation2AnalogButton(qorString(name), m_report + byte));
}

// Gives derived classes access to the private AddReportButton for bits without a builder of their
// own, such as L3 (mask 0x02 of the first button byte).
void ilPeripheralPlaystation2::AddPlaystation2Button(int byte, std::uint8_t mask, const char* name) {
  AddReportButton(byte, mask, name);
}

// The four inputs must already exist and outlive the axes, which keep the pointers. Their ranges
// should be such that the difference of two values stays within −1 to 1, for instance 0 to 1 each.
void ilPeripheralPlaystation2::AddPlaystation2PressureDPadAxes(ilAxisInput* left, ilAxisInput* right, ilAxisInput* up,
                                                               ilAxisInput* down) {
  auto* x = new Playstation2AxisFromTwoPressureButtons(qorString("Pressure DPad X"), left, right);
  x->SetRangeWithDeadZone(-1.0f, 1.0f, kPressureDPadDeadZone);
  AddAxis(x);
  auto* y = new Playstation2AxisFromTwoPressureButtons(qorString("Pressure DPad Y"), up, down);
  y->SetRangeWithDeadZone(-1.0f, 1.0f, kPressureDPadDeadZone);
  AddAxis(y);
}
