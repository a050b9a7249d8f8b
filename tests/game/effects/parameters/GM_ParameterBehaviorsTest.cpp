/*
 * Runs parameter behaviours as an effect file would: records are built in memory, read by a small
 * receiver with a single parameter, and evaluated at a given time. Most expected values come from
 * one table with a row per behaviour and edge case; separate tests cover the camera, values mapped
 * to a caller's block, switch labels and a whole effect run by a scene node. The random behaviours
 * share state across instances through the frame counter, the refresh count and one seed word. The
 * fixture therefore takes over that seed and resets the counters, and tests step a copy of the
 * seed to foresee each draw.
 */
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_RandomGeneratorRange.h"
#include "game/effects/datadriven/GM_DataDrivenEffect.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/effects/parameters/GM_EffectParameterDescriptions.h"
#include "game/effects/GM_EffectSceneNode.h"
#include "game/effects/parameters/GM_FloatBehaviors.h"
#include "game/effects/parameters/GM_IntBehaviors.h"
#include "game/effects/parameters/GM_VectorBehaviors.h"
#include "game/flow/UT_RandomSeed.h"
#include "game/render/cameras/GM_ViewManager.h"
#include "graphics/device/GX_PerformanceManager.h"
#include "graphics/device/GX_SimulationFrameCounter.h"
#include "graphics/scene/GX_Camera.h"
#include "graphics/scene/GX_Scene.h"
#include "tests/game/effects/TS_EffectFixture.h"
#include "tests/support/TS_SerialiserReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace parameterBehaviorsTest {

using tsEffects::BehaviorBlock;
using tsEffects::BehaviorSpec;
using tsEffects::Record;

// The makers from here to Q each build a record that holds a constant. The name has to be that of
// a parameter of the behaviour; a parameter for which no record is given keeps its default.
Record F(const char* name, float v) {
  return {name, MetaType_Constant, ParameterType_Float, tsEffects::FloatConstant(v)};
}
Record I(const char* name, int v) {
  return {name, MetaType_Constant, ParameterType_Int, tsEffects::IntConstant(v)};
}
Record V2(const char* name, float x, float y) {
  return {name, MetaType_Constant, ParameterType_Vector2D, tsEffects::VectorConstant(ParameterType_Vector2D, {x, y})};
}
Record V3(const char* name, float x, float y, float z) {
  return {name, MetaType_Constant, ParameterType_Vector3D,
          tsEffects::VectorConstant(ParameterType_Vector3D, {x, y, z})};
}
// The parts are written with w first, then x, y and z, the same order in which c_quarterTurnZ is
// built.
Record Q(const char* name, const mlQuaternion& q) {
  return {name, MetaType_Constant, ParameterType_Quaternion,
          tsEffects::VectorConstant(ParameterType_Quaternion, {q.w, q.x, q.y, q.z})};
}
// Here the name is the behaviour's own parameter, while the last argument names the entry of the
// caller's list that feeds it.
Record Mapped(const char* name, int type, const char* actual) {
  return {name, MetaType_ActualParameter, type, tsEffects::ActualName(actual)};
}

// A receiver with one parameter "Value" of a type, driven by the behaviours its record names.
class Host : public gmParameterReceiver {
 public:
  // The base works on the slot array of this very object, so a Host must stay where it was built.
  // Helpers that return one therefore hand out a unique_ptr.
  explicit Host(int type) : gmParameterReceiver(m_slots, List(type)) {}

  // Reads one "Value" record holding the behaviours, against the actual list.
  void Read(const std::vector<BehaviorSpec>& behaviors, const gmParameterDescription* actual = nullptr) {
    // Taken from the receiver's own list, so the record always has the type that the constructor
    // chose.
    const int type = GetFormalList()[0].type;
    ts::SerialiserReader reader(
        tsEffects::Records(false, 5, {{"Value", MetaType_Behaviors, type, BehaviorBlock(behaviors)}}), false);
    Serialise(*reader, actual, nullptr);
  }
  gmParameterSlot At(float time, const gmParameterSlot* actual = nullptr) {
    // Evaluates afresh on each call and leaves the result in the slot. Calling twice at the same
    // time is thus two evaluations, which matters for the behaviours that draw random numbers.
    ResolveParameters_Internal(ParameterTime_Component, time, actual);
    return m_slots[0];
  }
  // A vector's slot holds a pointer and not the numbers, so the floats are copied out at once.
  // Tests can then compare an earlier result with a later one. The count must not exceed the
  // kind's own size.
  std::vector<float> Vector(float time, int count, const gmParameterSlot* actual = nullptr) {
    const auto* v = static_cast<const float*>(At(time, actual).p);
    return std::vector<float>(v, v + count);
  }
  // Record 0 is the only parameter; i picks among its behaviours in the order the record names
  // them.
  gmParameterBehavior* Behavior(int i) const { return GetRecord(0).behaviors[i]; }

 private:
  static const gmParameterDescriptionFormal* List(int type) {
    // One list per kind, each closed by an entry of type None. They are static because the
    // receiver goes on using the pointer after the constructor returns.
    static const gmParameterDescriptionFormal lists[][2] = {
        {{ParameterTime_Component, ParameterType_Int, "Value"}, {ParameterTime_Component, ParameterType_None, nullptr}},
        {{ParameterTime_Component, ParameterType_Float, "Value"},
         {ParameterTime_Component, ParameterType_None, nullptr}},
        {{ParameterTime_Component, ParameterType_Vector2D, "Value"},
         {ParameterTime_Component, ParameterType_None, nullptr}},
        {{ParameterTime_Component, ParameterType_Vector3D, "Value"},
         {ParameterTime_Component, ParameterType_None, nullptr}},
    };
    switch (type) {
      case ParameterType_Int:
        return lists[0];
      case ParameterType_Float:
        return lists[1];
      case ParameterType_Vector2D:
        return lists[2];
      // Anything that is not an int, a float or a 2-D vector gets the 3-D list, so a new kind
      // would need a case of its own.
      default:
        return lists[3];
    }
  }
  gmParameterSlot m_slots[1];
};

// The shared generator's seed word, so that the draws behaviours take can be foreseen.
std::uint32_t g_seed = 0;
// Handed to the engine as the place of its seed, so that its draws advance g_seed and a test can
// both set and watch it.
std::uint32_t* SeedWord() {
  return &g_seed;
}
// Uses the engine's own step on a seed passed in by the caller. Given a copy of g_seed, it tells
// the coming draw and leaves the real seed untouched.
unsigned NextDraw(std::uint32_t& seed) {
  return mlRandomGeneratorRange::Step(seed);
}

