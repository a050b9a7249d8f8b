/*
 * Turns one controller port into filtered game commands for four players. Startup loads the symbol
 * maps and opens the port, Update refreshes the state once per display refresh, and the queries
 * read what the last Update left. A state query goes through PortOf for the player's port, then
 * the command mode, then m_portData, which maps the command to a controller part. Vibrate just
 * stores a request; Update sums the requests and drives the motors.
 */
#include "game/flow/input/GM_InputManager.h"

#include "files/PK_BinaryFileInputStream.h"
#include "files/PK_Serialiser.h"
#include "files/PK_TextFileInputStream.h"
#include "foundation/input/IL_Peripheral.h"
#include "foundation/input/IL_PeripheralConfig.h"
#include "foundation/input/IL_Port.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/flow/input/GM_InputConfigUtil.h"
#include "game/flow/input/GM_InputSymbols.h"
#include "game/flow/metagame/GM_Options.h"
#include "game/flow/UT_GameConfig.h"
#include "graphics/device/GX_PerformanceManager.h"

#include <algorithm>
#include <memory>
#include <string>

namespace gmInputManagerImpl {

constexpr int kLastCommandOfEveryMode = 15;
// The summed strength below which the motors stay off.
constexpr float kVibrationThreshold = 0.001f;
// The start of the search for the weakest request: above any mean of strength and time left.
constexpr float kWeakestStart = 666.0f;

// The "attractMode" values: 1 or 3 record, 2 or 4 play back (3 and 4 random).
constexpr int kAttractRecord = 1;
constexpr int kAttractPlayback = 2;
constexpr int kAttractRecordRandom = 3;
constexpr int kAttractPlaybackRandom = 4;

void Fail(const std::string& text) {
  qorPlatformOutputDebugString(("gmInputManager: " + text + "\n").c_str());
  qorFatalErrorMinimal();
}

void FailReading(pkSerialiser& serialiser, const char* check) {
  const qorString name = serialiser.FileName();
  qorFatalBadData(name.empty() ? "<memory>" : name.c_str(), serialiser.Tell(), check);
}

}  // namespace gmInputManagerImpl

const int c_gmInputManager_PlayerPort[c_gmInputManagerPlayers] = {0, 0, 0, 0};
int g_portID = 0;
int g_portMap = 0;
int g_periphMap = 0;
ilPeripheralConfig g_inputSymbolConfig[c_gmInputSymbolConfigCount];

gmInputManager* gmInputManager::s_instance = nullptr;

// The game configuration has to be started first, or the attract-mode index stays -1. Setup fills
// the part-to-bit table that playback queries need.
gmInputManager::gmInputManager() {
  if (utGameConfig::IsStarted()) m_attractModeIndex = utGameConfig::GetIndexForLabel("attractMode");
  s_instance = this;
  gmInputPortData::Setup();
}

gmInputManager::~gmInputManager() {
  if (m_started) Shutdown();
  if (s_instance == this) s_instance = nullptr;
}

// Can run again without Shutdown: the symbol maps are read anew and the configuration returns to
// A, while an open port and its vibration slots are kept.
void gmInputManager::Startup(gmInputManagerSymbolMapConversion conversion) {
  m_started = true;
  m_sameRefresh = false;
  m_lastRefreshCount = 0;
  switch (conversion) {
    case gmInputManagerSymbolMapConversion_None:
      ReadSymbolMapFile(gmInputManagerSymbolMapType_Either);
      break;
    case gmInputManagerSymbolMapConversion_TextOnly:
      ReadSymbolMapFile(gmInputManagerSymbolMapType_Text);
      break;
    case gmInputManagerSymbolMapConversion_BinaryOnly:
      ReadSymbolMapFile(gmInputManagerSymbolMapType_Binary);
      break;
    default:
      gmInputManagerImpl::Fail(
          qorInternal::FormatDebugString("symbol-map conversion %d is none of 0 to 2", static_cast<int>(conversion)));
  }
  if (m_portData.m_port == nullptr) {
    m_portData.m_port = ilPort::Open(g_portID, ilPeripheralType_DualShock);
    if (m_portData.m_port != nullptr) {
      m_portData.m_peripheral = nullptr;
      m_portData.m_vibrating = false;
      m_portData.m_vibration = new gmInputVibration[gmInputPortData::c_vibrationSlots]();
    }
  }
  m_portData.m_configuration = gmInputConfig_A;
  // The result is dropped: after a fresh open m_peripheral stays null until Update finds a
  // configured pad, sets it up and stores it.
  if (m_portData.m_port != nullptr) (void)m_portData.m_port->Peripheral(g_periphMap);
  m_activePort = 0;
  m_timeWithoutInput = 0.0f;
  // A mode requested before Startup is lost here, so SetCommandMode has to follow it.
  m_pendingCommandMode = -1;
}

