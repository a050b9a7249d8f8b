// The analog pads: sticks, L3 and R3, two vibration motors and, on the Dual Shock 2, pressure-sensitive
// buttons. A small state machine, stepped once per update, aligns the motors and switches pressure on.
#pragma once
#include "foundation/input/IL_DigitalControllerPlaystation2.h"

class ilDualShockPlaystation2 : public ilDigitalControllerPlaystation2 {
 public:
  // Actuator states: 0 ask for actuators, 1 align them, 2 wait for the alignment, 3 motors work (then ask
  // for pressure mode), 4 wait for pressure mode, 5 pressures arrive; -1 no motors.
  enum ActuatorState {
    ActuatorState_None = -1,
    ActuatorState_Query = 0,
    ActuatorState_Align = 1,
    ActuatorState_AlignWait = 2,
    ActuatorState_Ready = 3,
    ActuatorState_PressureWait = 4,
    ActuatorState_PressureReady = 5,
  };

  ilDualShockPlaystation2(ilPeripheralType type, const qorString& name, std::uint8_t* report, int port, int slot);
  // Motors off once they work; pressure mode left when it was entered.
  ~ilDualShockPlaystation2() override;

  void Vibrate(float amplitude, float frequency, int count) override;
  void VibrateSlowMotor(float speed) override;
  void VibrateQuickMotor(float speed) override;
  void StopVibration() override;
  // Steps the actuator state machine.
  void UpdateInternal() override;

  void ResetActuatorState() { m_actuatorState = ActuatorState_Query; }
  int GetActuatorState() const { return m_actuatorState; }
  const std::uint8_t* ActuatorOutput() const { return m_actuatorOutput; }

 private:
  void SendActuatorOutput();

  int m_actuatorState = ActuatorState_Query;
  std::uint8_t m_actuatorOutput[6] = {};  // fast motor 0/1, slow motor speed, then unused
  std::uint8_t m_actuatorAlignment[6] = {0, 1, 0xFF, 0xFF, 0xFF, 0xFF};
  bool m_pressureCapable;
};