class Behaviors : public ::testing::Test {
 protected:
  // A fixed seed makes the draws repeatable. The frame of the last draw is kept per class and
  // outlives a behaviour, so it is set to -1, a frame no test uses, and the first evaluation
  // cannot take an old draw for a current one.
  Behaviors() {
    SetRandomSeedWord(&SeedWord);
    g_seed = 99;
    g_gmHackSimulationFrameCounter = 0;
    gmFloatBehavior_RandomPerFrame::s_frame = -1;
    gmIntBehavior_RandomAlphaPerFrame::s_frame = -1;
  }
  ~Behaviors() override {
    // The seed word and the counter are global, so both are put back for whichever test runs next.
    SetRandomSeedWord(nullptr);
    g_gmHackSimulationFrameCounter = 0;
  }
  // Keeps the behaviour types registered for as long as a test runs; a record names its
  // behaviour's type, and reading it needs that registry.
  tsEffects::System system;
};

// Half of the quarter turn is 45 degrees, whose cosine and sine are both the root of 0.5. It takes
// +X to +Y.
const mlQuaternion c_quarterTurnZ(std::sqrt(0.5f), 0.0f, 0.0f, std::sqrt(0.5f));

// One behaviour read from a file and evaluated through the parameter it drives.
struct Case {
  // More than a label for failures: the loop below searches it for the word "rejected" to decide
  // what to expect.
  const char* what;
  // Chooses both the Host's list and the way the result is compared.
  int kind;
  const char* type;
  // The span over which the behaviour runs. The rows all start at time 0, so time / length is the
  // fraction u in most of the worked values.
  float length;
  std::vector<Record> records;
  float time;
  std::vector<float> expected;  // float and vector kinds
  // Used by the integer rows alone, which leave the float list empty.
  std::uint32_t expectedInt = 0;
};

