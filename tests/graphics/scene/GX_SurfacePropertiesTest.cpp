/*
 * Checks how a surface's textures, material, render state groups and attributes are saved, loaded,
 * compared and applied to the device. The fixture supplies a recording device, an archive holding
 * two textures and a material. Round trips go through a writing serialiser and a reader, while old
 * layouts are written by hand. Some behaviour hangs on global flags for automatic blending and for
 * ignoring textures; a test that changes one puts it back before it ends, since the flags outlive
 * the fixture.
 */
#include "graphics/scene/GX_SurfaceProperties.h"

#include "graphics/device/GX_RenderStateManager.h"
#include "graphics/scene/GX_Serialise.h"
#include "tests/support/TS_RecordingMeshDevice.h"
#include "tests/support/TS_SerialiserReader.h"
#include "tests/support/TS_SerialiserWriter.h"
#include "tests/support/TS_WritingSerialiser.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The archive is given the addresses of the two textures, which is why loading can be checked by
// pointer: a stored name such as "stone" must lead back to this very object and not to a copy.
class SurfacePropertiesTest : public ::testing::Test {
 protected:
  SurfacePropertiesTest() {
    archive.Add(&stone);
    archive.Add(&glass);
    material.diffuse = gxColor(0.5f, 0.25f, 1.0f, 1.0f);
    material.specularPower = 8.0f;
    material.name = "Stone";
  }

  tsRecordingMeshDevice device;
  tsTextureArchive archive;
  tsTexture stone{"stone"};
  // One alpha bit: an alpha threshold by default.
  tsTexture glass{"glass", 1, 1};
  gxMaterial material;
};

class SurfaceForms : public SurfacePropertiesTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SurfaceForms, SurfaceReadsBackWithTexturesGroupsAttributesAndTheMaterialName) {
  gxSurfaceProperties surface;
  surface.SetTexture(0, &stone);
  surface.SetTexture(1, &glass);
  surface.SetMaterial(material);
  surface.GetRenderStateGroup(1).SetTextureClamp(3);
  surface.SetAttribute(gxSurfaceProperties::kAttributeSecondGroup | 0x4, true);
  tsWritingSerialiser w(GetParam());
  surface.Serialise(w);

  ts::SerialiserReader s(w.Bytes(), GetParam());
  gxSurfaceProperties loaded;
  loaded.Serialise(*s);
  ASSERT_TRUE(s->Good());
  // Equality skips attributes and the material's name, and compares only part of each group, so
  // attributes, clamp and name get their own checks below.
  EXPECT_TRUE(loaded == surface);
  EXPECT_EQ(loaded.GetTexture(0), &stone);
  EXPECT_EQ(loaded.GetTexture(1), &glass);
  EXPECT_EQ(loaded.GetRenderStateGroup(1).GetTextureClamp(), 3);
  EXPECT_EQ(loaded.GetAttributes(), surface.GetAttributes());
  EXPECT_EQ(std::string(loaded.GetMaterial().name.c_str()), "Stone");
  EXPECT_FALSE(g_materialHasVersion);
}

INSTANTIATE_TEST_SUITE_P(TextAndBinary, SurfaceForms, ::testing::Values(false, true));

// The old layout is written by hand, in the order the loader expects: version, a single texture,
// material, a single group. Whatever it lacks must end up at its default, with stage 1 empty and
// the attribute word zero.
TEST_F(SurfacePropertiesTest, VersionOneHasOneTextureOneGroupAndNoAttributes) {
  ts::SerialiserWriter w(false);
  w.BeginBlock("SurfaceProperties");
  w.Text("Version\t").Int(1).NewLine();
  w.Text("Texture\t").String("stone").NewLine();
  w.BeginBlock("Material");
  w.Label("diffuse").Text("( ").Float(1).Float(0).Float(0).Float(0.5f).Text(" )").NewLine();
  w.Label("specular").Text("( ").Float(0).Float(0).Float(0).Float(1).Text(" )").NewLine();
  w.Label("ambient").Text("( ").Float(0).Float(0).Float(0).Float(1).Text(" )").NewLine();
  w.Label("specularPower").Float(2).NewLine();
  w.EndBlock();
  w.BeginBlock("RenderStateGroup");
  w.Text("Version\t").Int(2).NewLine();
  // Each of the six states gets the value 1, so a state read from the stream can be told from one
  // left alone.
  for (const char* label : {"PixelBlend", "TextureBlend", "TextureClamp", "TextureFlip", "TextureFilter", "CullMode"})
    w.Label(label).Int(1).NewLine();
  w.EndBlock();
  w.EndBlock();

  ts::SerialiserReader s(w.Bytes(), false);
  gxSurfaceProperties loaded;
  loaded.SetAttribute(0x4, false);
  loaded.Serialise(*s);
  ASSERT_TRUE(s->Good());
  EXPECT_EQ(loaded.GetTexture(0), &stone);
  EXPECT_EQ(loaded.GetTexture(1), nullptr);
  EXPECT_EQ(loaded.GetRenderStateGroup(0).GetPixelBlend(), 1);
  // The stream holds one group only, so the second must still equal the manager's default state
  // word.
  EXPECT_EQ(loaded.GetRenderStateGroup(1).GetWord(), gxRenderStateManager::s_defaultRenderState.GetWord());
  EXPECT_EQ(loaded.GetAttributes(), 0u);
  EXPECT_FLOAT_EQ(loaded.GetMaterial().diffuse.a, 0.5f);
  EXPECT_FLOAT_EQ(loaded.GetMaterial().specularPower, 2.0f);
}

