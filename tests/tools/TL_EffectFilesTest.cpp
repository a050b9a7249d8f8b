/*
 * Checks that an effect written as text survives conversion to the binary form, and that faulty
 * text stops the conversion with an exact message. Most tests take one path: text goes through
 * ConvertTextToBinary, the bytes go through a SerialiserReader into a new gmDataDrivenEffect, and
 * the components read back are compared with the source. Mapped parameters are then resolved
 * against a block of slots that plays the caller's part. The effect system must be up and the
 * component types registered before converting or reading, because types are found by name. The
 * last test runs the built tool as a child process instead.
 */
#include "foundation/maths/ML_Quaternion.h"
#include "game/effects/datadriven/GM_DataDrivenEffect.h"
#include "game/effects/datadriven/GM_DataDrivenEffectConfig.h"
#include "game/effects/parameters/GM_EffectParameterDescriptions.h"
#include "game/render/textures/GM_TextureArchive.h"
#include "graphics/device/GX_Texture.h"
#include "tests/game/effects/TS_EffectFixture.h"
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_SerialiserReader.h"
#include "tools/effects/TL_EffectFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

#include <unistd.h>

namespace effectFilesTest {

using tsEffects::FixtureComponent;

// A small effect in the text form: the actual parameters "Position" and "Power"; one fixture component whose
// "Size" is the "Offset" behaviour with its offset mapped to "Power", "Position" mapped and "End Color" a
// constant.
const std::string c_source = R"(Version           5
ParameterCount    2
{
	Name              "Position"
	Type              5
	Default           ( 0 0 0 )
	Name              "Power"
	Type              2
	Default           0
}
ConfigCount       1
{
	DefaultBoundingRadius 12
	Name              "Default"
	CreatedDateTime   26 12 18 7 1 2
	ModifiedDateTime  26 12 18 7 3 4
	LifeTime          2
	ComponentCount    1
	{
		TypeName          "Fixture"
		Name              "ring"
		StartTime         0.25
		EndTime           1.5
		Enabled           true
		Looping           true
		LODNearClip       0
		LODFarClip        500
		Version           5
		ParameterCount    3
		{
			ParameterName     "Size"
			MetaType          3
			Type              2
			{
				BehaviorCount     1
				{
					TypeName          "Offset"
					StartTime         0
					LengthTime        1
					Version           5
					ParameterCount    1
					{
						ParameterName     "Offset"
						MetaType          1
						Type              2
						ActualParameterName "Power"
					}
				}
			}
		}
		{
			ParameterName     "Position"
			MetaType          1
			Type              5
			ActualParameterName "Position"
		}
		{
			ParameterName     "End Color"
			MetaType          2
			Type              1
			IntConstant       -16711936
		}
	}
}
)";

