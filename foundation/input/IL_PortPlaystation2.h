// One of the console's two controller ports. Each frame it follows the pad's connection and mode, attaches
// the matching one of its six peripherals, and reads the pad's 32-byte report that their inputs look at.
#pragma once
#include "foundation/input/IL_Port.h"
#include "foundation/support/QOR_MemoryAlignedBlock.h"

#include <cstdint>

class ilDigitalControllerPlaystation2;
class ilDualShockPlaystation2;
class ilJoystickPlaystation2;
class ilNamcoGunPlaystation2;
class ilNeGconPlaystation2;
class ilPeripheral;

class ilPortPlaystation2 : public ilPort {
 public:
  // The first console port loads "padman.irx" and opens the pad library; a failure to open either the
  // library or the port is fatal.
  ilPortPlaystation2(ilPortID id, const qorString& name, ilPeripheralType type);
  // Closes the pad port (and the library after the last port) and deletes the six peripherals.
  ~ilPortPlaystation2() override;

  // Select and Start held together.
  bool SoftResetIsPressed() override;
  void UpdateInternal(bool firstPort) override;
  // The port owns its six peripherals: detaching deletes nothing.
  void DeletePeripheralInternal(ilPeripheral* peripheral) override;

  // The peripheral for a pad mode, or null (a non-null result becomes the current mode).
  ilPeripheral* CreatePeripheral(int mode);

  int PadPort() const { return m_padPort; }
  int CurrentMode() const { return m_currentMode; }
  const std::uint8_t* Report() const { return m_report; }

  static int OpenPortCount() { return s_NumRefs; }

  // The pad library's work areas, one per port and multitap slot, freed when the last port closes.
  static qorMemoryAlignedBlock s_AlignedBlock[8];

 private:
  int m_padPort;
  int m_slot;
  int m_currentMode = 0;
  alignas(16) std::uint8_t m_report[32] = {};
  ilDualShockPlaystation2* m_dualShock;
  ilDualShockPlaystation2* m_dualShock2;
  ilDigitalControllerPlaystation2* m_digital;
  ilJoystickPlaystation2* m_joystick;
  ilNeGconPlaystation2* m_neGcon;
  ilNamcoGunPlaystation2* m_gun;
  void* m_workArea;

  static int s_NumRefs;
};

// Off: every port update reads the pad, even twice within one display refresh.
extern bool g_syncInputReadsToRefresh;