TEST_F(Behaviors, EachTypeGivesItsValueThroughTheParameterItDrives) {
  const std::vector<Case> cases = {
      // Floats: no clamping of u, a length of 0 at the end value at once.
      {"Linear at 2L", ParameterType_Float, "Linear", 2, {F("Start Value", 1), F("End Value", 3)}, 4, {5}},
      {"Linear of length 0", ParameterType_Float, "Linear", 0, {F("Start Value", 1), F("End Value", 3)}, 0.5f, {3}},
      {"Quadratic", ParameterType_Float, "Quadratic", 2, {F("Start Value", 0), F("End Value", 8)}, 1, {2}},
      {"Quadratic past its end",
       ParameterType_Float,
       "Quadratic",
       2,
       {F("Start Value", 0), F("End Value", 8)},
       3,
       {18}},
      {"Constant", ParameterType_Float, "Constant", 1, {F("Value", 7.5f)}, 3, {7.5f}},
      {"Multiply", ParameterType_Float, "Multiply", 1, {F("Value1", 3), F("Value2", -2)}, 0, {-6}},
      {"Ramp with period 1 at 2.25",
       ParameterType_Float,
       "Ramp",
       1,
       {F("MinValue", 2), F("MaxValue", 6), F("Period", 1)},
       2.25f,
       {3}},
      {"Ramp of period 0 stays at Min",
       ParameterType_Float,
       "Ramp",
       1,
       {F("MinValue", 2), F("MaxValue", 6), F("Period", 0)},
       2.25f,
       {2}},
      {"Linear Clamped at Max",
       ParameterType_Float,
       "Linear Clamped",
       1,
       {F("InputValue", 2), F("Multiplier", 3), F("Offset", 1), F("MinValue", 0), F("MaxValue", 5)},
       0,
       {5}},
      {"Linear Clamped with Min above Max",
       ParameterType_Float,
       "Linear Clamped",
       1,
       {F("InputValue", 2), F("Multiplier", 3), F("Offset", 1), F("MinValue", 10), F("MaxValue", 5)},
       0,
       {10}},
      {"Linear Function",
       ParameterType_Float,
       "Linear Function",
       1,
       {F("Input", 2.5f), F("MinInput", 0), F("MaxInput", 10), F("MinOutput", 100), F("MaxOutput", 200)},
       0,
       {125}},
      {"Linear Function clamps its input",
       ParameterType_Float,
       "Linear Function",
       1,
       {F("Input", 20), F("MinInput", 0), F("MaxInput", 10), F("MinOutput", 100), F("MaxOutput", 200)},
       0,
       {200}},
      {"Linear Function of an empty input range",
       ParameterType_Float,
       "Linear Function",
       1,
       {F("Input", 4), F("MinInput", 3), F("MaxInput", 3), F("MinOutput", 100), F("MaxOutput", 200)},
       0,
       {100}},
      {"4 Way Switch",
       ParameterType_Float,
       "4 Way Switch",
       1,
       {I("Input Value", 2), F("Value 0", 10), F("Value 1", 11), F("Value 2", 12), F("Value 3", 13)},
       0,
       {12}},
      {"4 Way Switch past its end",
       ParameterType_Float,
       "4 Way Switch",
       1,
       {I("Input Value", 9), F("Value 0", 10), F("Value 3", 13)},
       0,
       {13}},
      {"6 Way Switch below 0",
       ParameterType_Float,
       "6 Way Switch",
       1,
       {I("Input Value", -1), F("Value 0", 10)},
       0,
       {10}},
      {"8 Way Switch", ParameterType_Float, "8 Way Switch", 1, {I("Input Value", 7), F("Value 7", -7)}, 0, {-7}},
      {"Linear Cross Fade",
       ParameterType_Float,
       "Linear Cross Fade",
       1,
       {F("Fade Control", 0.25f), F("Start Value 0", 0), F("End Value 0", 2), F("Start Value 1", 10),
        F("End Value 1", 20)},
       0.5f,
       {4.5f}},
      {"a float Linear RGBA is rejected", ParameterType_Float, "Linear RGBA", 1, {I("Color", 0)}, 0, {1}},
      // Integers and packed colours.
      {"int Constant", ParameterType_Int, "Constant", 1, {I("Color", 0x12345678)}, 0, {}, 0x12345678},
      {"Color Multiply 2 wraps 200 to 144",
       ParameterType_Int,
       "Color Multiply",
       1,
       {I("Color", static_cast<int>(0xC8C8C8C8u)), F("Multiplier", 2)},
       0,
       {},
       0x90909090},
      {"Color Multiply 0.5",
       ParameterType_Int,
       "Color Multiply",
       1,
       {I("Color", 0x40102030), F("Multiplier", 0.5f)},
       0,
       {},
       0x20081018},
      {"Linear Alpha",
       ParameterType_Int,
       "Linear Alpha",
       2,
       {I("Color", 0x00112233), F("Start Alpha", 0), F("End Alpha", 1)},
       1,
       {},
       0x7F112233},
      {"Linear Alpha past its end wraps",
       ParameterType_Int,
       "Linear Alpha",
       2,
       {I("Color", 0x00112233), F("Start Alpha", 0), F("End Alpha", 1)},
       3,
       {},
       0x7E112233},
      {"Cubic Alpha",
       ParameterType_Int,
       "Cubic Alpha",
       2,
       {I("Color", static_cast<int>(0xFF112233u)), F("Start Alpha", 0), F("End Alpha", 1)},
       1,
       {},
       0x1F112233},
      {"Linear RGBA",
       ParameterType_Int,
       "Linear RGBA",
       1,
       {I("Color", 0), I("End Color", static_cast<int>(0xFF00FF80u))},
       0.5f,
       {},
       0x7F007F40},
      {"Linear Interpolate",
       ParameterType_Int,
       "Linear Interpolate",
       1,
       {I("Color", 0x000000FF), I("End Color", 0x00FF0000), F("Interpolation", 1)},
       9,
       {},
       0x00FF0000},
      {"Eased Interpolate",
       ParameterType_Int,
       "Eased Interpolate",
       1,
       {I("Color", 0), I("End Color", static_cast<int>(0xFFFFFFFFu)), F("Interpolation", 0.25f)},
       0,
       {},
       0x27272727},
      {"Linear HSBA goes through the hues",
       ParameterType_Int,
       "Linear HSBA",
       1,
       {I("Color", static_cast<int>(0xFFFF0000u)), I("End Color", static_cast<int>(0xFF0000FFu))},
       0.5f,
       {},
       0xFF00FF00},
      {"4 Way Color Switch",
       ParameterType_Int,
       "4 Way Color Switch",
       1,
       {I("Input Value", 1), I("Color 1", 0x11223344)},
       0,
       {},
       0x11223344},
      {"8 Way Color Switch unset colour is white",
       ParameterType_Int,
       "8 Way Color Switch",
       1,
       {I("Input Value", 3)},
       0,
       {},
       0xFFFFFFFF},
      {"6 Way Switch past its end",
       ParameterType_Int,
       "6 Way Switch",
       1,
       {I("Input Value", 100), I("Value 5", 55)},
       0,
       {},
       55},
      // 3-D vectors.
      {"Offset 0 to 2 with L 10 at t 1",
       ParameterType_Vector3D,
       "Offset",
       10,
       {V3("Position", 1, 2, 3), V3("Direction", 1, 2, 0), F("Start Offset", 0), F("End Offset", 2)},
       1,
       {3, 6, 3}},
      {"Offset Orientation",
       ParameterType_Vector3D,
       "Offset Orientation",
       1,
       {V3("Position", 1, 2, 3), Q("Orientation", c_quarterTurnZ), F("Start Offset", 1), F("End Offset", 3)},
       0.5f,
       {1, 4, 3}},
      {"Offset Rotated by its interpolation",
       ParameterType_Vector3D,
       "Offset Rotated",
       1,
       {V3("Position", 1, 1, 1), Q("Orientation", c_quarterTurnZ), V3("Start Offset", 0, 0, 0),
        V3("End Offset", 2, 0, 0), F("Interpolation", 0.5f)},
       7,
       {1, 2, 1}},
      {"Offset Rotated follows time by default",
       ParameterType_Vector3D,
       "Offset Rotated",
       4,
       {V3("Position", 1, 1, 1), V3("Start Offset", 0, 0, 0), V3("End Offset", 2, 0, 0)},
       1,
       {1.5f, 1, 1}},
      {"Offset To Camera",
       ParameterType_Vector3D,
       "Offset To Camera",
       1,
       {V3("Position", 0, 0, 10), V3("Direction", 1, 0, 0), F("Start Offset", 0), F("End Offset", 2),
        F("Start Camera Offset", 0), F("End Camera Offset", 4)},
       0.5f,
       {1, 0, 8}},
      {"Offset To Camera at the camera",
       ParameterType_Vector3D,
       "Offset To Camera",
       1,
       {V3("Position", 0, 0, 0), V3("Direction", 1, 0, 0), F("Start Offset", 0), F("End Offset", 2),
        F("Start Camera Offset", 0), F("End Camera Offset", 4)},
       0.5f,
       {1, 0, 0}},
      {"Rotate",
       ParameterType_Vector3D,
       "Rotate",
       1,
       {V3("Vector", 1, 0, 0), Q("Quaternion", c_quarterTurnZ), I("Inverted", 0)},
       0,
       {0, 1, 0}},
      {"Rotate inverted",
       ParameterType_Vector3D,
       "Rotate",
       1,
       {V3("Vector", 1, 0, 0), Q("Quaternion", c_quarterTurnZ), I("Inverted", 1)},
       0,
       {0, -1, 0}},
      {"Circular Orbit, angles 0: heading 0 faces +Y",
       ParameterType_Vector3D,
       "Circular Orbit",
       1,
       {V3("Centre", 1, 2, 3), V3("Offset", 10, 0, 0), F("Radius", 5), F("Start Pos. Heading (Deg)", 0),
        F("Start Pos. Pitch (Deg)", 0), F("Direction (Deg)", 0), F("Angular Speed (Deg/s)", 0)},
       3,
       {11, 7, 3}},
      {"Circular Orbit, heading 90",
       ParameterType_Vector3D,
       "Circular Orbit",
       1,
       {V3("Centre", 1, 2, 3), V3("Offset", 10, 0, 0), F("Radius", 5), F("Start Pos. Heading (Deg)", 90),
        F("Start Pos. Pitch (Deg)", 0), F("Direction (Deg)", 0), F("Angular Speed (Deg/s)", 0)},
       3,
       {16, 2, 3}},
      {"Circular Orbit spins and its offset starts at 0",
       ParameterType_Vector3D,
       "Circular Orbit",
       1,
       {V3("Centre", 1, 2, 3), F("Radius", 5), F("Start Pos. Heading (Deg)", 90), F("Start Pos. Pitch (Deg)", 0),
        F("Direction (Deg)", 0), F("Angular Speed (Deg/s)", 45)},
       2,
       {1, 7, 3}},
      {"Circular Orbit pitches",
       ParameterType_Vector3D,
       "Circular Orbit",
       1,
       {V3("Centre", 0, 0, 0), F("Radius", 5), F("Start Pos. Heading (Deg)", 90), F("Start Pos. Pitch (Deg)", 30),
        F("Pitch Turn Speed (Deg/s)", 30), F("Direction (Deg)", 0), F("Angular Speed (Deg/s)", 0)},
       2,
       {0, 0, 5}},
      {"NonUniform Scale",
       ParameterType_Vector3D,
       "NonUniform Scale",
       1,
       {F("ValueX", 2), F("ValueY", 3), F("ValueZ", 4), F("ScaleX", 0.5f), F("ScaleY", 2), F("ScaleZ", -1)},
       0,
       {1, 6, -4}},
      {"Linear Interpolate",
       ParameterType_Vector3D,
       "Linear Interpolate",
       1,
       {V3("Vector Start", 0, 0, 0), V3("Vector End", 2, 4, 6), F("Interpolation", 0.25f)},
       5,
       {0.5f, 1, 1.5f}},
      {"Eased Interpolate",
       ParameterType_Vector3D,
       "Eased Interpolate",
       1,
       {V3("Vector Start", 0, 0, 0), V3("Vector End", 2, 4, 6), F("Interpolation", 0.25f)},
       5,
       {0.3125f, 0.625f, 0.9375f}},
      {"Multiform Scale not randomised",
       ParameterType_Vector3D,
       "Multiform Scale",
       2,
       {V3("Min Scale", 0, 0, 0), V3("Max Scale", 2, 4, 6), I("Randomised", 0)},
       1,
       {1, 2, 3}},
      {"Multiform Scale EaseOut from 0",
       ParameterType_Vector3D,
       "Multiform Scale EaseOut",
       2,
       {V3("Max Scale", 4, 8, 4)},
       1,
       {3, 6, 3}},
      {"Multiform Scale EaseOut turns back past its end",
       ParameterType_Vector3D,
       "Multiform Scale EaseOut",
       2,
       {V3("Max Scale", 4, 8, 4)},
       3,
       {3, 6, 3}},
      {"Multiform Scale Cross Fade",
       ParameterType_Vector3D,
       "Multiform Scale Cross Fade",
       1,
       {F("Fade Control", 0.5f), V3("Max Scale 0", 2, 0, 0), V3("Max Scale 1", 0, 4, 0)},
       1,
       {1, 2, 0}},
      {"3-D Constant", ParameterType_Vector3D, "Constant", 1, {V3("Vector", 4, 5, 6)}, 0, {4, 5, 6}},
      // 2-D vectors.
      {"2-D Constant", ParameterType_Vector2D, "Constant", 1, {V2("Vector", 2, 3)}, 0, {2, 3}},
      {"2-D Multiform Scale is not randomised by default",
       ParameterType_Vector2D,
       "Multiform Scale",
       1,
       {V2("Max Scale", 4, 8)},
       0.5f,
       {2, 4}},
  };
  // Offsets and orbits worked out. Offset reaches its end offset at time 1 although the length is
  // 10, so it goes by the time itself and not by the fraction. The orbit that spins starts at
  // heading 90, on +X, and turns 45 * 2 = 90 degrees to +Y: (1, 2 + 5, 3). The one that pitches
  // reaches 30 + 30 * 2 = 90 degrees and stands straight above its centre at (0, 0, 5).
  for (const Case& c : cases) {
    // A new Host for each row, so neither a behaviour nor a value is carried over from the row
    // before.
    Host host(c.kind);
    // Eased rows use 3u^2 - 2u^3: at 0.25 that is 0.15625, so an end of 2 gives 0.3125 and a full
    // channel gives 39, or 0x27. EaseOut uses 1 - (1 - u)^2, which is 0.75 both at u = 0.5 and at
    // u = 1.5, hence the turning back past the end.
    host.Read({{c.type, 0.0f, c.length, c.records}});
    if (c.kind == ParameterType_Int) {
      // Packed colours are compared exactly, as each channel drops its fraction and wraps at 256.
      // Linear Alpha at time 3 of 2 has an alpha of 1.5, which is 382 and wraps to 126, or 0x7E.
      // Cubic Alpha halfway is 0.125 * 255 = 31.875, kept as 31, or 0x1F.
      EXPECT_EQ(static_cast<std::uint32_t>(host.At(c.time).i), c.expectedInt) << c.what;
    } else if (c.kind == ParameterType_Float) {
      EXPECT_NEAR(host.At(c.time).f, c.expected[0], 1e-5f) << c.what;
    } else {
      // The number of expected floats decides how many are read through the pointer, so a row must
      // list exactly two or three to suit its kind. The tolerance is wider than for floats because
      // these rows include turns and orbits.
      const std::vector<float> v = host.Vector(c.time, static_cast<int>(c.expected.size()));
      for (std::size_t i = 0; i < v.size(); ++i) EXPECT_NEAR(v[i], c.expected[i], 2e-3f) << c.what << " [" << i << "]";
    }
    // A type name that the parameter's kind does not know leaves the parameter without behaviours,
    // at its default of 1. The word "rejected" in a row's title is what flips this check, so it
    // must not appear in the title of a row that is accepted.
    EXPECT_EQ(host.GetParameterMetaType(0) == MetaType_Behaviors,
              std::string(c.what).find("rejected") == std::string::npos)
        << c.what;
  }
}