// The source with the first `from` replaced by `to`.
std::string Edited(const std::string& from, const std::string& to) {
  // Works on a copy, so c_source stays the same for the other tests.
  std::string text = c_source;
  // The first match decides which part changes, so `from` must hold enough text to be unique.
  // "\"Power\"" alone would hit the effect's own parameter list, so the mapping inside the
  // behaviour is reached with "ActualParameterName \"Power\"" instead.
  const std::size_t at = text.find(from);
  // EXPECT rather than ASSERT, because ASSERT can't be used in a function that returns a value.
  EXPECT_NE(at, std::string::npos) << from;
  // std::string::replace throws when the position is npos. With this check a missing `from` gives
  // a failed expectation and the unedited text.
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The order here is the order of the slots in the block given to ResolveParameters_Internal: slot
// 0 is "Position", slot 1 is "Power". Names and types must agree with the list at the top of
// c_source; the ParameterType_None entry ends the list.
const gmParameterDescription c_actual[] = {
    {ParameterType_Vector3D, "Position", nullptr},
    {ParameterType_Float, "Power", nullptr},
    {ParameterType_None, nullptr, nullptr},
};

// Holds the effect system and the effect last read, so a test can go on using the components after
// ReadBinary returns. A test converts first, then hands the bytes to ReadBinary, and may look at
// the configuration through `effect`.
class EffectFiles : public ::testing::Test {
 protected:
  // The binary form read as the game reads it, with the effect's own actual list.
  std::vector<gmDataDrivenEffectComponent*> ReadBinary(const std::string& bytes) {
    // Kept in a member because the returned pointers lead to this effect's components. A second
    // call replaces the effect, so pointers from an earlier call must not be used after it.
    effect = std::make_unique<gmDataDrivenEffect>("Converted", c_actual, false);
    ts::SerialiserReader reader(bytes, true);
    effect->SerialiseCurrentConfig(*reader);
    // A null list becomes an empty vector, so the caller's check of the size fails cleanly instead
    // of a null pointer being followed. The vector is a copy of the pointers, not of the
    // components.
    return effect->GetCurrentComponentList() != nullptr ? *effect->GetCurrentComponentList()
                                                         : std::vector<gmDataDrivenEffectComponent*>{};
  }
  // Declared before `effect` so that it is destroyed after it: members go in reverse order of
  // declaration.
  tsEffects::System system;
  std::unique_ptr<gmDataDrivenEffect> effect;
};

// Follows the ring through the whole path: first the plain fields, then the configuration, then
// the three kinds of parameter (behaviour, mapping and constant) once they are resolved.
TEST_F(EffectFiles, TheBinaryFormReadsBackAsTheGameReadsItWithEveryMappingAndBehaviour) {
  std::string binary, error;
  ASSERT_TRUE(tlEffectFiles::ConvertTextToBinary(c_source, binary, error)) << error;
  // Looks at the leading tag before the bytes are read back. substr(0, 4) is valid on an empty
  // string too, so empty output fails here without throwing.
  ASSERT_EQ(binary.substr(0, 4), "PAKL");
  const std::vector<gmDataDrivenEffectComponent*> read = ReadBinary(binary);
  // ASSERT, since read[0] below would be out of range on an empty list.
  ASSERT_EQ(read.size(), 1u);
  ASSERT_EQ(read[0]->GetTypeName(), std::string("Fixture"));
  // The static_cast holds only because the type name was asserted just above.
  auto* ring = static_cast<FixtureComponent*>(read[0]);
  EXPECT_EQ(ring->m_name, "ring");
  EXPECT_EQ(ring->m_startTime, 0.25f);
  EXPECT_EQ(ring->m_endTime, 1.5f);
  EXPECT_TRUE(ring->m_looping);
  EXPECT_EQ(ring->m_LODFarClip, 500.0f);
  const gmDataDrivenEffectConfig* config = effect->GetCurrentConfig();
  EXPECT_EQ(config->GetDefaultBoundingRadius(), 12.0f);
  // The 2 agrees with the configuration's LifeTime line; the ring itself ends earlier, at 1.5.
  EXPECT_EQ(config->GetMaxComponentEndTime(), 2.0f);
  // The stamps are the source's, not the time of the conversion.
  const unsigned char created[6] = {26, 12, 18, 7, 1, 2}, modified[6] = {26, 12, 18, 7, 3, 4};
  // A stamp is six single bytes, one for each number of its line in the source and in the same
  // order.
  EXPECT_EQ(std::memcmp(config->GetCreated(), created, 6), 0);
  EXPECT_EQ(std::memcmp(config->GetModified(), modified, 6), 0);

  // "Size" is the behaviour over "Power"; "Position" points at the caller's vector; the constant stays.
  mlVector3D position(1.0f, 2.0f, 3.0f);
  // Slots in the order of c_actual. The vector goes in by address and the float by value.
  gmParameterSlot block[2] = {gmPointerSlot(&position), gmFloatSlot(2.0f)};
  ring->ResolveParameters_Internal(ParameterTime_Component, 0.5f, block);
  // "Power" is 2 here, and the behaviour's offset is mapped to it, so a lost mapping would show as
  // a different size.
  EXPECT_FLOAT_EQ(ring->Value(0).f, 2.5f);
  // Compares addresses: the resolved slot points at the caller's own vector, which must therefore
  // outlive its use.
  EXPECT_EQ(ring->Value(1).p, &position);
  EXPECT_EQ(ring->Value(3).i, -16711936);
}

// A component with a texture and a model, as the texture and model constants of files name them.
class ShapedComponent : public gmDataDrivenEffectComponent {
 public:
  // A formal's place in this list is its slot index: 0 for the texture, 1 for the model. The
  // ParameterType_None entry ends the list.
  static inline const gmParameterDescriptionFormal s_description[] = {
      {ParameterTime_ConstantOnly, ParameterType_Texture, "Texture"},
      {ParameterTime_ConstantOnly, ParameterType_Model, "Model"},
      {ParameterTime_Component, ParameterType_None, nullptr},
  };
  // The base constructor gets the address of m_values before that member's own initialisation. An
  // initialiser added to m_values would run afterwards and overwrite anything the base had stored
  // there.
  explicit ShapedComponent(gmDataDrivenEffectComponentType* type)
      : gmDataDrivenEffectComponent(type, m_values, s_description) {}
  void RenderComponent(float, gmDataDrivenEffectComponentInstance*, gmEffectSceneNode*) override {}

 private:
  // One slot for each formal before the end entry; a new formal in s_description needs a larger
  // array.
  gmParameterSlot m_values[2];
};

// The source with a second component, "Shaped", its texture "Ripple" and its model `model`.
std::string ShapedSource(const std::string& model) {
  // The count must be raised along with the inserted text, as it states how many component blocks
  // follow.
  std::string text = Edited("ComponentCount    1", "ComponentCount    2");
  // The tail of the ring: its last constant, then the brace that closes the parameter and the one
  // that closes the component. It has to match c_source to the tab.
  const std::string end = "\t\t\tIntConstant       -16711936\n\t\t}\n\t}\n";
  const std::string shape =
      "\t{\n\t\tTypeName          \"Shaped\"\n\t\tName              \"shape\"\n\t\tStartTime         0\n"
      "\t\tEndTime           1\n\t\tEnabled           true\n\t\tLooping           false\n"
      "\t\tLODNearClip       0\n\t\tLODFarClip        1000\n\t\tVersion           5\n\t\tParameterCount    2\n"
      "\t\t{\n\t\t\tParameterName     \"Texture\"\n\t\t\tMetaType          2\n\t\t\tType              7\n"
      "\t\t\tTextureConstant   \"Ripple\"\n\t\t}\n"
      "\t\t{\n\t\t\tParameterName     \"Model\"\n\t\t\tMetaType          2\n\t\t\tType              8\n"
      "\t\t\tModelConstant     \"" +
      model + "\"\n\t\t}\n\t}\n";
  // Inserts behind the ring's closing brace and before the configuration's, so the new component
  // becomes the second of the same configuration.
  return text.insert(text.find(end) + end.size(), shape);
}

TEST_F(EffectFiles, TexturesAndModelsKeepTheirNamesAndAModelNameLeavingItsFolderStopsIt) {
  // Must come before the conversion, which refuses type names that are not registered.
  system.system.RegisterComponentType(new gmComponentType<ShapedComponent>("Shaped"));
  std::string binary, error;
  ASSERT_TRUE(tlEffectFiles::ConvertTextToBinary(ShapedSource(""), binary, error)) << error;
  // Read back with the texture archive running: the texture is the effects' own of that name.
  gmTextureArchive textures;
  const std::vector<gmDataDrivenEffectComponent*> read = ReadBinary(binary);
  ASSERT_EQ(read.size(), 2u);
  ASSERT_EQ(read[1]->GetTypeName(), std::string("Shaped"));
  const gmDataDrivenEffectComponent* shape = read[1];
  ASSERT_NE(shape->GetSlot(0).p, nullptr);
  // The file says "Ripple" and the texture read back is "FX_Ripple": the prefix is added on the
  // way in, so sources name textures without it.
  EXPECT_EQ(static_cast<const gxTexture*>(shape->GetSlot(0).p)->GetName(), "FX_Ripple");

  ASSERT_TRUE(tlEffectFiles::ConvertTextToBinary(ShapedSource("Capsule"), binary, error)) << error;
  // The model is checked in the raw bytes, which need to hold its name as plain text.
  EXPECT_NE(binary.find("Capsule"), std::string::npos);
  EXPECT_EQ(g_gmModelConstantLoader, nullptr) << "the converter's loader is put back";
  // One name climbs out of the folder and the other goes down into a subfolder; both are refused.
  for (const char* name : {"../Capsule", "Sub/Capsule"}) {
    EXPECT_FALSE(tlEffectFiles::ConvertTextToBinary(ShapedSource(name), binary, error)) << name;
    EXPECT_EQ(error, std::string("the ModelConstant \"") + name + "\" is not kept: the converter finds no such thing");
  }
}

// Holds because the stamps are taken from the source and not from the clock, so converting an
// unchanged source again gives an identical file.
TEST_F(EffectFiles, TheSameSourceGivesTheSameBytes) {
  std::string first, second, error;
  ASSERT_TRUE(tlEffectFiles::ConvertTextToBinary(c_source, first, error)) << error;
  ASSERT_TRUE(tlEffectFiles::ConvertTextToBinary(c_source, second, error)) << error;
  EXPECT_EQ(first, second);
}

TEST_F(EffectFiles, WhatTheGameWouldDropStopsTheConversionNamingIt) {
  // Takes the place of the four lines of "End Color" inside its braces, so it ends without a line
  // break and leaves the source's closing brace in use. The behaviour has no parameters, which
  // leaves its type as the fault to report.
  const std::string offsetOnColour = R"(			ParameterName     "End Color"
			MetaType          3
			Type              1
			{
				BehaviorCount     1
				{
					TypeName          "Offset"
					StartTime         0
					LengthTime        1
					Version           5
					ParameterCount    0
				}
			})";
  // Each row makes one edit to the good source, so the message can come from that edit alone.
  struct Case {
    std::string source;
    std::string error;
  } cases[] = {
      {Edited("\"Fixture\"", "\"Fixtures\""), "unknown component or behaviour type \"Fixtures\""},
      {Edited("\"Offset\"", "\"Linear Wobble\""), "unknown component or behaviour type \"Linear Wobble\""},
      // "Offset" is a float behaviour only: on an int parameter the game drops it.
      {Edited("\t\t\tParameterName     \"End Color\"\n\t\t\tMetaType          2\n\t\t\tType              1\n"
              "\t\t\tIntConstant       -16711936",
              offsetOnColour),
       "the type \"Offset\" does not drive the parameter it stands in (a behaviour of another kind?)"},
      {Edited("\"Size\"", "\"Sise\""), "no component or behaviour there has the parameter \"Sise\""},
      {Edited("ActualParameterName \"Power\"", "ActualParameterName \"Strength\""),
       "the actual parameter \"Strength\" is not in the effect's parameter list with that type"},
      // Declared as a float, "Position" does not take the component's vector.
      {Edited("\"Position\"\n\tType              5", "\"Position\"\n\tType              2"),
       "the actual parameter \"Position\" is not in the effect's parameter list with that type"},
      {Edited("\"Power\"\n\tType              2", "\"Power\"\n\tType              0"),
       "the parameter \"Power\" has no parameter type (0)"},
      {Edited("ConfigCount       1", "ConfigCount       0"), "the effect holds no configuration"},
      {Edited("ParameterCount    2\n{", "ParameterCount    2\n"), "the effect's start (version, parameters, configuration count) does not read"},
  };
  for (const Case& c : cases) {
    // The marker text shows whether a failed conversion wrote to its output; it must still be
    // there afterwards.
    std::string binary = "untouched", error;
    EXPECT_FALSE(tlEffectFiles::ConvertTextToBinary(c.source, binary, error)) << c.error;
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(binary, "untouched") << c.error;
  }
}

