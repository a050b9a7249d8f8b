/*
 * Drives one console pad port through the pad library. The first port constructed loads the pad
 * module and opens the library, and a shared count lets the last one destroyed close it. Each
 * update polls the port's state and mode, swaps the attached peripheral when the mode changes,
 * then reads a report into the buffer that was handed to all six peripherals at construction. The
 * peripherals live as long as the port, so a swap only attaches or detaches them. The module
 * manager must be started before the first port is made, because loading the module is fatal
 * otherwise.
 */
#include "foundation/input/IL_PortPlaystation2.h"

#include "foundation/input/IL_DigitalControllerPlaystation2.h"
#include "foundation/input/IL_DualShockPlaystation2.h"
#include "foundation/input/IL_JoystickPlaystation2.h"
#include "foundation/input/IL_NamcoGunPlaystation2.h"
#include "foundation/input/IL_NeGconPlaystation2.h"
#include "foundation/iop/OS_IRXManager_PS2.h"
#include "foundation/support/QOR_FatalError.h"
#include "foundation/support/QOR_MemoryAlignedBlock.h"
#include "platform/pad/PAD_Library.h"

bool g_syncInputReadsToRefresh = true;
// Ports constructed and not yet destroyed; the changes from 0 to 1 and from 1 to 0 open and close
// the pad library.
int ilPortPlaystation2::s_NumRefs = 0;
// Indexed by port * 4 + slot: port 0 has entries 0 to 3, port 1 has 4 to 7.
qorMemoryAlignedBlock ilPortPlaystation2::s_AlignedBlock[8];

namespace {

// Pad library work areas: one per port and multitap slot.
constexpr int kPortWorkAreaSize = 256;
constexpr int kPortWorkAreaAlignment = 64;
constexpr int kPortSlots = 4;
constexpr int kPortWorkAreas = 2 * kPortSlots;

// Pad states.
constexpr int kPortStateDisconnected = 0;
constexpr int kPortStateFindCtp1 = 2;
constexpr int kPortStateStable = 6;

// scePadInfoMode terms.
constexpr int kPortInfoModeCurrentId = 1;
constexpr int kPortInfoModeExtendedId = 2;

// Pad modes.
constexpr int kPortModeNeGcon = 2;
constexpr int kPortModeKonamiGun = 3;
constexpr int kPortModeDigital = 4;
constexpr int kPortModeJoystick = 5;
constexpr int kPortModeNamcoGun = 6;
constexpr int kPortModeDualShock = 7;

// Report layout.
constexpr int kPortReportModeByte = 1;
constexpr int kPortReportButtons1 = 2;
constexpr int kPortReportButtons2 = 3;
constexpr int kPortReportAnalogFirst = 4;
constexpr int kPortReportAnalogLast = 7;
constexpr int kPortReportAnalogWords = 2;
constexpr std::uint8_t kPortStickRest = 127;
constexpr std::uint8_t kPortSelect = 0x01;
constexpr std::uint8_t kPortStart = 0x08;

constexpr char kPortPadModule[] = "padman.irx";

// Allocates on first use only, so a port that is reopened while the other stays open gets its
// earlier block back.
void* TakePortWorkArea(int index) {
  qorMemoryAlignedBlock& block = ilPortPlaystation2::s_AlignedBlock[index];
  if (!block.GetAlignedMemory()) block.Allocate(kPortWorkAreaSize, kPortWorkAreaAlignment);
  return block.GetAlignedMemory();
}

void FreePortWorkAreas() {
  for (int i = 0; i < kPortWorkAreas; ++i) {
    qorMemoryAlignedBlock& block = ilPortPlaystation2::s_AlignedBlock[i];
    // Slots that were never opened have no block to free.
    if (block.GetAlignedMemory()) block.Deallocate();
  }
}

}  // namespace

ilPortPlaystation2::ilPortPlaystation2(ilPortID id, const qorString& name, ilPeripheralType type)
    : ilPort(id, name, type) {
  if (s_NumRefs == 0) {
    // The module must be running on the IOP before scePadInit can talk to it. Reservations of 0
    // and 0 select the manager's automatic settings for this name.
    osIRXManager_PS2::LoadModule(qorString(kPortPadModule), qorString(), 0, 0);
    if (scePadInit(0) != 1) qorFatalErrorMinimal();
  }
  ++s_NumRefs;
  // Id 1 maps to pad port 1, and every other id to port 0.
  m_padPort = id == 1 ? 1 : 0;
  m_slot = 0;
  m_workArea = TakePortWorkArea(m_padPort * kPortSlots + m_slot);
  if (scePadPortOpen(m_padPort, m_slot, m_workArea) != 1) qorFatalErrorMinimal();
  m_dualShock =
      new ilDualShockPlaystation2(ilPeripheralType_DualShock, qorString("Dual Shock(R)"), m_report, m_padPort, m_slot);
  m_dualShock2 = new ilDualShockPlaystation2(ilPeripheralType_DualShock2, qorString("Dual Shock 2(R)"), m_report,
                                             m_padPort, m_slot);
  m_digital = new ilDigitalControllerPlaystation2(ilPeripheralType_DigitalController, qorString("Digital Controller"),
                                                  m_report, m_padPort, m_slot);
  m_joystick =
      new ilJoystickPlaystation2(ilPeripheralType_Joystick, qorString("Joystick"), m_report, m_padPort, m_slot);
  m_neGcon = new ilNeGconPlaystation2(ilPeripheralType_NeGcon, qorString("NeGcon(R)"), m_report, m_padPort, m_slot);
  m_gun = new ilNamcoGunPlaystation2(ilPeripheralType_Gun, qorString("Namco/Konami GunCON(R)"), m_report, m_padPort,
                                     m_slot);
}