// The motors are stopped while the port still exists, since the peripheral comes from it. The port
// and the slots must be freed here because the destructor of gmInputPortData just drops its
// pointers.
void gmInputManager::Shutdown() {
  if (m_portData.m_peripheral != nullptr) m_portData.m_peripheral->StopVibration();
  ClearVibration();
  delete[] m_portData.m_vibration;
  m_portData.m_vibration = nullptr;
  delete m_portData.m_port;
  m_portData.m_port = nullptr;
  m_portData.m_peripheral = nullptr;
  m_started = false;
  m_commandMode = -1;
  m_activePort = -1;
}

// With type 2 the text file is tried only when the binary one does not open; a binary file that
// opens but holds bad data is fatal in SerialiseSymbolMaps.
void gmInputManager::ReadSymbolMapFile(gmInputManagerSymbolMapType type) {
  using namespace gmInputManagerImpl;
  if (type < gmInputManagerSymbolMapType_Text || type > gmInputManagerSymbolMapType_Either) {
    Fail(qorInternal::FormatDebugString("symbol-map type %d is none of 0 to 2", static_cast<int>(type)));
  }
  const qorString base(c_symbolMapBaseName);
  int count = 0;
  bool read = false;
  if (type == gmInputManagerSymbolMapType_Binary || type == gmInputManagerSymbolMapType_Either) {
    pkBinaryFileInputStream stream(base + c_symbolMapBinaryExtension);
    if (stream.Good()) {
      pkSerialiser serialiser(stream);
      count = SerialiseSymbolMaps(serialiser);
      read = true;
    } else if (type == gmInputManagerSymbolMapType_Binary) {
      Fail("no symbol-map file /inputmap/ps2.bsm");
    }
  }
  if (!read && (type == gmInputManagerSymbolMapType_Text || type == gmInputManagerSymbolMapType_Either)) {
    pkTextFileInputStream stream(base + c_symbolMapTextExtension);
    if (stream.Good()) {
      pkSerialiser serialiser(stream);
      count = SerialiseSymbolMaps(serialiser);
      read = true;
    } else if (type == gmInputManagerSymbolMapType_Text) {
      Fail("no symbol-map file /inputmap/ps2.tsm");
    }
  }
  if (!read) Fail("no symbol-map file /inputmap/ps2.bsm or /inputmap/ps2.tsm");
  m_symbolConfigCount = count;
}

// Serves both directions. Reading replaces the table and treats an empty, overfull or broken block
// as fatal; writing puts out the first m_symbolConfigCount entries.
int gmInputManager::SerialiseSymbolMaps(pkSerialiser& serialiser) {
  using namespace gmInputManagerImpl;
  serialiser.BeginBlock(c_symbolMapBlock, nullptr);
  int count = 0;
  if (serialiser.Input()) {
    if (!serialiser.Good()) FailReading(serialiser, "no \"PeripheralSymbolMaps\" block");
    // The default configurations point into the table that is read again.
    ilPort::ClearDefaultConfigs();
    while (!serialiser.BlockEnded()) {
      // Tested before the entry is touched: eight configurations fill entries 0 to 7, and a ninth
      // finds count at 8.
      if (count == c_gmInputSymbolConfigCount) FailReading(serialiser, "more than 8 peripheral configurations");
      ilPeripheralConfig& config = g_inputSymbolConfig[count];
      config = ilPeripheralConfig();
      config.Serialise(serialiser, &g_inputSymbols);
      if (!serialiser.Good()) FailReading(serialiser, "stream no longer good in a peripheral configuration");
      if (config.Type() == ilPeripheralType_Unknown) FailReading(serialiser, "peripheral configuration of type -1");
      ilPort::SetDefaultConfig(&config);
      ++count;
    }
    if (!serialiser.Good()) FailReading(serialiser, "stream no longer good in the \"PeripheralSymbolMaps\" block");
    if (count == 0) FailReading(serialiser, "empty \"PeripheralSymbolMaps\" block");
    m_symbolConfigCount = count;
  } else {
    for (; count < m_symbolConfigCount; ++count) g_inputSymbolConfig[count].Serialise(serialiser, &g_inputSymbols);
  }
  serialiser.EndBlock(c_symbolMapBlock);
  return count;
}

