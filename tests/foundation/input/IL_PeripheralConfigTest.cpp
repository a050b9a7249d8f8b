/*
 * Checks how peripheral configurations are read from and written to the text and binary forms.
 * Most tests build a file in memory, wrap it in a reader that yields one configuration per call,
 * and compare the type and the two name-to-value mappings that come out. The type comes from the
 * block's instance name, and values may be numbers or, in text, symbols looked up separately for
 * buttons and axes. Bad input is covered as well: some of it is tolerated, while a block that does
 * not close where it should ends the process.
 */
#include "foundation/input/IL_PeripheralConfig.h"

#include "files/PK_BinaryMemoryInputStream.h"
#include "files/PK_Serialiser.h"
#include "files/PK_TextMemoryInputStream.h"
#include "foundation/input/IL_ConfigSymbolicMapping.h"
#include "tests/support/TS_SerialiserWriter.h"
#include "tests/support/TS_WritingSerialiser.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Reads configurations from one file the way the input manager does: one call per configuration.
class ConfigFile {
 public:
  // The streams are given a pointer into m_bytes, not into the argument, so the bytes live as long
  // as this object. The stream has to exist before the serialiser built on it.
  ConfigFile(const std::string& bytes, bool binary) : m_bytes(bytes) {
    if (binary)
      m_stream = new pkBinaryMemoryInputStream(m_bytes.data(), static_cast<int>(m_bytes.size()));
    else
      m_stream = new pkTextMemoryInputStream(m_bytes.data(), static_cast<int>(m_bytes.size()), false);
    m_serialiser = new pkSerialiser(*m_stream);
  }
  // The serialiser refers to the stream and is therefore deleted first.
  ~ConfigFile() {
    delete m_serialiser;
    delete m_stream;
  }
  // The serialiser keeps its position between calls, so each call goes on behind the block read
  // last. When no further block fits, the configuration comes back with type -1.
  ilPeripheralConfig Next(ilConfigSymbolicMapping* symbols = nullptr) {
    ilPeripheralConfig config;
    config.Serialise(*m_serialiser, symbols);
    return config;
  }
  pkSerialiser& serialiser() { return *m_serialiser; }

 private:
  std::string m_bytes;
  pkStream* m_stream;
  pkSerialiser* m_serialiser;
};

// Starts from a value that the tests never expect. A missing name then fails the caller's
// comparison too, and cannot pass for a real 0.
unsigned Value(const ilSymbolicMapping& mapping, const char* name) {
  unsigned value = 0xDEAD;
  EXPECT_TRUE(mapping.Find(qorString(name), value)) << name;
  return value;
}

// One configuration block: buttons then axes, values as words (numbers or symbols).
void WriteConfig(ts::SerialiserWriter& w, const std::string& type, const std::string& instance,
                 const std::vector<std::pair<std::string, std::string>>& buttons,
                 const std::vector<std::pair<std::string, std::string>>& axes, bool binary) {
  w.BeginBlock(type, &instance);
  // The order is part of the format: the button count and entries come first, then the axis count
  // and entries. An empty list still writes its count of 0.
  for (const auto* list : {&buttons, &axes}) {
    w.Text("\t").Int(static_cast<int>(list->size()));
    w.Text(" // ").Text(list == &buttons ? "Number of button mappings" : "Number of axis mappings").NewLine();
    for (const auto& entry : *list) {
      w.Text("\t").String(entry.first);
      // The binary form stores a number, the text form the word as it stands. With base 0, stoul
      // takes "64" as decimal and "0x100" as hexadecimal, but throws on a word like "Jump", so
      // symbols can be used only with text.
      if (binary)
        w.UInt(static_cast<unsigned>(std::stoul(entry.second, nullptr, 0)));
      else
        w.Word(entry.second);
      w.NewLine();
    }
  }
  w.EndBlock();
}

}  // namespace