// The disc's wake, converted with the game's own types and read back as the game reads it: two looping quads
// half a span apart, growing and fading, their alpha at the start set by the robot's speed.
TEST(EffectFilesDisc, TheWakeReadsBackAsTwoGrowingFadingRingsWhoseStrengthIsTheRobotsSpeed) {
  const char* root = std::getenv("ROBOTS_SOURCE_DIR");
  // Without the variable the test fails rather than being skipped, and it stops here because a
  // std::string can't be built from a null pointer.
  ASSERT_NE(root, nullptr);
  std::ifstream in(std::string(root) + "/data/effects/PlayerRipple.fxt", std::ios::binary);
  ASSERT_TRUE(in);
  std::ostringstream text;
  text << in.rdbuf();
  gmDataDrivenEffectSystem system;
  // Needed before the conversion, which looks up "Quad" and the behaviours among the system's
  // types.
  system.StartupPhase1();
  gmTextureArchive textures;
  std::string binary, error;
  ASSERT_TRUE(tlEffectFiles::ConvertTextToBinary(text.str(), binary, error)) << error;
  {
    // Lives in an inner block so that the effect is gone before the system is shut down.
    gmDataDrivenEffect wake("Player Ripple", s_RippleEffectParametersDescription, false);
    ts::SerialiserReader reader(binary, true);
    wake.SerialiseCurrentConfig(*reader);
    ASSERT_NE(wake.GetCurrentComponentList(), nullptr);
    const std::vector<gmDataDrivenEffectComponent*>& rings = *wake.GetCurrentComponentList();
    ASSERT_EQ(rings.size(), 2u);
    mlVector3D position(3.0f, -3.0f, 1.0f), normal(0.0f, 0.0f, 1.0f), direction(1.0f, 0.0f, 0.0f);
    for (int r = 0; r < 2; ++r) {
      gmDataDrivenEffectComponent* ring = rings[static_cast<std::size_t>(r)];
      SCOPED_TRACE(ring->m_name.c_str());
      EXPECT_EQ(ring->GetTypeName(), std::string("Quad"));
      EXPECT_TRUE(ring->m_looping);
      // The rings start at 0 and 0.6 and last 1.2 each, so the second begins when the first is
      // halfway through.
      EXPECT_FLOAT_EQ(ring->m_startTime, 0.6f * static_cast<float>(r));
      EXPECT_FLOAT_EQ(ring->GetDuration(), 1.2f);
      const auto* texture = static_cast<const gxTexture*>(ring->GetSlot(ring->FindFormalIndex("Texture")).p);
      ASSERT_NE(texture, nullptr);
      EXPECT_EQ(texture->GetName(), "FX_Ripple");
      EXPECT_EQ(ring->GetSlot(ring->FindFormalIndex("Pixel Blend Mode")).i, 2) << "blended by alpha";
      const int size = ring->FindFormalIndex("USize"), colour = ring->FindFormalIndex("Color");
      // (local time, speed, size, colour): the alpha starts at 0.7 standing still, 1.0 from a speed of 8 on,
      // and falls to nothing over the span while the ring grows from 0.8 to 4.
      const struct {
        float time, speed, size;
        // Alpha is the top byte, with fractions cut off. Speed 4 gives 0.7 + 0.3 * 4 / 8 = 0.85,
        // and 0.85 * 255 = 216.75 becomes 0xD8. At time 0.6, half of 1.2, speed 8 gives 0.5 * 255
        // = 127.5, so 0x7F, and the size is halfway from 0.8 to 4, which is 2.4. Speed 20 gives
        // the same as 8.
        unsigned int colour;
      } cases[] = {{0.0f, 0.0f, 0.8f, 0xB2FFFFFF}, {0.0f, 4.0f, 0.8f, 0xD8FFFFFF}, {0.0f, 8.0f, 0.8f, 0xFFFFFFFF},
                   {0.0f, 20.0f, 0.8f, 0xFFFFFFFF}, {0.6f, 8.0f, 2.4f, 0x7FFFFFFF}, {1.2f, 0.0f, 4.0f, 0x00FFFFFF}};
      for (const auto& c : cases) {
        // The slots follow the order of the effect's parameter description, with the speed last.
        gmParameterSlot block[4] = {gmPointerSlot(&position), gmPointerSlot(&normal), gmPointerSlot(&direction),
                                    gmFloatSlot(c.speed)};
        ring->ResolveParameters_Internal(ParameterTime_Component, c.time, block);
        EXPECT_NEAR(ring->GetSlot(size).f, c.size, 1e-5f) << c.time;
        // Compared exactly, without a tolerance: the quad has to stay square as it grows.
        EXPECT_EQ(ring->GetSlot(ring->FindFormalIndex("VSize")).f, ring->GetSlot(size).f);
        // The slot holds a signed int; the cast lets colours with a high alpha, such as
        // 0xFFFFFFFF, compare as written.
        EXPECT_EQ(static_cast<unsigned int>(ring->GetSlot(colour).i), c.colour) << c.time << " " << c.speed;
        EXPECT_EQ(ring->GetSlot(0).p, &position);
      }
    }
  }
  system.Shutdown();
}

