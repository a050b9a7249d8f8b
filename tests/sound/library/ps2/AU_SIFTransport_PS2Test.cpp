/*
 * Checks the wire format between the sound library and its driver. A transport begins a command,
 * writes arguments into the commander's shared buffer, reserves room for results, executes, and
 * then reads the results back. The tests look at the raw bytes in that buffer, at the sizes the
 * fake driver received, and at what the fake decodes from them. The commander must be started
 * first, which the fixture does in SetUp().
 */
#include "sound/library/ps2/AU_SIFTransport_PS2.h"

#include "platform/ee/EE_Memory.h"
#include "sound/library/ps2/AU_SIFCommander.h"
#include "tests/sound/TS_FakeSoundRpc.h"
#include "tests/sound/TS_SoundSystem.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace {

struct SIFTransport : ::testing::Test {
  tsSoundSystem sound;
  tsFakeSoundDriver& driver = tsFakeSoundDriver::Instance();
  void SetUp() override { auSIFCommander::Startup(); }
  // Valid only once a command has been executed, since back() needs a non-empty call log.
  const tsSoundCall& LastCall() const { return driver.calls.back(); }
};

// The transfer size is rounded up to a multiple of 64, so one byte of arguments sends 64. With no
// arguments or no results the size stays 0 and the pointer is null.
TEST_F(SIFTransport, SizesAreRoundedToSixtyFourAndEmptyBuffersAreNull) {
  auSIFTransport_PS2 one(auSIFTransportMode_Immediate);
  one.BeginCommand(auSIFCommand_Master_SetOptions);
  one << true;
  one.ExecuteCommand();
  EXPECT_EQ(one.GetArgumentSize(), 1);
  EXPECT_EQ(LastCall().sendSize, 64);
  EXPECT_FALSE(LastCall().argumentsNull);
  EXPECT_TRUE(LastCall().resultsNull);
  EXPECT_EQ(LastCall().receiveSize, 0);
  EXPECT_TRUE(one.IsExecuted());
  // No results: the call returned while the driver still works on it.
  EXPECT_EQ(auSIFCommander::GetCommandWaitProfile(auSIFCommand_Master_SetOptions).callCount, 0);

  auSIFTransport_PS2 none(auSIFTransportMode_Immediate);
  none.BeginCommand(auSIFCommand_Master_SilenceVoices);
  none.ExecuteCommand();
  EXPECT_TRUE(LastCall().argumentsNull);
  EXPECT_EQ(LastCall().sendSize, 0);
  EXPECT_EQ(auSIFCommander::GetCommandWaitProfile(auSIFCommand_Master_SetOptions).callCount, 1)
      << "the next call waited for the previous one";
}

// Numbers are little-endian and aligned to their own size, so an int after a one-byte bool starts
// at offset 4. A string is a 2-byte length followed by its characters, so "abc" takes 5 bytes and
// the next bool goes straight to offset 5.
TEST_F(SIFTransport, ArgumentsFollowTheEncodingRules) {
  struct Case {
    const char* what;
    std::function<void(auSIFTransport_PS2&)> write;
    std::vector<std::uint8_t> bytes;
  };
  const Case cases[] = {
      {"empty string", [](auSIFTransport_PS2& t) { t << qorString(); }, {0, 0}},
      {"bool then int aligns to 4", [](auSIFTransport_PS2& t) { t << true << 7; }, {1, 0, 0, 0, 7, 0, 0, 0}},
      {"bool then short aligns to 2",
       [](auSIFTransport_PS2& t) { t << false << static_cast<unsigned short>(0x1234); },
       {0, 0, 0x34, 0x12}},
      {"string without terminator or padding",
       [](auSIFTransport_PS2& t) { t << qorString("abc") << true; },
       {3, 0, 'a', 'b', 'c', 1}},
      {"float", [](auSIFTransport_PS2& t) { t << 1.0f; }, {0, 0, 0x80, 0x3F}},
  };
  for (const Case& c : cases) {
    // Skipped bytes are not written: start from a cleared buffer.
    std::memset(auSIFCommander::FetchArgumentsAddress(), 0, 64);
    auSIFTransport_PS2 t(auSIFTransportMode_Immediate);
    t.BeginCommand(auSIFCommand_QOR_Pakkel_Command);
    c.write(t);
    EXPECT_EQ(t.GetArgumentSize(), static_cast<int>(c.bytes.size())) << c.what;
    // The command is never executed; the arguments already lie in the shared buffer as they are
    // written.
    const auto* base = static_cast<const std::uint8_t*>(auSIFCommander::FetchArgumentsAddress());
    EXPECT_EQ(std::vector<std::uint8_t>(base, base + c.bytes.size()), c.bytes) << c.what;
  }
}

