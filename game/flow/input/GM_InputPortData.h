// The input state of one controller port in game commands: whether a command is down, was pressed or
// released, its axis value and the part it is bound to. Three sources: the pad the input manager attaches
// (live), a recorded input file of the episode ("InputData_%d.bcd", see GM_InputRecordFormat.h) and random
// input; attract mode chooses between them.
#pragma once
#include "game/flow/input/GM_InputRecordFormat.h"

#include <cstdint>
#include <memory>

class ilPeripheral;
class ilPort;
class pkBinaryFileInputStream;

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
  // Plays the episode directory's file of `slot` back from the next Update; random input instead for slot 0
  // with `random`. A file that is missing or unreadable returns the port to live input at the first Update.
  void StartPlayback(int slot, bool random);
  // The per-frame step of playback: the records whose frame has come are applied (one a frame; a record
  // whose frame is already past at once); a stream that is no longer good returns the port to live input.
  // Nothing while live.
  void Update();
  // True when any part moved since the last check (always on the first); reads the peripheral.
  bool WasControllerActivityDetected();

  int m_configuration = -1;
  ilPort* m_port = nullptr;
  ilPeripheral* m_peripheral = nullptr;
  bool m_vibrating = false;
  gmInputVibration* m_vibration = nullptr;
  unsigned m_mode = Mode_Live;

  // The values the queries read in playback, those of the frame before, and the record read but not applied.
  const gmInputRecordFormat::Record& GetCurrentInput() const { return m_current; }
  const gmInputRecordFormat::Record& GetPreviousInput() const { return m_previous; }
  int GetFrameCounter() const { return m_frameCounter; }
  bool HasPlaybackStream() const { return m_stream != nullptr; }
  unsigned GetRandomCallCounter() const { return m_randomCallCounter; }
  // The bit of a part in the recorded button word (0 when not recorded), as Setup fills it.
  static std::uint32_t RecordPartBit(int part);

 private:
  // Reads the next record into the pending one; false (nothing pending) when the stream ran out in it.
  bool ReadRecord();
  void ApplyPending();
  void CloseStream();
  void UpdateRandom();
  bool PlaybackIsDown(int command) const;

  std::unique_ptr<pkBinaryFileInputStream> m_stream;
  gmInputRecordFormat::Record m_previous;
  gmInputRecordFormat::Record m_current;
  gmInputRecordFormat::Record m_pending;
  std::uint32_t m_pendingHeader = 0;
  bool m_pendingValid = false;
  int m_frameCounter = 0;
  unsigned m_randomCallCounter = 0;

  static constexpr int c_sampleCount = 21;
  float m_samplesA[c_sampleCount] = {};
  float m_samplesB[c_sampleCount] = {};
  float* m_previousSamples = nullptr;
  float* m_currentSamples = nullptr;
};