TEST_F(Behaviors, RotateInvertedUndoesTheRotation) {
  mlVector3D axis(1.0f, 2.0f, 3.0f);
  axis.Normalise();
  mlQuaternion q(axis, 1.1f);
  // Undoing a turn by its inverse gives back the same length only for a unit quaternion, so
  // rounding left by the constructor is removed first.
  q.Normalise();
  const mlVector3D vectors[] = {{1, 0, 0}, {0.3f, -2.0f, 5.0f}, {-4.0f, 1.0f, 0.5f}};
  for (const mlVector3D& v : vectors) {
    Host turn(ParameterType_Vector3D);
    turn.Read({{"Rotate", 0, 1, {V3("Vector", v.x, v.y, v.z), Q("Quaternion", q), I("Inverted", 0)}}});
    const std::vector<float> turned = turn.Vector(0, 3);
    // Makes sure that the vector really moved. If Rotate did nothing at all, the way back would
    // match the start as well and prove nothing.
    EXPECT_GT(std::fabs(turned[0] - v.x) + std::fabs(turned[1] - v.y) + std::fabs(turned[2] - v.z), 0.1f);
    Host back(ParameterType_Vector3D);
    // The turned vector goes in with the same quaternion; only the Inverted flag differs between
    // the two hosts.
    back.Read(
        {{"Rotate", 0, 1, {V3("Vector", turned[0], turned[1], turned[2]), Q("Quaternion", q), I("Inverted", 1)}}});
    const std::vector<float> undone = back.Vector(0, 3);
    EXPECT_NEAR(undone[0], v.x, 1e-4f);
    EXPECT_NEAR(undone[1], v.y, 1e-4f);
    EXPECT_NEAR(undone[2], v.z, 1e-4f);
  }
}

