/*
 * Checks how gxLight and gxLightSoftImage are read, written, transformed and cloned. The
 * parameterised tests describe a small scene in text lines, have ReadDescribed turn it into bytes
 * in the form under test and read it back, then look at the light as the root's first child. The
 * remaining tests work on a light made in memory.
 */
#include "graphics/scene/GX_Light.h"

#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Transform.h"
#include "graphics/scene/GX_LightSoftImage.h"
#include "tests/support/TS_GraphicsLibrary.h"
#include "tests/support/TS_Maths.h"
#include "tests/support/TS_SceneNodeIO.h"
#include "tools/TL_SceneDescription.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

class Lights : public ::testing::TestWithParam<bool> {
 protected:
  bool Binary() const { return GetParam(); }
  // The first child of a root "Root" holding the described nodes, as read back.
  std::unique_ptr<gxSceneNode> ReadDescribed(const std::string& lines) {
    std::string error;
    const auto nodes = tl::ParseSceneDescription("SceneNode Root - 0 0 0 0 1\n" + lines, error);
    EXPECT_EQ(error, "");
    // What comes back is the root, and the tests reach its light through a plain pointer, so they
    // hold the root until they are done.
    return ts::ReadNode(tl::SceneWriter(nodes, Binary()).Write(), Binary());
  }

  ts::GraphicsLibrary library;
};

TEST_P(Lights, LightLoadsItsIntensityAndColour) {
  // After the word light come the intensity and then red, green and blue; alpha is not given and
  // is expected to be 1.
  std::unique_ptr<gxSceneNode> root = ReadDescribed("Light Sun Root 0 0 20 0 1 light 0.8 1.0 0.95 0.9\n");
  ASSERT_NE(root, nullptr);
  auto* light = dynamic_cast<gxLight*>(root->GetFirstChild());
  ASSERT_NE(light, nullptr);
  EXPECT_FLOAT_EQ(light->GetIntensity(), 0.8f);
  EXPECT_EQ(light->GetColor(), gxColor(1.0f, 0.95f, 0.9f, 1.0f));
  EXPECT_FLOAT_EQ(light->GetLocalToParentTransform()->GetTranslation().z, 20.0f);
}

TEST_P(Lights, AuthoringToolLightRoundTripsEveryValue) {
  // Of the values checked below, this line gives only the position, intensity and colour. The
  // type, interest position, cone, spread and falloffs come from the scene description code.
  std::unique_ptr<gxSceneNode> root = ReadDescribed("LightSoftImage Spot Root 1 2 3 0 1 softlight 0.5 0 1 0\n");
  ASSERT_NE(root, nullptr);
  auto* light = dynamic_cast<gxLightSoftImage*>(root->GetFirstChild());
  ASSERT_NE(light, nullptr);
  std::unique_ptr<gxSceneNode> again = ts::ReadNode(ts::WriteNode(*light, Binary()), Binary());
  auto* copy = dynamic_cast<gxLightSoftImage*>(again.get());
  ASSERT_NE(copy, nullptr);
  for (const gxLightSoftImage* l : {light, copy}) {
    EXPECT_EQ(l->GetSoftImageType(), 2);
    EXPECT_TRUE(l->IsActive());
    EXPECT_TRUE(ts::VectorNear(l->GetInterestPosition(), mlVector3D(10.0f, 0.0f, 0.0f), 0.0f));
    EXPECT_EQ(l->GetCone(), 30.0f);
    EXPECT_EQ(l->GetSpread(), 5.0f);
    EXPECT_EQ(l->GetStartFalloff(), 1.0f);
    EXPECT_EQ(l->GetEndFalloff(), 20.0f);
    EXPECT_EQ(l->GetIntensity(), 0.5f);
    EXPECT_EQ(l->GetColor(), gxColor(0.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_TRUE(ts::VectorNear(l->GetLocalToParentTransform()->GetTranslation(), mlVector3D(1.0f, 2.0f, 3.0f), 0.0f));
  }
}

// Any version but 1 leaves the defaults and skips the rest of the block, node data and children included;
// the node after it still loads.
TEST_P(Lights, AuthoringToolLightOfAnotherVersionLoadsWithDefaults) {
  // The closing 2 is the version; the round-trip test above leaves it out and gets version 1.
  std::unique_ptr<gxSceneNode> root = ReadDescribed(
      "LightSoftImage Spot Root 1 2 3 0 1 softlight 0.5 0 1 0 2\n"
      "SceneNode Under Spot 0 0 0 0 1\n"
      "SceneNode After Root 0 0 0 0 1\n");
  ASSERT_NE(root, nullptr);
  auto* light = dynamic_cast<gxLightSoftImage*>(root->GetFirstChild());
  ASSERT_NE(light, nullptr);
  EXPECT_EQ(light->GetIntensity(), 1.0f);
  EXPECT_EQ(light->GetColor(), gxColorWhite);
  EXPECT_TRUE(light->IsActive());
  EXPECT_EQ(light->GetSoftImageType(), 0);
  // The described position 1 2 3 lies in the skipped part, so the light has no transform, and the
  // child Under is dropped the same way.
  EXPECT_EQ(light->GetLocalToParentTransform(), nullptr);
  EXPECT_EQ(light->GetFirstChild(), nullptr);
  ASSERT_NE(root->GetChild(1), nullptr);
  EXPECT_STREQ(root->GetChild(1)->GetName(), "After");
}

INSTANTIATE_TEST_SUITE_P(TextAndBinary, Lights, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Binary" : "Text"; });

TEST(LightSoftImage, TransformingMovesTheInterestPositionWithScaleRotationAndTranslation) {
  gxLightSoftImage light;
  light.SetInterestPosition(mlVector3D(1.0f, 0.0f, 0.0f));
  mlTransform transform;
  transform.SetScale(2.0f);
  transform.SetRotation(mlQuaternion(mlVector3D(0.0f, 0.0f, 1.0f), 1.5707963f));
  transform.SetTranslation(mlVector3D(5.0f, 0.0f, 0.0f));
  // Scale, rotation and translation apply in that order: (1 0 0) becomes (2 0 0), a quarter turn
  // about z makes it (0 2 0), and adding 5 in x gives (5 2 0). Translating first would end at (0
  // 12 0).
  light.TransformCoordinates(transform);
  EXPECT_TRUE(ts::VectorNear(light.GetInterestPosition(), mlVector3D(5.0f, 2.0f, 0.0f), 1e-3f));
}

TEST(LightSoftImage, CloneCopiesTheLightAndTheToolsValues) {
  ts::GraphicsLibrary library;
  gxLightSoftImage light;
  // Intensity and colour differ from the defaults 1 and white seen in the version test, so a clone
  // left at its defaults would fail.
  light.SetIntensity(0.25f);
  light.SetColor(gxColor(0.1f, 0.2f, 0.3f, 1.0f));
  light.SetInterestPosition(mlVector3D(4.0f, 5.0f, 6.0f));
  std::unique_ptr<gxSceneNode> clone(light.Clone());
  auto* copy = dynamic_cast<gxLightSoftImage*>(clone.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetIntensity(), 0.25f);
  EXPECT_EQ(copy->GetColor(), gxColor(0.1f, 0.2f, 0.3f, 1.0f));
  EXPECT_TRUE(ts::VectorNear(copy->GetInterestPosition(), mlVector3D(4.0f, 5.0f, 6.0f), 0.0f));
}

}  // namespace
