/*
 * Adds sticks, stick buttons, vibration and optional pressure readings to the digital pad. The pad
 * library answers requests over several updates, so UpdateInternal moves m_actuatorState forward
 * one step at a time. The vibration methods check that state before sending anything, and motor
 * commands go out from Ready upwards, including while pressure mode is being requested.
 */
#include "foundation/input/IL_DualShockPlaystation2.h"

#include "foundation/input/IL_Playstation2PressureButton.h"
#include "platform/pad/PAD_Library.h"

#include <algorithm>

namespace {

// Pad states in which the pad answers.
constexpr int kDualShockPadStable = 6;
constexpr int kDualShockPadFindCtp1 = 2;
// The number of motors the pad must report before alignment is tried; another count ends in
// ActuatorState_None.
constexpr int kDualShockActuators = 2;
constexpr int kDualShockRequestDone = 0;
constexpr int kDualShockRequestFailed = 1;

// Index into m_actuatorOutput; it must agree with m_actuatorAlignment, which puts motor 0 in byte
// 0 and motor 1 in byte 1.
constexpr int kDualShockFastMotor = 0;
constexpr int kDualShockSlowMotor = 1;

// Report bytes of the L3/R3 buttons and of the twelve pressures.
constexpr int kDualShockButtons1 = 2;
// The twelve pressures fill bytes 8 to 19, in the order of kPressureNames.
constexpr int kDualShockPressureFirst = 8;

constexpr float kDualShockQuickMotorOn = 0.01f;

}  // namespace

ilDualShockPlaystation2::ilDualShockPlaystation2(ilPeripheralType type, const qorString& name, std::uint8_t* report,
                                                 int port, int slot)
    : ilDigitalControllerPlaystation2(type, name, report, port, slot),
      m_pressureCapable(type == ilPeripheralType_DualShock2) {
  m_reserved[0] = 2;
  m_reserved[1] = 1;
  AddLeftRightStickAxes();
  AddPlaystation2Button(kDualShockButtons1, 0x02, "L3");
  AddPlaystation2Button(kDualShockButtons1, 0x04, "R3");
  // The plain Dual Shock stops here and gets no pressure inputs.
  if (!m_pressureCapable) return;
  static const char* const kPressureNames[12] = {
      "Pressure Right", "Pressure Left",   "Pressure Up", "Pressure Down", "Pressure Triangle", "Pressure Circle",
      "Pressure Cross", "Pressure Square", "Pressure L1", "Pressure R1",   "Pressure L2",       "Pressure R2",
  };
  Playstation2PressureButton* pressures[12];
  for (int i = 0; i < 12; ++i)
    pressures[i] = AddPlaystation2PressureButton(kDualShockPressureFirst + i, 0.0f, 1.0f, kPressureNames[i]);
  // The report lists right before left, but the arguments go left, right, up, down, hence index 1
  // before 0.
  AddPlaystation2PressureDPadAxes(pressures[1], pressures[0], pressures[2], pressures[3]);
}

ilDualShockPlaystation2::~ilDualShockPlaystation2() {
  // Ready, PressureWait and PressureReady all pass this test, so a running motor is stopped before
  // the object goes.
  if (m_actuatorState >= ActuatorState_Ready) {
    m_actuatorOutput[kDualShockFastMotor] = 0;
    m_actuatorOutput[kDualShockSlowMotor] = 0;
    SendActuatorOutput();
  }
  if (m_actuatorState == ActuatorState_PressureReady) scePadExitPressMode(m_port, m_slot);
}

// Sends the whole output array, so changing one motor also repeats the stored setting of the
// other.
void ilDualShockPlaystation2::SendActuatorOutput() {
  scePadSetActDirect(m_port, m_slot, m_actuatorOutput);
}

// This motor is only on or off. The setting is stored even before the motors are ready, and then
// goes out with the next send after Ready; reaching Ready sends nothing by itself.
void ilDualShockPlaystation2::VibrateQuickMotor(float speed) {
  m_actuatorOutput[kDualShockFastMotor] = speed > kDualShockQuickMotorOn ? 1 : 0;
  if (m_actuatorState >= ActuatorState_Ready) SendActuatorOutput();
}