TEST_F(Behaviors, OffsetToCameraLeansTowardViewZerosCamera) {
  gxScene scene;
  gmViewManager views;
  // The behaviour finds its camera through the view manager, so a view must exist before the first
  // evaluation. In the table above there is none, and its results fit a camera at the origin.
  views.CreateView(1, &scene);
  // Evaluates at time 1 of length 2, so u is 0.5: the offset along the direction is 1 and the one
  // toward the camera is 3.
  auto offset = [](const mlVector3D& position) {
    Host host(ParameterType_Vector3D);
    host.Read({{"Offset To Camera",
                0,
                2,
                {V3("Position", position.x, position.y, position.z), V3("Direction", 0, 0, 1), F("Start Offset", 0),
                 F("End Offset", 2), F("Start Camera Offset", 0), F("End Camera Offset", 6)}}});
    return host.Vector(1, 3);
  };
  // From the origin this camera is 5 away along (0.6, 0.8, 0), so 3 toward it adds (1.8, 2.4, 0),
  // and the direction adds 1 in z.
  views.GetCamera(0)->SetPosition(3.0f, 4.0f, 0.0f);
  std::vector<float> v = offset(mlVector3D(0.0f, 0.0f, 0.0f));
  EXPECT_NEAR(v[0], 3.0f * 0.6f, 1e-4f) << "3 toward the camera, 5 away";
  EXPECT_NEAR(v[1], 3.0f * 0.8f, 1e-4f);
  EXPECT_NEAR(v[2], 1.0f, 1e-4f) << "and 1 along the direction";
  v = offset(mlVector3D(3.0f, 4.0f, 0.0f));
  // With the position on the camera there is no direction to lean in. That must not turn into a
  // division by zero, so the result is exact: the position and 1 in z.
  EXPECT_EQ(v, (std::vector<float>{3, 4, 1})) << "at the camera: no lean";
}

TEST_F(Behaviors, VectorInputsReadTheCallersValuesAndAnEmptyOneAsZero) {
  static const gmParameterDescription actual[] = {
      {ParameterType_Vector3D, "Position", nullptr},
      {ParameterType_Quaternion, "Orientation", nullptr},
      {ParameterType_None, nullptr, nullptr},
  };
  Host host(ParameterType_Vector3D);
  host.Read(
      {{"Offset Orientation",
        0,
        1,
        {Mapped("Position", ParameterType_Vector3D, "Position"),
         Mapped("Orientation", ParameterType_Quaternion, "Orientation"), F("Start Offset", 2), F("End Offset", 2)}}},
      actual);
  mlVector3D position(5.0f, 6.0f, 7.0f);
  mlQuaternion orientation = c_quarterTurnZ;
  // The slots hold the addresses of the two locals and not their values, which is why a later
  // change to position is seen without filling the slots again.
  gmParameterSlot slots[2] = {gmPointerSlot(&position), gmPointerSlot(&orientation)};
  // Both offsets are 2, so time plays no part: the turned +X axis is +Y, and (5, 6 + 2, 7) comes
  // out.
  std::vector<float> v = host.Vector(0, 3, slots);
  EXPECT_NEAR(v[0], 5.0f, 1e-5f);
  EXPECT_NEAR(v[1], 8.0f, 1e-5f);
  EXPECT_NEAR(v[2], 7.0f, 1e-5f);
  // The caller moved: the next evaluation follows.
  position = mlVector3D(0.0f, 0.0f, 1.0f);
  v = host.Vector(0, 3, slots);
  EXPECT_NEAR(v[1], 2.0f, 1e-5f);
  // A block whose vectors are not set yet: a zero position and no turn, never a read through null.
  gmParameterSlot empty[2] = {gmPointerSlot(nullptr), gmPointerSlot(nullptr)};
  v = host.Vector(0, 3, empty);
  // With no turn the offset of 2 stays on the X axis, and it starts from a zero position.
  EXPECT_EQ(v, (std::vector<float>{2, 0, 0}));
}

TEST_F(Behaviors, RandomDrawsAnewAtEveryEvaluation) {
  // A copy taken before the host is read. That the draws below still match shows that making and
  // reading the behaviour uses up none.
  std::uint32_t seed = g_seed;
  Host host(ParameterType_Float);
  host.Read({{"Random", 0, 1, {F("MinValue", -1), F("MaxValue", 3)}}});
  for (int i = 0; i < 3; ++i) {
    // A draw is scaled by 65535 to the range 0 to 1; the random value is then the minimum plus
    // that share of the span, here -1 + 4 * r.
    const float r = static_cast<float>(NextDraw(seed)) / 65535.0f;
    EXPECT_NEAR(host.At(0).f, -1.0f + 4.0f * r, 1e-5f) << i;
  }
}