// The disc's boost jump, converted with the game's own types (the particle pipelines running) and read back as
// the game reads it: one point-emitter pipeline whose birth period, and so its rate, follows the jump's power.
TEST(EffectFilesDisc, TheBoostJumpIsOnePipelineEmitterWhoseRateFollowsThePower) {
  const char* root = std::getenv("ROBOTS_SOURCE_DIR");
  ASSERT_NE(root, nullptr);
  std::ifstream in(std::string(root) + "/data/effects/BoostJump.fxt", std::ios::binary);
  ASSERT_TRUE(in);
  std::ostringstream text;
  text << in.rdbuf();
  // Created before the system starts up, and so destroyed after it, since locals go in reverse
  // order. The "PP-" component checked below depends on the pipelines running.
  tlEffectFiles::ParticlePipelines pipelines;
  gmDataDrivenEffectSystem system;
  system.StartupPhase1();
  gmTextureArchive textures;
  std::string binary, error;
  ASSERT_TRUE(tlEffectFiles::ConvertTextToBinary(text.str(), binary, error)) << error;
  {
    gmDataDrivenEffect boost("Boost Jump", s_PositionalWithPowerEffectParametersDescription, false);
    ts::SerialiserReader reader(binary, true);
    boost.SerialiseCurrentConfig(*reader);
    ASSERT_NE(boost.GetCurrentComponentList(), nullptr);
    ASSERT_EQ(boost.GetCurrentComponentList()->size(), 1u);
    gmDataDrivenEffectComponent* exhaust = boost.GetCurrentComponentList()->front();
    EXPECT_EQ(exhaust->GetTypeName(), std::string("PP-PointEmitterColorTableSprite"));
    EXPECT_TRUE(exhaust->GetFadesOnKill());
    EXPECT_EQ(exhaust->GetSlot(exhaust->FindFormalIndex("Pixel Blend Mode")).i, 2) << "blended by alpha";
    EXPECT_EQ(exhaust->GetSlot(exhaust->FindFormalIndex("Active Particle Count")).i, 1000);
    // A vector slot holds a pointer, so the value is read through it; index 2 is the third
    // coordinate.
    const float* velocity = static_cast<const float*>(exhaust->GetSlot(exhaust->FindFormalIndex("Initial Velocity")).p);
    EXPECT_EQ(velocity[2], 4.0f) << "the flames rise round the robot";
    const auto* texture = static_cast<const gxTexture*>(exhaust->GetSlot(exhaust->FindFormalIndex("Texture")).p);
    ASSERT_NE(texture, nullptr);
    mlVector3D position(1.0f, 2.0f, 3.0f), scale(1.0f, 1.0f, 1.0f);
    mlQuaternion turn(1.0f, 0.0f, 0.0f, 0.0f);
    const int birth = exhaust->FindFormalIndex("Birth Period");
    // Full power births the particles four times as fast as none.
    for (const auto& [power, period] : {std::pair{0.0f, 1.0f}, std::pair{0.5f, 0.625f}, std::pair{1.0f, 0.25f}}) {
      gmParameterSlot block[4] = {gmPointerSlot(&position), gmPointerSlot(&turn), gmPointerSlot(&scale),
                                  gmFloatSlot(power)};
      exhaust->ResolveParameters_Internal(ParameterTime_Component, 0.1f, block);
      // The period falls in a straight line, 1 - 0.75 * power: 0.5 gives 0.625 and 1 gives 0.25.
      // The rate is its inverse, hence four times as fast at full power.
      EXPECT_NEAR(exhaust->GetSlot(birth).f, period, 1e-5f) << power;
      EXPECT_EQ(exhaust->GetSlot(0).p, &position);
    }
  }
  system.Shutdown();
}

