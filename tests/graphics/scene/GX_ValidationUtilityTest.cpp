/*
 * Checks which transforms, vectors, colours and fractions the validators report, and how a report
 * is indented. Each validator opens contexts while it works and closes them before it returns, so
 * the depth must be the same before and after a call. Reports land in a list owned by the fixture,
 * which the table-driven tests clear before each case.
 */
#include "graphics/scene/GX_ValidationUtility.h"

#include "foundation/maths/ML_Transform.h"
#include "graphics/device/GX_Color.h"
#include "graphics/scene/GX_ValidationContext.h"
#include "graphics/scene/GX_ValidationErrorHandler.h"
#include "graphics/scene/GX_ValidationManager.h"
#include "tests/support/TS_ValidationReports.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

class Validation : public ::testing::Test {
 protected:
  // The reference is bound to the list inside collected, so collected has to be declared first.
  struct {
    ts::ValidationReports collected;
    std::vector<std::string>& reports = collected.text;
  } handler;
};

TEST_F(Validation, QuaternionNormalisationTolerance) {
  struct {
    float magnitudeSquared;
    // The squared length may stray from 1 by 0.0009 but not by 0.0011, in either direction.
    bool reported;
  } const cases[] = {{1.0f, false}, {1.0009f, false}, {0.9991f, false}, {1.0011f, true}, {0.9989f, true}};
  for (const auto& c : cases) {
    handler.reports.clear();
    // The square root turns the wanted squared length into a single component: 1.0011 gives about
    // 1.00055, whose square is 1.0011 again.
    const mlTransform t(mlQuaternion(std::sqrt(c.magnitudeSquared), 0, 0, 0), mlVector3D(0, 0, 0), 1.0f);
    const int depth = gxValidationContext::GetDepth();
    gxValidationUtility::ValidateTransform(t, "local-to-parent transform");
    EXPECT_EQ(gxValidationContext::GetDepth(), depth);
    ASSERT_EQ(handler.reports.size(), c.reported ? 1u : 0u) << c.magnitudeSquared;
    if (c.reported) {
      // Two contexts open: the transform's name and "rotation".
      EXPECT_EQ(handler.reports[0].rfind("    invalid quaternion (non-normalised)\n", 0), 0u) << handler.reports[0];
    }
  }
}

TEST_F(Validation, InvalidFloatsNameTheirComponent) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  gxValidationUtility::ValidateVector(mlVector3D(0, nan, 0), "position");
  ASSERT_EQ(handler.reports.size(), 1u);
  EXPECT_NE(handler.reports[0].find("vector.y invalid float --"), std::string::npos) << handler.reports[0];
  // 7fc00000 is the bit pattern of a single-precision quiet NaN, so the report must show the raw
  // bits.
  EXPECT_NE(handler.reports[0].find("7fc00000"), std::string::npos) << handler.reports[0];
}

TEST_F(Validation, ColourAndFractionRanges) {
  struct {
    float value;
    bool reported;
  } const cases[] = {{0.0f, false}, {1.0f, false}, {0.5f, false}, {1.0001f, true}, {-0.0001f, true}};
  for (const auto& c : cases) {
    handler.reports.clear();
    const int depth = gxValidationContext::GetDepth();
    gxValidationUtility::ValidateColor(gxColor(0.5f, c.value, 0.5f, 1.0f), "diffuse");
    gxValidationUtility::ValidateFraction(c.value, "opacity");
    EXPECT_EQ(gxValidationContext::GetDepth(), depth);
    // One bad value gives two reports, one from the colour and one from the fraction; both ends of
    // 0..1 are allowed.
    EXPECT_EQ(handler.reports.size(), c.reported ? 2u : 0u) << c.value;
  }
}

TEST_F(Validation, LabelsPastFortyAreNotStoredButCounted) {
  std::vector<std::unique_ptr<gxValidationContext>> contexts;
  for (int i = 0; i < 45; ++i) contexts.push_back(std::make_unique<gxValidationContext>("level %d", i));
  EXPECT_EQ(gxValidationContext::GetDepth(), 45);
  EXPECT_STREQ(gxValidationContext::GetLabel(39), "level 39");
  EXPECT_STREQ(gxValidationContext::GetLabel(42), "");
  gxValidationManager::ThrowError("deep\n");
  ASSERT_EQ(handler.reports.size(), 1u);
  // Two spaces for each of the 45 open contexts, including the five whose labels were not stored.
  const std::string indent(90, ' ');
  EXPECT_EQ(handler.reports[0].substr(0, 90), indent);
  EXPECT_EQ(handler.reports[0].substr(90), "deep\n");
  contexts.clear();
  EXPECT_EQ(gxValidationContext::GetDepth(), 0);
}

}  // namespace
