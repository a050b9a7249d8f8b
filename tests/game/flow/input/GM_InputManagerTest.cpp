// The input manager: its symbol maps in both forms and their bad cases, and, with a pad in the first port,
// commands, edges once per refresh, vibration requests, a pad unplugged and plugged, the time without input.
#include "game/flow/input/GM_InputManager.h"

#include "files/PK_BinaryMemoryInputStream.h"
#include "files/PK_Serialiser.h"
#include "files/PK_TextMemoryInputStream.h"
#include "foundation/input/IL_DualShockPlaystation2.h"
#include "foundation/input/IL_Peripheral.h"
#include "foundation/input/IL_PeripheralConfig.h"
#include "foundation/input/IL_Port.h"
#include "foundation/input/IL_PortCreator.h"
#include "game/flow/input/GM_InputConfigUtil.h"
#include "game/flow/input/GM_InputSymbols.h"
#include "game/flow/metagame/GM_Options.h"
#include "graphics/device/GX_PerformanceManager.h"
#include "platform/pad/PAD_Library.h"
#include "platform/pad/PAD_State.h"
#include "tests/support/TS_Input.h"
#include "tests/support/TS_PadSource.h"
#include "tests/support/TS_SymbolMaps.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tools/input/TL_SymbolMaps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Exercises the input manager at three levels. Symbol maps are built as text, converted to binary
// where needed, and read from memory or from a temporary data root into the shared table
// g_inputSymbolConfig. A simulated pad in the first port is then driven frame by frame: a test
// changes the pad's state, Frame() counts refreshes and updates the manager, and only after that
// are commands, motors and idle time checked. Last, a port that records motor calls stands in for
// the real one. Options and port creators are program-wide, so the set-ups that change them also
// put them back.
constexpr int kCross = 7;       // command 7: CROSS in every configuration
constexpr int kCommand43 = 43;  // SQUARE in A, CIRCLE in B

// A symbol-map text of `configs` configurations, each a Dual Shock 2 unless `type` says otherwise.
std::string SymbolMaps(int configs, const char* type = "Dual Shock 2(R)") {
  std::string text = "~PeripheralSymbolMaps\n{\n";
  // The number of blocks is not limited here, so a call with 9 gives a file one block past what
  // the manager accepts.
  for (int i = 0; i < configs; ++i) {
    // Each block states its counts ahead of its entries: one button mapping, which follows, and no
    // axis mappings.
    text += std::string("\t~PeripheralConfigPlaystation2 \"") + type +
            "\"\n\t{\n\t\t1 // Number of button mappings\n"
            "\t\t\"Start\" START\n\t\t0 // Number of axis mappings\n\t}\n";
  }
  return text + "}\n";
}

// Reads symbol maps straight from memory, with no file involved, and returns what the manager
// returns, which the tests expect to be the number of configurations: 8 for SymbolMaps(8). The
// stream is declared before the serialiser built on it, so it is destroyed after it.
int Read(gmInputManager& manager, const std::string& bytes, bool binary) {
  std::unique_ptr<pkStream> stream;
  if (binary)
    stream = std::make_unique<pkBinaryMemoryInputStream>(bytes.data(), static_cast<int>(bytes.size()));
  else
    stream = std::make_unique<pkTextMemoryInputStream>(bytes.data(), static_cast<int>(bytes.size()), false);
  pkSerialiser serialiser(*stream);
  return manager.SerialiseSymbolMaps(serialiser);
}

// A missing name is recorded as a failure but does not stop the test; value starts at 0, which no
// one-bit mask equals.
unsigned Value(const ilSymbolicMapping& mapping, const char* name) {
  unsigned value = 0;
  EXPECT_TRUE(mapping.Find(qorString(name), value)) << name;
  return value;
}

