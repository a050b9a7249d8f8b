/*
 * Checks the table of context types from three sides: by index, by name, and through each type's
 * list of variables. The fixture builds a fresh manager before each of its tests, and the static
 * queries then run against the registered tables. Tests that write a variable create a context,
 * find or name the variable's index, set it by index and kind, and look at the stored bytes or the
 * uploaded block. Quadword rounding and the graph formulas are tested on plain objects, with no
 * manager.
 */
#include "graphics/effects/GX_ContextManager.h"

#include "foundation/maths/ML_Vector4D.h"
#include "graphics/device/GX_Color.h"
#include "graphics/effects/GX_ParticleContext.h"
#include "graphics/effects/GX_Particle_GraphControlBase.h"
#include "graphics/effects/GX_Particle_SimpleSquaredGraphControl.h"
#include "graphics/effects/GX_Particle_SimpleSquaredTMaxGraphControl.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

// A row's position in kTypes is the type index it is expected to have. A type inserted in the
// middle shifts those after it, and literal indices in the tests below, such as 10, 15 and 17,
// must move with it.
struct TypeRow {
  const char* name;
  int block;  // quadwords
  // The bits combine: 0x30 of gxxParticleContext_RibbonTrail is the 0x20 of the trail emitter
  // together with the 0x10 of gxxParticleContext_Ribbon.
  std::uint32_t properties;
  int variables;
};

// Every registered type in its index order, with its block size, properties and variable count.
constexpr TypeRow kTypes[] = {
    {"gxxParticleContext_NULL", 0, 0, 0},
    {"gxxParticleEffectContext", 10, 0, 8},
    {"gxxParticleContext_PhysicsBuffer", 1, 0x02, 0},
    {"gxxParticleContext_PhysicsPointEmitter", 6, 0, 4},
    {"gxxParticleContext_PhysicsBufferRandomTime", 3, 0x02, 0},
    {"gxxParticleContext_PhysicsBufferEmitter", 6, 0x02, 4},
    {"gxxParticleContext_PhysicsCubeEmitter", 7, 0, 5},
    {"gxxParticleContext_PhysicsPointTrailEmitter", 6, 0, 5},
    {"gxxParticleContext_PhysicsField", 6, 0, 2},
    {"gxxParticleContext_SplineEmitter", 10, 0, 8},
    {"gxxParticleContext_SplinePointTrailEmitter", 10, 0, 9},
    {"gxxParticleContext_PhysicsSpiralEmitter", 10, 0, 12},
    {"gxxParticleContext_TrailEmitter", 36, 0x20, 5},
    {"gxxParticleContext_RibbonEmitter", 0, 0, 0},
    {"gxxParticleContext_ColorSimpleGraph", 2, 0, 2},
    {"gxxParticleContext_ColorTable", 12, 0, 3},
    {"gxxParticleContext_ColorLit", 4, 0, 5},
    {"gxxParticleContext_Transform", 11, 0, 1},
    {"gxxParticleContext_MotionCompensatedTransform", 71, 0x08, 1},
    {"gxxParticleContext_SplineMotionCompensatedTransform", 25, 0x08, 1},
    {"gxxParticleContext_PrimitiveSprite", 4, 0, 2},
    {"gxxParticleContext_PrimitiveSpriteTextureAnimation", 5, 0x01, 6},
    {"gxxParticleContext_PrimitiveSpriteMotionBlur", 4, 0, 2},
    {"gxxParticleContext_PrimitiveQuadTextureAnimation", 5, 0x01, 9},
    {"gxxParticleContext_PrimitiveQuad", 5, 0, 5},
    {"gxxParticleContext_PrimitiveLine", 0, 0, 0},
    {"gxxParticleContext_PrimitiveLineTexture", 0, 0, 0},
    {"gxxParticleContext_PrimitiveLineAnimation", 0, 0, 0},
    {"gxxParticleContext_PrimitiveLineStrip", 0, 0, 0},
    {"gxxParticleContext_PrimitiveQuadBlur", 2, 0, 2},
    {"gxxParticleContext_PrimitiveStripBlur", 3, 0, 2},
    {"gxxParticleContext_Ribbon", 40, 0x10, 7},
    {"gxxParticleContext_FractalRibbon", 40, 0x10, 4},
    {"gxxParticleContext_RibbonTrail", 40, 0x30, 11},
};

class ContextManager : public ::testing::Test {
 protected:
  // Contexts that a test body holds in local pointers are destroyed before this member, so the
  // manager outlives them.
  std::unique_ptr<gxxContextManager> manager = std::make_unique<gxxContextManager>();

  // Returns the first index whose name matches exactly, or -1, which is no valid index; check the
  // result before passing it on.
  static int Find(int type, const char* name) {
    for (int i = 0; i < gxxContextManager::GetVariableCount(type); ++i)
      if (gxxContextManager::GetVariableName(type, i) == name) return i;
    return -1;
  }
  // Reads the variable straight from the object's memory at its registered byte offset, so a wrong
  // offset in the table shows up as a wrong value. T must have the size of the stored variable,
  // since nothing here compares the two.
  template <typename T>
  static T Read(const gxxContext& context, int variable) {
    T value;
    std::memcpy(&value,
                reinterpret_cast<const std::uint8_t*>(&context) +
                    gxxContextManager::GetVariableByteOffset(context.GetTypeIndex(), variable),
                sizeof value);
    return value;
  }
};

