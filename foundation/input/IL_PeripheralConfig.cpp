/*
 * Reads, writes and applies the tables that link input names to button flags and axis ids. A
 * configuration is one block named after the peripheral type, holding a counted list of buttons
 * and then one of axes. In text, values may appear as symbols from ilConfigSymbolicMapping or as
 * plain numbers; binary data holds numbers. Once loaded, ApplyFlags hands the values to a
 * peripheral's inputs.
 */
#include "foundation/input/IL_PeripheralConfig.h"

#include "files/PK_Serialiser.h"
#include "foundation/input/IL_AxisInput.h"
#include "foundation/input/IL_ButtonInput.h"
#include "foundation/input/IL_ConfigSymbolicMapping.h"

#include <climits>
#include <cstdlib>
#include <string>

namespace {

constexpr char kPeripheralConfigBlock[] = "PeripheralConfigPlaystation2";
constexpr char kPeripheralConfigButtonsComment[] = "Number of button mappings";
constexpr char kPeripheralConfigAxesComment[] = "Number of axis mappings";

struct PeripheralTypeName {
  const char* name;
  ilPeripheralType type;
};

// The names of the peripheral types in configuration files; 7 and 8 have none.
const PeripheralTypeName kPeripheralTypeNames[] = {
    {"Dual Shock(R)", ilPeripheralType_DualShock},
    {"Dual Shock 2(R)", ilPeripheralType_DualShock2},
    {"Digital Controller", ilPeripheralType_DigitalController},
    {"Joystick", ilPeripheralType_Joystick},
    {"NeGcon(R)", ilPeripheralType_NeGcon},
    {"Namco(R) Gun", ilPeripheralType_Gun},
    {"MemoryCard", ilPeripheralType_MemoryCard},
    {"SteeringWheel", ilPeripheralType_SteeringWheel},
};

// The C library's atoi as the console has it (32-bit long): leading blanks, a sign, digits, and a number
// too large for an int saturates instead of being undefined.
int PeripheralConfigAtoi(const char* text) {
  // Parsing into a wider type makes the range tests possible: "3000000000" becomes 2147483647.
  // Text without a leading number gives 0.
  long long value = std::strtoll(text, nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

// A minus sign fails the test, so negative types aren't accepted. Empty text passes.
bool PeripheralConfigAllDigits(const qorString& text) {
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

ilPeripheralConfig::ilPeripheralConfig() : m_type(ilPeripheralType_Unknown) {}

ilPeripheralConfig::ilPeripheralConfig(ilPeripheralType type) : m_type(type) {}

ilPeripheralConfig::~ilPeripheralConfig() = default;

// Reading looks types up by name and writing looks names up by type in this one table, so the two
// directions can't drift apart. The table is never freed, so the reference stays valid.
const ilSymbolicMapping& ilPeripheralConfig::NameToType() {
  // Made on first use: a static table would allocate its strings before the heap starts.
  static ilSymbolicMapping* table = [] {
    auto* names = new ilSymbolicMapping;
    for (const PeripheralTypeName& entry : kPeripheralTypeNames)
      names->insert(qorString(entry.name), static_cast<unsigned>(entry.type));
    return names;
  }();
  return *table;
}

// On true, the serialiser stands before a matching block that hasn't been opened yet. False means
// an error, the end of the data or of the enclosing block, or no further block type.
bool ilPeripheralConfig::SkipIncorrectOSBlocks(pkSerialiser& serialiser) {
  while (true) {
    if (!serialiser.Good() || serialiser.Eof() || serialiser.BlockEnded()) return false;
    const qorString type = serialiser.PeekBlockType();
    if (type.empty()) return false;
    if (type == kPeripheralConfigBlock) return true;
    serialiser.SkipBlock();
  }
}

pkSerialiser& ilPeripheralConfig::Serialise(pkSerialiser& serialiser, ilConfigSymbolicMapping* symbols) {
  if (!serialiser.Input()) {
    SerialiseOut(serialiser, symbols);
    return serialiser;
  }
  if (!SkipIncorrectOSBlocks(serialiser)) {
    // The mappings are left as they were; the unknown type is what tells the caller that nothing
    // was loaded.
    m_type = ilPeripheralType_Unknown;
    return serialiser;
  }
  qorString instance;
  serialiser.BeginBlock(kPeripheralConfigBlock, &instance);
  unsigned named = 0;
  // "Joystick" is found by name, "7" becomes type 7, and other text gives the unknown type. The
  // block is still read to its end in each case, which keeps the serialiser in step.
  if (NameToType().Find(instance, named)) {
    m_type = static_cast<ilPeripheralType>(named);
  } else if (PeripheralConfigAllDigits(instance)) {
    m_type = static_cast<ilPeripheralType>(PeripheralConfigAtoi(instance.c_str()));
  } else {
    m_type = ilPeripheralType_Unknown;
  }
  SerialiseFlagsIn(serialiser, kPeripheralConfigButtonsComment, m_buttonMapping,
                   symbols ? &symbols->Buttons() : nullptr);
  SerialiseFlagsIn(serialiser, kPeripheralConfigAxesComment, m_axisMapping, symbols ? &symbols->Axes() : nullptr);
  serialiser.EndBlock(kPeripheralConfigBlock);
  // Moves past foreign blocks behind this one, so the next read starts at a matching block or at
  // the end. The result isn't needed here.
  SkipIncorrectOSBlocks(serialiser);
  return serialiser;
}

void ilPeripheralConfig::SerialiseFlagsIn(pkSerialiser& serialiser, const char* comment, ilSymbolicMapping& mapping,
                                          const ilSymbolicMapping* symbols) {
  int count = 0;
  serialiser.Serialise(count);
  serialiser.Comment(comment);
  // A damaged count would otherwise go on reading nothing for up to 2^31 rounds.
  for (int i = 0; i < count && serialiser.Good(); ++i) {
    qorString name;
    serialiser.StringData(name);
    unsigned value = 0;
    if (serialiser.Binary() || !symbols) {
      serialiser.Serialise(value);
    } else {
      qorString word;
      serialiser.Word(word);
      // Symbols come first, then numbers: "64" gives 64. A word that is neither gives 0, which
      // counts as not mapped for a button.
      if (!symbols->Find(word, value)) value = static_cast<unsigned>(PeripheralConfigAtoi(word.c_str()));
    }
    serialiser.TextNewLine();
    // The reads above may have failed midway, and a half-read entry must not get into the table.
    if (serialiser.Good()) mapping.insert(name, value);
  }
}

void ilPeripheralConfig::SerialiseOut(pkSerialiser& serialiser, ilConfigSymbolicMapping* symbols) const {
  qorString instance;
  // A type without a name is written as its number, such as "7", which the reader accepts as all
  // digits.
  if (!NameToType().FindName(static_cast<unsigned>(m_type), instance))
    instance = qorString(std::to_string(m_type).c_str());
  serialiser.BeginBlock(kPeripheralConfigBlock, &instance);
  SerialiseFlagsOut(serialiser, kPeripheralConfigButtonsComment, m_buttonMapping,
                    symbols ? &symbols->Buttons() : nullptr);
  SerialiseFlagsOut(serialiser, kPeripheralConfigAxesComment, m_axisMapping, symbols ? &symbols->Axes() : nullptr);
  serialiser.EndBlock(kPeripheralConfigBlock);
}

void ilPeripheralConfig::SerialiseFlagsOut(pkSerialiser& serialiser, const char* comment,
                                           const ilSymbolicMapping& mapping, const ilSymbolicMapping* symbols) {
  // The serialiser calls are the same ones used for reading and take variables they could write
  // to, so the count, names and values are passed as local copies.
  int count = static_cast<int>(mapping.size());
  serialiser.Serialise(count);
  // The reader meets this text with its Comment call, so both sides use the same constant.
  serialiser.TextFormatting(" // ");
  serialiser.TextFormatting(comment);
  serialiser.TextNewLine();
  for (const auto& entry : mapping) {
    qorString name = entry.first;
    serialiser.StringData(name);
    unsigned value = entry.second;
    qorString word;
    // Text names a value by its symbol where one has it, as the reader resolves it; a number otherwise.
    if (serialiser.Binary() || !symbols || !symbols->FindName(value, word)) {
      serialiser.Serialise(value);
    } else {
      serialiser.Word(word);
    }
    serialiser.TextNewLine();
  }
}

// Names the peripheral doesn't have are skipped and don't count as failure, which lets one
// configuration serve several kinds of pad. The result is therefore true in every case.
bool ilPeripheralConfig::ApplyFlags(const ButtonsByName& buttonsByName, const AxesByName& axesByName,
                                    AxesById& axesById) const {
  for (const auto& mapping : m_buttonMapping) {
    auto button = buttonsByName.find(mapping.first);
    if (button != buttonsByName.end()) button->second->SetFlag(mapping.second);
  }
  for (const auto& mapping : m_axisMapping) {
    auto axis = axesByName.find(mapping.first);
    if (axis == axesByName.end()) continue;
    axis->second->SetFlag(mapping.second);
    // If two axes are given the same id, the later one is found under it, though both carry the
    // flag. Entries the caller left in the map stay unless their id is mapped again.
    axesById[mapping.second] = axis->second;
  }
  return true;
}
