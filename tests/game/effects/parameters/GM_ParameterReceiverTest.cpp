/*
 * Tests how a parameter receiver turns its formal parameter list and serialised effect records
 * into slot values. A record can hold a constant, a link to an actual parameter of the caller, or
 * a list of timed behaviours. Small writer functions build the record bodies, Records assembles
 * them into text or binary bytes of a chosen version, and the fixture's Read feeds those bytes to
 * one component. Linked and behaviour values reach their slots when ResolveParameters_Internal
 * runs, so those tests read first, resolve at a given time, then look at the slot. Two static
 * settings and the current file name outlive a test and are set back by hand.
 */
#include "game/effects/datadriven/GM_DDEFileFX.h"
#include "game/effects/parameters/GM_ParameterReceiver.h"
#include "tests/game/effects/TS_EffectFixture.h"
#include "tests/support/TS_SerialiserReader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <tuple>

namespace parameterReceiverTest {

using tsEffects::FixtureComponent;

using tsEffects::ActualName;
using tsEffects::FloatConstant;
using tsEffects::IntConstant;
using tsEffects::Record;
using tsEffects::Records;
using tsEffects::WriteRecords;

// Body of a record that names its actual by index instead of by name. The lambda is mutable so
// that Serialise gets a modifiable copy of the captured number.
std::function<void(pkSerialiser&)> ActualNumber(int number) {
  return [number](pkSerialiser& s) mutable { s.TextLabel("ActualParameterNum").Serialise(number).TextNewLine(); };
}
// Behaviour blocks, each (type name, start time, its "Offset" constant).
std::function<void(pkSerialiser&)> Behaviors(std::vector<std::tuple<std::string, float, float>> list) {
  // The count goes out before the blocks, so a reader can refuse a long list before it meets the
  // first behaviour. The loop unpacks each tuple by value, which gives Serialise modifiable copies
  // although the captured list is const here.
  return [list](pkSerialiser& s) {
    s.BeginBlock(static_cast<const char*>(nullptr), nullptr);
    int count = static_cast<int>(list.size());
    s.TextLabel("BehaviorCount").Serialise(count).TextNewLine();
    for (auto [type, start, offset] : list) {
      s.BeginBlock(static_cast<const char*>(nullptr), nullptr);
      qorString name = type.c_str();
      s.TextLabel("TypeName").StringData(name).TextNewLine();
      // The length does not cut a behaviour off in these tests: one that starts at 0 with length 1
      // still yields 1.5 at time 1.5.
      float length = 1.0f;
      s.TextLabel("StartTime").Serialise(start).TextNewLine();
      s.TextLabel("LengthTime").Serialise(length).TextNewLine();
      // A behaviour carries parameter records of its own, nested in its block in the same form as
      // the component's records.
      WriteRecords(s, 5, {{"Offset", MetaType_Constant, ParameterType_Float, FloatConstant(offset)}});
      s.EndBlock(static_cast<const char*>(nullptr));
    }
    s.EndBlock(static_cast<const char*>(nullptr));
  };
}

// The order matters: a mapping is an index into this list, so "Position" is 0, "Power" 1 and
// "Size" 2. The None entry ends the list.
const gmParameterDescription c_actual[] = {
    {ParameterType_Vector3D, "Position", nullptr},
    {ParameterType_Float, "Power", nullptr},
    {ParameterType_Int, "Size", nullptr},
    {ParameterType_None, nullptr, nullptr},
};

// The tests address the component's formal parameters by index: 0 is "Size" (Float), 1 "Position"
// (Vector3D), 2 "Const Only" (Float) and 3 "End Color" (Int). The component keeps a pointer to
// type, so type has to be declared before it and is destroyed after it.
class Receiver : public ::testing::Test {
 protected:
  // Repeated calls load into the same component, so a later read also has to replace what an
  // earlier one left behind.
  void Read(const std::string& bytes, bool binary) {
    ts::SerialiserReader reader(bytes, binary);
    component.Serialise(*reader, c_actual, nullptr);
  }
  tsEffects::System system;
  gmComponentType<FixtureComponent> type{"Fixture"};
  FixtureComponent component{&type};
};

// The choice depends on the order of the standard names, not on the best fit: "Color Depth Write"
// gets -1 like "End Color", not the 0 of "Depth Write". "Step Count" shows the value 1 for a name
// of no special kind.
TEST_F(Receiver, IntDefaultsComeFromTheFirstStandardNameTheFormalNameContains) {
  static const gmParameterDescriptionFormal formal[] = {
      {ParameterTime_Component, ParameterType_Int, "End Color"},
      {ParameterTime_Component, ParameterType_Int, "pixel blend mode"},
      {ParameterTime_Component, ParameterType_Int, "Particle Buffer Size"},
      {ParameterTime_Component, ParameterType_Int, "Texture Blend Mode"},
      {ParameterTime_Component, ParameterType_Int, "Texture Clamp Mode"},
      {ParameterTime_Component, ParameterType_Int, "TEXTURE FILTER MODE"},
      {ParameterTime_Component, ParameterType_Int, "Depth Comparison"},
      {ParameterTime_Component, ParameterType_Int, "Depth Write"},
      {ParameterTime_Component, ParameterType_Int, "Color Depth Write"},
      {ParameterTime_Component, ParameterType_Int, "Step Count"},
      {ParameterTime_Component, ParameterType_Float, "Speed"},
      {ParameterTime_Component, ParameterType_Vector3D, "Offset"},
      {ParameterTime_Component, ParameterType_Vector4D, "Graph"},
      {ParameterTime_Component, ParameterType_Quaternion, "Turn"},
      {ParameterTime_Component, ParameterType_Texture, "Texture"},
      {ParameterTime_Component, ParameterType_None, nullptr},
  };
  // One slot for each formal entry before the None terminator. The constructor alone fills them;
  // nothing is serialised in this test.
  gmParameterSlot slots[15];
  gmParameterReceiver receiver(slots, formal);
  const int ints[] = {-1, 0, 0, 2, 0, 1, 1, 0, -1, 1};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(receiver.GetIntConstant(i), ints[i]) << formal[i].name;
  EXPECT_EQ(slots[10].f, 1.0f);
  // Vector and quaternion slots hold a pointer to their floats, unlike Float and Int slots, which
  // hold the value itself. A texture slot starts as null.
  const auto* v3 = static_cast<const float*>(slots[11].p);
  EXPECT_EQ(std::vector<float>(v3, v3 + 3), (std::vector<float>{1, 0, 0}));
  const auto* v4 = static_cast<const float*>(slots[12].p);
  EXPECT_EQ(std::vector<float>(v4, v4 + 4), (std::vector<float>{1, 0, 0, 1}));
  const auto* q = static_cast<const float*>(slots[13].p);
  EXPECT_EQ(std::vector<float>(q, q + 4), (std::vector<float>{1, 0, 0, 0}));
  EXPECT_EQ(slots[14].p, nullptr);
  EXPECT_FALSE(receiver.GetChanged()) << "defaults are no change";
  EXPECT_FALSE(receiver.GetNeedsResolve());
}

// Parameter 2 is the constant-only one. Setting a float on it sends the message and asks for
// optimising; setting a pointer on the same parameter, or a float on parameter 0, does neither.
TEST_F(Receiver, OnlyAConstantSetOnAConstantOnlyParameterTellsTheOwner) {
  component.SetFloatConstant(2, 4.0f);
  EXPECT_EQ(tsEffects::Count(": ConstantOnlyParameterChanged"), 1);
  EXPECT_TRUE(component.m_needsOptimise);
  // Both flags are cleared so that the checks below see just the next two calls. The message count
  // is not cleared, which is why it is expected to stay at 1.
  component.m_needsOptimise = false;
  component.SetChanged(false);
  component.SetPointerConstant(2, nullptr);
  component.SetFloatConstant(0, 3.0f);  // group 0
  EXPECT_EQ(tsEffects::Count(": ConstantOnlyParameterChanged"), 1);
  EXPECT_FALSE(component.m_needsOptimise);
  EXPECT_TRUE(component.GetChanged()) << "the group-0 constant";
}

// An "Offset" behaviour yields its constant plus the time since its own start. The start time
// itself counts as started.
TEST_F(Receiver, TheLatestBehaviourStartedRunsWithItsOwnLocalTime) {
  Read(Records(false, 5, {{"Size", MetaType_Behaviors, ParameterType_Float,
                           Behaviors({{"Offset", 0.0f, 0.0f}, {"Offset", 2.0f, 100.0f}})}}),
       false);
  ASSERT_EQ(component.GetParameterMetaType(0), MetaType_Behaviors);
  EXPECT_TRUE(component.GetNeedsResolve());
  struct Case {
    float time;
    float value;
  } cases[] = {{1.5f, 1.5f}, {3.0f, 101.0f}, {2.0f, 100.0f}, {0.0f, 0.0f}};
  // At 3.0 the second behaviour runs, giving 100 + (3 - 2) = 101; at 2.0 it has just started and
  // gives 100. The times also run backwards, so the choice must follow from the time passed in and
  // not from the previous call.
  for (const Case& c : cases) {
    component.ResolveParameters_Internal(ParameterTime_Component, c.time, nullptr);
    EXPECT_FLOAT_EQ(component.Value(0).f, c.value) << "at " << c.time;
  }
  // Before the first start time the slot keeps its last value.
  Read(Records(false, 5, {{"Size", MetaType_Behaviors, ParameterType_Float, Behaviors({{"Offset", 1.0f, 7.0f}})}}),
       false);
  // At 3.0 the value is 7 + (3 - 1) = 9. At 0.5 nothing has started yet, so that 9 must survive
  // the second call.
  component.ResolveParameters_Internal(ParameterTime_Component, 3.0f, nullptr);
  component.ResolveParameters_Internal(ParameterTime_Component, 0.5f, nullptr);
  EXPECT_FLOAT_EQ(component.Value(0).f, 9.0f);
}

// The actual's name need not equal the formal's: "Size" may link to "Power", since both are Float.
TEST_F(Receiver, AnActualBindsByNameAndTypeOnly) {
  // Slots are in the order of c_actual, because a mapping found by name is used as an index into
  // this array.
  gmParameterSlot actual[3];
  float position[4] = {4, 5, 6, 0};
  actual[0] = gmPointerSlot(position);
  actual[1] = gmFloatSlot(0.25f);
  actual[2] = gmIntSlot(9);
  struct Case {
    const char* record;
    const char* actualName;
    int type;
    int formal;
    bool binds;
  } cases[] = {
      {"Position", "Position", ParameterType_Vector3D, 1, true},
      {"Size", "Power", ParameterType_Float, 0, true},
      {"Size", "Size", ParameterType_Float, 0, false},        // "Size" is an Int actual
      {"Size", "power", ParameterType_Float, 0, false},       // case counts
      {"Size", "Missing", ParameterType_Float, 0, false},
  };
  for (const Case& c : cases) {
    Read(Records(false, 5, {{c.record, MetaType_ActualParameter, c.type, ActualName(c.actualName)}}), false);
    EXPECT_EQ(component.GetParameterMetaType(c.formal) == MetaType_ActualParameter, c.binds) << c.actualName;
    // The order of the cases helps here: "Size" was linked to "Power" just before, so the first
    // rejected record must also undo that link.
    if (!c.binds) {
      EXPECT_EQ(component.GetParameterMetaType(c.formal), MetaType_Constant) << "back to its default";
      EXPECT_TRUE(component.GetChanged());
    }
  }
  Read(Records(false, 5, {{"Position", MetaType_ActualParameter, ParameterType_Vector3D, ActualName("Position")},
                          {"Size", MetaType_ActualParameter, ParameterType_Float, ActualName("Power")}}),
       false);
  component.ResolveParameters_Internal(ParameterTime_Component, 0.0f, actual);
  // Compares addresses, not floats: resolving hands on the actual's pointer, so the caller's array
  // has to live as long as the slot is used.
  EXPECT_EQ(component.Value(1).p, position);
  EXPECT_EQ(component.Value(0).f, 0.25f);
}

// "End Color" is the last formal but comes first in the file, and the unknown record sits between
// two good ones, so it must be skipped without losing the "Size" record after it.
TEST_F(Receiver, RecordsMatchByNameInAnyOrderAndAMissingOneKeepsItsDefault) {
  Read(Records(false, 5, {{"End Color", MetaType_Constant, ParameterType_Int, IntConstant(0x12345678)},
                          {"Unknown", MetaType_Constant, ParameterType_Float, FloatConstant(9.0f)},
                          {"Size", MetaType_Constant, ParameterType_Float, FloatConstant(3.5f)}}),
       false);
  EXPECT_EQ(component.GetIntConstant(3), 0x12345678);
  EXPECT_EQ(component.Value(0).f, 3.5f);
  EXPECT_EQ(component.Value(2).f, 1.0f) << "no record: the default";
  EXPECT_TRUE(component.GetChanged()) << "a formal parameter got no record";
  const float* position = static_cast<const float*>(component.Value(1).p);
  EXPECT_EQ(position[0], 1.0f);
}

TEST_F(Receiver, WrittenRecordsReadBackAlikeInTextAndBinaryHasTheNameTableAndResolveEnds) {
  Read(Records(false, 5, {{"Size", MetaType_Behaviors, ParameterType_Float, Behaviors({{"Offset", 0.5f, 2.0f}})},
                          {"Position", MetaType_ActualParameter, ParameterType_Vector3D, ActualName("Position")},
                          {"Const Only", MetaType_Constant, ParameterType_Float, FloatConstant(-3.0f)},
                          {"End Color", MetaType_Constant, ParameterType_Int, IntConstant(77)}}),
       false);
  // Four records for four formals leave nothing on its default, so the changed flag stays clear. A
  // set flag here would make the same check on the copies meaningless.
  ASSERT_FALSE(component.GetChanged());
  for (bool binary : {false, true}) {
    tsWritingSerialiser out(binary);
    component.Serialise(out, c_actual, nullptr);
    FixtureComponent copy(&type);
    ts::SerialiserReader reader(out.Bytes(), binary);
    copy.Serialise(*reader, c_actual, nullptr);
    EXPECT_FALSE(copy.GetChanged()) << binary;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(copy.GetParameterMetaType(i), component.GetParameterMetaType(i)) << i;
    // 0 is the index of "Position" in c_actual, found again from the name.
    EXPECT_EQ(copy.GetParameterMapping(1), 0);
    EXPECT_EQ(copy.Value(2).f, -3.0f);
    EXPECT_EQ(copy.GetIntConstant(3), 77);
    // For a behaviour record, mapping is 1 here with one behaviour written. The assertion stops
    // the test before behaviors[0] is used if none was read.
    ASSERT_EQ(copy.GetRecord(0).mapping, 1);
    EXPECT_EQ(copy.GetRecord(0).behaviors[0]->StartTime, 0.5f);
    // Local time is 1.5 - 0.5 = 1, so the slot becomes 2 + 1 = 3.
    copy.ResolveParameters_Internal(ParameterTime_Component, 1.5f, nullptr);
    EXPECT_FLOAT_EQ(copy.Value(0).f, 3.0f);
    if (binary) {
      const std::string& bytes = out.Bytes();
      EXPECT_NE(bytes.find("Const Only"), std::string::npos) << "the name table";
      // Version, count, the four names, then the resolve ends of groups 0 to 3: group 0 resolves up to the
      // mapped position (1), groups 1 and 2 are empty (the count), group 3 resolves nothing (its first, 2).
      std::size_t at = 4 + 4 + 4;
      // Each name is a 32-bit length followed by that many bytes, so the offset has to walk
      // through them one by one to reach the ends.
      for (int i = 0; i < 4; ++i) {
        std::uint32_t length;
        std::memcpy(&length, &bytes[at], 4);
        at += 4 + length;
      }
      std::int32_t ends[4];
      std::memcpy(ends, &bytes[at], sizeof ends);
      // An end is exclusive: group 0 holds parameters 0 and 1 and both need resolving, hence 2.
      EXPECT_EQ(std::vector<int>(ends, ends + 4), (std::vector<int>{2, 4, 4, 2}));
    }
  }
}

TEST_F(Receiver, RejectedRecordsFallBackToTheDefault) {
  struct Case {
    const char* what;
    Record record;
    int formal;
  } cases[] = {
      {"type other than the formal's", {"Size", MetaType_Constant, ParameterType_Int, IntConstant(5)}, 0},
      {"behaviour type of another value type",
       {"Size", MetaType_Behaviors, ParameterType_Float, Behaviors({{"Linear RGBA", 0.0f, 0.0f}})},
       0},
      {"unregistered behaviour among good ones",
       {"Size", MetaType_Behaviors, ParameterType_Float,
        Behaviors({{"Offset", 0.0f, 1.0f}, {"Nope", 1.0f, 1.0f}})},
       0},
      {"unknown kind", {"Size", 9, ParameterType_Float, nullptr}, 0},
  };
  // The default 1.0 differs from the constants in the rejected records, so a value that slipped
  // through would show. In the third case one unregistered type discards the whole record,
  // including its good "Offset" behaviour.
  for (const Case& c : cases) {
    Read(Records(false, 5, {c.record}), false);
    EXPECT_EQ(component.GetParameterMetaType(c.formal), MetaType_Constant) << c.what;
    EXPECT_EQ(component.Value(c.formal).f, 1.0f) << c.what;
    EXPECT_TRUE(component.GetChanged()) << c.what;
  }
}

// Valid numbers are 0 to 2, so 3, the index of the list's terminator, is already outside. Number 2
// binds although that actual is an Int and the formal a Float: linking by number is looser about
// types than linking by name.
TEST_F(Receiver, ActualNumbersOfOldBinaryFilesOutsideTheListAreRejected) {
  // Below version 4 records follow the formal order and name actuals by number.
  struct Case {
    int number;
    bool binds;
  } cases[] = {{1, true}, {3, false}, {-1, false}, {1000000, false}, {2, true}};
  for (const Case& c : cases) {
    Read(Records(true, 3, {{"", MetaType_ActualParameter, 0, ActualNumber(c.number)}}), true);
    EXPECT_EQ(component.GetParameterMetaType(0) == MetaType_ActualParameter, c.binds) << c.number;
  }
  // A pointer slot never maps to a scalar actual: the position record naming "Power".
  Read(Records(true, 3, {{"", MetaType_Constant, 0, FloatConstant(1.0f)},
                         {"", MetaType_ActualParameter, 0, ActualNumber(1)}}),
       true);
  EXPECT_EQ(component.GetParameterMetaType(1), MetaType_Constant);
}

// "Time Width" and "Enable Infinite Loop" are not in the formal list. Their values go to "Birth
// Period" and "Loop Count" instead, by way of static members shared between receivers.
TEST_F(Receiver, OldFilesCarryTheTimeWidthAndLoopSettings) {
  static const gmParameterDescriptionFormal formal[] = {
      {ParameterTime_Component, ParameterType_Float, "Birth Period"},
      {ParameterTime_Component, ParameterType_Int, "Loop Count"},
      {ParameterTime_Component, ParameterType_None, nullptr},
  };
  gmParameterSlot slots[2];
  gmParameterReceiver receiver(slots, formal);
  const std::string v4 =
      Records(true, 4, {{"Time Width", MetaType_Constant, ParameterType_Float, FloatConstant(0.25f)},
                        {"Enable Infinite Loop", MetaType_Constant, ParameterType_Int, IntConstant(0)}});
  ts::SerialiserReader reader(v4, true);
  receiver.Serialise(*reader, nullptr, nullptr);
  EXPECT_EQ(slots[0].f, 0.25f);
  EXPECT_EQ(slots[1].i, 2) << "no infinite loop: 2";
  // A text file below version 5 applies what the last such file set; version 5 leaves the slots alone.
  gmParameterSlot again[2];
  // This file has no records, so the 0.25 can only come from the static left by the version 4 read
  // above. The two reads must stay in this order.
  gmParameterReceiver second(again, formal);
  ts::SerialiserReader text(Records(false, 3, {}), false);
  second.Serialise(*text, nullptr, nullptr);
  EXPECT_EQ(again[0].f, 0.25f);
  // The statics outlive these receivers. Without setting them here, 0.25 and 0 would carry over to
  // the next old file read in the same process.
  gmParameterReceiver::s_timeWidth = 1.0f;
  gmParameterReceiver::s_infiniteLoop = 1;
  gmParameterSlot third[2];
  gmParameterReceiver fresh(third, formal);
  ts::SerialiserReader v5(Records(false, 5, {}), false);
  fresh.Serialise(*v5, nullptr, nullptr);
  EXPECT_EQ(third[1].i, 1);
}

TEST_F(Receiver, ACopiedBehaviourSharesNothing) {
  Read(Records(false, 5, {{"Size", MetaType_Behaviors, ParameterType_Float, Behaviors({{"Offset", 0.0f, 2.0f}})}}),
       false);
  FixtureComponent copy(&type);
  copy.CopyParameterReciever(&component);
  gmParameterBehavior* mine = copy.GetRecord(0).behaviors[0];
  ASSERT_NE(mine, nullptr);
  EXPECT_NE(mine, component.GetRecord(0).behaviors[0]);
  // Changing the copy after both exist is the real check: at time 1 the original must still give 2
  // + 1 = 3 while the copy gives 50 + 1 = 51.
  mine->SetFloatConstant(0, 50.0f);
  component.ResolveParameters_Internal(ParameterTime_Component, 1.0f, nullptr);
  copy.ResolveParameters_Internal(ParameterTime_Component, 1.0f, nullptr);
  EXPECT_FLOAT_EQ(component.Value(0).f, 3.0f);
  EXPECT_FLOAT_EQ(copy.Value(0).f, 51.0f);
}

using ReceiverDeathTest = Receiver;

// EXPECT_EXIT runs its statement in a child process, so the exit with code 1 ends that child and
// not the test run. The pattern is matched against the child's error output.
TEST_F(ReceiverDeathTest, VersionSixAndTooManyBehavioursStopNamingTheFile) {
  // Set before the child starts so that the message can use it. The expected path shows the name
  // with its space removed.
  g_currentDDEFileName = "Glide Contrail";
  EXPECT_EXIT(Read(Records(false, 6, {}), false), ::testing::ExitedWithCode(1),
              "effects/GlideContrail.fxb.*version 6");
  // Seven is over the limit. The behaviours are valid in themselves, so the count alone causes the
  // stop.
  std::vector<std::tuple<std::string, float, float>> seven(7, {"Offset", 0.0f, 0.0f});
  EXPECT_EXIT(Read(Records(false, 5, {{"Size", MetaType_Behaviors, ParameterType_Float, Behaviors(seven)}}), false),
              ::testing::ExitedWithCode(1), "effects/GlideContrail.fxb.*BehaviorCount 7 of parameter \"Size\"");
  // The name is global, so it is set back for the tests that run later.
  g_currentDDEFileName = "<no file>";
}

}  // namespace parameterReceiverTest
