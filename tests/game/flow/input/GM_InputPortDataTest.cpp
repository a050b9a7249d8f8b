// A controller port's recorded and random input: the episode's "InputData_N.bcd" played back record by
// record (frame, button word, announced axes), cut and out-of-order files, parts that are not recorded, the
// random source; and, with a pad in the port, pressure buttons read as axes and the activity check.
#include "game/flow/input/GM_InputPortData.h"

#include "foundation/input/IL_DualShockPlaystation2.h"
#include "game/flow/input/GM_InputConfigUtil.h"
#include "game/flow/input/GM_InputManager.h"
#include "game/flow/input/GM_InputRandom.h"
#include "game/flow/input/GM_InputRecordFormat.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_Options.h"
#include "graphics/device/GX_PerformanceManager.h"
#include "platform/pad/PAD_Library.h"
#include "platform/pad/PAD_State.h"
#include "tests/support/TS_Input.h"
#include "tests/support/TS_PadSource.h"
#include "tests/support/TS_ProcessState.h"
#include "tests/support/TS_SymbolMaps.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tools/input/TL_InputRecord.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace inputPortDataTest {

// Commands of configuration A: the left stick's y and x (axes 1 and 0), jump on L1, cross, and 64 on L3 (a
// part the recording leaves out), 69 on the right stick's y (axis 3).
constexpr int kMoveY = 41;
constexpr int kMoveX = 42;
constexpr int kJump = 47;
constexpr int kCross = 7;
constexpr int kOnL3 = 64;
constexpr int kLookY = 69;

// Lays the word out low byte first, whatever the machine's own order: 0x80000004 becomes 04 00 00
// 80.
std::string Word(std::uint32_t word) {
  std::string bytes;
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((word >> (8 * i)) & 0xFFu));
  return bytes;
}

// Copies the bit pattern and does not convert the value: 1.0f is 0x3F800000 and is written as 00
// 00 80 3F.
std::string Float(float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return Word(bits);
}

// Turns lines of frame, buttons and the axes 0 to 3 into record bytes. A "-" leaves that field out
// of the record, while "none" records that no button is held. A conversion error fails the test
// with its message but does not stop it.
std::string Converted(const std::string& text) {
  std::string bytes;
  std::string error;
  EXPECT_TRUE(tl::ConvertInputRecord(text, bytes, error)) << error;
  return bytes;
}

// Plays records through a bare port, with no manager and no pad. A test writes its file with
// Serve, calls StartPlayback, and then calls Update once for each frame. The process state is
// reset before and after, so neither the episode nor the random generator carries over from one
// test to the next.
class InputPlayback : public ::testing::Test {
 protected:
  void SetUp() override {
    tsResetProcessState();
    gmInputConfigUtil::InitConfigMaps();
    gmInputPortData::Setup();
    m_port.m_configuration = 0;
  }
  void TearDown() override { tsResetProcessState(); }

  // The bytes as slot `slot`'s file in the episode's directory.
  void Serve(const std::string& bytes, int slot = 0) {
    // The directory name is used as it comes, with no separator added before the file name.
    const std::string directory(gmMetaGame::GetEpisodeData()->GetEpisodeDirectoryName());
    m_root.Write(directory + "InputData_" + std::to_string(slot) + ".bcd", bytes);
  }

  tsTempDataRoot m_root;
  gmInputPortData m_port;
};

TEST_F(InputPlayback, AFrameZeroRecordAppliesOnTheFirstUpdateAndLaterOnesOnTheirFrame) {
  Serve(Converted("0 L1 0.25 -0.5 - -\n3 none - - 1 -\n"));
  m_port.StartPlayback(0, false);
  EXPECT_EQ(m_port.m_mode, unsigned{gmInputPortData::Mode_Playback});
  EXPECT_FALSE(m_port.IsDown(kJump)) << "nothing before the first update";
  // The first update is frame 0, so the record for frame 3 takes effect on the fourth.
  m_port.Update();
  EXPECT_TRUE(m_port.IsDown(kJump));
  EXPECT_TRUE(m_port.WasPressed(kJump));
  EXPECT_EQ(m_port.GetAxis(kMoveX), 0.25f);
  EXPECT_EQ(m_port.GetAxis(kMoveY), -0.5f);
  for (int frame = 1; frame < 3; ++frame) {
    m_port.Update();
    EXPECT_TRUE(m_port.IsDown(kJump)) << frame;
    EXPECT_FALSE(m_port.WasPressed(kJump)) << "held, no new edge at " << frame;
  }
  m_port.Update();  // frame 3
  EXPECT_FALSE(m_port.IsDown(kJump));
  EXPECT_TRUE(m_port.WasReleased(kJump));
  EXPECT_EQ(m_port.GetAxis(70), 1.0f) << "axis 2 (right stick x, command 70)";
  EXPECT_EQ(m_port.GetAxis(kMoveX), 0.25f) << "an axis the record leaves out keeps its value";
  EXPECT_EQ(m_port.GetCurrentInput().frame, 3u);
}

