/*
 * Builds a pad from the shared button groups and widens which configurations it takes. It also
 * passes mode changes on to the pad library.
 */
#include "foundation/input/IL_DigitalControllerPlaystation2.h"

#include "foundation/input/IL_PeripheralConfig.h"
#include "platform/pad/PAD_Library.h"

namespace {

constexpr int kMainModeDigital = 0;
constexpr int kMainModeAnalog = 1;
constexpr int kMainModeFree = 1;
constexpr int kMainModeLocked = 3;

}  // namespace

ilDigitalControllerPlaystation2::ilDigitalControllerPlaystation2(ilPeripheralType type, const qorString& name,
                                                                 std::uint8_t* report, int port, int slot)
    : ilPeripheralPlaystation2(type, name, report, port, slot) {
  AddDirectionPadButtons();
  AddSymbolButtons();
  AddTriggerButtons();
  AddStartButton();
  AddSelectButton();
}

ilDigitalControllerPlaystation2::~ilDigitalControllerPlaystation2() = default;

// Replaces the base's exact type match. Sharing works because ilPeripheralConfig::ApplyFlags looks
// inputs up by name and skips mappings, such as those for sticks, that this pad has no input for.
bool ilDigitalControllerPlaystation2::AcceptsConfig(ilPeripheralConfig* config) const {
  const ilPeripheralType type = config->Type();
  return type == ilPeripheralType_DigitalController || type == ilPeripheralType_DualShock ||
         type == ilPeripheralType_DualShock2;
}

// This issues a request to the pad library; ilDualShockPlaystation2::UpdateInternal allows for it
// still being in flight when it makes its own.
void ilDigitalControllerPlaystation2::SetAnalogState(bool analog, bool lock) {
  scePadSetMainMode(m_port, m_slot, analog ? kMainModeAnalog : kMainModeDigital,
                    lock ? kMainModeLocked : kMainModeFree);
}