TEST(ilPeripheralConfig, InstanceNamesGiveTheType) {
  // An instance made up only of digits is the type number itself, and a known name maps to its
  // type. Names are case-sensitive, and a stray letter or a minus sign gives -1. The empty string
  // gives 0, and a number too large for an int stops at 2147483647.
  struct Case {
    const char* instance;
    int type;
  } cases[] = {{"3", 3},
               {"Joystick", 3},
               {"Dual Shock(R)", 0},
               {"Dual Shock 2(R)", 1},
               {"Namco(R) Gun", 5},
               {"SteeringWheel", 9},
               {"12", 12},
               {"", 0},
               {"joystick", -1},
               {"3a", -1},
               {"-3", -1},
               {"99999999999", 2147483647}};
  for (const Case& c : cases) {
    ts::SerialiserWriter w(false);
    WriteConfig(w, "PeripheralConfigPlaystation2", c.instance, {}, {}, false);
    ConfigFile file(w.Bytes(), false);
    EXPECT_EQ(file.Next().Type(), c.type) << '"' << c.instance << '"';
  }
  EXPECT_EQ(ilPeripheralConfig(ilPeripheralType_NeGcon).Type(), ilPeripheralType_NeGcon);
}

TEST(ilPeripheralConfig, OtherPlatformsAreSkippedBetweenConfigurations) {
  for (bool binary : {false, true}) {
    ts::SerialiserWriter w(binary);
    // Blocks for other platforms stand before and between the two wanted ones, and they have
    // entries of their own. Skipping must pass over their whole content, or the next header would
    // not be found.
    WriteConfig(w, "PeripheralConfigPC", "Keyboard", {{"Cross", "7"}}, {}, binary);
    WriteConfig(w, "PeripheralConfigPlaystation2", "Joystick", {{"Cross", "64"}, {"Start", "8"}}, {{"Left X", "256"}},
                binary);
    WriteConfig(w, "PeripheralConfigXbox", "Pad", {{"A", "1"}}, {{"B", "2"}}, binary);
    WriteConfig(w, "PeripheralConfigPlaystation2", "Dual Shock 2(R)", {{"Cross", "128"}}, {}, binary);
    ConfigFile file(w.Bytes(), binary);
    ilPeripheralConfig first = file.Next();
    EXPECT_EQ(first.Type(), ilPeripheralType_Joystick);
    EXPECT_EQ(first.ButtonMapping().size(), 2u);
    // The file says 64 in decimal, which is 0x40. Likewise 256 is 0x100 and 128 is 0x80.
    EXPECT_EQ(Value(first.ButtonMapping(), "Cross"), 0x40u);
    EXPECT_EQ(Value(first.ButtonMapping(), "Start"), 8u);
    EXPECT_EQ(Value(first.AxisMapping(), "Left X"), 0x100u);
    ilPeripheralConfig second = file.Next();
    EXPECT_EQ(second.Type(), ilPeripheralType_DualShock2) << (binary ? "binary" : "text");
    EXPECT_EQ(Value(second.ButtonMapping(), "Cross"), 0x80u);
    EXPECT_TRUE(file.serialiser().Good());
    // All four blocks are used up by now, so this call finds nothing and leaves the type unknown.
    EXPECT_EQ(file.Next().Type(), ilPeripheralType_Unknown) << "no more";
  }
}

TEST(ilPeripheralConfig, ValuesMayBeSymbols) {
  ilConfigSymbolicMapping symbols;
  symbols.ButtonSymbol(qorString("Jump"), 0x4);
  symbols.ButtonSymbol(qorString("Fire"), 0x8);
  symbols.AxisSymbol(qorString("Steer"), 0x200);
  ts::SerialiserWriter w(false);
  // Covers each way a value can resolve: a symbol of the right kind, one of the wrong kind, a word
  // that is nothing at all, a plain number, and one name given twice. R1 is first Jump (4) and
  // then Fire (8), so it ends as 8.
  WriteConfig(w, "PeripheralConfigPlaystation2", "Dual Shock(R)",
              {{"Cross", "Jump"},
               {"Square", "Fire"},
               {"Circle", "Steer"},
               {"Triangle", "Nothing"},
               {"L1", "12"},
               {"R1", "Jump"},
               {"R1", "Fire"}},
              {{"Left X", "Steer"}, {"Left Y", "Jump"}}, false);
  ConfigFile file(w.Bytes(), false);
  ilPeripheralConfig config = file.Next(&symbols);
  EXPECT_EQ(Value(config.ButtonMapping(), "Cross"), 0x4u);
  EXPECT_EQ(Value(config.ButtonMapping(), "Square"), 0x8u);
  EXPECT_EQ(Value(config.ButtonMapping(), "Circle"), 0u) << "axis symbols do not resolve buttons";
  EXPECT_EQ(Value(config.ButtonMapping(), "Triangle"), 0u) << "neither symbol nor number";
  EXPECT_EQ(Value(config.ButtonMapping(), "L1"), 12u);
  EXPECT_EQ(Value(config.ButtonMapping(), "R1"), 0x8u) << "the last of a name wins";
  EXPECT_EQ(Value(config.AxisMapping(), "Left X"), 0x200u);
  // "Jump" is a button symbol only, so as an axis value it resolves to 0, the mirror image of
  // "Steer" on a button.
  EXPECT_EQ(Value(config.AxisMapping(), "Left Y"), 0u);
  EXPECT_TRUE(file.serialiser().Good());
}