// Order matters: ports, playback, pending mode, vibration, pad change, waiting attract mode, idle
// time. The dt of a second call in the same refresh goes into neither the vibration times nor the
// idle time.
void gmInputManager::Update(float dt) {
  const unsigned refresh = gxPerformanceManager::GetDisplayRefreshCount();
  // With 100 stored, another call at 100 just sets m_sameRefresh, which hides edges already
  // reported; a call at 101 clears it and runs the full update.
  if (refresh == m_lastRefreshCount) {
    m_sameRefresh = true;
  } else {
    m_sameRefresh = false;
    ilPort::UpdateAll(false);
    // Playback moves on only while a pad is attached, one step per refresh.
    if (m_portData.m_peripheral != nullptr) m_portData.Update();
    // Since -1 marks nothing pending, SetCommandMode(-1) withdraws a waiting request and leaves
    // the current mode in force.
    if (m_pendingCommandMode != -1) {
      m_commandMode = m_pendingCommandMode;
      m_pendingCommandMode = -1;
    }
    ilPeripheral* peripheral = nullptr;
    if (m_portData.m_port != nullptr) {
      peripheral = m_portData.m_port->Peripheral(g_periphMap);
      if (peripheral != nullptr && peripheral->IsConfigured() && m_portData.m_vibration != nullptr) {
        float total = 0.0f;
        for (int i = 0; i < gmInputPortData::c_vibrationSlots; ++i) {
          gmInputVibration& slot = m_portData.m_vibration[i];
          // Summed before the time is taken off, so even a very short request counts once:
          // strength 0.4 with 0.010 s left and dt 0.016 adds 0.4, then its slot is freed.
          total += slot.strength;
          slot.remaining -= dt;
          if (slot.remaining < 0.0f) slot = {0.0f, 0.0f};
        }
        const bool enabled = gmOptions::IsStarted() && gmOptions::GetOptionBool(gmOptions::NameBool_Vibration);
        if (enabled && total > gmInputManagerImpl::kVibrationThreshold) {
          // Requests of 0.3 and 0.2 give half the frequency, about 250; 0.7 and 0.6 sum to 1.3 and
          // are held at 1.
          peripheral->Vibrate(1.0f, c_vibrationFrequency * std::min(1.0f, total), c_vibrationCount);
          m_portData.m_vibrating = true;
        } else if (m_portData.m_vibrating) {
          // m_vibrating marks that the motors were driven, so the stop is sent once, not on every
          // quiet update.
          peripheral->StopVibration();
          m_portData.m_vibrating = false;
        }
      }
    }
    // A pad that is present but not configured is stored as null, so this branch runs again on
    // each full update until it is configured.
    if (peripheral != m_portData.m_peripheral) {
      ilPeripheral* configured = peripheral != nullptr && peripheral->IsConfigured() ? peripheral : nullptr;
      m_portData.m_peripheral = configured;
      if (configured != nullptr) {
        configured->SetAnalogState(true, true);
        configured->StopVibration();
      }
      ClearVibration();
      m_timeWithoutInput = 0.0f;
    }
    if (m_attractPending && m_portData.m_peripheral != nullptr) StartAttractMode();
    // The activity test compares with its own last call and replaces the stored samples, so it
    // belongs here once per full update. Without a pad the time just grows.
    if (m_portData.m_peripheral != nullptr && m_portData.WasControllerActivityDetected())
      m_timeWithoutInput = 0.0f;
    else
      m_timeWithoutInput += dt;
  }
  m_lastRefreshCount = refresh;
}

// Player -1 means the active port, which is -1 before Startup and after Shutdown. Player 2 maps to
// port 0 and gets m_portData; player 4 is out of range and gets null. Whether the port is open is
// not tested here.
const gmInputPortData* gmInputManager::PortOf(int player) const {
  int port = -1;
  if (player == -1)
    port = m_activePort;
  else if (player >= 0 && player < c_gmInputManagerPlayers)
    port = c_gmInputManager_PlayerPort[player];
  return port == 0 ? &m_portData : nullptr;
}

gmInputPortData* gmInputManager::PortOf(int player) {
  return const_cast<gmInputPortData*>(static_cast<const gmInputManager*>(this)->PortOf(player));
}

// Mode All covers game and movie commands but not the front end's: command 20 passes in FrontEnd
// and fails in All. Basic and unknown modes get just 1 to 15. Commands 16, 17, 34, 35, 83, 84 and
// those above 88 pass in no mode.
bool gmInputManager::IsCommandModeActive(int mode, int command) {
  if (mode == gmInputCmdMode_None || command < 1) return false;
  if (command <= gmInputManagerImpl::kLastCommandOfEveryMode) return true;
  const bool game = command >= 36 && command <= 82;
  const bool movie = command >= 85 && command <= 88;
  switch (mode) {
    case gmInputCmdMode_All:
      return game || movie;
    case gmInputCmdMode_FrontEnd:
      return command >= 18 && command <= 33;
    case gmInputCmdMode_Game:
      return game;
    case gmInputCmdMode_Movie:
      return movie;
    default:
      return false;
  }
}