TEST_F(Behaviors, RandomPerFrameSharesOneDrawPerClassAndPhaseMirrorsIt) {
  std::uint32_t seed = g_seed;
  // Makes hosts that differ in phase and frame count alone, so that any difference in their values
  // comes from those two.
  auto make = [](const char* type, int phase, int every) {
    auto host = std::make_unique<Host>(ParameterType_Float);
    host->Read({{type,
                 0,
                 1,
                 {F("MinValue", 2), F("MaxValue", 10), F("Offset", 0.5f), I("Phase", phase), I("NumFrames", every)}}});
    return host;
  };
  auto first = make("Random Per Frame", 0, 1);
  auto second = make("Random Per Frame", 0, 1);
  auto mirrored = make("Random Per Frame", 1, 1);
  g_gmHackSimulationFrameCounter = 3;
  const float r = static_cast<float>(NextDraw(seed)) / 65535.0f;
  // The first evaluation in frame 3 makes the draw that the whole class then shares; which
  // instance asks first does not matter.
  const float a = first->At(0).f;
  EXPECT_NEAR(a, 2.0f + 8.0f * r + 0.5f, 1e-4f);
  EXPECT_EQ(second->At(0.7f).f, a) << "the same frame: the same draw";
  // Phase 1 mirrors the shared value within its range and adds the offset afterwards. If the
  // shared value were 4, phase 0 would give 4 + 0.5 = 4.5 and phase 1 would give 2 + (10 - 4) +
  // 0.5 = 8.5.
  EXPECT_NEAR(mirrored->At(0).f, 2.0f + (10.0f - (a - 0.5f)) + 0.5f, 1e-4f);
  // The copy was stepped once, so equal seeds prove that three evaluations used a single draw.
  EXPECT_EQ(g_seed, seed) << "one draw for the frame";

  g_gmHackSimulationFrameCounter = 4;
  const float r2 = static_cast<float>(NextDraw(seed)) / 65535.0f;
  EXPECT_NEAR(second->At(0).f, 2.0f + 8.0f * r2 + 0.5f, 1e-4f) << "a new frame draws again";

  // The int class keeps a draw of its own in the same frame.
  Host alpha(ParameterType_Int);
  // Evaluated in frame 4, for which the float class has already drawn. A shared frame mark would
  // leave this one without a draw.
  alpha.Read({{"Random Alpha Per Frame",
               0,
               1,
               {I("Color", 0x00102030), F("Min Alpha", 0), F("Max Alpha", 1), I("Phase", 0), I("Num Frames", 1)}}});
  const unsigned draw = NextDraw(seed);
  const std::uint32_t packed = static_cast<std::uint32_t>(alpha.At(0).i);
  EXPECT_EQ(packed & 0x00FFFFFFu, 0x00102030u);
  // The random alpha replaces the top byte alone; the colour bits below it pass through unchanged,
  // as the line above checks.
  EXPECT_EQ(static_cast<int>(packed >> 24), gmPackChannel(static_cast<float>(draw) / 65535.0f));
  EXPECT_NEAR(second->At(0).f, 2.0f + 8.0f * r2 + 0.5f, 1e-4f) << "the float draw stays";
}

TEST_F(Behaviors, RandomPerFrameRenewsOnMultiplesOfNumFramesAndEveryFrameForZero) {
  struct Case {
    int every;
    std::vector<int> frames;
    std::vector<bool> draws;
  } cases[] = {
      {4, {4, 5, 6, 7, 8, 8, 9}, {true, false, false, false, true, false, false}},
      {0, {1, 2, 2, 3}, {true, true, false, true}},
      {1, {10, 11, 11}, {true, true, false}},
  };
  for (const Case& c : cases) {
    // The mark belongs to the class and survives the host, so without this reset a case could be
    // affected by the last frame of the one before.
    gmFloatBehavior_RandomPerFrame::s_frame = -1;
    Host host(ParameterType_Float);
    host.Read({{"Random Per Frame",
                0,
                1,
                {F("MinValue", 0), F("MaxValue", 1), F("Offset", 0), I("Phase", 0), I("NumFrames", c.every)}}});
    for (std::size_t i = 0; i < c.frames.size(); ++i) {
      // A renewal needs a new frame as well as a multiple. With 4, frames 4 and 8 draw, the second
      // look at frame 8 does not, and 5 and 9 are not multiples. Zero cannot serve as a divisor
      // and counts as every new frame.
      g_gmHackSimulationFrameCounter = c.frames[i];
      const std::uint32_t before = g_seed;
      host.At(0);
      // A draw is noticed by the seed having moved, not by the value, as two draws could happen to
      // give nearly the same number.
      EXPECT_EQ(g_seed != before, c.draws[i]) << "NumFrames " << c.every << ", frame " << c.frames[i];
    }
  }
}