TEST_F(SurfacePropertiesTest, IgnoringTexturesOnLoadingLeavesBothStagesEmpty) {
  gxSurfaceProperties surface;
  surface.SetTexture(0, &stone);
  surface.SetTexture(1, &glass);
  tsWritingSerialiser w(true);
  surface.Serialise(w);
  // The flag is global and is raised just for the load. The surface was saved before that with
  // both textures, so the empty stages come from loading and not from the data.
  g_gxSurfaceProperties_ignoreTexturesOnLoading = true;
  ts::SerialiserReader s(w.Bytes(), true);
  gxSurfaceProperties loaded;
  loaded.Serialise(*s);
  g_gxSurfaceProperties_ignoreTexturesOnLoading = false;
  EXPECT_EQ(loaded.GetTexture(0), nullptr);
  EXPECT_EQ(loaded.GetTexture(1), nullptr);
}

TEST_F(SurfacePropertiesTest, EqualityIgnoresAttributesAndNamesButNotColoursTexturesOrGroups) {
  gxSurfaceProperties a;
  a.SetMaterial(material);
  gxSurfaceProperties b = a;
  b.SetAttribute(0x400, true);
  gxMaterial renamed = material;
  renamed.name = "Other";
  b.SetMaterial(renamed);
  EXPECT_TRUE(a == b);

  gxSurfaceProperties c = a;
  gxMaterial shinier = material;
  // One component of one colour differs, by a small value, which is enough to make the surfaces
  // unequal.
  shinier.specular.g = 0.0001f;
  c.SetMaterial(shinier);
  EXPECT_FALSE(a == c);
  gxSurfaceProperties d = a;
  d.SetTexture(1, &stone);
  EXPECT_FALSE(a == d);
  gxSurfaceProperties e = a;
  e.GetRenderStateGroup(0).SetTextureBlend(2);
  EXPECT_FALSE(a == e);
  // Flip, filter and cull are not part of the groups' comparison.
  gxSurfaceProperties f = a;
  f.GetRenderStateGroup(0).SetCullMode(2);
  EXPECT_TRUE(a == f);
}

TEST_F(SurfacePropertiesTest, AutomaticBlendFollowsTexturesAndMaterialOnlyWhileOn) {
  gxSurfaceProperties surface;
  surface.SetTexture(0, &glass);
  EXPECT_EQ(surface.GetRenderStateGroup(0).GetPixelBlend(), gxPixelBlend_AlphaThreshold);
  gxMaterial seeThrough = material;
  seeThrough.diffuse.a = 0.5f;
  // With the texture gone, the material's alpha of 0.5 alone must choose the blend. The threshold
  // that glass brought in must not linger.
  surface.SetTexture(0, nullptr);
  surface.SetMaterial(seeThrough);
  EXPECT_EQ(surface.GetRenderStateGroup(0).GetPixelBlend(), gxPixelBlend_Alpha);

  // With the flag off, neither the glass texture nor the opaque material may touch the group. Had
  // the blend been worked out again, it would no longer be the Alpha left from above.
  g_autoSurfaceBlend = false;
  surface.SetTexture(0, &glass);
  surface.SetMaterial(material);
  g_autoSurfaceBlend = true;
  EXPECT_EQ(surface.GetRenderStateGroup(0).GetPixelBlend(), gxPixelBlend_Alpha);
}

TEST_F(SurfacePropertiesTest, SavingWritesTheDefaultBlendWhateverGroupZeroHeld) {
  gxSurfaceProperties surface;
  surface.SetTexture(0, &glass);
  surface.GetRenderStateGroup(0).SetPixelBlend(4);
  tsWritingSerialiser w(false);
  surface.Serialise(w);
  // Saving changes the surface itself: the 4 set by hand is replaced in group 0 by the blend that
  // glass calls for, and that same value is written out as 6.
  EXPECT_EQ(surface.GetRenderStateGroup(0).GetPixelBlend(), gxPixelBlend_AlphaThreshold);
  EXPECT_NE(w.Bytes().find("PixelBlend      6"), std::string::npos) << w.Bytes();
}

TEST_F(SurfacePropertiesTest, ApplySetsBothStagesAndTheSecondGroupOnlyWithItsAttribute) {
  gxSurfaceProperties surface;
  surface.SetTexture(0, &stone);
  surface.GetRenderStateGroup(0).SetTextureClamp(1);
  surface.GetRenderStateGroup(1).SetTextureClamp(2);
  // Dropping the calls recorded so far lets the positions below count from the start of Apply.
  device.ClearCalls();
  surface.Apply();
  // The empty stage 1 is set to null explicitly, so a texture bound by an earlier surface cannot
  // stay in use. The second group's clamp of 2 does not appear, as its attribute is off.
  EXPECT_EQ(device.Calls(),
            (std::vector<std::string>{"SetTexture(0, " + tsRecordingDevice::Pointer(&stone) + ")", "SetTexture(1, 0x0)",
                                      "SetRenderState(8, 0)", "SetRenderState(4, 0)", "SetRenderState(6, 1)"}));
  surface.SetAttribute(gxSurfaceProperties::kAttributeSecondGroup, true);
  device.ClearCalls();
  surface.Apply();
  const std::vector<std::string> calls = device.Calls();
  // The ten calls are two textures, three states of group 0, state 16 set to 1, three states of
  // group 1, and state 16 set back to 0. The last call matters: without it, later state changes
  // would still be made with 16 switched on.
  ASSERT_EQ(calls.size(), 10u);
  EXPECT_EQ(calls[5], "SetRenderState(16, 1)");
  EXPECT_EQ(calls[8], "SetRenderState(6, 2)");
  EXPECT_EQ(calls[9], "SetRenderState(16, 0)");
}

}  // namespace
