/*
 * Turns a text script into one timeline of controller states per port and answers reads from those
 * timelines. Load reads the whole file and hands it to Parse, which passes single lines to
 * ParseLine; an accepted line that isn't blank appends one event to its port. Frame numbers may
 * not go down from line to line, whichever port they name, so both timelines stay sorted and Read
 * can binary search them.
 */
#include "platform/pad/PAD_Script.h"

#include "platform/ee/EE_Process.h"
#include "platform/pad/PAD_Library.h"

#include <strings.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iterator>

namespace platform::pad {

namespace {

struct ScriptButtonName {
  const char* name;
  std::uint16_t bit;
};

// Report order: byte 2 from bit 0, then byte 3.
const ScriptButtonName kScriptButtons[] = {
    {"Select", kSelect},
    {"L3", kL3},
    {"R3", kR3},
    {"Start", kStart},
    {"Up", kUp},
    {"Right", kRight},
    {"Down", kDown},
    {"Left", kLeft},
    {"L2", kL2},
    {"R2", kR2},
    {"L1", kL1},
    {"R1", kR1},
    {"Triangle", kTriangle},
    {"Circle", kCircle},
    {"Cross", kCross},
    {"Square", kSquare},
};

struct ScriptKindName {
  const char* name;
  Kind kind;
};

const ScriptKindName kScriptKinds[] = {
    {"none", Kind::None},
    {"digital", Kind::Digital},
    {"dualshock", Kind::DualShock},
    {"dualshock2", Kind::DualShock2},
    {"joystick", Kind::Joystick},
    {"negcon", Kind::NeGcon},
    {"gun", Kind::Gun},
};

// A port the script names is this kind until a kind line says otherwise.
constexpr Kind kScriptDefaultKind = Kind::DualShock2;

// Signs are refused first because strtoul would accept "-1" and wrap it to a huge number. Base 0
// picks the base from the prefix, so "0x80" is 128 and "010" is 8. `value` may be overwritten even
// when the result is false.
bool ScriptUnsigned(const std::string& text, int base, unsigned long max, unsigned long& value) {
  if (text.empty() || text[0] == '-' || text[0] == '+') return false;
  errno = 0;
  char* end = nullptr;
  value = std::strtoul(text.c_str(), &end, base);
  return errno == 0 && *end == '\0' && value <= max;
}

std::vector<std::string> ScriptTokens(const std::string& line) {
  std::vector<std::string> tokens;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    // A '#' ends the line even inside a word: "Cross#x" gives the token "Cross".
    if (i == line.size() || line[i] == '#') break;
    std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '#') ++i;
    tokens.push_back(line.substr(start, i - start));
  }
  return tokens;
}

// Names are joined by '+' and matched without regard to case: "cross+L1" gives 0x4000 | 0x0400 =
// 0x4400. A lone "-" means nothing is held. An empty name, as after the last '+' in "Cross+",
// matches no entry and fails.
bool ScriptButtons(const std::string& text, std::uint16_t& buttons, std::string& what) {
  buttons = 0;
  if (text == "-") return true;
  std::size_t start = 0;
  while (true) {
    std::size_t end = text.find('+', start);
    std::string name = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    bool found = false;
    for (const ScriptButtonName& b : kScriptButtons) {
      if (strcasecmp(name.c_str(), b.name) == 0) {
        buttons |= b.bit;
        found = true;
      }
    }
    if (!found) {
      what = "unknown button '" + name + "'";
      return false;
    }
    if (end == std::string::npos) return true;
    start = end + 1;
  }
}

}  // namespace