TEST_F(Behaviors, RandomisedMultiformScalesShareASequencePerRefreshAndASeedPerFrame) {
  auto make = [] {
    auto host = std::make_unique<Host>(ParameterType_Vector3D);
    host->Read({{"Multiform Scale", 0, 1, {V3("Min Scale", 1, 2, 3), V3("Max Scale", 5, 6, 7), I("Randomised", 1)}}});
    return host;
  };
  // Both are made before either is evaluated, because making a scale starts the class over and
  // would break the sequence under test.
  auto a = make();
  auto b = make();
  std::uint32_t seed = g_seed;
  // Foretells six numbers from one seed: x, y and z of the first scale, then of the second. The
  // ranges are those of make, 1 to 5, 2 to 6 and 3 to 7, and they must be asked for in this order.
  auto expected = [](unsigned from) {
    mlRandomGeneratorRange random(from);
    std::vector<float> values;
    for (int i = 0; i < 2; ++i) {
      values.push_back(random.GetFloat(1, 5));
      values.push_back(random.GetFloat(2, 6));
      values.push_back(random.GetFloat(3, 7));
    }
    return values;
  };
  // The argument at is where a scale begins in the foretold numbers: 0 for the first one evaluated
  // after a refresh and 3 for the second.
  auto check = [](const std::vector<float>& got, const std::vector<float>& want, int at, const char* what) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[at + i], 1e-5f) << what << " [" << i << "]";
  };

  g_gmHackSimulationFrameCounter = 7;
  gxPerformanceManager::CountDisplayRefresh();
  // A single draw from the shared seed word seeds the whole sequence; the six values come from a
  // generator of their own and leave the seed word alone.
  const std::vector<float> want = expected(NextDraw(seed));
  const std::vector<float> firstA = a->Vector(0, 3), firstB = b->Vector(0, 3);
  check(firstA, want, 0, "first scale");
  check(firstB, want, 3, "second scale: the next draws");
  EXPECT_NE(firstA, firstB);

  // A later refresh of the same simulation frame: the same sequence again.
  gxPerformanceManager::CountDisplayRefresh();
  // The order of evaluation is what assigns the numbers, so a has to be asked before b again. This
  // keeps a scale steady when one simulation frame is shown over several refreshes.
  EXPECT_EQ(a->Vector(0, 3), firstA);
  EXPECT_EQ(b->Vector(0, 3), firstB);
  EXPECT_EQ(g_seed, seed) << "no new seed within the frame";

  // The next frame seeds anew.
  g_gmHackSimulationFrameCounter = 8;
  gxPerformanceManager::CountDisplayRefresh();
  const std::vector<float> next = expected(NextDraw(seed));
  check(a->Vector(0, 3), next, 0, "next frame");

  // A scale made within the frame starts the class over: a new seed at the same frame.
  auto c = make();
  // Neither the frame nor the refresh has changed since the last check, so the new seed can come
  // only from the making of c.
  const std::vector<float> restarted = expected(NextDraw(seed));
  check(c->Vector(0, 3), restarted, 0, "after a new scale");

  // The 2-D class keeps its own state: its first draws come from a seed of its own.
  Host flat(ParameterType_Vector2D);
  flat.Read({{"Multiform Scale", 0, 1, {V2("Min Scale", 0, 0), V2("Max Scale", 1, 1), I("Randomised", 1)}}});
  mlRandomGeneratorRange random(NextDraw(seed));
  const std::vector<float> v = flat.Vector(0, 2);
  EXPECT_NEAR(v[0], random.GetFloat(0, 1), 1e-6f);
  EXPECT_NEAR(v[1], random.GetFloat(0, 1), 1e-6f);
  // It picks up at the fourth number, so the 2-D class neither used up numbers of this sequence
  // nor started it over.
  check(c->Vector(0, 3), restarted, 3, "the 3-D sequence goes on past the 2-D draws");
}

TEST_F(Behaviors, SwitchInputsMappedToNamedValuesShowTheNames) {
  // The switch's input read from the vehicle's kick-up table, as an effect file binds it.
  Host host(ParameterType_Float);
  host.Read({{"4 Way Switch",
              0,
              1,
              {Mapped("Input Value", ParameterType_Int, "Surface Type"), F("Value 0", 10), F("Value 1", 11),
               F("Value 2", 12), F("Value 3", 13)}}},
            s_KickupChunkEffectParametersDescription);
  gmParameterBehavior* sw = host.Behavior(0);
  ASSERT_NE(sw, nullptr);
  ASSERT_EQ(sw->GetParameterMetaType(0), MetaType_ActualParameter);
  // Index 0 is the switch's input and keeps its name; the values after it take the labels of the
  // entry that the input is mapped to. Four values show four of the five surfaces, so "Snow" has
  // no place.
  const std::vector<std::string> shown = {"Input Value", "Dirt", "Grass", "Easter Is Sand", "Carrier Sand"};
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(sw->GetFormalParameterDisplayName(i, s_KickupChunkEffectParametersDescription), shown[i]);
  mlVector3D position, velocity;
  // The slots must stand in the order of the kick-up list, since the mapping is an index. The
  // surface is entry 3, and 2 there picks "Value 2", which is 12.
  gmParameterSlot block[4] = {gmPointerSlot(&position), gmPointerSlot(&velocity), gmFloatSlot(1.0f), gmIntSlot(2)};
  EXPECT_EQ(host.At(0, block).f, 12.0f) << "surface 2 picks its value";

  static const char* const twoNames[] = {"Dirt", "Grass", nullptr};
  static const gmParameterDescription shortList[] = {
      {ParameterType_Vector3D, "Position", nullptr},
      {ParameterType_Int, "Surface", twoNames},
      {ParameterType_None, nullptr, nullptr},
  };
  // Covers fewer labels than values, where the rest read "Unused", an entry without labels, where
  // the switch keeps its own names, and an input that is not mapped at all.
  struct Case {
    bool intKind;
    const char* type;
    const gmParameterDescription* actual;
    int mapping;  // -1: the input stays a constant
    std::vector<std::string> names;
  } cases[] = {
      {true, "4 Way Switch", shortList, 1, {"Input Value", "Dirt", "Grass", "Unused", "Unused"}},
      {false,
       "6 Way Switch",
       s_KickupChunkEffectParametersDescription,
       3,
       {"Input Value", "Dirt", "Grass", "Easter Is Sand", "Carrier Sand", "Snow", "Unused"}},
      {true,
       "8 Way Color Switch",
       s_MeleeImpactEffectParametersDescription,
       4,
       {"Input Value", "Valcor, Nervecrush", "Valcor, Thudbreak", "Brisko, Nervecrush", "Brisko, Thudbreak",
        "Medrix, Nervecrush", "Medrix, Thudbreak", "Unused", "Unused"}},
      {true,
       "4 Way Color Switch",
       s_BossSmokeEffectParametersDescription,
       1,
       {"Input Value", "Color 0", "Color 1", "Color 2", "Color 3"}},
      {false,
       "4 Way Switch",
       s_KickupChunkEffectParametersDescription,
       -1,
       {"Input Value", "Value 0", "Value 1", "Value 2", "Value 3"}},
  };
  gmParameterBehaviorSystem* behaviors = gmParameterBehaviorSystem::GetInstance();
  for (const Case& c : cases) {
    gmParameterBehaviorType* type =
        c.intKind ? behaviors->GetIntBehaviorType(c.type) : behaviors->GetFloatBehaviorType(c.type);
    ASSERT_NE(type, nullptr) << c.type;
    std::unique_ptr<gmParameterBehavior> behavior(type->CreateBehavior());
    // Sets directly what reading a file would have worked out from the names, so the display names
    // can be tried without a record.
    if (c.mapping >= 0) behavior->SetParameterMapping(0, c.mapping);
    for (int i = 0; i < static_cast<int>(c.names.size()); ++i)
      EXPECT_EQ(behavior->GetFormalParameterDisplayName(i, c.actual), c.names[i]) << c.type << " " << i;
  }
}