TEST_F(SIFTransport, PointersTravelAsBusAddresses) {
  void* buffer = tsAllocateLow(64);
  auSIFTransport_PS2 t(auSIFTransportMode_Immediate);
  t.BeginCommand(auSIFCommand_Sys_Startup);
  t << static_cast<const void*>(buffer);
  std::uint32_t word;
  std::memcpy(&word, auSIFCommander::FetchArgumentsAddress(), 4);
  EXPECT_EQ(word, platform::ee::BusAddress(buffer));
}

TEST_F(SIFTransport, ResultStringsTakeTheirLengthAndAFixedField) {
  driver.banks["a.tlb"] = {"Kick5", "Snare"};
  driver.loaded[7] = "a.tlb";
  auSIFTransport_PS2 t(auSIFTransportMode_Immediate);
  t.BeginCommand(auSIFCommand_ToneLibrary_Query);
  t << 7 << 3 << 0 << 0;
  // Room for results must be reserved before the command runs, because it sets the receive size.
  // The string takes 2 + 128 = 130 bytes, the int moves up to 132 and ends at 136, and 136 rounds
  // up to 192.
  t.Require<qorString>();
  t.Require<int>();
  EXPECT_EQ(t.GetRequiredResultSize(), 2 + 128 + 4 + 2) << "the int aligns to 4 after the 130-byte string";
  t.ExecuteCommand();
  EXPECT_EQ(LastCall().receiveSize, 192);
  qorString name;
  t >> name;
  EXPECT_EQ(name, "Kick5");
}

TEST_F(SIFTransport, TheDriverDecodesWhatTheLibraryEncodes) {
  auSIFTransport_PS2 t(auSIFTransportMode_Immediate);
  t.BeginCommand(auSIFCommand_QOR_Pakkel_Command);
  t << 1 << qorString("sounde.zip") << qorString("");
  t.ExecuteCommand();
  ASSERT_EQ(driver.zipCommands.size(), 1u);
  // The empty third argument still arrives as a string of its own, which leaves the trailing
  // colon.
  EXPECT_EQ(driver.zipCommands[0], "1:sounde.zip:");
}

TEST_F(SIFTransport, CommandNames) {
  EXPECT_STREQ(auSIFCommander::GetCommandName(auSIFCommand_Sys_NOP), "Sys_NOP");
  EXPECT_STREQ(auSIFCommander::GetCommandName(auSIFCommand_ToneLibrary_Query), "ToneLibrary_Query");
  EXPECT_STREQ(auSIFCommander::GetCommandName(auSIFCommand_QOR_Pakkel_Command), "QOR_Pakkel_Command");
  // Numbers outside the name table, above or below, give a fixed text instead of an out-of-range
  // read.
  EXPECT_STREQ(auSIFCommander::GetCommandName(static_cast<auSIFCommand>(41)), "<unknown>");
  EXPECT_STREQ(auSIFCommander::GetCommandName(static_cast<auSIFCommand>(-1)), "<unknown>");
}

TEST_F(SIFTransport, OverrunsOfEitherBufferAreFatal) {
  // The 2-byte length and 16126 characters end at exactly 16128, which is accepted. That offset is
  // already a multiple of 4, so the int needs no padding and is the first argument to pass the
  // end.
  EXPECT_EXIT(
      {
        auSIFTransport_PS2 t(auSIFTransportMode_Immediate);
        t.BeginCommand(auSIFCommand_QOR_Pakkel_Command);
        t << qorString(std::string(16126, 'x').c_str()) << 5;
      },
      ::testing::ExitedWithCode(1), "QOR_Pakkel_Command: argument of 4 bytes at offset 16128 passes its buffer");
  // The length comes from the driver, so it is checked when the string is read and not when the
  // room for it is reserved.
  EXPECT_EXIT(
      {
        driver.banks["long.tlb"] = {std::string(200, 'n')};
        driver.loaded[7] = "long.tlb";
        auSIFTransport_PS2 t(auSIFTransportMode_Immediate);
        t.BeginCommand(auSIFCommand_ToneLibrary_Query);
        t << 7 << 3 << 0 << 0;
        t.Require<qorString>();
        t.ExecuteCommand();
        // The fake writes the length as it is: 200, more than the 128-byte field.
        qorString name;
        t >> name;
      },
      ::testing::ExitedWithCode(1), "ToneLibrary_Query: result string of 200 bytes");
}

}  // namespace