TEST_F(InputPlayback, AnAxisOnlyHeaderLeavesTheButtonsAndTheOtherAxes) {
  // The second line has "-" for its buttons, so the record carries no button word and Cross and L1
  // stay held; "none" would have released them.
  Serve(Converted("0 Cross+L1 0.5 0.5 0.5 0.5\n1 - - - - -0.75\n"));
  m_port.StartPlayback(0, false);
  m_port.Update();
  m_port.Update();
  EXPECT_TRUE(m_port.IsDown(kCross));
  EXPECT_TRUE(m_port.IsDown(kJump));
  EXPECT_EQ(m_port.GetAxis(kLookY), -0.75f);
  EXPECT_EQ(m_port.GetAxis(kMoveX), 0.5f);
  EXPECT_EQ(m_port.GetAxis(kMoveY), 0.5f);
}

// The header 0xF8000000 has its five top bits set: bit 31 announces the button word and bits 30 to
// 27 the axes 0 to 3. The bits below hold the frame, here 0.
TEST_F(InputPlayback, APartThatIsNotRecordedIsNeverDownAndReadsZero) {
  // Every bit of the button word set, and all four axes at full.
  Serve(Word(0xF8000000u) + Word(0xFFFFFFFFu) + Float(1.0f) + Float(1.0f) + Float(1.0f) + Float(1.0f));
  m_port.StartPlayback(0, false);
  m_port.Update();
  EXPECT_TRUE(m_port.IsDown(kCross));
  EXPECT_FALSE(m_port.IsDown(kOnL3));
  EXPECT_FALSE(m_port.WasPressed(kOnL3));
  EXPECT_EQ(m_port.GetAxis(kOnL3), 0.0f);
  EXPECT_EQ(m_port.GetAxis(kCross), 0.0f) << "a recorded button is no recorded axis";
}

TEST_F(InputPlayback, ARecordWhoseFrameHasGoneByTakesEffectAtOnce) {
  // Frame 4 then frame 2: the second is past when it is read.
  Serve(Word(0x80000004u) + Word(gmInputRecordFormat::RecordBit(11)) + Word(0x80000002u) +
        Word(gmInputRecordFormat::RecordBit(8)) + Word(0x80000009u) + Word(0));
  m_port.StartPlayback(0, false);
  // Five updates are frames 0 to 4, and the last of them applies the L1 record. The frame-2 record
  // is already overdue by then but waits for the next update, so the two do not merge into one
  // frame.
  for (int i = 0; i < 5; ++i) m_port.Update();
  EXPECT_TRUE(m_port.IsDown(kJump)) << "frame 4 applied";
  m_port.Update();  // frame 5
  EXPECT_TRUE(m_port.IsDown(kCross)) << "the frame-2 record, read late, applies at once";
  EXPECT_FALSE(m_port.IsDown(kJump));
  // These updates are frames 6 to 9. The last record announces a button word of 0, which releases
  // Cross.
  for (int i = 6; i < 10; ++i) m_port.Update();
  EXPECT_FALSE(m_port.IsDown(kCross)) << "playback goes on to the frame-9 record";
}

TEST_F(InputPlayback, ACutRecordEndsThePlaybackAndIsNotApplied) {
  // A whole record, then a header announcing buttons and axis 0 with only the buttons there.
  Serve(Word(0xC0000000u) + Word(gmInputRecordFormat::RecordBit(11)) + Float(0.5f) + Word(0xC0000001u) +
        Word(gmInputRecordFormat::RecordBit(8)));
  m_port.StartPlayback(0, false);
  m_port.Update();
  EXPECT_TRUE(m_port.IsDown(kJump));
  EXPECT_EQ(m_port.m_mode, unsigned{gmInputPortData::Mode_Playback});
  // The header 0xC0000001 promises a button word and one float, but the file ends after the button
  // word. A record is applied whole or not at all, so Cross stays up even though its bits were
  // there.
  m_port.Update();
  EXPECT_FALSE(m_port.IsDown(kCross)) << "the cut record's buttons never apply";
  EXPECT_EQ(m_port.m_mode, unsigned{gmInputPortData::Mode_Live}) << "the stream ran out: live again";
  EXPECT_FALSE(m_port.HasPlaybackStream());
}