TEST_F(Behaviors, AParameterBindsToAnActualOnlyWhereTheEffectsListHasIt) {
  // "Charge": absent from the plain fire list, so the value keeps its default; the charging list binds it.
  float chargeValue = 0.75f;
  mlVector3D position, forward;
  mlQuaternion orientation = mlQuaternionIdentity;
  // Laid out after the charging list, with the charge at index 3. Both cases are given this block;
  // under the plain list the name was never bound, so the 0.75 in it goes unread and the default
  // of 1 stands.
  gmParameterSlot charging[5] = {gmPointerSlot(&position), gmPointerSlot(&forward), gmPointerSlot(&orientation),
                                 gmFloatSlot(chargeValue), gmFloatSlot(2.0f)};
  struct Case {
    const gmParameterDescription* actual;
    float value;
  } cases[] = {{s_FireEffectParametersDescription, 1.0f}, {s_ChargingFireEffectParametersDescription, 0.75f}};
  for (const Case& c : cases) {
    Host host(ParameterType_Float);
    host.Read({{"Constant", 0, 1, {Mapped("Value", ParameterType_Float, "Charge")}}}, c.actual);
    EXPECT_EQ(host.At(0, charging).f, c.value);
  }
}

// A wake as the player's effects start one: its file's behaviours bound to the ripple list's names, run by an
// effect scene node over the caller's block.
TEST_F(Behaviors, AnEffectFilesBehavioursRunOnTheCallersRippleBlockThroughTheSceneNode) {
  // Writes the component's parameters in either form of the file. "End Color" has two behaviours:
  // a constant from 0 and a fade that begins at 1 and lasts 2.
  auto records = [](pkSerialiser& s) {
    tsEffects::WriteRecords(
        s, 5,
        {{"Size", MetaType_Behaviors, ParameterType_Float,
          BehaviorBlock({{"Linear Function",
                          0,
                          1,
                          {Mapped("Input", ParameterType_Float, "Ripple Strength"), F("MinInput", 0), F("MaxInput", 2),
                           F("MinOutput", 1), F("MaxOutput", 3)}}})},
         {"Position", MetaType_Behaviors, ParameterType_Vector3D,
          BehaviorBlock({{"Offset",
                          0,
                          1,
                          {Mapped("Position", ParameterType_Vector3D, "Position"),
                           Mapped("Direction", ParameterType_Vector3D, "Direction"), F("Start Offset", 0),
                           F("End Offset", 1)}}})},
         {"End Color", MetaType_Behaviors, ParameterType_Int,
          BehaviorBlock({{"Constant", 0, 1, {I("Color", 0x11223344)}},
                         {"Linear Alpha", 1, 2, {I("Color", 0x00FFFFFF), F("Start Alpha", 1), F("End Alpha", 0)}}})}});
  };
  // The effect is run from both forms of the same records, and the results must not depend on
  // which one was read.
  for (bool binary : {true, false}) {
    gmDataDrivenEffect effect("Player Ripple", s_RippleEffectParametersDescription, false);
    ts::SerialiserReader reader(tsEffects::EffectFile(5, binary, {{.end = 10.0f, .records = records}}), binary);
    effect.SerialiseCurrentConfig(*reader);
    auto* component = static_cast<tsEffects::FixtureComponent*>(effect.GetCurrentComponentList()->front());
    mlVector3D position(1.0f, 2.0f, 0.0f), normal(0.0f, 0.0f, 1.0f), direction(0.0f, 4.0f, 0.0f);
    gmParameterSlot block[4];
    gmEffectSceneNode node(14);
    // The instance keeps using the caller's block and does not copy it, so the slots may be filled
    // after this line as long as that happens before the effect starts. The block and the three
    // vectors must outlive the instance.
    gmDataDrivenEffectInstance instance(&effect, block, &node);
    block[0] = gmPointerSlot(&position);
    block[1] = gmPointerSlot(&normal);
    block[2] = gmPointerSlot(&direction);
    block[3] = gmFloatSlot(1.5f);
    instance.StartEffect();
    node.UpdateEffects(0.5f);
    // The value is picked by the parameter's index in the component, not by its place in the file:
    // "End Color" is written third but is read as 3 below.
    EXPECT_FLOAT_EQ(component->Value(0).f, 2.5f) << binary << ": strength 1.5 of 0 to 2 onto 1 to 3";
    const auto* at = static_cast<const float*>(component->Value(1).p);
    // The direction is used at its full length of 4 and is not normalised: 2 + 4 * 0.5 = 4.
    EXPECT_FLOAT_EQ(at[1], 2.0f + 4.0f * 0.5f) << binary;
    EXPECT_EQ(component->Value(3).i, 0x11223344) << binary << ": the first behaviour until the second starts";
    block[3] = gmFloatSlot(0.5f);
    // The argument is a step added to the time so far, so the effect now stands at 0.5 + 1.5 = 2.
    // That is 1 into the fade of 2, which gives an alpha of 0.5, or 0x7F.
    node.UpdateEffects(1.5f);
    // The new strength of 0.5 gives 1 + 2 * 0.25 = 1.5, without restarting the effect.
    EXPECT_FLOAT_EQ(component->Value(0).f, 1.5f) << binary << ": the strength the caller writes now";
    EXPECT_EQ(static_cast<std::uint32_t>(component->Value(3).i), 0x7FFFFFFFu) << binary << ": halfway through the fade";
  }
}

TEST(BehaviorColors, ChannelsPackAsTheIntegerPartWrappedToEightBits) {
  struct Case {
    float value;
    int packed;
  } cases[] = {
      {1.0f, 255},
      {0.5f, 127},
      {200 * 0.00392157f * 2, 144},
      {-0.1f, 231},  // -25 wraps
      {1e30f, 0},
      {std::numeric_limits<float>::infinity(), 0},
      {std::numeric_limits<float>::quiet_NaN(), 0},
  };
  // The value is multiplied by 255, loses its fraction toward zero and keeps its low eight bits:
  // 0.5 gives 127.5 and so 127, and -0.1 gives -25 and so 256 - 25 = 231. Values too large for an
  // integer, and those that are not numbers, must give 0.
  for (const Case& c : cases) EXPECT_EQ(gmPackChannel(c.value), c.packed) << c.value;
  // The top bit of this colour is set, so the int is negative. The channel must still come out as
  // 128 and not as -128, which a plain signed shift would give.
  EXPECT_FLOAT_EQ(gmUnpackChannel(static_cast<int>(0x80FF0000u), 24), 128 * 0.00392157f);
}

}  // namespace parameterBehaviorsTest
