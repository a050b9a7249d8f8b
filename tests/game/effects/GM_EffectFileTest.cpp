/*
 * Checks the reading and writing of effect files in their binary and text forms. Most tests build
 * a file's bytes with the fixture, pass them through Read into a fresh effect and look at the
 * components that came out. They cover file names, the fields each version lacks, unknown
 * component types, empty files, the size of constants, a write followed by a read, and a count
 * that cannot be right. The components returned belong to the effect, so they last only until the
 * next Read.
 */
#include "game/effects/datadriven/GM_DDEFileFX.h"
#include "game/effects/datadriven/GM_DataDrivenEffect.h"
#include "game/effects/datadriven/GM_DataDrivenEffectConfig.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "tests/game/effects/TS_EffectFixture.h"
#include "tests/support/TS_SerialiserReader.h"

#include <gtest/gtest.h>

#include <memory>

namespace effectFileTest {

using tsEffects::ComponentSpec;
using tsEffects::FixtureComponent;

const gmParameterDescription c_actual[] = {
    {ParameterType_Vector3D, "Position", nullptr},
    {ParameterType_None, nullptr, nullptr},
};

class EffectFile : public ::testing::Test {
 protected:
  // Replaces the fixture's effect, which deletes the former one with its components; pointers from
  // an earlier call are dead afterwards. An effect without a configuration has no component list
  // and gives an empty vector.
  std::vector<FixtureComponent*> Read(const std::string& bytes, bool binary) {
    effect = std::make_unique<gmDataDrivenEffect>("Fixture", c_actual, false);
    ts::SerialiserReader reader(bytes, binary);
    effect->SerialiseCurrentConfig(*reader);
    std::vector<FixtureComponent*> out;
    if (effect->GetCurrentComponentList() != nullptr)
      for (gmDataDrivenEffectComponent* c : *effect->GetCurrentComponentList())
        out.push_back(static_cast<FixtureComponent*>(c));
    return out;
  }
  // Declared before the effect, so the effect is destroyed first, while the system still stands.
  tsEffects::System system;
  std::unique_ptr<gmDataDrivenEffect> effect;
};

TEST_F(EffectFile, TheNameLosesItsSpaces) {
  EXPECT_EQ(gmDDE_EffectBinaryPathname("Glide Contrail"), "effects/GlideContrail.fxb");
  // Spaces go wherever they stand: in front, doubled, inside a word and at the end.
  EXPECT_EQ(gmDDE_EffectBinaryPathname(" Glide  Con trail "), "effects/GlideContrail.fxb");
  EXPECT_EQ(gmDDE_EffectBinaryPathname(""), "effects/.fxb");
}

TEST_F(EffectFile, OlderVersionsKeepTheDefaultsOfWhatTheyLack) {
  // Each version adds fields: 2 the enabled flag, 3 looping, 4 the clip distances, 5 the bounding
  // radius. The specs set them all, so a default in the result means that the version could not
  // carry the value. Version 3, for example, keeps looping but falls back to clips of 0 and 1000
  // and a radius of 100. Version 9 reads like 5.
  struct Case {
    int version;
    bool binary;
    float radius;
    // Here enabled tells what becomes of the component "off": true means its flag is not in the
    // file, so it is read as enabled and kept.
    bool enabled, looping;
    float nearClip, farClip;
  } cases[] = {
      {1, true, 100.0f, true, false, 0.0f, 1000.0f},   {2, true, 100.0f, false, false, 0.0f, 1000.0f},
      {3, false, 100.0f, false, true, 0.0f, 1000.0f},  {4, true, 100.0f, false, true, 5.0f, 50.0f},
      {5, false, 55.0f, false, true, 5.0f, 50.0f},     {5, true, 55.0f, false, true, 5.0f, 50.0f},
      {9, true, 55.0f, false, true, 5.0f, 50.0f},
  };
  for (const Case& c : cases) {
    // The second component, disabled where the version can say so, is dropped then.
    std::vector<ComponentSpec> specs = {
        {.name = "on", .start = 0.25f, .end = 0.75f, .looping = true, .nearClip = 5.0f, .farClip = 50.0f},
        {.name = "off", .enabled = false, .looping = true, .nearClip = 5.0f, .farClip = 50.0f}};
    std::vector<FixtureComponent*> read = Read(tsEffects::EffectFile(c.version, c.binary, specs), c.binary);
    const std::string what = "version " + std::to_string(c.version) + (c.binary ? " binary" : " text");
    // Version 1 gives two components; from version 2 on "off" is dropped and only "on" is left.
    ASSERT_EQ(read.size(), c.enabled ? 2u : 1u) << what;
    FixtureComponent* on = read[0];
    EXPECT_EQ(on->m_name, "on") << what;
    EXPECT_EQ(on->m_startTime, 0.25f) << what;
    EXPECT_EQ(on->m_endTime, 0.75f) << what;
    EXPECT_TRUE(on->m_enabled) << what;
    EXPECT_EQ(on->m_looping, c.looping) << what;
    EXPECT_EQ(on->m_LODNearClip, c.nearClip) << what;
    EXPECT_EQ(on->m_LODFarClip, c.farClip) << what;
    EXPECT_TRUE(on->m_needsOptimise) << what;
    EXPECT_EQ(effect->GetCurrentConfig()->GetDefaultBoundingRadius(), c.radius) << what;
    EXPECT_EQ(effect->GetCurrentConfig()->GetName(), "Default") << what;
    EXPECT_EQ(effect->GetCurrentConfig()->GetCreated()[0], 26) << what;
  }
}

TEST_F(EffectFile, AnUnknownTypeCostsOnlyItsOwnComponent) {
  for (bool binary : {true, false}) {
    // Two of the four are unknown: "Nope", and "fixture", whose case differs from the registered
    // type. That "c" still arrives shows that the reader skips exactly the data of the unknown
    // ones before it.
    std::vector<FixtureComponent*> read =
        Read(tsEffects::EffectFile(5, binary, {{.name = "a"}, {.type = "Nope", .name = "b"}, {.type = "fixture"},
                                               {.name = "c"}}),
             binary);
    ASSERT_EQ(read.size(), 2u) << binary;
    EXPECT_EQ(read[0]->m_name, "a");
    EXPECT_EQ(read[1]->m_name, "c");
  }
}

TEST_F(EffectFile, NoComponentsOrNoConfigurationGiveAnEffectThatNeverRuns) {
  Read(tsEffects::EffectFile(5, true, {}), true);
  // There is a configuration, only without components; the instance therefore has nothing to
  // start.
  ASSERT_NE(effect->GetCurrentConfig(), nullptr);
  gmParameterSlot block[1];
  gmDataDrivenEffectInstance instance(effect.get(), block, system.system.GetDefaultEffectSceneNode());
  instance.StartEffect();
  EXPECT_EQ(instance.GetState(), gmDataDrivenEffectInstance::State_Stopped);
  // The last argument is the number of configurations. This Read also deletes the effect that the
  // instance above was made from, so the instance is destroyed after its effect.
  Read(tsEffects::EffectFile(5, true, {}, 0), true);
  EXPECT_EQ(effect->GetCurrentConfig(), nullptr);
}

TEST_F(EffectFile, ConstantsTakeTheirExactSizeInBinaryAndTheBracketsInText) {
  struct Case {
    gmParameterType type;
    // Four bytes for each number: a Vector3D takes 3 * 4 = 12. Types that store no constant take
    // none.
    std::size_t binaryBytes;
    const char* text;
  } cases[] = {
      {ParameterType_Int, 4, "7"},
      {ParameterType_Float, 4, "1.5"},
      {ParameterType_Vector2D, 8, "( 1 2 )\n"},
      {ParameterType_Vector3D, 12, "( 1 2 3 )\n"},
      {ParameterType_Quaternion, 16, "( 1 2 3 4 )\n"},
      {ParameterType_Vector4D, 16, "( 1 2 3 4 )\n"},
      {ParameterType_Texture, 0, ""},
      {static_cast<gmParameterType>(11), 0, ""},
  };
  for (const Case& c : cases) {
    gmActualParameterData data{};
    if (c.type == ParameterType_Int) data.i = 7;
    if (c.type == ParameterType_Float) data.f = 1.5f;
    // Relies on the vector types coming after int and float in the enum. All four numbers are set
    // whatever the type, so a type that wrote too many would show in the size.
    if (c.type >= ParameterType_Vector2D) data.v[0] = 1, data.v[1] = 2, data.v[2] = 3, data.v[3] = 4;
    tsWritingSerialiser binary(true);
    gmSerialiseConstant(binary, c.type, &data);
    EXPECT_EQ(binary.Bytes().size(), 4 + c.binaryBytes) << c.type;  // after "PAKL"
    tsWritingSerialiser text(false);
    gmSerialiseConstant(text, c.type, &data);
    EXPECT_NE(text.Bytes().find(c.text), std::string::npos) << c.type << ": " << text.Bytes();
    gmActualParameterData back{};
    ts::SerialiserReader reader(binary.Bytes(), true);
    gmSerialiseConstant(*reader, c.type, &back);
    // Compares only the bytes the type stores: for a Vector2D the first 8, as v[2] and v[3] are
    // not in the file.
    EXPECT_EQ(std::memcmp(&back, &data, c.binaryBytes), 0) << c.type;
  }
}

TEST_F(EffectFile, AWrittenEffectReadsBackWithEveryConfiguration) {
  // The file holds two configurations, of which one is kept.
  Read(tsEffects::EffectFile(5, true, {{.name = "a", .end = 3.0f}}, 2), true);
  ASSERT_EQ(effect->GetConfigList().size(), 1u) << "the game reads the default configuration only";
  tsWritingSerialiser out(true);
  // The same Serialise call writes or reads depending on the serialiser it is given; the copy
  // below goes through it with a reader.
  effect->Serialise(out, true);
  gmDataDrivenEffect copy("Copy", c_actual, false);
  ts::SerialiserReader reader(out.Bytes(), true);
  copy.Serialise(*reader, true);
  ASSERT_EQ(copy.GetConfigList().size(), 1u);
  ASSERT_EQ(copy.GetConfigList()[0]->GetComponents().size(), 1u);
  EXPECT_EQ(copy.GetConfigList()[0]->GetComponents()[0]->m_endTime, 3.0f);
}

using EffectFileDeathTest = EffectFile;

TEST_F(EffectFileDeathTest, CountsOutsideTheFileStopNamingIt) {
  // Set before the child process starts, so that its message can name the file. The name has a
  // space and the expected path has none, as the message gives the file's path.
  g_currentDDEFileName = "Broken One";
  tsWritingSerialiser s(true);
  // These are the first numbers of a file, in this order; reading has to stop at the configuration
  // count of -3, before it is used.
  int version = 5, parameters = 0, configs = -3;
  s.Serialise(version).Serialise(parameters).Serialise(configs);
  EXPECT_EXIT(Read(s.Bytes(), true), ::testing::ExitedWithCode(1), "effects/BrokenOne.fxb.*ConfigCount -3");
  // The name is global, so it is put back for the tests that follow.
  g_currentDDEFileName = "<no file>";
}

}  // namespace effectFileTest