void ilDualShockPlaystation2::VibrateSlowMotor(float speed) {
  // The clamp keeps the product within a byte: 0.5 gives 127, and 1.5 gives 255 instead of
  // wrapping round.
  m_actuatorOutput[kDualShockSlowMotor] =
      static_cast<std::uint8_t>(static_cast<int>(255.0f * std::clamp(speed, 0.0f, 1.0f)));
  if (m_actuatorState >= ActuatorState_Ready) SendActuatorOutput();
}

// The frequency picks the motor and the amplitude only switches vibration on. 20 gives slow speed
// 100 alone; 55 gives slow 255 with the fast motor; 100 gives the fast motor alone; 500 or more
// gives neither. Unlike the single-motor methods, nothing is stored before Ready.
void ilDualShockPlaystation2::Vibrate(float amplitude, float frequency, int) {
  if (m_actuatorState < ActuatorState_Ready) return;
  int slow = 0;
  int fast = 0;
  if (amplitude > 0.0f && frequency > 1.0f) {
    slow = frequency < 60.0f ? static_cast<int>(std::min(5.0f * frequency, 255.0f)) : 0;
    fast = frequency > 50.0f && frequency < 500.0f ? 1 : 0;
  }
  m_actuatorOutput[kDualShockFastMotor] = static_cast<std::uint8_t>(fast);
  m_actuatorOutput[kDualShockSlowMotor] = static_cast<std::uint8_t>(slow);
  SendActuatorOutput();
}

void ilDualShockPlaystation2::StopVibration() {
  if (m_actuatorState < ActuatorState_Ready) return;
  m_actuatorOutput[kDualShockFastMotor] = 0;
  m_actuatorOutput[kDualShockSlowMotor] = 0;
  SendActuatorOutput();
}

// A pad that answers at once needs three updates to reach Ready, and a Dual Shock 2 two more to
// reach PressureReady.
void ilDualShockPlaystation2::UpdateInternal() {
  switch (m_actuatorState) {
    case ActuatorState_Query: {
      const int actuators = scePadInfoAct(m_port, m_slot, -1, 0);
      // Zero motors may just mean the pad hasn't answered yet. The query is repeated until the pad
      // is in an answering state; only then does zero count as final.
      if (actuators == 0) {
        const int state = scePadGetState(m_port, m_slot);
        if (state != kDualShockPadFindCtp1 && state != kDualShockPadStable) break;
      }
      m_actuatorState = actuators == kDualShockActuators ? ActuatorState_Align : ActuatorState_None;
      break;
    }
    case ActuatorState_Align:
      // A nonzero result means the request was taken, and its outcome is polled in the next state.
      if (scePadSetActAlign(m_port, m_slot, m_actuatorAlignment) != 0)
        m_actuatorState = ActuatorState_AlignWait;
      else
        scePadGetReqState(m_port, m_slot);  // another request in flight (the main mode): follow it to its end
      break;
    case ActuatorState_AlignWait: {
      const int request = scePadGetReqState(m_port, m_slot);
      // A failed alignment is requested again. A result that is neither failed nor done leaves the
      // state as it is, to be polled on the next update.
      if (request == kDualShockRequestFailed)
        m_actuatorState = ActuatorState_Align;
      else if (request == kDualShockRequestDone)
        m_actuatorState = ActuatorState_Ready;
      break;
    }
    case ActuatorState_Ready:
      // Without pressure support, Ready is the final state.
      if (!m_pressureCapable) break;
      if (scePadEnterPressMode(m_port, m_slot) == 1)
        m_actuatorState = ActuatorState_PressureWait;
      else
        scePadGetReqState(m_port, m_slot);
      break;
    case ActuatorState_PressureWait: {
      const int request = scePadGetReqState(m_port, m_slot);
      // Going back to Ready repeats the request on the next update, and the motors stay usable
      // meanwhile.
      if (request == kDualShockRequestFailed)
        m_actuatorState = ActuatorState_Ready;
      else if (request == kDualShockRequestDone)
        m_actuatorState = ActuatorState_PressureReady;
      break;
    }
    // None and PressureReady have no further step; None lasts until ResetActuatorState.
    default:
      break;
  }
}