TEST_F(ContextManager, RegistersEveryTypeInTableOrderWithItsBlockPropertiesAndVariables) {
  // An ASSERT, because the loop below indexes kTypes and the records up to 33 and must not run
  // with another count.
  ASSERT_EQ(gxxContextManager::GetTypeCount(), 34);
  for (int i = 0; i < 34; ++i) {
    SCOPED_TRACE(kTypes[i].name);
    const gxxContextRecord& record = gxxContextManager::GetRecord(i);
    EXPECT_EQ(record.name, kTypes[i].name);
    EXPECT_EQ(record.typeIndex, i);
    EXPECT_EQ(record.sample->GetTypeIndex(), i);
    // The size, property and flag getters are called through gxxParticleContext, and the ASSERT
    // below stops the test before a failed cast is dereferenced.
    const auto* sample = dynamic_cast<const gxxParticleContext*>(record.sample);
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(sample->GetContextSize(), kTypes[i].block);
    EXPECT_EQ(sample->GetProperties(), kTypes[i].properties);
    // The flags are 3 for all types, the empty one included, which is why TypeRow has no column
    // for them.
    EXPECT_EQ(sample->GetContextFlags(), 3u);
    EXPECT_EQ(gxxContextManager::GetVariableCount(i), kTypes[i].variables);
  }
}

TEST_F(ContextManager, CreatesByNameIgnoringCaseButNeverTheEmptyContext) {
  std::unique_ptr<gxxContext> transform(gxxContextManager::CreateContext("GXXPARTICLECONTEXT_TRANSFORM"));
  ASSERT_NE(transform, nullptr);
  EXPECT_EQ(transform->GetTypeIndex(), 17);
  // The empty context is registered as type 0, yet asking for it by name gives the same null as an
  // unknown name.
  EXPECT_EQ(gxxContextManager::CreateContext("gxxParticleContext_NULL"), nullptr);
  EXPECT_EQ(gxxContextManager::GetContextCreator("gxxParticleContext_NULL"), nullptr);
  EXPECT_EQ(gxxContextManager::CreateContext("gxxParticleContext_Nothing"), nullptr);
  EXPECT_NE(gxxContextManager::GetContextCreator("gxxparticlecontext_ribbon"), nullptr);
  // No expectation is attached: the line passes if the call returns when given null.
  gxxContextManager::DeleteContext(nullptr);
}

// Type 10 is the spline point trail emitter with its 9 variables. Type 9 has no trail length, so
// its points start one place earlier, at index 4 instead of 5.
TEST_F(ContextManager, SplineEmittersListEmitterVariablesThenTrailLengthThenPoints) {
  const char* expected[] = {"Acceleration", "Initial Velocity", "Random Velocity", "Random Seed", "Trail Length",
                            "Point 0",      "Point 1",          "Point 2",         "Point 3"};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(gxxContextManager::GetVariableName(10, i), expected[i]);
  EXPECT_EQ(gxxContextManager::GetVariableName(9, 4), "Point 0");
  EXPECT_EQ(gxxContextManager::GetVariableType(9, 4), gxxContextMemberType_Vector3D);
}

TEST_F(ContextManager, SetVariableDataWritesOnlyWithTheRegisteredKind) {
  std::unique_ptr<gxxContext> emitter(gxxContextManager::CreateContext("gxxParticleContext_PhysicsPointEmitter"));
  const int seed = Find(3, "Random Seed");
  ASSERT_EQ(seed, 3);
  const int asInt = 7;
  emitter->SetVariableData(seed, &asInt, gxxContextMemberType_Int);
  // The int was refused, so the seed still has its initial 1. Had the bytes of 7 been copied, the
  // float would read as a tiny number close to 0.
  EXPECT_EQ(Read<float>(*emitter, seed), 1.0f);
  const float asFloat = 0.25f;
  emitter->SetVariableData(seed, &asFloat, gxxContextMemberType_Float);
  EXPECT_EQ(Read<float>(*emitter, seed), 0.25f);
}

TEST_F(ContextManager, GraphControlVariableSetsTheCoefficientsAndKeepsTheCurveWorking) {
  std::unique_ptr<gxxContext> colour(gxxContextManager::CreateContext("gxxParticleContext_ColorSimpleGraph"));
  const int type = colour->GetTypeIndex();
  const int curve = Find(type, "Alpha Square Graph");
  ASSERT_GE(curve, 0);
  // In the order (a, b, c, d), so the block checked below starts with 0, 100, 2, 1.
  const float coefficients[4] = {2.0f, 1.0f, 0.0f, 100.0f};
  colour->SetVariableData(curve, coefficients, gxxContextMemberType_GraphControl);
  // The block gives the curve in the order (c, d, a, b).
  float block[8] = {};
  // Eight floats are the two quadwords that kTypes gives for this type; a larger block size would
  // need a larger buffer here.
  static_cast<gxxParticleContext*>(colour.get())->UploadContext(block);
  EXPECT_EQ(block[0], 0.0f);
  EXPECT_EQ(block[1], 100.0f);
  EXPECT_EQ(block[2], 2.0f);
  EXPECT_EQ(block[3], 1.0f);
  const gxxContextVariable& variable = gxxContextManager::GetVariable(type, curve);
  EXPECT_STREQ(variable.typeName, "gxxParticle_SimpleSquaredGraphControl");
  const mlVector4D& high = *reinterpret_cast<const mlVector4D*>(variable.high.data());
  EXPECT_EQ(high.x, 1.0f);
}

