// A small stand-in for the sound driver on the far side of the platform's RPC calls, for the sound
// library's tests: it decodes each call by the driver's encoding rules, answers it, keeps the frame
// packets it receives and writes a status buffer after each one.
#pragma once
#include "tests/sound/TS_SoundStatusWriter.h"

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

// One record of a frame packet as the driver read it (the fields its tag carries).
struct tsSoundRecord {
  int tag = 0;
  int handle = 0;  // voice and stream records
  unsigned short left = 0;
  unsigned short right = 0;
  float pitch = 0.0f;
  int key = 0;
  float mix1 = 0.0f;
  float mix2 = 0.0f;
  float value = 0.0f;       // effects return level, delay, feedback
  std::string text;         // tone and effect names, stream file and tune names
  std::vector<int> values;  // stream records: loudness; flag; part index; channel, left, right
};

struct tsSoundCall {
  int command;
  std::vector<std::uint8_t> arguments;  // as sent (rounded size), empty when no buffer was passed
  bool argumentsNull;
  bool resultsNull;
  int sendSize;
  int receiveSize;
};

class tsFakeSoundDriver {
 public:
  static tsFakeSoundDriver& Instance();
  // Back to a driver that answers everything, with no banks, calls or packets.
  void Reset();

  // Settings.
  std::uint32_t version = 0x3115009B;
  int toneLibraryCreateResult = 1;             // the first handle; later libraries count up; -1 refuses
  int streamCreateResult = 0x2000;             // the first stream handle; later streams count up; -1 refuses
  std::uint32_t streamBufferAddress = 0x8000;  // what command 31 answers
  bool stallCommands = false;                  // calls stay in flight
  bool stallRequests = false;                  // memory requests stay in flight
  double secondsPerPoll = 1.0;                 // the injected clock moves this far per status poll while stalled
  std::function<void(int polls)> onStalledPoll;
  std::map<std::string, std::vector<std::string>> banks;
  int statusSize = 1024;
  // When set, the status buffer holds these bytes instead of what the driver tracked.
  std::string statusOverride;
  bool useStatusOverride = false;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> statusPairs;

  // What arrived.
  std::vector<tsSoundCall> calls;
  std::vector<std::vector<std::uint8_t>> packets;   // frame packets, cut to their end record
  std::vector<std::vector<tsSoundRecord>> records;  // the records of each packet
  std::map<int, bool> voices;                       // created voice handle -> its flag
  std::map<int, std::string> tones;                 // voice handle -> tone set by RPC or record
  std::vector<std::vector<int>> slaves;             // master, channel, slave
  std::vector<std::string> effectsCommands;         // "operation:text"
  std::set<std::uint32_t> playing;
  std::uint32_t fatalBufferAddress = 0;
  std::string root;
  std::vector<std::string> zipCommands;
  std::map<int, std::string> loaded;  // library handle -> bank name
  int bindCount = 0;
  int stalledPolls = 0;

  static constexpr std::uint32_t kStatusAddress = 0x100000;

  // The driver reports a fatal error: the text goes into the fatal-error buffer, then SIF command 3.
  void ReportFatalError(const std::string& text);
  // SIF command 2: the tray opened (true) or closed.
  void ReportTray(bool open);
  // Counts the calls of one command.
  int CallCount(int command) const;
  // The records of the last packet with one tag (all of them with tag 0).
  std::vector<tsSoundRecord> LastRecords(int tag = 0) const;
  // The tags of the last packet, in order.
  std::vector<int> LastTags() const;
  void WriteStatus();
  // Registers the stand-in with the platform's RPC (again after an IOP reboot forgot it).
  void Install();
};