TEST_F(InputPlayback, RecordedAxesStayWhatASticksCanGive) {
  // The header 0x78000000 announces four axes and no button word, so the floats follow it
  // directly. 2.0 is cut to 1 and -7.0 to -1, and -0.25 passes unchanged. 0x7FC00000 is a NaN,
  // which compares false with both limits, so a plain clamp would let it through; it has to be
  // turned into 0.
  Serve(Word(0x78000000u) + Float(2.0f) + Float(-7.0f) + Word(0x7FC00000u) + Float(-0.25f));
  m_port.StartPlayback(0, false);
  m_port.Update();
  EXPECT_EQ(m_port.GetAxis(kMoveX), 1.0f);
  EXPECT_EQ(m_port.GetAxis(kMoveY), -1.0f);
  EXPECT_EQ(m_port.GetAxis(70), 0.0f) << "no number reads as centred";
  EXPECT_EQ(m_port.GetAxis(kLookY), -0.25f);
}

TEST_F(InputPlayback, AMissingFileReturnsToLiveOnTheFirstUpdate) {
  // StartPlayback does not report the missing file: the mode changes as usual, and the first
  // update, finding no stream, changes it back.
  m_port.StartPlayback(3, false);
  EXPECT_EQ(m_port.m_mode, unsigned{gmInputPortData::Mode_Playback});
  m_port.Update();
  EXPECT_EQ(m_port.m_mode, unsigned{gmInputPortData::Mode_Live});
  EXPECT_FALSE(m_port.IsDown(kJump)) << "live without a pad";
}

TEST_F(InputPlayback, RandomSlotZeroOpensNoFileAndAnotherSlotPlaysItsFile) {
  Serve(Converted("0 L1 - - - -\n"), 2);
  m_port.StartPlayback(0, true);
  // The mode is a set of flags, and random input is playback with Mode_Random added. Slot 0 then
  // needs no stream, while slot 2 plays its file even though random input was asked for.
  EXPECT_EQ(m_port.m_mode, unsigned{gmInputPortData::Mode_Playback | gmInputPortData::Mode_Random});
  EXPECT_FALSE(m_port.HasPlaybackStream());
  gmInputPortData other;
  other.m_configuration = 0;
  other.StartPlayback(2, true);
  EXPECT_TRUE(other.HasPlaybackStream());
  other.Update();
  EXPECT_TRUE(other.IsDown(kJump));
}

TEST_F(InputPlayback, RandomInputStaysInRangeAndRepeatsFromTheResetGenerator) {
  auto run = [this] {
    std::vector<float> values;
    // Each run has a new port, so whatever carries over from one run to the next must live in the
    // program's generator and not in the port.
    gmInputPortData port;
    port.m_configuration = 0;
    port.StartPlayback(0, true);
    for (int i = 0; i < 400; ++i) {
      port.Update();
      EXPECT_EQ(port.GetCurrentInput().frame, 0u);
      for (int axis = 0; axis < 4; ++axis) {
        const float v = port.GetCurrentInput().axes[axis];
        EXPECT_TRUE(v >= -1.0f && v <= 1.0f) << v;
        values.push_back(v);
      }
      values.push_back(static_cast<float>(port.GetCurrentInput().buttons));
    }
    // The counter goes up once for each update, not once for each value drawn: 400 updates give
    // 400, though every update yields four axes and a button word.
    EXPECT_EQ(port.GetRandomCallCounter(), 400u);
    EXPECT_EQ(port.m_mode, unsigned{gmInputPortData::Mode_Playback | gmInputPortData::Mode_Random})
        << "random input has no end";
    return values;
  };
  const std::vector<float> first = run();
  // A source that gave nothing but zeros would pass the range check, so at least one recorded
  // value has to differ from 0.
  bool moved = false;
  for (float v : first) moved = moved || v != 0.0f;
  EXPECT_TRUE(moved);
  const std::vector<float> goingOn = run();
  EXPECT_NE(first, goingOn) << "one generator for the program, never reseeded";
  tsResetProcessState();
  EXPECT_EQ(run(), first) << "the process-state reset puts the generator back";
}