ilPortPlaystation2::~ilPortPlaystation2() {
  // The library writes to the work area while the port is open, so the port closes before anything
  // is released.
  scePadPortClose(m_padPort, m_slot);
  // Detaching comes before the deletes, so that the base port is not left holding pointers to
  // deleted peripherals.
  RemoveAllPeripherals();
  delete m_dualShock;
  delete m_dualShock2;
  delete m_digital;
  delete m_joystick;
  delete m_neGcon;
  delete m_gun;
  if (--s_NumRefs == 0) {
    scePadEnd();
    // Work areas are freed only after scePadEnd, when no port can still be using one.
    FreePortWorkAreas();
  }
}

bool ilPortPlaystation2::SoftResetIsPressed() {
  const std::uint8_t both = kPortSelect | kPortStart;
  // Works on the inverted report, where a set bit means pressed: 0x0B & 0x09 is 0x09, so true,
  // while Start alone gives 0x08, so false. Before the first read the report is all zeros and the
  // result is false.
  return (m_report[kPortReportButtons1] & both) == both;
}

void ilPortPlaystation2::DeletePeripheralInternal(ilPeripheral*) {}

ilPeripheral* ilPortPlaystation2::CreatePeripheral(int mode) {
  ilPeripheral* peripheral = nullptr;
  switch (mode) {
    case kPortModeKonamiGun:
    case kPortModeNamcoGun:
      peripheral = m_gun;
      break;
    case kPortModeNeGcon:
      peripheral = m_neGcon;
      break;
    case kPortModeJoystick:
      peripheral = m_joystick;
      break;
    case kPortModeDigital:
      // With actuator index -1 the call returns the number of actuators. A pad in digital mode
      // that has none is a plain digital controller; one that has some is treated as a Dual Shock
      // below.
      if (scePadInfoAct(m_padPort, m_slot, -1, 0) == 0) {
        peripheral = m_digital;
        break;
      }
      [[fallthrough]];
    case kPortModeDualShock: {
      ilDualShockPlaystation2* pad = scePadInfoPressMode(m_padPort, m_slot) == 1 ? m_dualShock2 : m_dualShock;
      pad->ResetActuatorState();
      peripheral = pad;
      break;
    }
    default:
      break;
  }
  // Stores the mode that was asked for, not the peripheral's own. A Dual Shock found through
  // digital mode keeps 4 here, so the next update, which reports 4 again, does not swap it.
  if (peripheral) m_currentMode = mode;
  return peripheral;
}

void ilPortPlaystation2::UpdateInternal(bool) {
  const int state = scePadGetState(m_padPort, m_slot);
  if (state == kPortStateDisconnected) {
    RemoveAllPeripherals();
    return;
  }
  // In any other state the pad is still settling, so the peripheral and the last report stay as
  // they are.
  if (state != kPortStateFindCtp1 && state != kPortStateStable) return;

  int mode = scePadInfoMode(m_padPort, m_slot, kPortInfoModeCurrentId, 0);
  if (mode == 0) {
    // No case in CreatePeripheral matches -1, so a pad without a mode id ends up with no
    // peripheral.
    mode = -1;
  } else {
    const int extended = scePadInfoMode(m_padPort, m_slot, kPortInfoModeExtendedId, 0);
    // An extended id, when there is one, is more specific than the current id and replaces it.
    if (extended > 0) mode = extended;
  }

  // An unknown mode leaves no primary peripheral, so creation is tried again on each update until
  // a known mode appears.
  if (!PrimaryPeripheral() || mode != m_currentMode) {
    if (PrimaryPeripheral()) RemoveAllPeripherals();
    if (ilPeripheral* peripheral = CreatePeripheral(mode)) {
      AddPeripheral(peripheral);
      SetPrimaryPeripheral(peripheral);
    }
  }

  // Only the read is skipped here; connection and mode changes above have already been handled.
  if (g_gripUpdateCalledThisFrame && g_syncInputReadsToRefresh) return;
  if (scePadRead(m_padPort, m_slot, m_report) > 0) {
    // The pad sends 0 for a pressed button. Inverting once per successful read makes 1 mean
    // pressed; when nothing is read, the bytes already inverted must stay untouched.
    m_report[kPortReportButtons1] = static_cast<std::uint8_t>(~m_report[kPortReportButtons1]);
    m_report[kPortReportButtons2] = static_cast<std::uint8_t>(~m_report[kPortReportButtons2]);
    // The low four bits count the 16-bit words of data. Mode byte 0x41 gives 1, buttons only, so
    // bytes 4 to 7 are set to the stick centre; 0x73 gives 3 and keeps its stick values.
    if ((m_report[kPortReportModeByte] & 0x0F) < kPortReportAnalogWords) {
      for (int i = kPortReportAnalogFirst; i <= kPortReportAnalogLast; ++i) m_report[i] = kPortStickRest;
    }
  }
}