TEST(ilPeripheralConfig, AButtonNamedTwiceKeepsItsLastValueInBothForms) {
  for (bool binary : {false, true}) {
    ts::SerialiserWriter w(binary);
    WriteConfig(w, "PeripheralConfigPlaystation2", "Dual Shock(R)", {{"R1", "5"}, {"Cross", "1"}, {"R1", "9"}},
                {{"Left X", "0x100"}, {"Left X", "0x300"}}, binary);
    ConfigFile file(w.Bytes(), binary);
    ilPeripheralConfig config = file.Next();
    // Three entries were written, but the two for R1 fall together, so the mapping holds two. The
    // later 9 replaces the 5.
    EXPECT_EQ(config.ButtonMapping().size(), 2u) << "binary " << binary;
    EXPECT_EQ(Value(config.ButtonMapping(), "R1"), 9u) << "binary " << binary;
    EXPECT_EQ(Value(config.ButtonMapping(), "Cross"), 1u) << "binary " << binary;
    EXPECT_EQ(config.AxisMapping().size(), 1u) << "binary " << binary;
    EXPECT_EQ(Value(config.AxisMapping(), "Left X"), 0x300u) << "binary " << binary;
    EXPECT_TRUE(file.serialiser().Good()) << "binary " << binary;
  }
}

TEST(ilPeripheralConfig, AFileWithoutThisPlatformGivesTypeMinusOne) {
  ts::SerialiserWriter w(false);
  // The instance "Joystick" would be a valid type, but it sits in a block for another platform and
  // must not be picked up.
  WriteConfig(w, "PeripheralConfigPC", "Joystick", {{"Cross", "1"}}, {}, false);
  ConfigFile file(w.Bytes(), false);
  ilPeripheralConfig config = file.Next();
  EXPECT_EQ(config.Type(), ilPeripheralType_Unknown);
  EXPECT_TRUE(config.ButtonMapping().empty());
}

TEST(ilPeripheralConfig, NegativeCountReadsNothing) {
  // The count of -2 acts like 0: no entry is read and the axis count after it is still found in
  // its place. The type is known from the header and stays.
  const std::string text =
      "~PeripheralConfigPlaystation2 \"Joystick\"\n{\n\t-2 // Number of button mappings\n"
      "\t0 // Number of axis mappings\n}\n";
  ConfigFile file(text, false);
  ilPeripheralConfig config = file.Next();
  EXPECT_EQ(config.Type(), ilPeripheralType_Joystick);
  EXPECT_TRUE(config.ButtonMapping().empty());
  EXPECT_TRUE(file.serialiser().Good());
}

TEST(ilPeripheralConfigDeathTest, TruncatedOrOvercountedBlocksEndInTheFatalError) {
  // The first text promises two entries and ends after one, without the closing brace. The second
  // promises two billion and holds one, so the reader has to stop at the mismatch and not run
  // through the count.
  const std::string truncated =
      "~PeripheralConfigPlaystation2 \"Joystick\"\n{\n\t2 // Number of button mappings\n\t\"Cross\" 1\n";
  const std::string overcounted =
      "~PeripheralConfigPlaystation2 \"Joystick\"\n{\n\t2000000000 // Number of button mappings\n"
      "\t\"Cross\" 1\n\t0 // Number of axis mappings\n}\n";
  for (const std::string* text : {&truncated, &overcounted}) {
    // The statement runs in a child process, so the exit with code 1 does not end the test
    // program, and the second text is tried as well.
    EXPECT_EXIT(
        {
          ConfigFile file(*text, false);
          file.Next();
        },
        ::testing::ExitedWithCode(1), "Bad data in .*: block not closed by \"}\"");
  }
}