// Every "PP-" type's component, with the defaults its pipeline's contexts give it, survives the conversion:
// read back as the game reads it, it is of its type and holds every constant it was written with.
TEST(EffectFilesPipelines, EveryPipelineComponentConvertsAndReadsBackWithItsDefaults) {
  tlEffectFiles::ParticlePipelines pipelines;
  gmDataDrivenEffectSystem system;
  system.StartupPhase1();
  gmTextureArchive textures;
  static const gmParameterDescription actual[] = {{ParameterType_Vector3D, "Position", nullptr},
                                                  {ParameterType_None, nullptr, nullptr}};
  int checked = 0;
  for (gmDataDrivenEffectComponentType* type : system.GetComponentTypes()) {
    const std::string name = type->GetName();
    // rfind with position 0 tries a match at the start only, so this is a prefix test that doesn't
    // search the rest of the name.
    if (name.rfind("PP-", 0) != 0) continue;
    SCOPED_TRACE(name);
    std::string binary, error;
    ASSERT_TRUE(tlEffectFiles::ConvertTextToBinary(tlEffectFiles::SingleComponentEffectText(name), binary, error))
        << error;
    gmDataDrivenEffect effect("Pipeline", actual, false);
    ts::SerialiserReader reader(binary, true);
    effect.SerialiseCurrentConfig(*reader);
    ASSERT_NE(effect.GetCurrentComponentList(), nullptr);
    ASSERT_EQ(effect.GetCurrentComponentList()->size(), 1u);
    gmDataDrivenEffectComponent* read = effect.GetCurrentComponentList()->front();
    EXPECT_EQ(read->GetTypeName(), name);
    // A new component straight from the type supplies the expected defaults, so none are listed
    // here. The unique_ptr deletes it at the end of each round.
    std::unique_ptr<gmDataDrivenEffectComponent> fresh(type->CreateComponent(nullptr, true));
    // ASSERT, because the loop below uses one index for the slots of both components.
    ASSERT_EQ(read->GetFormalCount(), fresh->GetFormalCount());
    for (int i = 0; i < fresh->GetFormalCount(); ++i) {
      const gmParameterDescriptionFormal& f = fresh->GetFormalList()[i];
      // Ints and floats are compared by value. Slots of other types are passed over; vectors and
      // textures, for instance, are held as pointers, and two components may hold different
      // addresses for equal contents.
      if (f.type == ParameterType_Int) {
        EXPECT_EQ(read->GetSlot(i).i, fresh->GetSlot(i).i) << f.name;
      } else if (f.type == ParameterType_Float) {
        // Exact equality: a float must come through the text and the binary form without rounding.
        EXPECT_EQ(read->GetSlot(i).f, fresh->GetSlot(i).f) << f.name;
      }
    }
    ++checked;
  }
  // Guards against a loop that passes because it found nothing to check. Adding or removing a
  // "PP-" type means changing this number.
  EXPECT_EQ(checked, 19);
  system.Shutdown();
}

