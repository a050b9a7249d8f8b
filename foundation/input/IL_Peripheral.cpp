/*
 * Owns a controller's inputs and condenses them into one bit mask per update. Configure gives
 * inputs their flags and ids by name; Update then polls the hardware and collects the flags of
 * whatever is held. The pressed and released masks come from comparing the last two updates, so
 * Update should run once per game step.
 */
#include "foundation/input/IL_Peripheral.h"

#include "foundation/input/IL_AxisInput.h"
#include "foundation/input/IL_ButtonInput.h"
#include "foundation/input/IL_PeripheralConfig.h"

namespace {

// An axis pushed past this value also counts as its button.
constexpr float kPeripheralAxisButtonThreshold = 0.1f;

}  // namespace

ilPeripheral::ilPeripheral(ilPeripheralType type, const qorString& name) : ilNamedObject(name), m_type(type) {}

ilPeripheral::~ilPeripheral() {
  for (ilButtonInput* button : m_buttons) delete button;
  // m_axesById points to these same axes, so deleting through it as well would free them twice.
  for (auto& axis : m_axesByIndex) delete axis.second;
}

bool ilPeripheral::AcceptsConfig(ilPeripheralConfig* config) const {
  return config->Type() == m_type;
}
// These defaults do nothing, so a peripheral overrides only what its hardware supports.
void ilPeripheral::Vibrate(float, float, int) {}
void ilPeripheral::VibrateSlowMotor(float) {}
void ilPeripheral::VibrateQuickMotor(float) {}
void ilPeripheral::StopVibration() {}
void ilPeripheral::ApplyForceFeedback(int, void*) {}
void ilPeripheral::StopForceFeedback() {}
void ilPeripheral::ApplyForceFeedbackNow() {}
bool ilPeripheral::RenderToDisplay(void*, bool) {
  return false;
}
bool ilPeripheral::GetAnalogState() const {
  return true;
}
void ilPeripheral::SetAnalogState(bool, bool) {}
bool ilPeripheral::DebugKeyDownTransit(int) {
  return false;
}
void ilPeripheral::UpdateInternal() {}
void ilPeripheral::SerialiseRawData(pkSerialiser&) {}

void ilPeripheral::AddButton(ilButtonInput* button) {
  m_buttons.push_back(button);
}

void ilPeripheral::AddAxis(ilAxisInput* axis) {
  // The size is taken before the insertion, so the indices run 0, 1, 2 without gaps.
  const int index = static_cast<int>(m_axesByIndex.size());
  m_axesByIndex[index] = axis;
}

ilAxisInput* ilPeripheral::Axis(int index) const {
  auto it = m_axesByIndex.find(index);
  return it == m_axesByIndex.end() ? nullptr : it->second;
}

float ilPeripheral::AxisValue(unsigned id) const {
  auto it = m_axesById.find(id);
  return it == m_axesById.end() ? 0.0f : it->second->Value();
}

// A refused configuration changes nothing. With keepFlags, the new mappings are laid over the
// existing ones.
bool ilPeripheral::Configure(ilPeripheralConfig* config, bool keepFlags) {
  if (!AcceptsConfig(config)) return false;
  if (!keepFlags) {
    for (ilButtonInput* button : m_buttons) button->SetFlag(0);
    // Axis flags aren't reset, but Update and AxisValue go through this map, so an axis missing
    // from it no longer counts.
    m_axesById.clear();
  }
  ilPeripheralConfig::ButtonsByName buttonsByName;
  ilPeripheralConfig::AxesByName axesByName;
  // If two inputs share a name, the later one takes the mapping.
  for (ilButtonInput* button : m_buttons) buttonsByName[button->Name()] = button;
  for (auto& axis : m_axesByIndex) axesByName[axis.second->Name()] = axis.second;
  config->ApplyFlags(buttonsByName, axesByName, m_axesById);
  m_configured = true;
  return true;
}

void ilPeripheral::Update(bool trackNewPresses) {
  m_lastNewlyHeld = nullptr;
  // Must come before the mask is rebuilt, as ButtonDown and ButtonUp compare the two.
  m_previous = m_current;
  m_current = 0;
  UpdateInternal();
  for (ilButtonInput* button : m_buttons) {
    if (button->Flag() == 0 || !button->IsDown()) continue;
    m_current |= button->Flag();
    // insert reports true only for a button not yet in the set. A release doesn't remove it, so a
    // second press isn't new until an update without tracking clears the set.
    if (trackNewPresses && m_seenHeld.insert(button).second) m_lastNewlyHeld = button;
  }
  for (auto& axis : m_axesById) {
    // Only the positive side counts: 0.5 sets the flag, -0.5 doesn't.
    if (axis.second->Flag() != 0 && axis.second->Value() > kPeripheralAxisButtonThreshold)
      m_current |= axis.second->Flag();
  }
  if (!trackNewPresses) m_seenHeld.clear();
}