TEST(ilPeripheralConfig, ApplyFlagsInNameOrderSkippingUnknownNames) {
  ilPeripheralConfig config(ilPeripheralType_DualShock);
  config.ButtonMapping().insert(qorString("Ghost"), 1);
  config.AxisMapping().insert(qorString("Phantom"), 2);
  ilPeripheralConfig::ButtonsByName buttons;
  ilPeripheralConfig::AxesByName axes;
  ilPeripheralConfig::AxesById byId;
  // Neither name exists in the empty maps. That is no error: the call still succeeds, and no axis
  // is entered by id.
  EXPECT_TRUE(config.ApplyFlags(buttons, axes, byId));
  EXPECT_TRUE(byId.empty());
  EXPECT_EQ(ilPeripheralConfig::NameToType().size(), 8u);
}

// Written to an output serialiser, a configuration reads back the same in both forms; the text names values
// by their symbols where the symbols have them (buttons by button symbols, axes by axis symbols) and gives
// numbers for the rest, and an unnamed type goes by its number.
TEST(ilPeripheralConfig, WrittenConfigurationsReadBackTheSame) {
  ilConfigSymbolicMapping symbols;
  symbols.ButtonSymbol(qorString("JUMP"), 0x4);
  symbols.AxisSymbol(qorString("STEER"), 0x200);
  ilPeripheralConfig original(ilPeripheralType_DualShock2);
  original.ButtonMapping().insert(qorString("Cross"), 0x4);
  original.ButtonMapping().insert(qorString("Circle"), 0x200);  // an axis symbol's value: a number for a button
  original.AxisMapping().insert(qorString("Left X"), 0x200);
  // Type 7 has no name, so its instance is written as "7" and comes back through the rule for
  // digits.
  ilPeripheralConfig numbered(static_cast<ilPeripheralType>(7));
  numbered.AxisMapping().insert(qorString("Wheel"), 3);
  for (const bool binary : {false, true}) {
    SCOPED_TRACE(binary);
    tsWritingSerialiser writer(binary);
    original.Serialise(writer, &symbols);
    numbered.Serialise(writer, &symbols);
    // Only the text form contains words to search for. In it 0x200 appears as decimal 512 where no
    // button symbol matches.
    if (!binary) {
      EXPECT_NE(writer.Bytes().find("\"Cross\" JUMP"), std::string::npos) << writer.Bytes();
      EXPECT_NE(writer.Bytes().find("\"Circle\" 512"), std::string::npos) << writer.Bytes();
      EXPECT_NE(writer.Bytes().find("\"Left X\" STEER"), std::string::npos) << writer.Bytes();
      EXPECT_NE(writer.Bytes().find("~PeripheralConfigPlaystation2 \"7\""), std::string::npos) << writer.Bytes();
    }
    // Both configurations were written to one output, so two calls on one reader return them in
    // that order. The same symbols are passed in so that JUMP and STEER turn back into 0x4 and
    // 0x200.
    ConfigFile file(writer.Bytes(), binary);
    const ilPeripheralConfig first = file.Next(&symbols);
    EXPECT_EQ(first.Type(), ilPeripheralType_DualShock2);
    EXPECT_EQ(first.ButtonMapping().size(), 2u);
    EXPECT_EQ(Value(first.ButtonMapping(), "Cross"), 0x4u);
    EXPECT_EQ(Value(first.ButtonMapping(), "Circle"), 0x200u);
    EXPECT_EQ(Value(first.AxisMapping(), "Left X"), 0x200u);
    const ilPeripheralConfig second = file.Next(&symbols);
    EXPECT_EQ(second.Type(), 7);
    EXPECT_EQ(Value(second.AxisMapping(), "Wheel"), 3u);
    EXPECT_TRUE(file.serialiser().Good());
  }
}