// Takes "frame port buttons [4 axes [12 pressures]]" or "frame port kind name". A blank or
// comment-only line succeeds and adds nothing. The event is appended only after every token has
// passed, so a refused line leaves the timelines and m_lastFrame as they were.
bool Script::ParseLine(const std::string& line, std::string& what) {
  const std::vector<std::string> tokens = ScriptTokens(line);
  if (tokens.empty()) return true;
  unsigned long frame = 0, port = 0;
  if (!ScriptUnsigned(tokens[0], 10, 0xFFFFFFFFul, frame)) {
    what = "frame number '" + tokens[0] + "' is not a whole number";
    return false;
  }
  // m_lastFrame is shared by both ports. An equal frame passes, so both ports can change on the
  // same frame.
  if (frame < m_lastFrame) {
    what = "frame " + tokens[0] + " comes after frame " + std::to_string(m_lastFrame);
    return false;
  }
  if (tokens.size() < 2 || !ScriptUnsigned(tokens[1], 10, kPortCount - 1, port)) {
    what = tokens.size() < 2 ? std::string("the port is missing") : "port '" + tokens[1] + "' is not 0 or 1";
    return false;
  }
  if (tokens.size() < 3) {
    what = "the buttons are missing";
    return false;
  }
  PortEvents& events = m_ports[port];
  if (tokens[2] == "kind") {
    if (tokens.size() != 4) {
      what = "a kind line holds one kind name";
      return false;
    }
    for (const ScriptKindName& k : kScriptKinds) {
      if (strcasecmp(tokens[3].c_str(), k.name) == 0) {
        Event event{static_cast<unsigned>(frame), State()};
        event.state.kind = k.kind;
        events.named = true;
        events.events.push_back(event);
        m_lastFrame = static_cast<unsigned>(frame);
        return true;
      }
    }
    what = "unknown controller kind '" + tokens[3] + "'";
    return false;
  }
  Event event{static_cast<unsigned>(frame), State()};
  // A button line keeps the controller the port has at that point.
  event.state.kind = events.events.empty() ? kScriptDefaultKind : events.events.back().state.kind;
  if (!ScriptButtons(tokens[2], event.state.buttons, what)) return false;
  const std::size_t values = tokens.size() - 3;
  if (values != 0 && values != kAxisCount && values != kAxisCount + kPressureCount) {
    what = "expected 4 axis values, optionally followed by 12 pressures, not " + std::to_string(values) + " values";
    return false;
  }
  std::uint8_t bytes[kAxisCount + kPressureCount];
  for (std::size_t i = 0; i < values; ++i) {
    unsigned long v = 0;
    if (!ScriptUnsigned(tokens[3 + i], 0, 255, v)) {
      what = "value '" + tokens[3 + i] + "' is not a number from 0 to 255";
      return false;
    }
    bytes[i] = static_cast<std::uint8_t>(v);
  }
  // With no axis values the sticks keep the centred 128 of a fresh State; nothing but the kind
  // carries over from the port's previous event.
  if (values >= kAxisCount) {
    for (int i = 0; i < kAxisCount; ++i) event.state.axes[i] = bytes[i];
  }
  if (values == kAxisCount + kPressureCount) {
    for (int i = 0; i < kPressureCount; ++i) event.state.pressures[i] = bytes[kAxisCount + i];
  } else {
    event.state.PressuresFromButtons();
  }
  events.named = true;
  events.events.push_back(event);
  m_lastFrame = static_cast<unsigned>(frame);
  return true;
}

bool Script::Parse(const char* text, const char* name, std::string& error) {
  int lineNumber = 0;
  const char* p = text;
  while (*p) {
    const char* end = p;
    while (*end && *end != '\n') ++end;
    ++lineNumber;
    std::string what;
    if (!ParseLine(std::string(p, end), what)) {
      error = std::string(name) + ":" + std::to_string(lineNumber) + ": " + what;
      return false;
    }
    // Steps over the newline, or stays on the terminator so that the loop ends.
    p = *end ? end + 1 : end;
  }
  return true;
}

void Script::Load(const char* path) {
  std::FILE* file = std::fopen(path, "rb");
  if (!file) platform::ee::Fail("pad script %s cannot be read", path);
  std::string text;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
  std::fclose(file);
  // Parse stops at the first NUL, so a file holding one would otherwise be cut short without an
  // error.
  if (text.find('\0') != std::string::npos) platform::ee::Fail("pad script %s is not a text file", path);
  std::string error;
  if (!Parse(text.c_str(), path, error)) platform::ee::Fail("pad script %s", error.c_str());
}

// The script is never deleted, since the library keeps a pointer to it without owning it. A second
// call adds to the same script, so its frames must not start below the last one loaded.
Script& Script::Install(const char* path) {
  static Script* script = new Script;
  script->Load(path);
  SetSource(script);
  return *script;
}

void Script::Read(unsigned frame, int port, State& state) {
  if (port < 0 || port >= kPortCount) return;
  const PortEvents& events = m_ports[port];
  // A port the script never names keeps the caller's state, which arrives as no controller.
  if (!events.named) return;
  // Events are in frame order: the last one at or before the frame holds. Before the port's first event
  // its controller is plugged in with nothing held.
  auto event = std::upper_bound(events.events.begin(), events.events.end(), frame,
                                [](unsigned f, const Event& e) { return f < e.frame; });
  // With events at frames 10 and 20, frame 15 finds the one at 20 and steps back to 10, while
  // frame 20 finds the end and steps back to 20. Of several events on one frame, the last in the
  // script wins.
  if (event != events.events.begin()) {
    state = std::prev(event)->state;
  } else {
    state = State();
    state.kind = kScriptDefaultKind;
  }
}

}  // namespace platform::pad
