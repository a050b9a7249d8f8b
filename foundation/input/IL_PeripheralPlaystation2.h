// A peripheral on a console pad port: its inputs read the port's 32-byte pad report, and the builders here
// create the console's standard sets of buttons and axes over that report.
#pragma once
#include "foundation/input/IL_Peripheral.h"

#include <cstdint>

class Playstation2PressureButton;

class ilPeripheralPlaystation2 : public ilPeripheral {
 public:
  ilPeripheralPlaystation2(ilPeripheralType type, const qorString& name, std::uint8_t* report, int port, int slot);
  ~ilPeripheralPlaystation2() override;

  // Reads the pad again: true when it sends analog data. A read of a length other than 0 or 32 is fatal.
  bool GetAnalogState() const override;

  int PadPort() const { return m_port; }
  int Slot() const { return m_slot; }

 protected:
  void AddDirectionPadButtons();
  void AddSymbolButtons();
  void AddTriggerButtons();
  void AddStartButton();
  void AddSelectButton();
  void AddLeftRightStickAxes();
  void AddPlaystation2AxisWithButtons(int byte, float min, float max, float deadZone, const char* axis,
                                      const char* high, const char* low);
  void AddPlaystation2CalibratedAxisWithButtons(int byte, float min, float max, const char* axis, const char* high,
                                                const char* low);
  void AddPlaystation2Axis(int byte, float min, float max, const char* name);
  Playstation2PressureButton* AddPlaystation2PressureButton(int byte, float min, float max, const char* name);
  void AddPlaystation2AnalogButton(int byte, const char* name);
  void AddPlaystation2Button(int byte, std::uint8_t mask, const char* name);
  void AddPlaystation2PressureDPadAxes(ilAxisInput* left, ilAxisInput* right, ilAxisInput* up, ilAxisInput* down);

  int m_port;
  int m_slot;
  std::uint8_t* m_report;

 private:
  ilButtonInput* AddReportButton(int byte, std::uint8_t mask, const char* name);
};
