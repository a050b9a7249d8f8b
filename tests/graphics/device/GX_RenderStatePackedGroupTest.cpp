/*
 * Tests the render state group that packs its fields into one word, and the manager's choice of a
 * default pixel blend. The group is checked for field width and sign, for which fields count in a
 * comparison, and for a round trip through the serialiser in text and binary form. A hand-written
 * version 1 block shows that a field absent from old data keeps the value the object already had.
 * The blend choice is checked against a table of texture options, alpha depths and material
 * opacities.
 */
#include "graphics/device/GX_RenderStatePackedGroup.h"

#include "graphics/device/GX_Material.h"
#include "graphics/device/GX_RenderStateManager.h"
#include "graphics/device/GX_Texture.h"
#include "tests/support/TS_SerialiserReader.h"
#include "tests/support/TS_SerialiserWriter.h"
#include "tests/support/TS_WritingSerialiser.h"

#include <gtest/gtest.h>

namespace {

TEST(RenderStatePackedGroup, FieldsKeepTheirLowBitsAndReadBackSigned) {
  gxRenderStatePackedGroup group;
  group.SetPixelBlend(13);
  // 0x1F needs five bits; the field keeps the low four, 0xF, and these read back as -1 because the
  // field is signed.
  group.SetTextureBlend(0x1F);
  group.SetTextureClamp(3);
  group.SetTextureFilter(1);
  group.SetCullMode(2);
  EXPECT_EQ(group.GetPixelBlend(), 13);
  // A 4-bit field of all ones is -1.
  EXPECT_EQ(group.GetTextureBlend(), -1);
  EXPECT_EQ(group.GetTextureClamp(), 3);
  // Never set above, so a zero here shows that the neighbouring setters did not spill into this
  // field.
  EXPECT_EQ(group.GetTextureFlip(), 0);
  EXPECT_EQ(group.GetTextureFilter(), 1);
  EXPECT_EQ(group.GetCullMode(), 2);
}

TEST(RenderStatePackedGroup, OnlyBlendsAndClampTakePartInTheComparison) {
  gxRenderStatePackedGroup a, b;
  // Flip, filter and cull mode differ from here on, yet the groups still compare equal until the
  // clamp is changed.
  b.SetTextureFlip(1);
  b.SetTextureFilter(1);
  b.SetCullMode(1);
  EXPECT_FALSE(a != b);
  b.SetTextureClamp(1);
  EXPECT_TRUE(a != b);
}

class RenderStateGroupForms : public ::testing::TestWithParam<bool> {};

TEST_P(RenderStateGroupForms, GroupReadsBackAndVersionOneKeepsTheFilter) {
  gxRenderStatePackedGroup group;
  group.SetPixelBlend(6);
  group.SetTextureBlend(2);
  group.SetTextureClamp(3);
  group.SetTextureFlip(1);
  group.SetTextureFilter(1);
  group.SetCullMode(5);
  tsWritingSerialiser w(GetParam());
  group.Serialise(w);
  ts::SerialiserReader s(w.Bytes(), GetParam());
  gxRenderStatePackedGroup loaded;
  loaded.Serialise(*s);
  // Comparing the packed words covers all six fields at once.
  EXPECT_EQ(loaded.GetWord(), group.GetWord());

  // A version 1 block as older data holds it, with the labels in the order they are read and no
  // texture filter among them.
  ts::SerialiserWriter old(GetParam());
  old.BeginBlock("RenderStateGroup");
  old.Text("Version\t").Int(1).NewLine();
  for (const char* label : {"PixelBlend", "TextureBlend", "TextureClamp", "TextureFlip", "CullMode"})
    old.Label(label).Int(2).NewLine();
  old.EndBlock();
  ts::SerialiserReader r(old.Bytes(), GetParam());
  gxRenderStatePackedGroup kept;
  // Set to a value other than the default 0, so the check can tell a filter left alone from one
  // that was reset.
  kept.SetTextureFilter(1);
  kept.Serialise(*r);
  EXPECT_TRUE(r->Good());
  EXPECT_EQ(kept.GetTextureFilter(), 1);
  EXPECT_EQ(kept.GetCullMode(), 2);
}

INSTANTIATE_TEST_SUITE_P(TextAndBinary, RenderStateGroupForms, ::testing::Values(false, true));

// Sets the two inputs of the blend choice directly, through members that a derived class can
// reach, so no image has to be loaded.
class BlendTexture : public gxTexture {
 public:
  BlendTexture(unsigned int options, int alphaBits) : gxTexture("blend", "blend") {
    m_options = options;
    m_pixelFormat.alpha.bits = static_cast<std::uint8_t>(alphaBits);
  }
};

TEST(RenderStateManager, DefaultPixelBlendFollowsTheTextureAlphaThenTheMaterial) {
  struct Case {
    unsigned int options;
    int alphaBits;
    float opacity;
    gxPixelBlendMode blend;
  };
  // Without option 64 the alpha depth decides: 0 bits is opaque, 1 is threshold and 8 is alpha.
  // With 64 the options decide instead: 128 gives opaque even with 8 alpha bits, 256 gives
  // threshold, and neither gives alpha. An opacity of 0.5 turns an opaque result into alpha but
  // leaves a threshold one as it is.
  const Case cases[] = {
      {0, 0, 1.0f, gxPixelBlend_Opaque},
      {0, 1, 1.0f, gxPixelBlend_AlphaThreshold},
      {0, 8, 1.0f, gxPixelBlend_Alpha},
      {64 | 128, 8, 1.0f, gxPixelBlend_Opaque},
      {64 | 256, 0, 1.0f, gxPixelBlend_AlphaThreshold},
      {64, 0, 1.0f, gxPixelBlend_Alpha},
      {0, 0, 0.5f, gxPixelBlend_Alpha},
      {0, 1, 0.5f, gxPixelBlend_AlphaThreshold},
  };
  for (const Case& c : cases) {
    const BlendTexture texture(c.options, c.alphaBits);
    gxMaterial material = gxMaterialDefault;
    material.diffuse.a = c.opacity;
    EXPECT_EQ(gxRenderStateManager::GetDefaultPixelBlend(&texture, &material), c.blend)
        << c.options << " " << c.alphaBits << " " << c.opacity;
  }
  EXPECT_EQ(gxRenderStateManager::GetDefaultPixelBlend(nullptr, nullptr), gxPixelBlend_Opaque);
}

}  // namespace
