// A controller as the game sees it: named buttons and axes with configured flags and ids, and per update
// the masks of buttons held, just pressed and just released.
#pragma once
#include "foundation/input/IL_NamedObject.h"
#include "foundation/input/IL_PeripheralType.h"

#include <cstdint>
#include <map>
#include <set>
#include <vector>

class ilAxisInput;
class ilButtonInput;
class ilPeripheralConfig;
class pkSerialiser;

class ilPeripheral : public ilNamedObject {
 public:
  ilPeripheral(ilPeripheralType type, const qorString& name);
  // Deletes the peripheral's inputs.
  virtual ~ilPeripheral();

  // True for a configuration of the peripheral's own type.
  virtual bool AcceptsConfig(ilPeripheralConfig* config) const;
  virtual void Vibrate(float amplitude, float frequency, int count);
  virtual void VibrateSlowMotor(float speed);
  virtual void VibrateQuickMotor(float speed);
  virtual void StopVibration();
  virtual void ApplyForceFeedback(int effect, void* parameters);
  virtual void StopForceFeedback();
  virtual void ApplyForceFeedbackNow();
  virtual bool RenderToDisplay(void* display, bool force);
  virtual bool GetAnalogState() const;
  virtual void SetAnalogState(bool analog, bool lock);
  virtual bool DebugKeyDownTransit(int key);
  // Polls the hardware; called by Update before the inputs are read.
  virtual void UpdateInternal();
  virtual void SerialiseRawData(pkSerialiser& serialiser);

  // The peripheral takes ownership of its inputs.
  void AddButton(ilButtonInput* button);
  void AddAxis(ilAxisInput* axis);

  ilPeripheralType Type() const { return m_type; }
  bool IsConfigured() const { return m_configured; }
  unsigned ButtonCurrent() const { return m_current; }
  // Pressed since the last update.
  unsigned ButtonDown() const { return m_current & ~m_previous; }
  // Released since the last update.
  unsigned ButtonUp() const { return m_previous & ~m_current; }
  // The value of the axis configured under `id`; 0 when none is.
  float AxisValue(unsigned id) const;

  bool Configure(ilPeripheralConfig* config, bool keepFlags);
  void Update(bool trackNewPresses);

  int ButtonCount() const { return static_cast<int>(m_buttons.size()); }
  ilButtonInput* Button(int index) const { return m_buttons[index]; }
  int AxisCount() const { return static_cast<int>(m_axesByIndex.size()); }
  ilAxisInput* Axis(int index) const;

 protected:
  std::uint8_t m_reserved[4] = {};  // the Dual Shock types set the first two to 2 and 1

 private:
  ilPeripheralType m_type;
  bool m_configured = false;
  // Debugging record of presses, kept only by Update(true).
  ilButtonInput* m_lastNewlyHeld = nullptr;
  std::set<ilButtonInput*> m_seenHeld;
  std::vector<ilButtonInput*> m_buttons;
  std::map<int, ilAxisInput*> m_axesByIndex;
  unsigned m_current = 0;
  unsigned m_previous = 0;
  std::map<unsigned, ilAxisInput*> m_axesById;
};