// The input manager with a Dual Shock 2 in the first port, driven frame by frame.
class InputPortPad : public ::testing::Test {
 protected:
  void SetUp() override {
    ts::WriteSampleSymbolMaps(m_environment);
    gmInputConfigUtil::InitConfigMaps();
    gmOptions::Startup();
    m_pads.pads[0].kind = platform::pad::Kind::DualShock2;
    m_input.Startup(gmInputManagerSymbolMapConversion_TextOnly);
    m_input.SetCommandMode(2);
    // A pad needs several frames after it is found before it reports pressures, which the tests
    // below depend on. The command mode set above also becomes current at the first of these
    // frames.
    for (int i = 0; i < 12; ++i) Frame();
    ASSERT_TRUE(m_input.IsControllerConnected(0));
  }
  void TearDown() override {
    m_input.Shutdown();
    gmOptions::Shutdown();
  }
  void Frame() {
    // Counting refreshes before the update makes each call a new refresh for the manager, so
    // button edges are worked out afresh.
    gxPerformanceManager::CountDisplayRefresh();
    gxPerformanceManager::CountDisplayRefresh();
    platform::pad::SetFrame(++m_frame);
    m_input.Update(0.25f);
  }
  // The button bit and the pressure are set separately, so even a light press counts as down.
  // kPressureButtons tells which button each pressure value belongs to; all but L1 are set to 0.
  // The manager sees it at the next Frame().
  void HoldL1(std::uint8_t pressure) {
    m_pads.pads[0].buttons = platform::pad::kL1;
    for (int i = 0; i < platform::pad::kPressureCount; ++i)
      m_pads.pads[0].pressures[i] = platform::pad::kPressureButtons[i] == platform::pad::kL1 ? pressure : 0;
  }

  testsupport::PadPortEnvironment m_environment;
  testsupport::PadSource m_pads;
  gmInputManager m_input;
  unsigned m_frame = 0;
};

TEST_F(InputPortPad, APressureButtonReadsFullFromFortyPerCent) {
  struct Case {
    std::uint8_t pressure;
    float axis;
  };
  // The axis is the pressure as a share of 255, divided by 0.4 and cut at 1. 102 is 0.4 and reads
  // 1; 255 would give 2.5 and is cut to 1; 51 is 0.2 and reads 0.5.
  for (const Case& c : {Case{102, 1.0f}, Case{255, 1.0f}, Case{51, 0.5f}}) {
    HoldL1(c.pressure);
    Frame();
    EXPECT_TRUE(m_input.IsDown(0, kJump));
    EXPECT_NEAR(m_input.GetAxis(0, kJump), c.axis, 1e-6f) << int{c.pressure};
    // The comparison above allows a small error either way, so the upper limit is checked again
    // without one.
    EXPECT_LE(m_input.GetAxis(0, kJump), 1.0f);
  }
}

TEST_F(InputPortPad, TheFirstActivityCheckReportsActivityAndAConstantStickNever) {
  gmInputPortData& port = const_cast<gmInputPortData&>(m_input.GetPortData());
  gmInputPortData fresh;
  // The second port data looks at the same pad but keeps its own record of what it last saw. Its
  // first check has nothing earlier to compare with and therefore reports activity.
  fresh.m_peripheral = port.m_peripheral;
  EXPECT_TRUE(fresh.WasControllerActivityDetected()) << "the first check, nothing moving";
  EXPECT_FALSE(fresh.WasControllerActivityDetected());
  m_pads.pads[0].axes[2] = 30;
  Frame();
  EXPECT_TRUE(fresh.WasControllerActivityDetected());
  for (int i = 0; i < 3; ++i) {
    Frame();
    EXPECT_FALSE(fresh.WasControllerActivityDetected()) << "held at 30";
  }
  // The pad is only borrowed from the manager's port, so the pointer is cleared before this object
  // is destroyed.
  fresh.m_peripheral = nullptr;
}

TEST_F(InputPortPad, AttractPlaybackPlaysTheEpisodeFileAndIgnoresTheLivePad) {
  tsTempDataRoot root;
  const std::string directory(gmMetaGame::GetEpisodeData()->GetEpisodeDirectoryName());
  root.Write(directory + "InputData_0.bcd", Converted("0 Cross - - - -\n"));
  // The manager hands out its port as const. The cast lets the test start playback on the very
  // port the manager updates, so the IsDown calls below go through the played record.
  gmInputPortData& port = const_cast<gmInputPortData&>(m_input.GetPortData());
  port.StartPlayback(0, false);
  // The live pad holds L1 while the file presses Cross, so the two commands show which source the
  // state came from.
  HoldL1(255);
  Frame();
  EXPECT_TRUE(m_input.IsDown(0, kCross));
  EXPECT_FALSE(m_input.IsDown(0, kJump)) << "the pad's L1 is not read during playback";
  port.StartRecording(0, false);
  EXPECT_EQ(port.m_mode, unsigned{gmInputPortData::Mode_Playback}) << "recording is accepted and ignored";
}

}  // namespace inputPortDataTest
