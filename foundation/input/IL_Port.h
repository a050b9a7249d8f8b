// A numbered controller port with the peripherals attached to it, and the registry of open ports that the
// game updates once per frame. Concrete ports (the console's pad ports) poll their hardware in UpdateInternal.
#pragma once
#include "foundation/input/IL_NamedObject.h"
#include "foundation/input/IL_PeripheralType.h"

#include <vector>

class ilPeripheral;
class ilPeripheralConfig;
class ilPortCreatorBase;

// Set by UpdateAll when its pass ran in the same display refresh as the one before; the console ports
// read it on the next pass.
extern bool g_gripUpdateCalledThisFrame;

class ilPort : public ilNamedObject {
 public:
  ilPort(ilPortID id, const qorString& name, ilPeripheralType type);
  virtual bool SoftResetIsPressed();
  // Leaves the registry of open ports.
  virtual ~ilPort();
  virtual void UpdateInternal(bool firstPort);
  // Deletes the peripheral.
  virtual void DeletePeripheralInternal(ilPeripheral* peripheral);

  // Opens the port `id` through its creator; null when no creator makes it. Opening an open port is fatal.
  static ilPort* Open(ilPortID id, ilPeripheralType type);
  static void RegisterCreator(ilPortID id, ilPortCreatorBase* creator);
  static void RegisterBuiltInPortCreators();
  // Stored under its own type, replacing an earlier one. Not owned.
  static void SetDefaultConfig(ilPeripheralConfig* config);
  // Forgets every default configuration (before the configurations are deleted).
  static void ClearDefaultConfigs();
  // Updates every open port and its peripherals; the game calls it once per frame with false.
  static void UpdateAll(bool trackNewPresses);

  // Attaches, choosing the primary and configuring from the default configurations.
  void AddPeripheral(ilPeripheral* peripheral);
  void RemoveAllPeripherals();
  void SetPrimaryPeripheral(ilPeripheral* peripheral);
  ilPeripheral* PrimaryPeripheral() const { return m_primary; }
  // Null for a negative index or one past the end.
  ilPeripheral* Peripheral(int index) const;
  int PeripheralCount() const { return static_cast<int>(m_peripherals.size()); }
  ilPortID ID() const { return m_id; }
  ilPeripheralType PrimaryType() const { return m_primaryType; }

 private:
  ilPortID m_id;
  std::vector<ilPeripheral*> m_peripherals;
  ilPeripheral* m_primary = nullptr;
  ilPeripheralType m_primaryType;
};