// The folder, the blanks and the last extension are dropped, then "effects/" and ".fxb" are added.
// "dir.v2/Boost.Jump.fxt" shows that a dot in the folder doesn't count and that an earlier dot in
// the name stays; "Glide Contrail" shows that an extension isn't required.
TEST(EffectFilesPath, TheBinaryIsNamedAsTheGameAsksForTheEffect) {
  const struct {
    const char* source;
    const char* binary;
  } cases[] = {
      {"PlayerRipple.fxt", "effects/PlayerRipple.fxb"},
      {"data/effects/Player Ripple.fxt", "effects/PlayerRipple.fxb"},
      {"Glide Contrail", "effects/GlideContrail.fxb"},
      {"dir.v2/Boost.Jump.fxt", "effects/Boost.Jump.fxb"},
  };
  for (const auto& c : cases) EXPECT_EQ(tlEffectFiles::BinaryPathFor(c.source), c.binary) << c.source;
}

TEST(EffectFilesTool, ASourceTheGameWouldNotReadWhollyFailsTheToolWithAMessageAndWritesNothing) {
  // The process id keeps test runs going on at the same time out of each other's folder.
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("tl_effects_" + std::to_string(getpid()));
  const struct {
    std::string source;
    std::string message;
  } cases[] = {
      {Edited("\"Fixture\"", "\"No Such Component\""), ": unknown component or behaviour type \"No Such Component\""},
      // Cut short inside a component: the reader's own check ends the tool on the fatal path.
      {c_source.substr(0, c_source.find("\"Position\"\n\t\t\tMetaType")), "Bad data in "},
  };
  for (const auto& c : cases) {
    // Made anew for each case, as the end of the loop removes it.
    std::filesystem::create_directories(folder);
    const std::filesystem::path source = folder / "Odd.fxt", target = folder / "out" / "Odd.fxb";
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the tool opens it.
    std::ofstream(source) << c.source;
    std::string output;
    // "2>&1" joins the error stream to the captured output, so the message is found whichever
    // stream it went to.
    const int status = testsupport::RunCommand(
        std::string(ROBOTS_TL_MAKE_EFFECTS) + " " + source.string() + " " + target.string() + " 2>&1", output);
    // Both ways of failing, the converter's refusal and the reader's fatal path, must end with
    // status 1.
    EXPECT_EQ(status, 1) << output;
    EXPECT_NE(output.find(c.message), std::string::npos) << output;
    EXPECT_FALSE(std::filesystem::exists(target));
    std::filesystem::remove_all(folder);
  }
}

}  // namespace effectFilesTest
