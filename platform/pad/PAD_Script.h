// Controllers played from a text script (`--pad-script FILE`), for tests and headless runs: one event per
// line, each holding from its frame until the next event of the same port. The format is in README.md.
#pragma once
#include "platform/pad/PAD_Source.h"
#include "platform/pad/PAD_State.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform::pad {

class Script : public Source {
 public:
  // Adds the events of `text`. A malformed line stops the parse: false, and `error` reads
  // "<name>:<line>: <what is wrong>".
  bool Parse(const char* text, const char* name, std::string& error);
  // Parse of a whole file; an unreadable file or a malformed line is a platform failure naming it.
  void Load(const char* path);
  // Loads `path` into the script the program keeps and makes it the pad library's source.
  static Script& Install(const char* path);

  void Read(unsigned frame, int port, State& state) override;

  // The frame of the script's last event (0 for an empty script).
  unsigned LastFrame() const { return m_lastFrame; }

 private:
  // One timeline per port: a kind line is an event too, and plugs in a controller with nothing held.
  struct Event {
    unsigned frame;
    State state;
  };
  struct PortEvents {
    bool named = false;
    std::vector<Event> events;
  };

  bool ParseLine(const std::string& line, std::string& what);

  PortEvents m_ports[2];
  unsigned m_lastFrame = 0;
};

}  // namespace platform::pad