bool gmInputManager::IsDown(int player, int command) const {
  const gmInputPortData* port = PortOf(player);
  if (port == nullptr || !IsCommandModeActive(m_commandMode, command)) return false;
  return port->IsDown(command);
}

float gmInputManager::GetAxis(int player, int command) const {
  const gmInputPortData* port = PortOf(player);
  if (port == nullptr || !IsCommandModeActive(m_commandMode, command)) return 0.0f;
  return port->GetAxis(command);
}

bool gmInputManager::WasPressed(int player, int command) const {
  const gmInputPortData* port = PortOf(player);
  if (port == nullptr || m_sameRefresh || !IsCommandModeActive(m_commandMode, command)) return false;
  return port->WasPressed(command);
}

bool gmInputManager::WasReleased(int player, int command) const {
  const gmInputPortData* port = PortOf(player);
  if (port == nullptr || m_sameRefresh || !IsCommandModeActive(m_commandMode, command)) return false;
  return port->WasReleased(command);
}

int gmInputManager::GetButtonMappingFromCommand(int player, int command) const {
  const gmInputPortData* port = PortOf(player);
  return port != nullptr ? port->GetButtonMappingFromCommand(command) : -1;
}

// Follows m_peripheral, which Update sets, so a pad already plugged in at Startup shows as
// connected only after an Update.
bool gmInputManager::IsControllerConnected(int player) const {
  const gmInputPortData* port = PortOf(player);
  return port != nullptr && port->m_peripheral != nullptr;
}

// All players share one port, so this changes the buttons for every player. The value is stored as
// given; outside 0 to 3 it leaves every command unbound.
void gmInputManager::SetInputConfiguration(int player, int configuration) {
  if (gmInputPortData* port = PortOf(player)) port->m_configuration = configuration;
}

void gmInputManager::Vibrate(int player, float strength, float duration) {
  gmInputPortData* port = PortOf(player);
  if (port == nullptr || port->m_vibration == nullptr) return;
  gmInputVibration* slots = port->m_vibration;
  gmInputVibration* chosen = nullptr;
  for (int i = 0; i < gmInputPortData::c_vibrationSlots && chosen == nullptr; ++i) {
    if (!(slots[i].strength > 0.0f)) chosen = &slots[i];
  }
  if (chosen == nullptr) {
    float weakest = gmInputManagerImpl::kWeakestStart;
    chosen = &slots[0];
    for (int i = 0; i < gmInputPortData::c_vibrationSlots; ++i) {
      const float mean = 0.5f * (slots[i].strength + slots[i].remaining);
      if (mean < weakest) {
        weakest = mean;
        chosen = &slots[i];
      }
    }
  }
  *chosen = {strength, duration};
}

// Clears the records without touching the motors. With m_vibrating false, Update will not send a
// stop for them either, so callers must stop the pad themselves.
void gmInputManager::ClearVibration() {
  if (m_portData.m_vibration != nullptr) {
    for (int i = 0; i < gmInputPortData::c_vibrationSlots; ++i) m_portData.m_vibration[i] = {0.0f, 0.0f};
  }
  m_portData.m_vibrating = false;
}

void gmInputManager::StopVibrating(int port) {
  if (port != 0) return;
  if (m_portData.m_peripheral != nullptr) m_portData.m_peripheral->StopVibration();
  ClearVibration();
}

void gmInputManager::StopAllVibrating() {
  StopVibrating(g_portMap);
}

void gmInputManager::StartAttractMode() {
  using namespace gmInputManagerImpl;
  // Before the pad is seen (the game may start before the input's first update) the start waits for it.
  m_attractPending = m_portData.m_peripheral == nullptr;
  if (m_attractPending) return;
  // The mode is read once a pad is present, not when the start was first asked for; a value
  // outside 1 to 4 starts nothing.
  const int mode = utGameConfig::GetEnum(m_attractModeIndex);
  if (mode == kAttractRecord || mode == kAttractRecordRandom)
    m_portData.StartRecording(0, mode == kAttractRecordRandom);
  else if (mode == kAttractPlayback || mode == kAttractPlaybackRandom)
    m_portData.StartPlayback(0, mode == kAttractPlaybackRandom);
}