// Converting the text to text must give back the same characters, which ties the sample to the
// writer's own layout. The text and its binary form then each go through a new manager and must
// give the same types, masks and counts.
TEST(InputSymbolMaps, TheSampleReadsTheSameInBothFormsAndWritesBackItsOwnText) {
  const std::string text = ts::SampleSymbolMapsText();
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(tl::ConvertSymbolMaps(text, false), text) << "data/inputmap/ps2.tsm is the writer's text form";
  for (const bool binary : {false, true}) {
    SCOPED_TRACE(binary);
    gmInputManager manager;
    EXPECT_EQ(Read(manager, binary ? tl::ConvertSymbolMaps(text, true) : text, binary), 1);
    EXPECT_EQ(manager.GetSymbolConfigCount(), 1);
    // The table is global and not part of the manager, so it has to be inspected before the next
    // reading overwrites it.
    const ilPeripheralConfig& config = g_inputSymbolConfig[0];
    EXPECT_EQ(config.Type(), ilPeripheralType_DualShock2);
    EXPECT_EQ(Value(config.ButtonMapping(), "Start"), 1u << gmInputPart_Start);
    EXPECT_EQ(Value(config.ButtonMapping(), "R3"), 1u << gmInputPart_R3);
    // Pressure-sensitive buttons are looked up among the axes, not the buttons, which is why the
    // axis mapping is the larger one: 16 entries against 4.
    EXPECT_EQ(Value(config.AxisMapping(), "Pressure Cross"), 1u << gmInputPart_Cross);
    EXPECT_EQ(Value(config.AxisMapping(), "Right Y"), 1u << gmInputPart_RightY);
    EXPECT_EQ(config.ButtonMapping().size(), 4u);
    EXPECT_EQ(config.AxisMapping().size(), 16u);
  }
}

// Eight is the most that fit, so index 7 is the last entry. The second reading uses joysticks so
// that the type found there can only come from the binary form and not from the first reading. It
// also returns 8 again, so a reading replaces the earlier one and does not add to it.
TEST(InputSymbolMaps, EightConfigurationsFit) {
  gmInputManager manager;
  EXPECT_EQ(Read(manager, SymbolMaps(8), false), 8);
  EXPECT_EQ(Read(manager, tl::ConvertSymbolMaps(SymbolMaps(8, "Joystick"), true), true), 8);
  EXPECT_EQ(g_inputSymbolConfig[7].Type(), ilPeripheralType_Joystick);
}

