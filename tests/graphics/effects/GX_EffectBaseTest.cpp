/*
 * Checks what each effect carries whatever its type: its fields, their serialised block, bounds,
 * transform, cloning and creation by name. The block tests run once as text and once as binary,
 * writing one effect and reading the bytes into another that starts from defaults. A block
 * consists of class levels, base first, each with its own version, and two subclasses write a
 * later version at one level to show how far reading then gets.
 */
#include "graphics/effects/GX_EffectBase.h"

#include "files/PK_Serialiser.h"
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Transform.h"
#include "graphics/device/GX_RenderDeviceTypes.h"
#include "graphics/device/GX_Texture.h"
#include "graphics/device/GX_TextureArchive.h"
#include "graphics/effects/GX_EffectFactory.h"
#include "tests/support/TS_EffectBlock.h"
#include "tests/support/TS_TestEffect.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// An archive that knows one texture by name.
class OneTextureArchive : public gxTextureArchive {
 public:
  // Hands out the address of its own member, so the archive must outlive the effects that use it.
  // The tests never pass it to the reader; it only has to exist while a block is read.
  gxTexture* GetTexture(const char* name) override { return std::string(name) == "Spark" ? &spark : nullptr; }
  gxTexture spark{"Spark", "Spark.qtf"};
};

// Writes the base level of a later program (version 2) and the test level's value.
class LaterBaseEffect : public ts::TestEffect {
 public:
  // Changes the version of the base level alone; the expected message below names gxxEffectBase.
  int GetCodeVersion() const override { return 2; }
};

// Writes a later version of the test effect's own level only.
class LaterLevelEffect : public ts::TestEffect {
 public:
  // Calls the base directly and writes its own level by hand, because going through ts::TestEffect
  // would write that level's usual version. The value still follows the version, so the reader has
  // real data to leave alone.
  void SerialiseData(pkSerialiser& s) override {
    gxxEffectBase::SerialiseData(s);
    int version = 3;
    s.TextFormatting("Version\t");
    s.Serialise(version);
    s.TextNewLine();
    s.TextFormatting("Value: ");
    s.Serialise(value);
    s.TextNewLine();
  }
};

// The parameter is true for the binary form and false for text.
class EffectBaseBlock : public ::testing::TestWithParam<bool> {};

// The numbers are exact in binary floating point, so the text form can be compared with EXPECT_EQ
// too. They also differ from the defaults, so a field that is not read shows up.
TEST_P(EffectBaseBlock, RoundTripsEveryField) {
  const bool binary = GetParam();
  OneTextureArchive archive;
  ts::TestEffect written;
  written.SetPosition(mlVector3D(1.5f, -2.0f, 3.25f));
  written.SetRadius(0.75f);
  written.SetColor(gxColor(0.25f, 0.5f, 0.75f, 0.125f));
  written.SetPixelBlend(gxPixelBlend_Add);
  written.SetTexture(&archive.spark);
  written.value = 42.5f;
  const std::string bytes = ts::WriteEffectBlock(written, binary);

  ts::TestEffect read;
  EXPECT_TRUE(ts::ReadEffectBlock(bytes, binary, read));
  EXPECT_EQ(read.GetPosition().x, 1.5f);
  EXPECT_EQ(read.GetPosition().y, -2.0f);
  EXPECT_EQ(read.GetPosition().z, 3.25f);
  EXPECT_EQ(read.GetRadius(), 0.75f);
  EXPECT_EQ(read.GetColor(), gxColor(0.25f, 0.5f, 0.75f, 0.125f));
  EXPECT_EQ(read.GetPixelBlend(), gxPixelBlend_Add);
  EXPECT_EQ(read.GetTexture(), &archive.spark);
  EXPECT_EQ(read.value, 42.5f);
}

TEST_P(EffectBaseBlock, EmptyTextureNameReadsAsNoTexture) {
  const bool binary = GetParam();
  OneTextureArchive archive;
  ts::TestEffect written;
  const std::string bytes = ts::WriteEffectBlock(written, binary);
  ts::TestEffect read;
  // Starts with a texture, so the null expected below has to come from the block and not from the
  // default.
  read.SetTexture(&archive.spark);
  EXPECT_TRUE(ts::ReadEffectBlock(bytes, binary, read));
  EXPECT_EQ(read.GetTexture(), nullptr);
}