TEST_F(ContextManager, ColourBoundsRunFromAllZeroToAllOne) {
  const int type = 15;
  const gxxContextVariable& colour = gxxContextManager::GetVariable(type, 0);
  EXPECT_EQ(colour.memberType, gxxContextMemberType_Color);
  gxColor low;
  gxColor high;
  // The bounds are kept as raw bytes, so they are copied into real colours before being compared.
  std::memcpy(&low, colour.low.data(), sizeof low);
  std::memcpy(&high, colour.high.data(), sizeof high);
  EXPECT_EQ(low, gxColor(0.0f, 0.0f, 0.0f, 0.0f));
  EXPECT_EQ(high, gxColor(1.0f, 1.0f, 1.0f, 1.0f));
}

TEST_F(ContextManager, EffectContextRegistersItsGameDefaults) {
  const int active = Find(1, "Active Particle Count");
  const int minimum = Find(1, "Min Visible Particle Count");
  int value;
  // Defaults are raw bytes too; the 4 copied here fill the int exactly.
  std::memcpy(&value, gxxContextManager::GetVariable(1, active).defaultValue.data(), 4);
  EXPECT_EQ(value, 1000);
  std::memcpy(&value, gxxContextManager::GetVariable(1, minimum).defaultValue.data(), 4);
  EXPECT_EQ(value, 10);
  EXPECT_EQ(gxxContextManager::GetVariableName(1, 7), "WeatherManager Velocity");
}

TEST(ParticleContext, ContextSizeRoundsBytesUpToQuadwords) {
  // Covers both sides of a boundary: 16 bytes fit one quadword and 17 need two. The sizes 576 and
  // 1136 give 36 and 71, the two largest particle transform and trail emitter blocks in kTypes.
  const std::pair<int, int> cases[] = {{576, 36}, {1136, 71}, {1, 1}, {0, 0}, {16, 1}, {17, 2}};
  for (const auto& [bytes, quadwords] : cases) {
    gxxParticleContext_NULL context;
    context.SetContextSizeInBytes(bytes);
    EXPECT_EQ(context.GetContextSize(), quadwords) << bytes;
  }
}

// The third argument is 0 in the first three curves, which leaves first * t * t + second before
// any limit is applied.
TEST(ParticleGraphControl, FormulasClampAndLimitAsTheirKindSays) {
  const gxxParticle_SimpleSquaredGraphControl squared(-1.0f, 1.0f, 0.0f, 0.5f);
  EXPECT_FLOAT_EQ(squared.GraphFormula(0.0f), 0.5f);  // 1, lowered to d
  EXPECT_FLOAT_EQ(squared.GraphFormula(2.0f), 0.0f);  // -3, raised to 0
  // Fixes the order of the two limits: the value 1 is raised to at least 0 first and lowered to d
  // last. The other order would end at 0 instead of -2.
  const gxxParticle_SimpleSquaredGraphControl negativeLimit(0.0f, 1.0f, 0.0f, -2.0f);
  EXPECT_FLOAT_EQ(negativeLimit.GraphFormula(0.3f), -2.0f);
  // Here d limits t and not the result: t = 1 gives -0.5 + 1 = 0.5, and t = 5 is cut to 2, giving
  // -0.5 * 4 + 1 = -1, which is not raised to 0.
  const gxxParticle_SimpleSquaredTMaxGraphControl limited(-0.5f, 1.0f, 0.0f, 2.0f);
  EXPECT_FLOAT_EQ(limited.GraphFormula(1.0f), 0.5f);
  EXPECT_FLOAT_EQ(limited.GraphFormula(5.0f), -1.0f);  // t limited to 2
  EXPECT_FLOAT_EQ(gxxParticle_GraphControlBase(1, 2, 3, 4).GraphFormula(1.0f), 0.0f);
}

using ContextManagerDeathTest = ContextManager;

// Type 17 has a single variable, so 1 is the first index past its end. The exit happens in a child
// process, and the test program itself goes on.
TEST_F(ContextManagerDeathTest, VariableIndexOutsideTheTypeIsFatal) {
  std::unique_ptr<gxxContext> transform(gxxContextManager::CreateContext("gxxParticleContext_Transform"));
  const float value = 1.0f;
  EXPECT_EXIT(transform->SetVariableData(1, &value, gxxContextMemberType_Float), ::testing::ExitedWithCode(1),
              "Context manager: variable of type 17, variable 1, outside the tables");
}

}  // namespace