// Each bad file stops the program after a line that names the file and what was wrong.
TEST(InputSymbolMapsDeathTest, BadBlocksAreFatalNamingTheCheck) {
  struct Case {
    const char* what;
    std::string bytes;
    bool binary;
    // A regular expression, because the offset in the message depends on the bytes read.
    const char* line;
  };
  // A binary file whose first button count claims 1000 mappings: the reads run off the end.
  std::string overrun = tl::ConvertSymbolMaps(SymbolMaps(1), true);
  const std::size_t start = overrun.find("Start");
  const std::int32_t claimed = 1000;
  // The count starts eight bytes before the characters of the first mapping's name and is four
  // bytes long. It is overwritten in place, so the file keeps its length and cannot hold the 1000
  // mappings it now claims.
  overrun.replace(start - 8, 4, reinterpret_cast<const char*>(&claimed), 4);
  const Case cases[] = {
      {"ninth", SymbolMaps(9), false, "Bad data in .* at offset [0-9]+: more than 8 peripheral configurations"},
      {"type -1", SymbolMaps(1, "Pogo Stick"), false, "at offset [0-9]+: peripheral configuration of type -1"},
      {"empty", "~PeripheralSymbolMaps\n{\n}\n", false, "at offset [0-9]+: empty \"PeripheralSymbolMaps\" block"},
      {"gone bad", overrun, true, "at offset [0-9]+: stream no longer good"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gmInputManager manager;
    // The reading happens in a child process, so the fatal exit leaves this process and its global
    // table as they were, and the cases do not affect each other.
    EXPECT_EXIT(Read(manager, c.bytes, c.binary), ::testing::ExitedWithCode(1), c.line);
  }
}

TEST(InputSymbolMapsDeathTest, AMissingFileOrAnUnknownConversionIsFatal) {
  // The new root holds no symbol maps, so both files are missing until one is written below.
  tsTempDataRoot root;
  gmInputManager manager;
  EXPECT_EXIT(manager.ReadSymbolMapFile(gmInputManagerSymbolMapType_Binary), ::testing::ExitedWithCode(1),
              "no symbol-map file /inputmap/ps2.bsm");
  EXPECT_EXIT(manager.ReadSymbolMapFile(gmInputManagerSymbolMapType_Text), ::testing::ExitedWithCode(1),
              "no symbol-map file /inputmap/ps2.tsm");
  EXPECT_EXIT(manager.ReadSymbolMapFile(gmInputManagerSymbolMapType_Either), ::testing::ExitedWithCode(1),
              "no symbol-map file /inputmap/ps2.bsm or /inputmap/ps2.tsm");
  // With only the text file present, a request for the binary form must still fail: only the
  // Either type falls back to the text.
  root.Write("inputmap/ps2.tsm", SymbolMaps(1));
  EXPECT_EXIT(manager.ReadSymbolMapFile(gmInputManagerSymbolMapType_Binary), ::testing::ExitedWithCode(1),
              "no symbol-map file /inputmap/ps2.bsm");
  root.Write("inputmap/ps2.tsm", SymbolMaps(9));
  EXPECT_EXIT(manager.ReadSymbolMapFile(gmInputManagerSymbolMapType_Text), ::testing::ExitedWithCode(1),
              "Bad data in .*inputmap/ps2.tsm at offset [0-9]+: more than 8 peripheral configurations");
  // Valid conversions run from 0 to 2, so 3 is the first value past the end and needs a cast to be
  // passed at all.
  EXPECT_EXIT(manager.Startup(static_cast<gmInputManagerSymbolMapConversion>(3)), ::testing::ExitedWithCode(1),
              "symbol-map conversion 3 is none of 0 to 2");
}

// Which file each reading takes: the binary form is a joystick's, the text form a Dual Shock 2's.
TEST(InputSymbolMaps, EachTypeReadsItsFile) {
  tsTempDataRoot root;
  root.Write("inputmap/ps2.tsm", SymbolMaps(1));
  gmInputManager manager;
  manager.ReadSymbolMapFile(gmInputManagerSymbolMapType_Either);
  EXPECT_EQ(g_inputSymbolConfig[0].Type(), ilPeripheralType_DualShock2) << "without the binary file, the text";
  // Two joysticks here against one Dual Shock 2 in the text file, so both the type and the count
  // tell which file was read.
  root.Write("inputmap/ps2.bsm", tl::ConvertSymbolMaps(SymbolMaps(2, "Joystick"), true));
  manager.ReadSymbolMapFile(gmInputManagerSymbolMapType_Either);
  EXPECT_EQ(g_inputSymbolConfig[0].Type(), ilPeripheralType_Joystick) << "the binary file first";
  EXPECT_EQ(manager.GetSymbolConfigCount(), 2);
  manager.ReadSymbolMapFile(gmInputManagerSymbolMapType_Text);
  EXPECT_EQ(g_inputSymbolConfig[0].Type(), ilPeripheralType_DualShock2);
  EXPECT_EQ(manager.GetSymbolConfigCount(), 1);
  manager.ReadSymbolMapFile(gmInputManagerSymbolMapType_Binary);
  EXPECT_EQ(g_inputSymbolConfig[0].Type(), ilPeripheralType_Joystick);
}

// The first port holds a Dual Shock 2 the test drives; frames pass as the game runs them.
class InputManagerPad : public ::testing::Test {
 protected:
  // The map file, configuration table, options and pad are all in place before Startup. The
  // command mode is set after it and only becomes current at the next update, which is the first
  // of the frames below.
  void SetUp() override {
    ts::WriteSampleSymbolMaps(m_environment);
    gmInputConfigUtil::InitConfigMaps();
    gmOptions::Startup();
    gmOptions::SetOptionBool(gmOptions::NameBool_Vibration, true);
    m_pads.pads[0].kind = platform::pad::Kind::DualShock2;
    m_input.Startup(gmInputManagerSymbolMapConversion_TextOnly);
    m_input.SetCommandMode(2);
    // The pad reaches pressure mode and its motors a few frames after it is found.
    for (int i = 0; i < 12; ++i) Frame();
    // The cast gives null for an empty port or another kind of peripheral. A fatal failure in
    // SetUp keeps the test body from running, so the tests can rely on a working pad.
    auto* pad = dynamic_cast<ilDualShockPlaystation2*>(m_input.GetPort()->Peripheral(0));
    ASSERT_NE(pad, nullptr);
    ASSERT_EQ(pad->GetActuatorState(), 5) << "pressure mode, after the analog lock the manager asked for";
    ASSERT_TRUE(m_input.IsControllerConnected(0));
  }
  // The manager is shut down while the options it looks up are still there.
  void TearDown() override {
    m_input.Shutdown();
    gmOptions::Shutdown();
  }

  // One game frame: two refreshes, the pads at the next frame, the manager's update.
  void Frame(float dt = 0.25f) {
    gxPerformanceManager::CountDisplayRefresh();
    gxPerformanceManager::CountDisplayRefresh();
    platform::pad::SetFrame(++m_frame);
    // The time step ages vibration requests and the idle time; button edges follow the refresh
    // count instead.
    m_input.Update(dt);
  }
  // Buttons held at full pressure.
  void Hold(std::uint16_t buttons) {
    // The whole button word is replaced, so Hold(0) lets go of everything. The pressures are
    // derived again each time so that both agree, and the manager sees the change at the next
    // Frame().
    m_pads.pads[0].buttons = buttons;
    m_pads.pads[0].PressuresFromButtons();
  }
  // There are five slots, so i runs from 0 to 4 and is not checked. The tests take a strength of 0
  // as the mark of a free slot.
  const gmInputVibration& Slot(int i) const { return m_input.GetPortData().m_vibration[i]; }

  // Members are destroyed in reverse order, so the manager goes before the pad source and the
  // environment it was started in.
  testsupport::PadPortEnvironment m_environment;
  testsupport::PadSource m_pads;
  gmInputManager m_input;
  unsigned m_frame = 0;
};

TEST_F(InputManagerPad, APressIsSeenOnceAndASecondUpdateWithinTheRefreshSeesNoEdge) {
  Hold(platform::pad::kCross);
  Frame();
  EXPECT_TRUE(m_input.IsDown(0, kCross));
  EXPECT_TRUE(m_input.WasPressed(0, kCross));
  EXPECT_EQ(m_input.GetAxis(0, kCross), 1.0f) << "full pressure";
  // This goes round Frame(), so no refresh is counted: the held state stays but the edge is gone,
  // and one press cannot act twice.
  m_input.Update(0.25f);
  EXPECT_FALSE(m_input.WasPressed(0, kCross)) << "same refresh";
  EXPECT_TRUE(m_input.IsDown(0, kCross));
  Frame();
  EXPECT_FALSE(m_input.WasPressed(0, kCross)) << "still held";
  Hold(0);
  Frame();
  EXPECT_TRUE(m_input.WasReleased(0, kCross));
  EXPECT_FALSE(m_input.IsDown(0, kCross));
}

TEST_F(InputManagerPad, TheConfigurationChoosesThePartAndTheModeTheCommands) {
  Hold(platform::pad::kSquare);
  Frame();
  EXPECT_EQ(m_input.GetButtonMappingFromCommand(0, kCommand43), gmInputPart_Square);
  EXPECT_TRUE(m_input.IsDown(0, kCommand43));
  // The option counts at once, with no update in between. Square is still held, but configuration
  // B binds command 43 to Circle, so the command is no longer down.
  gmOptions::SetOptionInt(gmOptions::NameInt_ControllerConfiguration, gmInputConfig_B);
  EXPECT_EQ(m_input.GetButtonMappingFromCommand(0, kCommand43), gmInputPart_Circle);
  EXPECT_FALSE(m_input.IsDown(0, kCommand43));
  m_input.SetCommandMode(1);
  EXPECT_EQ(m_input.GetCommandMode(), 2) << "until the next update";
  EXPECT_TRUE(m_input.IsCommandModeChangePending());
  // Circle is the part command 43 has now, so IsDown turns false below because mode 1 does not
  // answer 43, not because the wrong button is held.
  Hold(platform::pad::kCircle);
  Frame();
  EXPECT_EQ(m_input.GetCommandMode(), 1);
  EXPECT_FALSE(m_input.IsDown(0, kCommand43)) << "a game command in the front end";
  EXPECT_EQ(m_input.GetButtonMappingFromCommand(0, kCommand43), gmInputPart_Circle) << "no mode test";
  EXPECT_EQ(m_input.GetButtonMappingFromCommand(5, kCommand43), -1) << "no port";
}

// Requests 0.3 and 0.5 run the motors at 499.999 x 0.8; each ages by the frame's time and ends below 0.
TEST_F(InputManagerPad, RequestsAddUpAgeAndExpire) {
  m_input.Vibrate(0, 0.3f, 0.6f);
  m_input.Vibrate(0, 0.5f, 0.2f);
  // The motors are driven from both requests before these are aged, so the second one still counts
  // in this frame although it is gone afterwards.
  Frame();
  EXPECT_TRUE(m_pads.fast[0]) << "a frequency of 399.9992 drives the fast motor";
  EXPECT_TRUE(m_input.GetPortData().m_vibrating);
  EXPECT_EQ(Slot(1).strength, 0.0f) << "0.2 s less a 0.25 s frame: gone";
  EXPECT_FLOAT_EQ(Slot(0).remaining, 0.35f);
  // The first request has 0.35 s left, then 0.10, then -0.15, so it is cleared at the end of the
  // second of these frames.
  Frame();
  Frame();
  EXPECT_EQ(Slot(0).strength, 0.0f);
  EXPECT_TRUE(m_pads.fast[0]) << "the frame that saw the last request still ran the motor";
  Frame();
  EXPECT_FALSE(m_pads.fast[0]);
  EXPECT_FALSE(m_input.GetPortData().m_vibrating);
}

TEST_F(InputManagerPad, ASixthRequestReplacesTheSmallestMeanOfStrengthAndTimeLeft) {
  // Pairs of strength and seconds that fill all five slots. No frame runs in this test, so nothing
  // ages and the means stay as listed.
  const float requests[5][2] = {{0.9f, 2.0f}, {0.2f, 0.3f}, {0.6f, 0.1f}, {0.1f, 0.8f}, {0.5f, 0.5f}};
  for (const auto& r : requests) m_input.Vibrate(0, r[0], r[1]);
  m_input.Vibrate(0, 0.7f, 1.5f);
  // Means: 1.45, 0.25, 0.35, 0.45, 0.5 -- the second goes.
  EXPECT_EQ(Slot(1).strength, 0.7f);
  EXPECT_EQ(Slot(1).remaining, 1.5f);
  EXPECT_EQ(Slot(2).strength, 0.6f);
  // The means are now 1.45, 1.1, 0.35, 0.45 and 0.5, so slot 2 goes. The new request's own mean is
  // 0.3, lower still, and it is stored all the same: a newcomer is not weighed against the slots.
  m_input.Vibrate(0, 0.3f, 0.3f);  // now the third (0.35)
  EXPECT_EQ(Slot(2).strength, 0.3f);
  m_input.Vibrate(7, 1.0f, 1.0f);  // a player without a port
  // No other request here has strength 1, so finding it would mean that player 7's request had
  // landed in the first port.
  for (int i = 0; i < 5; ++i) EXPECT_NE(Slot(i).strength, 1.0f);
}

TEST_F(InputManagerPad, WithVibrationOffRequestsAgeButTheMotorsStayOff) {
  gmOptions::SetOptionBool(gmOptions::NameBool_Vibration, false);
  // The option holds back only the motors. The request still runs from 0.4 s to 0.15 and then to
  // -0.10, so it is gone by the time vibration could be turned on again.
  m_input.Vibrate(0, 0.8f, 0.4f);
  Frame();
  EXPECT_FALSE(m_pads.fast[0]);
  EXPECT_EQ(m_pads.slow[0], 0);
  EXPECT_FLOAT_EQ(Slot(0).remaining, 0.15f);
  Frame();
  EXPECT_EQ(Slot(0).strength, 0.0f) << "expired";
  EXPECT_FALSE(m_input.GetPortData().m_vibrating);
}

TEST_F(InputManagerPad, UnpluggingAndPluggingStopsVibrationAndClearsRequestsAndIdleTime) {
  // The frames in SetUp have already added idle time, so the rise is measured from this value and
  // not from 0.
  const float quiet = m_input.GetTimeWithoutInput();
  for (int i = 0; i < 4; ++i) Frame();
  EXPECT_FLOAT_EQ(m_input.GetTimeWithoutInput(), quiet + 1.0f) << "four quiet frames of 0.25 s";
  // Ten seconds outlast all the frames that follow, so a slot found empty later was cleared by the
  // unplugging or plugging and did not simply expire.
  m_input.Vibrate(0, 0.5f, 10.0f);
  Frame();
  EXPECT_TRUE(m_pads.fast[0]);
  m_pads.pads[0].kind = platform::pad::Kind::None;
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_FALSE(m_input.IsControllerConnected(0));
  EXPECT_EQ(Slot(0).strength, 0.0f);
  EXPECT_FALSE(m_input.GetPortData().m_vibrating);
  EXPECT_FALSE(m_input.IsDown(0, kCross));
  EXPECT_GT(m_input.GetTimeWithoutInput(), 0.5f) << "no pad: the time runs on";
  m_input.Vibrate(0, 0.5f, 10.0f);
  m_pads.fast[0] = false;  // a pad plugged in starts with its motors at rest
  m_pads.pads[0].kind = platform::pad::Kind::DualShock2;
  Hold(0);
  // The loop stops on the very frame that finds the pad, which is why the idle time below is
  // exactly one frame's 0.25 s; further quiet frames would add to it.
  for (int i = 0; i < 3 && !m_input.IsControllerConnected(0); ++i) Frame();
  ASSERT_TRUE(m_input.IsControllerConnected(0));
  EXPECT_EQ(Slot(0).strength, 0.0f) << "the request made while unplugged is cleared";
  EXPECT_EQ(m_input.GetTimeWithoutInput(), 0.25f) << "restarted at the plug, then this frame's time";
  // As many frames as SetUp gives a new pad to get its motors ready, so a request left behind
  // would have had time to show.
  for (int i = 0; i < 12; ++i) Frame();
  EXPECT_FALSE(m_pads.fast[0]) << "nothing left to run the motors";
}

TEST_F(InputManagerPad, ActivityResetsTheTimeWithoutInput) {
  const float quiet = m_input.GetTimeWithoutInput();
  Frame();
  Frame();
  EXPECT_FLOAT_EQ(m_input.GetTimeWithoutInput(), quiet + 0.5f);
  m_pads.pads[0].axes[0] = 200;  // right stick to the right: held there
  Frame();
  // Activity leaves exactly 0, without this frame's time, whereas a pad just plugged in leaves
  // 0.25.
  EXPECT_EQ(m_input.GetTimeWithoutInput(), 0.0f);
  Frame();
  EXPECT_FLOAT_EQ(m_input.GetTimeWithoutInput(), 0.25f) << "a held stick is no activity";
}

// A pad that records what the manager asks of its motors, in a port of its own.
struct RecordingPad : public ilPeripheral {
  RecordingPad() : ilPeripheral(ilPeripheralType_DualShock2, qorString("Recording")) {}
  // Each call is kept as amplitude, frequency and count. The count becomes a float so that one
  // vector holds all three, and 666 is exact in that form.
  void Vibrate(float amplitude, float frequency, int count) override {
    calls.push_back({amplitude, frequency, static_cast<float>(count)});
  }
  void StopVibration() override { ++stops; }
  // These are static because the port creates the pad itself and the test holds no pointer to it;
  // the test empties the list before it starts.
  static inline std::vector<std::vector<float>> calls;
  static inline int stops = 0;
};

struct RecordingPort : public ilPort {
  RecordingPort(ilPortID id, const qorString& name, ilPeripheralType type) : ilPort(id, name, type) {}
  ~RecordingPort() override { RemoveAllPeripherals(); }
  void UpdateInternal(bool) override {
    // One pad is added at the first update and none later, so the manager sees a single plug-in.
    if (PeripheralCount() == 0) AddPeripheral(new RecordingPad);
  }
};

TEST(InputManagerVibration, RequestsOf0_3And0_5DriveTheMotorsAt399_9992) {
  tsTempDataRoot root;
  ts::WriteSampleSymbolMaps(root);
  // The creator's address is handed to the registry, so the object is static and outlives its
  // registration.
  static ilPortCreator<RecordingPort> creator("Recording Port");
  ilPort::RegisterCreator(0, &creator);
  gmOptions::Startup();
  gmOptions::SetOptionBool(gmOptions::NameBool_Vibration, true);
  gmInputConfigUtil::InitConfigMaps();
  RecordingPad::calls.clear();
  {
    // The inner scope destroys the manager before the options are shut down and the creators are
    // put back.
    gmInputManager input;
    input.Startup(gmInputManagerSymbolMapConversion_None);
    gxPerformanceManager::CountDisplayRefresh();
    input.Update(0.1f);
    ASSERT_TRUE(input.IsControllerConnected(0));
    EXPECT_EQ(RecordingPad::stops, 1) << "a new pad starts still";
    input.Vibrate(0, 0.3f, 1.0f);
    input.Vibrate(0, 0.5f, 1.0f);
    gxPerformanceManager::CountDisplayRefresh();
    input.Update(0.1f);
    // Two requests give a single motor call. The strengths are summed to 0.8 and scale only the
    // frequency, 499.999 x 0.8 = 399.9992, while the amplitude stays at 1.
    ASSERT_EQ(RecordingPad::calls.size(), 1u);
    EXPECT_EQ(RecordingPad::calls[0][0], 1.0f);
    EXPECT_FLOAT_EQ(RecordingPad::calls[0][1], 399.9992f);
    EXPECT_EQ(RecordingPad::calls[0][2], 666.0f);
    // The first two requests last 1 s and are still running, so the strengths add up to 0.3 + 0.5
    // + 0.9 = 1.7, which is cut to 1.
    input.Vibrate(0, 0.9f, 1.0f);
    gxPerformanceManager::CountDisplayRefresh();
    input.Update(0.1f);
    EXPECT_FLOAT_EQ(RecordingPad::calls.back()[1], 499.999f) << "at most 1";
    input.Shutdown();
  }
  gmOptions::Shutdown();
  // Registration is program-wide: without this, tests that run later would get the recording port
  // as their first port.
  ilPort::RegisterBuiltInPortCreators();
}

}  // namespace