// A level whose stored version differs keeps its fields and says so; the levels after it find the block
// ended and read nothing either.
TEST_P(EffectBaseBlock, VersionMismatchKeepsTheLevelsDefaultsAndSaysSo) {
  const bool binary = GetParam();
  LaterBaseEffect laterBase;
  LaterLevelEffect laterLevel;
  const struct {
    ts::TestEffect* written;
    const char* line;
    // The radius belongs to the base level. It stays at the default 1 when that level is refused,
    // and becomes the written 5 when only the level after it is.
    float radiusRead;
  } cases[] = {
      {&laterBase, "effect block \"TestEffect\", class level gxxEffectBase: version 2 where version 1 is read", 1.0f},
      {&laterLevel, "effect block \"TestEffect\", class level TestEffect: version 3 where version 1 is read", 5.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    c.written->SetRadius(5.0f);
    c.written->value = 7.0f;
    const std::string bytes = ts::WriteEffectBlock(*c.written, binary);
    ts::TestEffect read;
    testing::internal::CaptureStderr();
    // A version mismatch does not fail the read: the result is still true, and only the message on
    // stderr tells of it.
    EXPECT_TRUE(ts::ReadEffectBlock(bytes, binary, read));
    const std::string output = testing::internal::GetCapturedStderr();
    EXPECT_NE(output.find(c.line), std::string::npos) << output;
    EXPECT_EQ(read.GetRadius(), c.radiusRead);
    EXPECT_EQ(read.GetColor(), gxColorWhite);
    // 7 was written in both cases, but the value's level is not read in either, so the default 0
    // remains.
    EXPECT_EQ(read.value, 0.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(TextAndBinary, EffectBaseBlock, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Binary" : "Text"; });

TEST(EffectBase, DefaultsAndBounds) {
  ts::TestEffect effect;
  EXPECT_EQ(effect.GetDisplayListIndex(), -1);
  EXPECT_EQ(effect.GetRadius(), 1.0f);
  EXPECT_EQ(effect.GetColor(), gxColorWhite);
  EXPECT_EQ(effect.GetPixelBlend(), gxPixelBlend_Opaque);
  EXPECT_FALSE(effect.IsHidden());
  EXPECT_EQ(effect.GetGroup(), nullptr);
  effect.SetPosition(mlVector3D(1.0f, 2.0f, 3.0f));
  effect.SetRadius(1.5f);
  const gxBoundingVolume volume = effect.GetBoundingVolume();
  EXPECT_EQ(volume.GetSphereCentre().y, 2.0f);
  // The bounding sphere has twice the effect's radius: 1.5 gives 3.
  EXPECT_EQ(volume.GetSphereRadius(), 3.0f);
}

TEST(EffectBase, TransformMovesThePositionAndScalesTheRadius) {
  ts::TestEffect effect;
  effect.SetPosition(mlVector3D(1.0f, 0.0f, 0.0f));
  effect.SetRadius(2.0f);
  // Scale is applied before translation: x is 1 * 3 + 0 = 3 and y is 0 * 3 + 10 = 10. Moving first
  // would give y = 30. The radius takes the scale only, 2 * 3 = 6.
  const mlTransform transform(mlQuaternionIdentity, mlVector3D(0.0f, 10.0f, 0.0f), 3.0f);
  effect.TransformCoordinates(transform);
  EXPECT_FLOAT_EQ(effect.GetPosition().x, 3.0f);
  EXPECT_FLOAT_EQ(effect.GetPosition().y, 10.0f);
  EXPECT_FLOAT_EQ(effect.GetRadius(), 6.0f);
}

TEST(EffectBase, CloneCopiesTheDataButNotTheGroup) {
  // Declared before both effects so that it outlives them; the clone shares this texture by
  // address.
  gxTexture texture("T", "T.qtf");
  ts::TestEffect source;
  source.SetPosition(mlVector3D(4.0f, 5.0f, 6.0f));
  source.SetRadius(3.0f);
  source.SetPixelBlend(gxPixelBlend_Alpha);
  source.SetTexture(&texture);
  source.SetHidden(true);
  ts::TestEffect target;
  source.CloneData(target);
  EXPECT_EQ(target.GetPosition().z, 6.0f);
  EXPECT_EQ(target.GetRadius(), 3.0f);
  EXPECT_EQ(target.GetPixelBlend(), gxPixelBlend_Alpha);
  EXPECT_EQ(target.GetTexture(), &texture);
  EXPECT_TRUE(target.IsHidden());
  EXPECT_EQ(target.GetGroup(), nullptr);
}

TEST(EffectFactory, FindsByExactName) {
  gxxEffectFactory* factory = gxxEffectFactory::Find("TestEffect");
  ASSERT_NE(factory, nullptr);
  EXPECT_EQ(factory->GetEffectName(), "TestEffect");
  const std::unique_ptr<gxxEffectBase> effect(factory->CreateInstance());
  EXPECT_EQ(effect->GetEffectType(), "TestEffect");
  // Effect names must match in case, unlike context names.
  EXPECT_EQ(gxxEffectFactory::Find("testeffect"), nullptr);
  EXPECT_EQ(gxxEffectFactory::Find("gxxEffectBase"), nullptr);
  EXPECT_EQ(gxxEffectFactory::Create("NoSuchEffect"), nullptr);
}

}  // namespace
