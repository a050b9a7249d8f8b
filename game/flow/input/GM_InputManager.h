// The game's input manager: the controller in the first controller port as game commands 1 to 88, for each
// player filtered by the command mode (front end, game, movies and cut scenes); its configurations come from
// the symbol-map file "/inputmap/ps2". It drives the pad's vibration from up to five overlapping requests and
// counts the time without input.
#pragma once
#include "game/flow/input/GM_InputPortData.h"

class ilPeripheralConfig;
class ilPort;
class pkSerialiser;

// How Startup reads the symbol maps: 0 the binary file, else the text one; 1 the text file only; 2 the
// binary file only.
enum gmInputManagerSymbolMapConversion : int {
  gmInputManagerSymbolMapConversion_None = 0,
  gmInputManagerSymbolMapConversion_TextOnly = 1,
  gmInputManagerSymbolMapConversion_BinaryOnly = 2,
};
// Which file ReadSymbolMapFile reads: 0 text, 1 binary, 2 binary or else text.
enum gmInputManagerSymbolMapType : int {
  gmInputManagerSymbolMapType_Text = 0,
  gmInputManagerSymbolMapType_Binary = 1,
  gmInputManagerSymbolMapType_Either = 2,
};

// Command modes; -1 is none (between executors).
enum gmInputCmdMode : int {
  gmInputCmdMode_None = -1,
  gmInputCmdMode_All = 0,
  gmInputCmdMode_FrontEnd = 1,
  gmInputCmdMode_Game = 2,
  gmInputCmdMode_Movie = 3,
  gmInputCmdMode_Basic = 4,
};

constexpr int c_gmInputManagerPlayers = 4;
// The port of each player (all share the first).
extern const int c_gmInputManager_PlayerPort[c_gmInputManagerPlayers];
// The console port the manager opens, the port StopAllVibrating stops and the peripheral it reads.
extern int g_portID;
extern int g_portMap;
extern int g_periphMap;

// The configurations read from the symbol-map file.
constexpr int c_gmInputSymbolConfigCount = 8;
extern ilPeripheralConfig g_inputSymbolConfig[c_gmInputSymbolConfigCount];

class gmInputManager {
 public:
  static constexpr int c_commandStart = 14;
  static constexpr int c_commandSelect = 15;
  static constexpr const char* c_symbolMapBaseName = "/inputmap/ps2";
  static constexpr const char* c_symbolMapBinaryExtension = ".bsm";
  static constexpr const char* c_symbolMapTextExtension = ".tsm";
  static constexpr const char* c_symbolMapBlock = "PeripheralSymbolMaps";
  // The vibration the requests drive: full amplitude, the summed strengths (at most 1) of this frequency,
  // this count.
  static constexpr float c_vibrationFrequency = 499.999f;
  static constexpr int c_vibrationCount = 666;

  // Not started, modes -1, no port; keeps the index of "attractMode"; becomes the single instance.
  gmInputManager();
  ~gmInputManager();
  gmInputManager(const gmInputManager&) = delete;
  gmInputManager& operator=(const gmInputManager&) = delete;

  static gmInputManager* GetInstance() { return s_instance; }

  // Reads the symbol maps, opens the first controller port and takes its pad; an unknown conversion is fatal.
  void Startup(gmInputManagerSymbolMapConversion conversion);
  // Stops vibration, closes the port; command mode -1.
  void Shutdown();
  bool IsStarted() const { return m_started; }
  // Once per executor frame: the ports (once per display refresh), the pending mode, vibration, a pad
  // plugged in or out, the time without input.
  void Update(float dt);

  // False / 0 when the command is not active in the mode or the player has no port.
  bool IsDown(int player, int command) const;
  float GetAxis(int player, int command) const;
  // As IsDown, and false in a second update within one display refresh: an edge is seen once.
  bool WasPressed(int player, int command) const;
  bool WasReleased(int player, int command) const;
  // The part bound to the command (no mode test); -1 without a port.
  int GetButtonMappingFromCommand(int player, int command) const;
  bool IsControllerConnected(int player) const;
  static bool IsCommandModeActive(int mode, int command);

  // Becomes the pending mode, taken at the next Update.
  void SetCommandMode(int mode) { m_pendingCommandMode = mode; }
  int GetCommandMode() const { return m_commandMode; }
  bool IsCommandModeChangePending() const { return m_pendingCommandMode != -1; }
  void SetInputConfiguration(int player, int configuration);

  // A request of `strength` for `duration` seconds into a free slot, or in place of the one with the
  // smallest mean of strength and time left.
  void Vibrate(int player, float strength, float duration);
  void StopVibrating(int port);
  void StopAllVibrating();
  // Recording or playback by the configuration's "attractMode", with a pad present; asked for before a pad is
  // attached, it starts with the first one.
  void StartAttractMode();

  // Reads (until the block ends) or writes the configurations of a "PeripheralSymbolMaps" block; the count.
  int SerialiseSymbolMaps(pkSerialiser& serialiser);
  void ReadSymbolMapFile(gmInputManagerSymbolMapType type);
  int GetSymbolConfigCount() const { return m_symbolConfigCount; }

  float GetTimeWithoutInput() const { return m_timeWithoutInput; }
  ilPort* GetPort() const { return m_portData.m_port; }
  const gmInputPortData& GetPortData() const { return m_portData; }

 private:
  // The port data of a player, or null without a port.
  const gmInputPortData* PortOf(int player) const;
  gmInputPortData* PortOf(int player);
  void ClearVibration();

  static gmInputManager* s_instance;
  bool m_started = false;
  int m_commandMode = -1;
  int m_pendingCommandMode = -1;
  gmInputPortData m_portData;
  int m_activePort = -1;
  int m_symbolConfigCount = 0;
  int m_attractModeIndex = -1;
  // Attract mode was asked for before a pad was attached: it starts with the first one.
  bool m_attractPending = false;
  bool m_sameRefresh = false;
  // Exact, so that the comparison still tells refreshes apart after 2^24 of them.
  unsigned m_lastRefreshCount = 0;
  float m_timeWithoutInput = 0.0f;
};
