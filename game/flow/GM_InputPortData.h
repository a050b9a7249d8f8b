// The input state of one controller port in game commands: whether a command is down, was pressed or
// released, its axis value and the part it is bound to, read from the pad the input manager attaches.
// Stand-in: live input only; file playback and random input (StartPlayback) are not there yet.
#pragma once

class ilPeripheral;
class ilPort;

// One vibration request: strength and remaining time in seconds.
struct gmInputVibration {
  float strength;
  float remaining;
};

class gmInputPortData {
 public:
  static constexpr int c_vibrationSlots = 5;
  enum Mode : unsigned { Mode_Live = 1, Mode_Playback = 4, Mode_Random = 16 };

  // Live, no configuration (-1), port, peripheral or slots.
  gmInputPortData();
  // The port, peripheral and slots belong to the input manager.
  ~gmInputPortData();
  gmInputPortData(const gmInputPortData&) = delete;
  gmInputPortData& operator=(const gmInputPortData&) = delete;

  // The tables shared by every port; the input manager's constructor calls it once.
  static void Setup();

  // The part bound to `command` in this port's configuration (0 when none or out of the table).
  int GetButtonMappingFromCommand(int command) const;
  bool IsDown(int command) const;
  bool WasPressed(int command) const;
  bool WasReleased(int command) const;
  float GetAxis(int command) const;

  // Accepted and ignored: no recording exists.
  void StartRecording(int slot, bool random);
  // Accepted and ignored until playback exists.
  void StartPlayback(int slot, bool random);
  // The per-frame step of playback; nothing while live.
  void Update();
  // True when any part moved since the last check (always on the first); reads the peripheral.
  bool WasControllerActivityDetected();

  int m_configuration = -1;
  ilPort* m_port = nullptr;
  ilPeripheral* m_peripheral = nullptr;
  bool m_vibrating = false;
  gmInputVibration* m_vibration = nullptr;
  unsigned m_mode = Mode_Live;

 private:
  static constexpr int c_sampleCount = 21;
  float m_samplesA[c_sampleCount] = {};
  float m_samplesB[c_sampleCount] = {};
  float* m_previousSamples = nullptr;
  float* m_currentSamples = nullptr;
};
