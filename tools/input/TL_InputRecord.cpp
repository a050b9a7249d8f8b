/*
 * Turns text records into a stream of 32-bit words. ConvertInputRecord takes one line at a time,
 * has ParseButtons and ParseAxis check its fields, and gathers the frame number and presence flags
 * in a header word. The header goes out first through PutWord, followed by just the words its
 * flags announce: buttons, then axes in rising order. The first bad line ends the conversion and
 * leaves the records before it in the output.
 */
#include "tools/input/TL_InputRecord.h"

#include "game/flow/input/GM_InputRecordFormat.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

namespace {

struct PartName {
  const char* name;
  int part;
};

constexpr PartName kParts[] = {{"Left", 1},    {"Right", 2},  {"Up", 3},      {"Down", 4},   {"Square", 5},
                               {"Circle", 6},  {"Triangle", 7}, {"Cross", 8}, {"Start", 9},  {"Select", 10},
                               {"L1", 11},     {"L2", 12},    {"L3", 13},     {"R1", 14},    {"R2", 15},
                               {"R3", 16}};

// Sends the least significant byte first whatever the host's byte order, so 0x3F800000 becomes 00
// 00 80 3F.
void PutWord(std::string& bytes, std::uint32_t word) {
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((word >> (8 * i)) & 0xFFu));
}

// Names must match kParts in case. "Left+Up" joins RecordBit(1) and RecordBit(3), a repeated name
// changes nothing, and "Left++Up" fails on the empty name between the signs.
bool ParseButtons(const std::string& field, std::uint32_t& word) {
  word = 0;
  if (field == "none") return true;
  std::stringstream names(field);
  std::string name;
  while (std::getline(names, name, '+')) {
    bool found = false;
    for (const PartName& part : kParts) {
      if (name == part.name) {
        word |= gmInputRecordFormat::RecordBit(part.part);
        found = true;
      }
    }
    if (!found) return false;
  }
  return true;
}

bool ParseAxis(const std::string& field, float& value) {
  char* end = nullptr;
  const double parsed = std::strtod(field.c_str(), &end);
  // The isfinite test is needed for "nan", which strtod accepts and which would pass both range
  // comparisons.
  if (end == field.c_str() || *end != '\0' || !std::isfinite(parsed) || parsed < -1.0 || parsed > 1.0) return false;
  value = static_cast<float>(parsed);
  return true;
}

}  // namespace

namespace tl {

bool ConvertInputRecord(const std::string& text, std::string& bytes, std::string& error) {
  using namespace gmInputRecordFormat;
  bytes.clear();
  std::stringstream lines(text);
  std::string line;
  int number = 0;
  // Starts below 0 so that frame 0 is accepted as the first record.
  long lastFrame = -1;
  while (std::getline(lines, line)) {
    ++number;
    if (const std::size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::stringstream words(line);
    std::vector<std::string> fields;
    for (std::string word; words >> word;) fields.push_back(word);
    if (fields.empty()) continue;
    const std::string where = "line " + std::to_string(number) + ": ";
    if (fields.size() != 2 + c_axisCount) {
      error = where + "wants FRAME BUTTONS and four axes";
      return false;
    }
    char* end = nullptr;
    const long frame = std::strtol(fields[0].c_str(), &end, 10);
    if (end == fields[0].c_str() || *end != '\0' || frame < 0 || frame > static_cast<long>(c_frameMask)) {
      error = where + "the frame is no number from 0 to " + std::to_string(c_frameMask);
      return false;
    }
    if (frame <= lastFrame) {
      error = where + "the frames must rise from line to line";
      return false;
    }
    lastFrame = frame;
    std::uint32_t header = static_cast<std::uint32_t>(frame);
    std::uint32_t buttons = 0;
    if (fields[1] != "-") {
      if (!ParseButtons(fields[1], buttons)) {
        error = where + "unknown button in \"" + fields[1] + "\"";
        return false;
      }
      // "none" sets this flag too and sends a zero word, while "-" sends no word at all.
      header |= c_buttonsPresent;
    }
    float axes[c_axisCount] = {};
    for (int i = 0; i < c_axisCount; ++i) {
      const std::string& field = fields[static_cast<std::size_t>(2 + i)];
      if (field == "-") continue;
      if (!ParseAxis(field, axes[i])) {
        error = where + "axis " + std::to_string(i) + " is no number from -1 to 1";
        return false;
      }
      header |= c_axisFlagArray[i];
    }
    // Waits until the whole line has parsed, so that the flags are complete and a bad line adds no
    // bytes.
    PutWord(bytes, header);
    if (header & c_buttonsPresent) PutWord(bytes, buttons);
    for (int i = 0; i < c_axisCount; ++i) {
      if (!(header & c_axisFlagArray[i])) continue;
      std::uint32_t bits = 0;
      // Copies the float's bit pattern; a cast would turn 0.5 into 0.
      std::memcpy(&bits, &axes[i], sizeof bits);
      PutWord(bytes, bits);
    }
  }
  return true;
}

}  // namespace tl
