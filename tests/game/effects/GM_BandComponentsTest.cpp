// The band components and the camera-facing ribbon they draw with: the ribbon's sides, joints and texture
// sides; the motion trail's five sections; the ribbon's recording into its ring and its texture runs; the
// two motion strips' rings, fades, fixed widths and lengths; the zaps' arcs; their registration, formal
// lists and bad step counts; and a ribbon's pixels through the console device.
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_RandomGeneratorRange.h"
#include "foundation/maths/UT_HermiteCurveSegment.h"
#include "game/effects/components/GM_Component_MotionStripInterpolated.h"
#include "game/effects/components/GM_Component_MotionTrail.h"
#include "game/effects/components/GM_Component_Ribbon.h"
#include "game/effects/components/GM_Component_Zap.h"
#include "game/effects/datadriven/GM_DataDrivenEffectComponentContext.h"
#include "game/effects/GM_PrimitiveScreenAlignedRibbon.h"
#include "game/flow/UT_RandomSeed.h"
#include "game/render/renderstates/GM_GenericInterfaceReduced_RenderStateBlock.h"
#include "game/render/renderstates/GM_RegulatedRenderStateEnvironment.h"
#include "tests/game/effects/TS_EffectFixture.h"
#include "tests/game/effects/TS_SpriteScenes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using tsSprites::At;
using tsSprites::kGrey;
using Vertices = std::vector<gxPrimitiveVertex>;
using Component = std::unique_ptr<gmDataDrivenEffectComponent>;
using Instance = std::unique_ptr<gmDataDrivenEffectComponentInstance>;

// The order is the registration order that TheSixBandTypesFollowTheSpritesInTableOrder checks
// against the system's type table, so a type moved in one place must move in the other. The
// strings are also the lookup keys, matched exactly in case and spacing.
const char* const kBandTypes[] = {"Motion Trail",     "Ribbon",       "Zap",
                                  "Zap Sphere Eject", "Motion Strip", "Motion Strip Interpolated"};

// A band component of a registered type with its parameters set by name, and an instance of its own kind.
struct Band {
  // Looks the type up in the running effect system, so a fixture holding that system must be
  // alive. An unknown name records a failure and leaves the component null; the other methods call
  // through the component without checking, so they are only for a type that was found.
  explicit Band(const char* type) {
    gmDataDrivenEffectComponentType* t = gmDataDrivenEffectSystem::GetInstance()->GetComponentType(type);
    EXPECT_NE(t, nullptr) << type;
    if (t != nullptr) component.reset(t->CreateComponent(nullptr, true));
  }
  // The name must be spelled as this type's own formal list spells it. The types differ: "Ribbon"
  // has "TextureFilterMode" and "DepthWrite" where the zaps and strips have "Texture Filter Mode"
  // and "Depth Write".
  int Index(const char* name) const {
    const int i = component->FindFormalIndex(name);
    EXPECT_GE(i, 0) << name;
    return i;
  }
  // This and the setters below return the band itself, so calls can be chained. They change the
  // component, which its instances share, and not a single instance.
  Band& F(const char* name, float v) {
    component->SetFloatConstant(Index(name), v);
    return *this;
  }
  Band& I(const char* name, int v) {
    component->SetIntConstant(Index(name), v);
    return *this;
  }
  // The setter is handed four floats even for a three-part vector, so the fourth is filled with
  // zero.
  Band& V(const char* name, const mlVector3D& v) {
    const float f[4] = {v.x, v.y, v.z, 0.0f};
    component->SetVector3DConstant(Index(name), f);
    return *this;
  }
  // The real part goes first: w, x, y, z. Passing x, y, z, w instead would give a different
  // rotation with no error.
  Band& Q(const char* name, const mlQuaternion& q) {
    const float f[4] = {q.w, q.x, q.y, q.z};
    component->SetVector4DConstant(Index(name), f);
    return *this;
  }
  // The caller owns the instance. The motion strips take their capacity at this moment from
  // "NumberOfPoints", so that parameter has to be set before. The trail and zap tests use an
  // instance from here without beginning it.
  Instance MakeInstance() const { return Instance(component->CreateInstance()); }
  // A new instance, begun.
  Instance Begin() const {
    Instance instance = MakeInstance();
    // A ribbon reads "MaxPointCount" here and starts with no points, so parameters that shape the
    // ring must be set before Begin is called.
    component->BeginComponent(instance.get());
    return instance;
  }
  // Steps by one thirtieth of a second. Motion strips record their pair and zaps pick their seed
  // and ends in this call, whereas ribbons record in Render; a test has to call the one its type
  // listens to.
  void Update(gmDataDrivenEffectComponentInstance* instance, float localTime = 0.0f) {
    component->UpdateComponent(1.0f / 30.0f, localTime, instance);
  }
  void Render(gmDataDrivenEffectComponentInstance* instance, float localTime = 0.0f) {
    component->RenderComponent(localTime, instance, nullptr);
  }
  Component component;
};

// The bound is inclusive, so a tolerance of 0 demands equal coordinates, which the tests for
// frozen ribbons and unchanged arcs rely on. A coordinate that is not a number fails at any
// tolerance.
void ExpectNear(const mlVector3D& got, const mlVector3D& expected, float within = 1e-4f) {
  EXPECT_NEAR(got.x, expected.x, within);
  EXPECT_NEAR(got.y, expected.y, within);
  EXPECT_NEAR(got.z, expected.z, within);
}
// A ribbon puts the two vertices of a pair at equal distances on either side of its point, so
// their mean gives the point back whatever way the band is turned.
mlVector3D Mid(const gxPrimitiveVertex& a, const gxPrimitiveVertex& b) {
  return (At(a) + At(b)) * 0.5f;
}
// Across one pair this is the full width of the band, twice the half width or "Radius" it was
// drawn with.
float Distance(const gxPrimitiveVertex& a, const gxPrimitiveVertex& b) {
  return (At(a) - At(b)).Magnitude();
}

// A camera at the origin looking along +x, with a device whose batcher keeps every strip.
class Bands : public ::testing::Test {
 protected:
  // The strips drawn since the last call, the newest last.
  std::vector<Vertices> TakeStrips() {
    // Copies before clearing, so a second call without a draw in between returns nothing. Tests
    // that render several times drain the list first, so that what they read next comes from one
    // render alone.
    std::vector<Vertices> strips = device.strips;
    device.strips.clear();
    return strips;
  }
  // The one strip drawn since the last call (empty when none was).
  Vertices TakeStrip() {
    std::vector<Vertices> strips = TakeStrips();
    // Zero strips pass here, because a band with too few points draws nothing. Callers that need a
    // strip assert its size themselves before indexing into it.
    EXPECT_LE(strips.size(), 1u);
    return strips.empty() ? Vertices{} : strips.front();
  }

  // Members are made in this order and destroyed in reverse, so the device is there before the
  // effect system and the view are made, and outlives both.
  tsSprites::StripDevice device;
  tsEffects::System system;
  tsSprites::View view;
};

// ---- The camera-facing ribbon ------------------------------------------------------------------------------

using Ribbon100 = gmPrimitiveScreenAlignedRibbon<100>;

// Draws one ribbon through the points and returns its vertices, two per point. The V of each point
// is its index in the line, so three points get V 0, 1 and 2, and the default half width gives a
// band one unit wide.
Vertices DrawLine(tsSprites::StripDevice& device, const std::vector<mlVector3D>& line, float halfWidth = 0.5f) {
  device.strips.clear();
  gmGenericInterfaceReduced_RenderStateBlock block;
  {
    // The ribbon lives in its own scope so that its destructor has run before the strips are read.
    Ribbon100 ribbon(&block, halfWidth);
    std::vector<Ribbon100::RibbonPoint> points;
    for (std::size_t i = 0; i < line.size(); ++i) points.push_back({line[i], static_cast<float>(i)});
    ribbon.AddPointsConstantColor(points.data(), static_cast<int>(points.size()), 0x80FF0000u);
  }
  EXPECT_EQ(device.strips.size(), 1u);
  return device.strips.empty() ? Vertices{} : device.strips.front();
}

TEST_F(Bands, TwoPointsGiveFourVerticesOnTheirSegmentsSideWithUZeroOnThePositiveSide) {
  // Seen from the origin, the segment (5,0,0) -> (5,1,0) has side unit((0,1,0) x (5,0,0)) = (0,0,-1).
  const Vertices strip = DrawLine(device, {mlVector3D(5, 0, 0), mlVector3D(5, 1, 0)}, 0.25f);
  ASSERT_EQ(strip.size(), 4u);
  const struct {
    mlVector3D at;
    float u, v;
  } expected[] = {{mlVector3D(5, 0, -0.25f), 0, 0},
                  {mlVector3D(5, 0, 0.25f), 1, 0},
                  {mlVector3D(5, 1, -0.25f), 0, 1},
                  {mlVector3D(5, 1, 0.25f), 1, 1}};
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    ExpectNear(At(strip[i]), expected[i].at);
    // U and V are compared exactly: U is 0 or 1 and V is the small whole number DrawLine passed
    // in, so neither is rounded. Positions go through a normalised cross product and need a
    // tolerance.
    EXPECT_EQ(strip[i].u, expected[i].u);
    EXPECT_EQ(strip[i].v, expected[i].v);
    EXPECT_EQ(strip[i].colour, 0x80FF0000u);
  }
}

TEST_F(Bands, ARibbonFacesTheCameraWhereverItLies) {
  // The same segment seen from elsewhere turns its side so that the band stays across the line of sight.
  tsSprites::View above(mlVector3D(5, 0.5f, 10));
  // DrawLine is not given a view; making the second one is enough to turn the ribbon. From (5,
  // 0.5, 10) the line of sight to the segment runs down z, and crossed with the segment's y
  // direction it gives a side along x.
  const Vertices strip = DrawLine(device, {mlVector3D(5, 0, 0), mlVector3D(5, 1, 0)}, 0.25f);
  ASSERT_EQ(strip.size(), 4u);
  // From above the side lies along x: across the segment and the line of sight alike.
  EXPECT_NEAR(std::fabs(strip[0].x - strip[1].x), 0.5f, 1e-3f);
  // Equal depth along z means that the whole width of 0.5, twice the half width of 0.25, lies
  // across the view.
  EXPECT_NEAR(strip[0].z, strip[1].z, 1e-3f);
}

TEST_F(Bands, AStraightLineHasOneSideAndABendKeepsItsWidthAtTheJoint) {
  const Vertices straight =
      DrawLine(device, {mlVector3D(5, -2, 1), mlVector3D(5, -1, 1), mlVector3D(5, 0, 1), mlVector3D(5, 2, 1)});
  ASSERT_EQ(straight.size(), 8u);
  // All segments of a straight line lie in one plane with the camera, so their cross products
  // share one direction. The points are spaced 1, 1 and 2 apart to show that the length of a
  // segment does not affect its side.
  const mlVector3D side = At(straight[0]) - At(straight[1]);
  for (std::size_t i = 0; i < straight.size(); i += 2) ExpectNear(At(straight[i]) - At(straight[i + 1]), side);

  // A right-angled bend: the joint's side halves the angle and the band is as wide there as elsewhere.
  const Vertices bend = DrawLine(device, {mlVector3D(5, 0, 0), mlVector3D(5, 1, 0), mlVector3D(5, 1, 1)});
  ASSERT_EQ(bend.size(), 6u);
  for (std::size_t i = 0; i < 6; i += 2) EXPECT_NEAR(Distance(bend[i], bend[i + 1]), 1.0f, 1e-4f) << i;
  const mlVector3D joint = (At(bend[2]) - At(bend[3])) * 0.5f;
  const mlVector3D first = (At(bend[0]) - At(bend[1])) * 0.5f;
  const mlVector3D last = (At(bend[4]) - At(bend[5])) * 0.5f;
  // The sides are (0, 0, -1) for the first segment and unit(-1, 5, 0) for the second, at right
  // angles. Their plain average would be only about 0.71 as long as either, pinching the band at
  // the joint; the sum is normalised first and then scaled to the half width.
  mlVector3D half = first + last;
  half.Normalise();
  ExpectNear(joint, half * 0.5f, 1e-3f);
  ExpectNear(Mid(bend[2], bend[3]), mlVector3D(5, 1, 0));
}

// A side comes from the cross product of the segment and the line of sight, which is zero when the
// segment has no length or points straight along that line. (5, 1, 0) to (10, 2, 0) is of the
// second kind, since the end is twice the start as seen from the origin. Normalising a zero vector
// would give no usable side, so the one before is kept.
TEST_F(Bands, ASegmentWithNoSideKeepsTheLastSide) {
  const struct {
    const char* what;
    std::vector<mlVector3D> line;
  } cases[] = {
      {"a point repeated", {mlVector3D(5, 0, 0), mlVector3D(5, 1, 0), mlVector3D(5, 1, 0), mlVector3D(5, 2, 0)}},
      {"a segment at the camera", {mlVector3D(5, 0, 0), mlVector3D(5, 1, 0), mlVector3D(10, 2, 0)}},
      {"an end on the last point", {mlVector3D(5, 0, 0), mlVector3D(5, 1, 0), mlVector3D(5, 1, 0)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Vertices strip = DrawLine(device, c.line);
    ASSERT_EQ(strip.size(), 2 * c.line.size());
    for (std::size_t i = 0; i < strip.size(); i += 2) {
      SCOPED_TRACE(i);
      EXPECT_TRUE(std::isfinite(strip[i].x) && std::isfinite(strip[i].y) && std::isfinite(strip[i].z));
      EXPECT_NEAR(Distance(strip[i], strip[i + 1]), 1.0f, 1e-4f);
      // Every segment that has a side here runs along y at x 5, so the side is (0, 0, -1)
      // throughout, and with the default half width of 0.5 the pair differs by that whole vector.
      ExpectNear(At(strip[i]) - At(strip[i + 1]), mlVector3D(0, 0, -1));
    }
  }
}

TEST_F(Bands, ARibbonNeverWritesDepthWhileItLivesAndDrawsOneStripOrNothing) {
  gmRegulatedRenderStateEnvironment environment;
  gmGenericInterfaceReduced_RenderStateBlock block;
  block.Initialise(nullptr, gxMaterialDefault, 0, 1, 2, true, true);
  // Calls made while setting up the block are dropped, so the options read below come from the
  // ribbon's own lifetime: the last one inside the scope turns depth writes off, and the last one
  // after it turns them on again.
  device.ClearCalls();
  {
    gmPrimitiveScreenAlignedRibbon<33> ribbon(&block, 1.0f);
    const std::vector<std::string> options = device.CallsNamed("SetRenderOption");
    ASSERT_FALSE(options.empty());
    EXPECT_EQ(options.back(), "SetRenderOption(7, 0)") << "depth writes off after the block";
    // Points fed one by one: the pending point goes out only with the next or with EndStrip.
    ribbon.StartStrip(mlVector3D(5, 0, 0), 1, 0.0f, mlVector3D(5, 1, 0), 2, 0.5f);
    // The side at a joint depends on the segment after it, so a point can be drawn only when the
    // next one is known. StartStrip sends the first point and holds the second; this Add sends the
    // second, making four vertices, and holds the third.
    ribbon.Add(mlVector3D(5, 2, 0), 3, 1.0f);
    EXPECT_EQ(device.strips.back().size(), 4u);
  }
  EXPECT_EQ(device.CallsNamed("SetRenderOption").back(), "SetRenderOption(7, 1)");
  EXPECT_EQ(device.sets, 1);
  ASSERT_EQ(device.strips.size(), 1u);
  EXPECT_EQ(device.strips[0].size(), 4u) << "a pending point that was never ended is dropped";
  // Colour 2 belongs to the second point, which shows that the last pair drawn is that one and not
  // the pending third.
  EXPECT_EQ(device.strips[0][3].colour, 2u);

  device.strips.clear();
  {
    Ribbon100 ribbon(&block, 1.0f);
    // A single point still opens a strip on the device, but no vertices go into it, so the strip
    // is counted and empty.
    const Ribbon100::RibbonPoint one[1] = {{mlVector3D(5, 0, 0), 0.0f}};
    ribbon.AddPointsConstantColor(one, 1, 0xFFFFFFFFu);
  }
  ASSERT_EQ(device.strips.size(), 1u);
  EXPECT_TRUE(device.strips[0].empty()) << "one point is no line";
}

// ---- Registration and formal lists --------------------------------------------------------------------------

TEST_F(Bands, TheSixBandTypesFollowTheSpritesInTableOrder) {
  const auto& types = system.system.GetComponentTypes();
  std::size_t first = 0;
  while (first < types.size() && std::string(types[first]->GetName()) != "Rotated Cylinder Sprite") ++first;
  // Also catches a missing "Rotated Cylinder Sprite": the search then stops at the size of the
  // table, which cannot pass this check, and the indexing below is never reached.
  ASSERT_LT(first + 6, types.size());
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_STREQ(types[first + 1 + i]->GetName(), kBandTypes[i]) << i;
    Band band(kBandTypes[i]);
    ASSERT_NE(band.component, nullptr);
    EXPECT_STREQ(band.component->GetTypeName(), kBandTypes[i]);
    EXPECT_TRUE(band.component->DoUpdate());
  }
  for (const char* name : {"Motion trail", "ribbon", "Zap Sphere", "MotionStrip"})
    EXPECT_EQ(system.system.GetComponentType(name), nullptr) << name;
}

TEST_F(Bands, FormalListsNameTheParametersEffectFilesUseInTheirGroups) {
  // These eight render parameters are common to the zaps and the strips. They sit between a type's
  // own first parameters and any it adds later, while the trail and the ribbon list their render
  // parameters themselves under partly different names.
  const std::vector<std::string> tail = {"Texture",
                                         "Texture Palette Index",
                                         "Pixel Blend Mode",
                                         "Texture Blend Mode",
                                         "Texture Clamp Mode",
                                         "Texture Filter Mode",
                                         "Depth Comparison",
                                         "Depth Write"};
  struct Case {
    const char* type;
    std::vector<std::string> before;
    std::vector<std::string> after;
  };
  const Case cases[] = {
      {"Motion Trail",
       {"Position", "PreviousPosition", "Orientation", "PreviousOrientation", "Interpolation", "Size", "Color",
        "Texture", "Pixel Blend Mode"},
       {}},
      {"Ribbon",
       {"Position",
        "New Curve Point Position",
        "New Curve Point Direction",
        "Color",
        "Radius",
        "TextureOffset",
        "Speed",
        "TextureRepeats",
        "RepeatPerUnitLength",
        "Step Count",
        "Texture",
        "Pixel Blend Mode",
        "TextureFilterMode",
        "Texture Blend Mode",
        "Texture Clamp Mode",
        "DepthComparison",
        "DepthWrite",
        "ValidUpdate",
        "MinPositionDelta",
        "MinDirectionDelta",
        "MaxPointCount"},
       {}},
      {"Zap", {"Position", "End Position", "Variation", "Dampening", "Color", "Radius"}, {}},
      {"Zap Sphere Eject",
       {"Position", "End Position", "Variation", "Dampening", "Color", "Radius", "Sphere Centre", "Sphere Radius"},
       {}},
      {"Motion Strip",
       {"New Position 1", "New Position 2", "NumberOfPoints", "Color"},
       {"Texture Tile U", "Texture Tile V", "Texture Offset V"}},
      {"Motion Strip Interpolated",
       {"New Position 1", "New Position 2", "NumberOfPoints", "New Position Delta", "New Direction Delta", "Step Count",
        "Color", "Alpha Start Factor"},
       {"Texture Tile U", "Texture Tile V", "Texture Offset V", "Width", "Length", "Normalised Fadeout Time"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    Band band(c.type);
    // True for the two names that start with "Zap" and the two that contain "Strip"; "Motion
    // Trail" and "Ribbon" match neither. A new band type whose name fits one of these patterns
    // would be expected to have the tail as well.
    const bool withTail =
        std::string(c.type).find("Zap") == 0 || std::string(c.type).find("Strip") != std::string::npos;
    std::vector<std::string> expected = c.before;
    if (withTail) expected.insert(expected.end(), tail.begin(), tail.end());
    expected.insert(expected.end(), c.after.begin(), c.after.end());
    ASSERT_EQ(band.component->GetFormalCount(), static_cast<int>(expected.size()));
    const gmParameterDescriptionFormal* formal = band.component->GetFormalList();
    for (std::size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(formal[i].name, expected[i]) << i;
      // Only the shared tail is constant-only. For "Motion Strip", with four parameters before it,
      // that is indices 4 to 11, and the three texture parameters at 12 to 14 can vary again. The
      // ribbon's and the trail's own "Texture" entries are not constant-only.
      const bool constantOnly = withTail && i >= c.before.size() && i < c.before.size() + tail.size();
      EXPECT_EQ(formal[i].time, constantOnly ? ParameterTime_ConstantOnly : ParameterTime_Component) << expected[i];
    }
  }
}

TEST_F(Bands, RenderParametersStartAsNoTextureBlendTwoFilterOneDepthTestOnDepthWriteOff) {
  const struct {
    const char* type;
    std::vector<std::pair<const char*, int>> ints;
  } cases[] = {
      {"Motion Trail", {{"Pixel Blend Mode", 0}}},
      {"Ribbon",
       {{"Pixel Blend Mode", 0},
        {"TextureFilterMode", 1},
        {"Texture Blend Mode", 2},
        {"Texture Clamp Mode", 0},
        {"DepthComparison", 1},
        {"DepthWrite", 0}}},
      {"Zap",
       {{"Texture Palette Index", 0},
        {"Pixel Blend Mode", 0},
        {"Texture Blend Mode", 2},
        {"Texture Clamp Mode", 0},
        {"Texture Filter Mode", 1},
        {"Depth Comparison", 1},
        {"Depth Write", 0}}},
      {"Zap Sphere Eject", {{"Texture Blend Mode", 2}, {"Depth Comparison", 1}, {"Depth Write", 0}}},
      {"Motion Strip", {{"Texture Blend Mode", 2}, {"Texture Filter Mode", 1}, {"Depth Write", 0}}},
      {"Motion Strip Interpolated", {{"Texture Blend Mode", 2}, {"Depth Comparison", 1}, {"Depth Write", 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    Band band(c.type);
    EXPECT_EQ(band.component->GetSlot(band.Index("Texture")).p, nullptr);
    for (const auto& [name, value] : c.ints) EXPECT_EQ(band.component->GetSlot(band.Index(name)).i, value) << name;
  }
  Band strip("Motion Strip Interpolated");
  // Values other than the defaults are set first, so the checks below prove that
  // InitialiseParameters overwrites them and does not merely leave a fresh component alone.
  strip.F("Normalised Fadeout Time", 0.25f).F("Width", 3.0f);
  strip.component->InitialiseParameters();
  // A fade-out time of 1 puts the start of the fade at the end of the component's life, so by
  // default there is no gradual fade.
  EXPECT_EQ(strip.component->GetSlot(strip.Index("Normalised Fadeout Time")).f, 1.0f);
  for (const char* name : {"Alpha Start Factor", "Width", "Length"})
    EXPECT_EQ(strip.component->GetSlot(strip.Index(name)).f, 0.0f) << name;
}

// A context that names the effect a component belongs to.
class NamedEffect : public gmDataDrivenEffectComponentContext {
 public:
  const gmParameterDescription* GetActualParameterList() override { return nullptr; }
  // The fatal message quotes this name, so it must stay equal to the one in the expected text
  // below.
  const char* GetComponentContextName() override { return "Glide Contrail"; }
  bool GetComponentContextLockedForEditing() override { return false; }
};

TEST_F(Bands, AWalkOfMoreThan39PointsOrNoneIsFatalNamingEffectComponentAndValue) {
  // In this style googletest runs the test binary again for each death test instead of only
  // forking, so the code ahead of the EXPECT_EXIT runs again in the child and must lead to the
  // same state.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  NamedEffect effect;
  const struct {
    const char* type;
    const char* key;
    const char* target;
    const char* other;
    // A walk has one point more than it has steps, so 39 steps ask for 40 points, one over the
    // limit, and -2 steps ask for none at all.
    int steps;
  } cases[] = {{"Ribbon", "New Curve Point Position", "ValidUpdate", "MaxPointCount", 39},
               {"Motion Strip Interpolated", "New Position 1", "NumberOfPoints", "NumberOfPoints", -2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    Band band(c.type);
    band.component->SetContext(&effect);
    band.component->m_name = "Left Tip";
    // One row serves both types because of the order of these calls. The ribbon gets "ValidUpdate"
    // 1 and "MaxPointCount" 10; for the strip both names are "NumberOfPoints", and the later 10
    // replaces the 1.
    band.I("Step Count", c.steps).I(c.target, 1).I(c.other, 10);
    // Two keys are needed, because the first only primes the instance and there is no segment to
    // walk until the second. Both Update and Render are called since the strip records in the one
    // and the ribbon in the other.
    const auto keyTwice = [&] {
      Instance instance = band.MakeInstance();
      band.component->BeginComponent(instance.get());
      for (float x : {0.0f, 1.0f}) {
        band.V(c.key, mlVector3D(x, 0, 0));
        band.Update(instance.get());
        band.Render(instance.get());
      }
    };
    const std::string message =
        std::string("Effect \"Glide Contrail\" component \"Left Tip\": \"Step Count\" ") + std::to_string(c.steps);
    // The statement runs in a child process, so the exit leaves this one untouched. The message is
    // matched as a pattern against the child's error output, and the exit code must be 1.
    EXPECT_EXIT(keyTwice(), ::testing::ExitedWithCode(1), message);
  }
  // 38 steps, a walk of 39 points, is the longest allowed.
  Band ribbon("Ribbon");
  ribbon.I("Step Count", 38).I("ValidUpdate", 1).I("MaxPointCount", 100);
  Instance instance = ribbon.Begin();
  ribbon.V("New Curve Point Position", mlVector3D(5, 0, 0));
  ribbon.Render(instance.get());
  ribbon.V("New Curve Point Position", mlVector3D(5, 3, 0));
  ribbon.Render(instance.get());
  // 38 and not 39: the last point of the walk is the new key itself, which is left for the next
  // segment to record as its first point.
  EXPECT_EQ(static_cast<gmComponent_RibbonInstance*>(instance.get())->m_count, 38);
}

// ---- The motion trail ----------------------------------------------------------------------------------------

TEST_F(Bands, TheMotionTrailsFiveSectionsRunToTwiceTheLastMoveWithVZeroToEight) {
  Band trail("Motion Trail");
  trail.V("Position", mlVector3D(5, 0, 0)).V("PreviousPosition", mlVector3D(5, 1, 0)).F("Size", 2.0f);
  // A quarter turn about x takes the y axis to z, so the previous pose's offset is (0, 0, 1) where
  // the current one is (0, 1, 0). Size 2 gives a half length of 1.
  trail.Q("Orientation", mlQuaternionIdentity).Q("PreviousOrientation", mlQuaternion(mlVector3D(1, 0, 0), 1.5707964f));
  trail.I("Color", static_cast<int>(0x80402010u)).I("Pixel Blend Mode", 3);
  Instance instance = trail.MakeInstance();
  device.ClearCalls();
  trail.Render(instance.get());
  ASSERT_EQ(device.primitives.size(), 1u);
  EXPECT_EQ(device.primitives[0].type, gxRenderPrimitiveType_TriangleStrip);
  const Vertices& v = device.primitives[0].vertices;
  ASSERT_EQ(v.size(), 10u);
  // Offsets (0,1,0) now and (0,0,1) a frame ago, blended by t and run on past it.
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(k);
    // Sections fall at 0, 0.5, 1, 1.5 and 2 moves back, where 1 is the previous pose and 2 as far
    // again beyond it. At k = 4 the centre is (5, 2, 0) and the offset (0, -1, 2), so the pair is
    // (5, 3, -2) and (5, 1, 2).
    const float t = 0.5f * static_cast<float>(k);
    const mlVector3D c(5, t, 0);
    const mlVector3D o(0, 1 - t, t);
    ExpectNear(At(v[2 * k]), c - o, 1e-3f);
    ExpectNear(At(v[2 * k + 1]), c + o, 1e-3f);
    EXPECT_EQ(v[2 * k].u, 0.0f);
    EXPECT_EQ(v[2 * k + 1].u, 1.0f);
    EXPECT_EQ(v[2 * k].v, 2.0f * k);
    EXPECT_EQ(v[2 * k + 1].v, 2.0f * k);
    EXPECT_EQ(v[2 * k].colour, 0x80402010u);
  }
  const std::vector<std::string> calls = device.Calls();
  const auto has = [&](const std::string& call) {
    for (const std::string& c : calls)
      if (c == call) return true;
    return false;
  };
  // A null pointer may be printed in either form in the recorded call, so both are accepted.
  EXPECT_TRUE(has("SetTexture(0, null)") || has("SetTexture(0, 0x0)")) << "stage 0 set";
  EXPECT_TRUE(has("SetRenderState(8, 3)")) << "pixel blend";
  EXPECT_TRUE(has("SetRenderState(6, 2)")) << "U clamped, V repeated";
  EXPECT_TRUE(has("SetRenderOption(15, 1)")) << "32-bit vertex colours";

  // Still: every section on the one pose.
  trail.V("PreviousPosition", mlVector3D(5, 0, 0)).Q("PreviousOrientation", mlQuaternionIdentity);
  trail.Render(instance.get());
  const Vertices& still = device.primitives.back().vertices;
  for (int k = 0; k < 5; ++k) {
    ExpectNear(At(still[2 * k]), mlVector3D(5, -1, 0));
    ExpectNear(At(still[2 * k + 1]), mlVector3D(5, 1, 0));
  }
}

// ---- The ribbon component --------------------------------------------------------------------------------

// A ribbon that records every key, one curve point per key unless told otherwise.
Band MakeRibbon(int steps = 1, int capacity = 100) {
  // With both minimum deltas at 0 a key is recorded even if nothing moved, so the tests can count
  // points by counting keys. The capacity is read at Begin, so it must be passed here and not set
  // on a ribbon already running. Colour -1 is all bits set, opaque white.
  Band ribbon("Ribbon");
  ribbon.I("Step Count", steps).I("MaxPointCount", capacity).I("ValidUpdate", 1).F("Speed", 1.0f);
  ribbon.F("Radius", 0.5f).F("TextureRepeats", 1.0f).I("Color", -1);
  ribbon.F("MinPositionDelta", 0.0f).F("MinDirectionDelta", 0.0f);
  return ribbon;
}
const gmComponent_RibbonInstance& RibbonOf(const Instance& instance) {
  // The cast is unchecked, so the instance must come from a "Ribbon" component.
  return *static_cast<const gmComponent_RibbonInstance*>(instance.get());
}
// Sets the key on the shared component and renders, since rendering is where a ribbon records.
// Each key therefore also draws as soon as two points are held, and leaves a strip behind in the
// device's list.
void Key(Band& ribbon, Instance& instance, const mlVector3D& at, const mlVector3D& direction = mlVector3D(0, 1, 0)) {
  ribbon.V("New Curve Point Position", at).V("New Curve Point Direction", direction);
  ribbon.Render(instance.get());
}

TEST_F(Bands, ARibbonPrimesOnItsFirstKeyAndAddsThePreviousKeyWithStepCountOne) {
  Band ribbon = MakeRibbon(1);
  Instance instance = ribbon.Begin();
  Key(ribbon, instance, mlVector3D(5, 0, 0));
  // The first key has no predecessor to form a segment with, so it is only remembered. With one
  // step per segment, the point count stays one behind the number of keys.
  EXPECT_EQ(RibbonOf(instance).m_count, 0);
  EXPECT_TRUE(TakeStrips().empty()) << "nothing to draw";
  Key(ribbon, instance, mlVector3D(5, 1, 0));
  EXPECT_EQ(RibbonOf(instance).m_count, 1);
  EXPECT_TRUE(TakeStrips().empty()) << "one point draws nothing";
  Key(ribbon, instance, mlVector3D(5, 2, 0));
  const Vertices quad = TakeStrip();
  ASSERT_EQ(quad.size(), 4u) << "two points draw one quad";
  // Newest first: the key before last, then the first key.
  ExpectNear(Mid(quad[0], quad[1]), mlVector3D(5, 1, 0));
  ExpectNear(Mid(quad[2], quad[3]), mlVector3D(5, 0, 0));
  // Measured between recorded points only, from y 0 to y 1; the key at y 2 is not in the ring yet
  // and adds nothing.
  EXPECT_FLOAT_EQ(RibbonOf(instance).m_totalLength, 1.0f);
}

TEST_F(Bands, AKeyAddsStepCountPointsOfTheCurveAndStepCountZeroOnlyThePreviousKey) {
  for (int steps : {0, 1, 4, 38}) {
    SCOPED_TRACE(steps);
    Band ribbon = MakeRibbon(steps);
    ribbon.F("Speed", 2.0f);
    Instance instance = ribbon.Begin();
    Key(ribbon, instance, mlVector3D(5, 0, 0), mlVector3D(0, 1, 0));
    Key(ribbon, instance, mlVector3D(5, 2, 1), mlVector3D(0, 0, 1));
    const gmComponent_RibbonInstance& r = RibbonOf(instance);
    ASSERT_EQ(r.m_count, std::max(steps, 1));
    // The tangents are the key directions times "Speed", so the direction (0, 1, 0) at speed 2
    // becomes (0, 2, 0). With four steps the points lie at times 0, 0.25, 0.5 and 0.75; time 1 is
    // left out because the next segment starts there and would record it twice.
    const utHermiteCurveSegment curve({mlVector3D(5, 0, 0), mlVector3D(0, 2, 0)},
                                      {mlVector3D(5, 2, 1), mlVector3D(0, 0, 2)});
    for (int j = 0; j < r.m_count; ++j)
      ExpectNear(r.m_points[j].position, curve.PositionAtTime(steps > 0 ? static_cast<float>(j) / steps : 0.0f));
  }
}

TEST_F(Bands, AKeyThatNeitherMovesNorTurnsEnoughAddsNothing) {
  const struct {
    mlVector3D at, direction;
    // Either threshold is enough, and both are inclusive: a move of exactly 0.1 adds, and so does
    // a turn of exactly 0.3, measured as the length of the difference between the directions.
    // Moving 0.05 while turning 0.1 reaches neither.
    bool adds;
  } cases[] = {{mlVector3D(5, 0.05f, 0), mlVector3D(0, 1, 0), false},
               {mlVector3D(5, 0.1f, 0), mlVector3D(0, 1, 0), true},
               {mlVector3D(5, 0, 0), mlVector3D(0, 1, 0.3f), true},
               {mlVector3D(5, 0.05f, 0), mlVector3D(0, 1, 0.1f), false}};
  for (const auto& c : cases) {
    Band ribbon = MakeRibbon(3);
    ribbon.F("MinPositionDelta", 0.1f).F("MinDirectionDelta", 0.3f);
    Instance instance = ribbon.Begin();
    Key(ribbon, instance, mlVector3D(5, 0, 0));
    Key(ribbon, instance, c.at, c.direction);
    EXPECT_EQ(RibbonOf(instance).m_count, c.adds ? 3 : 0) << c.at.y << " " << c.direction.z;
  }
}

TEST_F(Bands, AFullRingTakesOnlyEachSegmentsFirstPointOverTheOldest) {
  Band ribbon = MakeRibbon(4, 3);
  Instance instance = ribbon.Begin();
  Key(ribbon, instance, mlVector3D(5, 0, 0));
  Key(ribbon, instance, mlVector3D(5, 4, 0));
  // Four steps want four points and only three fit, so the fourth is skipped and the write index
  // has wrapped to 0.
  EXPECT_EQ(RibbonOf(instance).m_count, 3) << "the walk stops when the ring fills";
  EXPECT_EQ(RibbonOf(instance).m_writeIndex, 0);
  Key(ribbon, instance, mlVector3D(5, 8, 0));
  const gmComponent_RibbonInstance& r = RibbonOf(instance);
  EXPECT_EQ(r.m_count, 3);
  // The ring was already full, so this segment writes one point, its start at y 4, into slot 0
  // over the oldest and moves on by one. Writing all four steps would have pushed out everything
  // older than this one segment.
  EXPECT_EQ(r.m_writeIndex, 1);
  ExpectNear(r.m_points[0].position, mlVector3D(5, 4, 0));
  TakeStrips();
  // With updates off the next render draws the ring without adding to it, so the strip shows just
  // what was stored, newest point first.
  ribbon.I("ValidUpdate", 0);
  ribbon.Render(instance.get());
  const Vertices strip = TakeStrip();
  ASSERT_EQ(strip.size(), 6u);
  ExpectNear(Mid(strip[0], strip[1]), mlVector3D(5, 4, 0));

  // The capacity is "MaxPointCount" at begin, within 1 to 100; end empties the ring and keeps it.
  for (const auto& [asked, kept] : {std::pair{0, 1}, {-5, 1}, {100, 100}, {500, 100}, {7, 7}}) {
    ribbon.I("MaxPointCount", asked);
    ribbon.component->BeginComponent(instance.get());
    EXPECT_EQ(RibbonOf(instance).m_capacity, kept) << asked;
  }
  Key(ribbon, instance, mlVector3D(5, 0, 0));
  Key(ribbon, instance, mlVector3D(5, 1, 0));
  // Lowered just before the end to show that EndComponent does not read it: the capacity stays 7,
  // the last value taken by a begin.
  ribbon.I("MaxPointCount", 2);
  ribbon.component->EndComponent(instance.get());
  EXPECT_EQ(RibbonOf(instance).m_count, 0);
  EXPECT_FALSE(RibbonOf(instance).m_hasPreviousKey);
  EXPECT_EQ(RibbonOf(instance).m_capacity, 7);
}

TEST_F(Bands, ARibbonThatHasNoValidUpdateRecordsNothingAndOneThatLosesItFreezesButDraws) {
  Band ribbon = MakeRibbon(2);
  ribbon.I("ValidUpdate", 0);
  Instance instance = ribbon.Begin();
  for (float y : {0.0f, 1.0f, 2.0f}) Key(ribbon, instance, mlVector3D(5, y, 0));
  EXPECT_EQ(RibbonOf(instance).m_count, 0);
  // Keys are not even remembered while "ValidUpdate" is 0. Otherwise the first valid key at y 3
  // would be joined to a stale one at y 2.
  EXPECT_FALSE(RibbonOf(instance).m_hasPreviousKey);
  EXPECT_TRUE(TakeStrips().empty());

  ribbon.I("ValidUpdate", 1);
  for (float y : {3.0f, 4.0f, 5.0f}) Key(ribbon, instance, mlVector3D(5, y, 0));
  const Vertices before = TakeStrips().back();
  ribbon.I("ValidUpdate", 0);
  Key(ribbon, instance, mlVector3D(5, 9, 0));
  Key(ribbon, instance, mlVector3D(5, 12, 3));
  const std::vector<Vertices> frozen = TakeStrips();
  ASSERT_EQ(frozen.size(), 2u) << "still drawn every render";
  for (const Vertices& strip : frozen) {
    ASSERT_EQ(strip.size(), before.size());
    // Compared with no tolerance: the ring and the camera are both unchanged, so the same strip
    // must come out again.
    for (std::size_t i = 0; i < strip.size(); ++i) ExpectNear(At(strip[i]), At(before[i]), 0.0f);
  }
}

TEST_F(Bands, TextureRunsOverTheWholeRibbonOrPerUnitOfLength) {
  // Whole ribbon: V from "TextureOffset" at the oldest point to "TextureOffset" + repeats at the newest, by
  // recorded length.
  Band ribbon = MakeRibbon(1, 4);
  ribbon.F("TextureOffset", 0.25f).I("RepeatPerUnitLength", 0);
  Instance instance = ribbon.Begin();
  for (float y : {0.0f, 1.0f, 3.0f, 4.0f, 8.0f, 10.0f}) Key(ribbon, instance, mlVector3D(5, y, 0));
  // The ring holds the keys at 1, 3, 4 and 8: lengths 1, 3, 4, 8 along the path.
  Vertices strip = TakeStrips().back();
  ASSERT_EQ(strip.size(), 8u);
  // The span is taken over the points still held, lengths 1 to 8, and not over the whole path. The
  // point at length 4 gets 0.25 + (4 - 1) / (8 - 1), that is 0.25 + 3/7, and the newest gets the
  // full repeat, 1.25.
  const float whole[] = {1.25f, 0.25f + 3.0f / 7.0f, 0.25f + 2.0f / 7.0f, 0.25f};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(strip[2 * i].v, whole[i], 1e-5f) << i;
    EXPECT_EQ(strip[2 * i].v, strip[2 * i + 1].v);
  }
  // Per unit of length, twice a unit: the oldest V is the fraction of 0.3 + 1 x 2, and V grows by twice
  // the length from there.
  ribbon.I("RepeatPerUnitLength", 1).F("TextureRepeats", 2.0f).F("TextureOffset", 0.3f).I("ValidUpdate", 0);
  ribbon.Render(instance.get());
  strip = TakeStrip();
  // At two repeats a unit the points at lengths 8, 4 and 3 lie 7, 3 and 2 units from the oldest,
  // which gives 14, 6 and 4 on top of 0.3. Starting from the fraction alone keeps V small however
  // long the path has grown.
  const float perUnit[] = {0.3f + 14.0f, 0.3f + 6.0f, 0.3f + 4.0f, 0.3f};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(strip[2 * i].v, perUnit[i], 1e-4f) << i;
}

TEST_F(Bands, AKeyOrPairThatIsNoPointIsNotRecorded) {
  // An owner that turns a direction of no length into a rotation hands over keys that are not numbers; the
  // ring's lengths, and with them every texture coordinate after, would be lost for good.
  const float nan = std::nanf("");
  Band ribbon = MakeRibbon(2);
  Instance instance = ribbon.Begin();
  Key(ribbon, instance, mlVector3D(5, 0, 0));
  Key(ribbon, instance, mlVector3D(5, nan, 0));
  Key(ribbon, instance, mlVector3D(5, 1, 0), mlVector3D(nan, 0, 0));
  Key(ribbon, instance, mlVector3D(5, 1, 0));
  // Both bad keys are skipped without taking the place of the remembered one, so the last key
  // joins straight to the first: one segment of two steps, two points.
  EXPECT_EQ(RibbonOf(instance).m_count, 2);
  EXPECT_FLOAT_EQ(RibbonOf(instance).m_totalLength, RibbonOf(instance).m_points[1].length);
  EXPECT_TRUE(std::isfinite(RibbonOf(instance).m_totalLength));

  for (const char* type : {"Motion Strip", "Motion Strip Interpolated"}) {
    SCOPED_TRACE(type);
    Band strip(type);
    strip.I("NumberOfPoints", 8);
    if (std::string(type) != "Motion Strip")
      strip.I("Step Count", 1).F("New Position Delta", 0.0f).F("New Direction Delta", 0.0f);
    Instance pairs = strip.Begin();
    for (float y : {0.0f, nan, 1.0f, 2.0f}) {
      // The bad value goes into both edges, at y of the first and z of the second, so the whole
      // pair is no point.
      strip.V("New Position 1", mlVector3D(5, y, 1)).V("New Position 2", mlVector3D(5, 0, y));
      strip.Update(pairs.get());
    }
    const auto& recorded = *static_cast<const gmComponent_MotionStripInstance*>(pairs.get());
    // Of the three good pairs the plain strip records each one as it comes, with length 2 from y 0
    // to y 2. The interpolated strip records the key before the current one, so it holds two pairs
    // and length 1.
    EXPECT_EQ(recorded.m_count, std::string(type) == "Motion Strip" ? 3 : 2);
    EXPECT_FLOAT_EQ(recorded.m_totalLength1, std::string(type) == "Motion Strip" ? 2.0f : 1.0f);
  }
}

TEST_F(Bands, InstancesOfOneRibbonRecordApart) {
  Band ribbon = MakeRibbon(1);
  // Parameters live on the shared component while the ring and the remembered key belong to the
  // instance. Three keys on one give it two points, and the single key on the other only primes
  // it.
  Instance a = ribbon.Begin(), b = ribbon.Begin();
  for (float y : {0.0f, 1.0f, 2.0f}) Key(ribbon, a, mlVector3D(5, y, 0));
  Key(ribbon, b, mlVector3D(5, 0, 0));
  EXPECT_EQ(RibbonOf(a).m_count, 2);
  EXPECT_EQ(RibbonOf(b).m_count, 0);
}

// ---- The motion strips ----------------------------------------------------------------------------------

Band MakeStrip(int capacity) {
  // Capacity goes in before any instance is made, because the instance fixes it then. The colour's
  // top byte is its alpha, 0xC0, and an offset of 0.5 with a tile of 3 makes V run from 0.5 to
  // 3.5.
  Band strip("Motion Strip");
  strip.I("NumberOfPoints", capacity).I("Color", static_cast<int>(0xC0102030u));
  strip.F("Texture Tile U", 2.0f).F("Texture Tile V", 3.0f).F("Texture Offset V", 0.5f);
  return strip;
}
// Records through Update and draws nothing, unlike Key for the ribbon; a test renders separately
// when it wants a strip.
void Pair(Band& strip, Instance& instance, const mlVector3D& q1, const mlVector3D& q2, float localTime = 0.0f) {
  strip.V("New Position 1", q1).V("New Position 2", q2);
  strip.Update(instance.get(), localTime);
}
const gmComponent_MotionStripInstance& StripOf(const Instance& instance) {
  // Serves both motion strip types, whose instances are read through this one type; the cast is
  // unchecked, so no other kind may be passed.
  return *static_cast<const gmComponent_MotionStripInstance*>(instance.get());
}

TEST_F(Bands, AStripOfTwoPairsDrawsOneQuadTransparentAtItsOldEnd) {
  Band strip = MakeStrip(2);
  Instance instance = strip.Begin();
  Pair(strip, instance, mlVector3D(5, 0, 1), mlVector3D(5, 0, 0));
  strip.Render(instance.get());
  EXPECT_TRUE(TakeStrips().empty()) << "one pair draws nothing";
  Pair(strip, instance, mlVector3D(5, 1, 1), mlVector3D(5, 1, 0));
  strip.Render(instance.get());
  const Vertices quad = TakeStrip();
  ASSERT_EQ(quad.size(), 4u);
  // The plain strip is drawn oldest pair first, where the ribbon and the interpolated strip draw
  // the newest first. Edge 1 takes U 0 and edge 2 the full U tile.
  const struct {
    mlVector3D at;
    std::uint32_t colour;
    float u, v;
  } expected[] = {{mlVector3D(5, 0, 1), 0x00102030u, 0.0f, 0.5f},
                  {mlVector3D(5, 0, 0), 0x00102030u, 2.0f, 0.5f},
                  {mlVector3D(5, 1, 1), 0xC0102030u, 0.0f, 3.5f},
                  {mlVector3D(5, 1, 0), 0xC0102030u, 2.0f, 3.5f}};
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    ExpectNear(At(quad[i]), expected[i].at, 0.0f);
    EXPECT_EQ(quad[i].colour, expected[i].colour);
    EXPECT_EQ(quad[i].u, expected[i].u);
    EXPECT_FLOAT_EQ(quad[i].v, expected[i].v);
  }
}

TEST_F(Bands, AfterTheRingWrapsVStillSpansTheTileFromOldToNew) {
  Band strip = MakeStrip(3);
  Instance instance = strip.Begin();
  const float ys[] = {0, 1, 3, 7, 8, 10, 20};
  for (std::size_t n = 0; n < std::size(ys); ++n) {
    SCOPED_TRACE(n);
    // Edge 2 moves twice as far as edge 1, so the two recorded lengths differ while the share of
    // the length reached at each pair, and so V, is the same on both.
    Pair(strip, instance, mlVector3D(5, ys[n], 1), mlVector3D(5, 2 * ys[n], 0));
    strip.Render(instance.get());
    if (n == 0) continue;
    const Vertices v = TakeStrip();
    const std::size_t pairs = std::min<std::size_t>(n + 1, 3);
    ASSERT_EQ(v.size(), 2 * pairs);
    // Oldest first: the old end at the offset, the new end a whole tile on, the middle by its length.
    EXPECT_FLOAT_EQ(v[0].v, 0.5f);
    EXPECT_FLOAT_EQ(v[1].v, 0.5f);
    EXPECT_FLOAT_EQ(v[v.size() - 2].v, 3.5f);
    EXPECT_FLOAT_EQ(v[v.size() - 1].v, 3.5f);
    if (pairs == 3) {
      // The three pairs still held. At n = 3 they lie at y 1, 3 and 7, so the middle V is 0.5 + 3
      // x 2/6 = 1.5, and the total lengths are 6 and 12: the length lost with each overwritten
      // pair has been taken off again.
      const float a = ys[n - 2], b = ys[n - 1], c = ys[n];
      EXPECT_NEAR(v[2].v, 0.5f + 3.0f * (b - a) / (c - a), 1e-5f);
      EXPECT_NEAR(v[3].v, 0.5f + 3.0f * (b - a) / (c - a), 1e-5f);
      EXPECT_NEAR(StripOf(instance).m_totalLength1, c - a, 1e-5f);
      EXPECT_NEAR(StripOf(instance).m_totalLength2, 2 * (c - a), 1e-5f);
      // The alpha climbs from nothing to the colour's in even steps.
      EXPECT_EQ(v[0].colour >> 24, 0u);
      EXPECT_EQ(v[2].colour >> 24, 0x60u);
      EXPECT_EQ(v[4].colour >> 24, 0xC0u);
    }
  }
}

TEST_F(Bands, AStripsCapacityIsFixedWhenItsInstanceIsMadeAndBelowOneRecordsNothing) {
  for (int capacity : {0, -3}) {
    Band strip = MakeStrip(capacity);
    Instance instance = strip.Begin();
    for (float y : {0.0f, 1.0f, 2.0f}) Pair(strip, instance, mlVector3D(5, y, 1), mlVector3D(5, y, 0));
    strip.Render(instance.get());
    EXPECT_EQ(StripOf(instance).m_count, 0) << capacity;
    EXPECT_TRUE(TakeStrips().empty());
  }
  Band strip = MakeStrip(4);
  Instance instance = strip.Begin();
  // Changed after the instance was made, so it has no effect on it: three pairs fit because the
  // capacity is still 4.
  strip.I("NumberOfPoints", 2);
  for (float y : {0.0f, 1.0f, 2.0f}) Pair(strip, instance, mlVector3D(5, y, 1), mlVector3D(5, y, 0));
  EXPECT_EQ(StripOf(instance).m_count, 3);
  strip.component->EndComponent(instance.get());
  EXPECT_EQ(StripOf(instance).m_count, 0);
  EXPECT_EQ(StripOf(instance).m_totalLength1, 0.0f);
  EXPECT_EQ(StripOf(instance).m_capacity, 4);
}

// The life from 0 to 2 is what the normalised fade time is measured against, so a fade-out time of
// 0.5 means local time 1. The small deltas ignore a strip that stands still but accept every real
// move used here.
Band MakeInterpolated(int capacity, int steps = 1) {
  Band strip("Motion Strip Interpolated");
  strip.I("NumberOfPoints", capacity).I("Step Count", steps).I("Color", static_cast<int>(0xFF204060u));
  strip.F("New Position Delta", 0.01f).F("New Direction Delta", 0.01f);
  strip.F("Texture Tile U", 1.0f).F("Texture Tile V", 1.0f).F("Texture Offset V", 0.0f);
  strip.component->m_startTime = 0.0f;
  strip.component->m_endTime = 2.0f;
  return strip;
}

TEST_F(Bands, AnInterpolatedStripPrimesThenFillsEachKeyWithStepCountPairsOfItsCurves) {
  Band strip = MakeInterpolated(20, 4);
  Instance instance = strip.Begin();
  Pair(strip, instance, mlVector3D(5, 0, 1), mlVector3D(5, 0, 0));
  EXPECT_EQ(StripOf(instance).m_count, 0);
  Pair(strip, instance, mlVector3D(5, 2, 1), mlVector3D(5, 2, 0));
  ASSERT_EQ(StripOf(instance).m_count, 4);
  // Tangents zero at the first key and the move itself at the second.
  const utHermiteCurveSegment curve({mlVector3D(5, 0, 1), mlVector3DZero}, {mlVector3D(5, 2, 1), mlVector3D(0, 2, 0)});
  for (int k = 0; k < 4; ++k) ExpectNear(StripOf(instance).m_edge1[k].position, curve.PositionAtTime(0.25f * k));
  ExpectNear(StripOf(instance).m_edge1[0].position, mlVector3D(5, 0, 1));

  // Stopping turns the tangent, which takes one key; standing still after it records nothing more.
  Pair(strip, instance, mlVector3D(5, 2, 1), mlVector3D(5, 2, 0));
  EXPECT_EQ(StripOf(instance).m_count, 8);
  for (int i = 0; i < 5; ++i) Pair(strip, instance, mlVector3D(5, 2, 1), mlVector3D(5, 2, 0));
  EXPECT_EQ(StripOf(instance).m_count, 8);
  // Step Count 0 records the previous key alone.
  strip.I("Step Count", 0);
  // This pair moves one unit, well over the position delta, so a key is taken. With no steps it
  // adds one pair, the previous key at y 2, in slot 8.
  Pair(strip, instance, mlVector3D(5, 3, 1), mlVector3D(5, 3, 0));
  EXPECT_EQ(StripOf(instance).m_count, 9);
  ExpectNear(StripOf(instance).m_edge1[8].position, mlVector3D(5, 2, 1));

  // A strip primed and then still never records.
  Instance still = strip.Begin();
  // A primed key starts with a zero tangent and none of these pairs moves, so neither the position
  // nor the direction ever changes enough.
  for (int i = 0; i < 5; ++i) Pair(strip, still, mlVector3D(5, 2, 1), mlVector3D(5, 2, 0));
  EXPECT_EQ(StripOf(still).m_count, 0);
}

TEST_F(Bands, WithAWidthTheEdgesAreExactlyThatFarApartFromEdgeTwo) {
  Band strip = MakeInterpolated(10);
  strip.F("Width", 0.3f);
  Instance instance = strip.Begin();
  // Drawn from the newest recorded pair at y 3 back to the one at y 1. The fifth pair only causes
  // the fourth to be recorded and is not drawn itself.
  const mlVector3D edges[][2] = {{mlVector3D(5, 0, 2), mlVector3D(5, 0, 0)},
                                 {mlVector3D(5, 1, 1), mlVector3D(5, 1, 1)},  // no edge at all
                                 {mlVector3D(5, 2, 0.5f), mlVector3D(5, 2, 0)},
                                 {mlVector3D(5, 3, 0), mlVector3D(5, 3.5f, 0)},
                                 {mlVector3D(5, 4, 0), mlVector3D(5, 4, 0)}};
  for (const auto& e : edges) Pair(strip, instance, e[0], e[1]);
  strip.Render(instance.get());
  // Four pairs recorded (each key records the one before); the walk from the newest stops when no length
  // is left, before the oldest.
  const Vertices v = TakeStrip();
  ASSERT_EQ(v.size(), 6u);
  for (std::size_t i = 0; i < v.size(); i += 2) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(Distance(v[i], v[i + 1]), 0.3f, 1e-5f);
  }
  // Newest first; the pair with no edge of its own keeps the direction of the one drawn before it.
  ExpectNear(At(v[0]) - At(v[1]), mlVector3D(0, -0.3f, 0));
  ExpectNear(At(v[2]) - At(v[3]), mlVector3D(0, 0, 0.3f));
  ExpectNear(At(v[4]) - At(v[5]), mlVector3D(0, 0, 0.3f));
  // Edge 2 stays where it was recorded and only edge 1 is moved to give the width. This pair had
  // both edges at (5, 1, 1), so its edge 1 is drawn at z 1.3.
  ExpectNear(At(v[5]), mlVector3D(5, 1, 1));
}

TEST_F(Bands, AStillStripWithALengthStretchesItsOldEndToTheFullLength) {
  Band strip = MakeInterpolated(10);
  strip.F("Length", 4.0f);
  Instance instance = strip.Begin();
  // Two pairs recorded, one unit apart, then it stands still.
  for (float y : {0.0f, 1.0f}) Pair(strip, instance, mlVector3D(5, y, 1), mlVector3D(5, y, 0));
  // The first of these three stops the motion, which turns the tangent to zero and records the
  // pair at y 1. The other two change nothing, so the count stays at two.
  for (int i = 0; i < 3; ++i) Pair(strip, instance, mlVector3D(5, 1, 1), mlVector3D(5, 1, 0));
  ASSERT_EQ(StripOf(instance).m_count, 2);
  strip.Render(instance.get());
  const Vertices v = TakeStrip();
  ASSERT_EQ(v.size(), 4u);
  ExpectNear(At(v[0]), mlVector3D(5, 1, 1));
  ExpectNear(At(v[1]), mlVector3D(5, 1, 0));
  // The old end reaches 4 from the newest along the recorded direction.
  ExpectNear(At(v[2]), mlVector3D(5, -3, 1));
  ExpectNear(At(v[3]), mlVector3D(5, -3, 0));
  EXPECT_FLOAT_EQ(v[0].v, 1.0f);
  // The position is stretched to the full length but V is not: it follows the recorded length, one
  // unit out of 4, so the old end gets 1 - 1/4 = 0.75.
  EXPECT_FLOAT_EQ(v[2].v, 0.75f);
  // Alpha from the colour's at the new end towards "Alpha Start Factor" of it.
  EXPECT_EQ(v[0].colour, 0xFF204060u);
  // With an "Alpha Start Factor" of 0 the alpha falls by the same share as V, and 255 x 0.75 =
  // 191.25 is cut to 191.
  EXPECT_EQ(v[2].colour >> 24, static_cast<std::uint32_t>(255 * 0.75f));
}

TEST_F(Bands, TheFadeStartsAtTheNormalisedFadeoutTime) {
  const struct {
    // Over a life of 0 to 2 the factor is 1 until the fade starts at twice the fade-out time, then
    // falls evenly to 0 at time 2 and stays there. For 0.5 at 1.5 the fade starts at 1, so (2 -
    // 1.5) / (2 - 1) = 0.5. With 1.0 the start and the end coincide, and the factor drops from 1
    // to 0 in one go.
    float fadeout, localTime, factor;
  } cases[] = {{1.0f, 0.0f, 1.0f}, {1.0f, 1.99f, 1.0f}, {1.0f, 2.5f, 0.0f}, {0.0f, 0.0f, 1.0f}, {0.0f, 0.5f, 0.75f},
               {0.0f, 1.0f, 0.5f}, {0.0f, 2.0f, 0.0f},  {0.5f, 0.9f, 1.0f}, {0.5f, 1.5f, 0.5f}, {0.5f, 3.0f, 0.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fadeout << " at " << c.localTime);
    Band strip = MakeInterpolated(4);
    // A factor of 1 keeps the alpha the same along the strip, so what is left to see at every
    // vertex is the fade over time.
    strip.F("Normalised Fadeout Time", c.fadeout).F("Alpha Start Factor", 1.0f);
    auto* component = static_cast<gmComponent_MotionStripInterpolated*>(strip.component.get());
    EXPECT_FLOAT_EQ(component->FadeFactor(c.localTime), c.factor);
    Instance instance = strip.Begin();
    Pair(strip, instance, mlVector3D(5, 0, 1), mlVector3D(5, 0, 0));
    Pair(strip, instance, mlVector3D(5, 1, 1), mlVector3D(5, 1, 0));
    Pair(strip, instance, mlVector3D(5, 2, 1), mlVector3D(5, 2, 0));
    strip.Render(instance.get(), c.localTime);
    const Vertices v = TakeStrip();
    // Even fully faded the strip is still drawn, with an alpha of 0 at every vertex.
    ASSERT_FALSE(v.empty());
    for (const gxPrimitiveVertex& vertex : v)
      EXPECT_EQ(vertex.colour >> 24, static_cast<std::uint32_t>(255.0f * c.factor)) << std::hex << vertex.colour;
  }
}

// ---- The zaps ------------------------------------------------------------------------------------------------

Band MakeZap(const char* type, float variation, float dampening) {
  // The default zap runs eight units along y at x 5, so an arc of 32 equal pieces has a point
  // every 0.25. The radius of 0.1 is half the width of the band.
  Band zap(type);
  zap.V("Position", mlVector3D(5, -4, 0)).V("End Position", mlVector3D(5, 4, 0));
  zap.F("Variation", variation).F("Dampening", dampening).F("Radius", 0.1f).I("Color", static_cast<int>(0xFF80C0FFu));
  return zap;
}
// The arc's points: the middles of the strip's pairs.
std::vector<mlVector3D> ArcOf(const Vertices& strip) {
  std::vector<mlVector3D> points;
  // Stopping when no whole pair is left also makes an empty strip give an empty arc.
  for (std::size_t i = 0; i + 1 < strip.size(); i += 2) points.push_back(Mid(strip[i], strip[i + 1]));
  return points;
}

TEST_F(Bands, AZapWithoutVariationIsStraightAndTakesItsSeedFromTheSharedGenerator) {
  Band zap = MakeZap("Zap", 0.0f, 0.5f);
  Instance instance = zap.MakeInstance();
  // Steps the shared generator once to learn where it stands, so the seed that Update draws next
  // can be predicted. Any other draw from the generator between here and the update would break
  // the match.
  const std::uint32_t before = StepRandomSeed();
  zap.Update(instance.get());
  const auto& z = *static_cast<const gmComponent_ZapInstance*>(instance.get());
  EXPECT_EQ(z.m_pointCount, 33);
  // The zap keeps only the upper 16 bits of the shared generator's next value as its own seed.
  EXPECT_EQ(z.m_seed, mlRandomGeneratorRange::NextSeed(before) >> 16);
  zap.Render(instance.get());
  const Vertices strip = TakeStrip();
  ASSERT_EQ(strip.size(), 66u);
  const std::vector<mlVector3D> arc = ArcOf(strip);
  for (int i = 0; i <= 32; ++i) {
    SCOPED_TRACE(i);
    ExpectNear(arc[i], mlVector3D(5, -4 + 0.25f * i, 0));
    EXPECT_FLOAT_EQ(strip[2 * i].v, i / 32.0f);
    EXPECT_EQ(strip[2 * i].u, 0.0f);
    EXPECT_EQ(strip[2 * i + 1].u, 1.0f);
    EXPECT_EQ(strip[2 * i].colour, 0xFF80C0FFu);
  }
}

TEST_F(Bands, DampeningZeroMovesOnlyTheMiddlePointByTheSeedsFirstThreeDraws) {
  Band zap = MakeZap("Zap", 0.5f, 0.0f);
  Instance instance = zap.MakeInstance();
  zap.Update(instance.get());
  zap.Render(instance.get());
  const std::vector<mlVector3D> arc = ArcOf(TakeStrip());
  ASSERT_EQ(arc.size(), 33u);
  // Replays the zap's own seed in a fresh generator to get the offsets it must have drawn.
  mlRandomGeneratorRange random(static_cast<const gmComponent_ZapInstance*>(instance.get())->m_seed);
  // Declared one after the other so that the draws are made in the order x, y, z. As arguments of
  // a single call they could be evaluated in any order, and the offsets would be mixed up.
  const float x = random.GetFloat(-0.5f, 0.5f), y = random.GetFloat(-0.5f, 0.5f), z = random.GetFloat(-0.5f, 0.5f);
  const mlVector3D middle = mlVector3D(5, 0, 0) + mlVector3D(x, y, z);
  ExpectNear(arc[16], middle);
  EXPECT_GT((middle - mlVector3D(5, 0, 0)).Magnitude(), 0.0f);
  // Everything else lies on the two straight halves.
  for (int i = 0; i <= 32; ++i) {
    // Point 16 of 32 is the middle and the first to be displaced. A dampening of 0 leaves no
    // variation for the finer points, so each of them lies evenly between the middle and an end.
    const mlVector3D expected = i <= 16 ? mlInterpolate(i / 16.0f, mlVector3D(5, -4, 0), middle)
                                        : mlInterpolate((i - 16) / 16.0f, middle, mlVector3D(5, 4, 0));
    ExpectNear(arc[i], expected, 1e-3f);
  }
}

TEST_F(Bands, AnArcStaysTheSameUntilTheNextUpdate) {
  Band zap = MakeZap("Zap", 0.8f, 0.7f);
  Instance instance = zap.MakeInstance();
  zap.Update(instance.get());
  zap.Render(instance.get());
  zap.Render(instance.get());
  const std::vector<Vertices> two = TakeStrips();
  ASSERT_EQ(two.size(), 2u);
  ASSERT_EQ(two[0].size(), 66u);
  // No tolerance is given: each render rebuilds the arc from the seed and ends stored by the last
  // update, so the same draws must give the same points.
  for (std::size_t i = 0; i < 66; ++i) ExpectNear(At(two[0][i]), At(two[1][i]), 0.0f);
  // New ends take effect with the next update, which draws a new shape.
  zap.V("End Position", mlVector3D(5, 4, 2));
  zap.Render(instance.get());
  // The new end has been set but not taken over, so the arc still finishes at the old one.
  ExpectNear(ArcOf(TakeStrip()).back(), mlVector3D(5, 4, 0));
  zap.Update(instance.get());
  zap.Render(instance.get());
  const std::vector<mlVector3D> arc = ArcOf(TakeStrip());
  ExpectNear(arc.back(), mlVector3D(5, 4, 2));
}

TEST_F(Bands, ASphereEjectPushesEveryInsidePointOntoItsSurfaceButItsCentre) {
  Band zap = MakeZap("Zap Sphere Eject", 0.3f, 0.6f);
  zap.V("Position", mlVector3D(5, -1, 0)).V("Sphere Centre", mlVector3D(5, -1.5f, 0)).F("Sphere Radius", 2.0f);
  Instance instance = zap.MakeInstance();
  zap.Update(instance.get());
  zap.Render(instance.get());
  const std::vector<mlVector3D> arc = ArcOf(TakeStrip());
  ASSERT_EQ(arc.size(), 33u);
  {
    SCOPED_TRACE("the start, inside, moved out along its way from the centre");
    // The start lies 0.5 above the centre at y -1.5; moved out along that direction to the radius
    // of 2 it lands at y 0.5.
    ExpectNear(arc[0], mlVector3D(5, 0.5f, 0));
  }
  int onSurface = 0;
  for (const mlVector3D& p : arc) {
    const float d = (p - mlVector3D(5, -1.5f, 0)).Magnitude();
    // No point may be left inside, while points already outside stay where they are, so the
    // distance is bounded from below only.
    EXPECT_GE(d, 2.0f - 1e-4f);
    onSurface += std::fabs(d - 2.0f) < 1e-4f;
  }
  EXPECT_GT(onSurface, 1);

  // A point right at the centre stays.
  Band still = MakeZap("Zap Sphere Eject", 0.0f, 0.0f);
  // The sphere is centred on the zap's start, which then has no direction to be pushed in and
  // stays. Point 1, at y -3.75, is 0.25 from the centre and moves to the surface at y -3; point 5,
  // at y -2.75, is 1.25 away and is left alone.
  still.V("Sphere Centre", mlVector3D(5, -4, 0)).F("Sphere Radius", 1.0f);
  instance = still.MakeInstance();
  still.Update(instance.get());
  still.Render(instance.get());
  const std::vector<mlVector3D> straight = ArcOf(TakeStrip());
  ExpectNear(straight[0], mlVector3D(5, -4, 0));
  {
    SCOPED_TRACE("pushed to the surface");
    ExpectNear(straight[1], mlVector3D(5, -3, 0));
  }
  {
    SCOPED_TRACE("outside: left");
    ExpectNear(straight[5], mlVector3D(5, -2.75f, 0));
  }
}

}  // namespace

namespace {

// Through the console device and the host GS.
class BandPicture : public tsSprites::Picture {
 protected:
  void SetUp() override {
    // The base makes the device, so it goes first, and only then can the option be read and
    // remembered. Tear-down runs the other way: the option is put back and the effect system
    // released while the device still exists.
    tsSprites::Picture::SetUp();
    system = std::make_unique<tsEffects::System>();
    colours32 = device->GetRenderOption(gxRenderOption_VertexColour32Bit);
  }
  // The zaps switch the device's 32-bit vertex colours on and leave them so, as the game's frame does; the
  // pictures after these are drawn as the device was found.
  void TearDown() override {
    device->SetRenderOption(gxRenderOption_VertexColour32Bit, colours32);
    system.reset();
    tsSprites::Picture::TearDown();
  }
  std::unique_ptr<tsEffects::System> system;
  bool colours32 = false;
};

TEST_F(BandPicture, ARibbonCoversItsBandAcrossTheLineOfSightInItsColour) {
  Band ribbon = MakeRibbon(1);
  ribbon.I("Color", static_cast<int>(0xFF2080E0u));
  Instance instance = ribbon.Begin();
  // Keys at -2, 0 and 2 record the points at -2 and 0: a band one unit wide from y -2 to 0 at x 5.
  Frame([&] {
    for (float y : {-2.0f, 0.0f, 2.0f}) Key(ribbon, instance, mlVector3D(5, y, 0));
  });
  Save("ribbon");
  const struct {
    // The band is half a unit wide to each side, so z 0.45 lies within it and 0.6 outside. The
    // point at y 1 is between the last two keys and must be grey, since the newest key is not
    // recorded yet.
    mlVector3D at;
    bool inside;
  } points[] = {{mlVector3D(5, -1, 0), true},         {mlVector3D(5, -1.9f, 0.45f), true},
                {mlVector3D(5, -0.1f, -0.45f), true}, {mlVector3D(5, -1, 0.6f), false},
                {mlVector3D(5, -1, -0.6f), false},    {mlVector3D(5, 0.2f, 0), false},
                {mlVector3D(5, -2.2f, 0), false},     {mlVector3D(5, 1, 0), false}};
  // Pixels read blue, green, red from the top: the vertex colour's 0x20, 0x80, 0xE0 as the strip draws them.
  for (const auto& p : points)
    EXPECT_EQ(AtWorld(p.at), p.inside ? 0xDF7F1Fu : kGrey)
        << p.at.y << ", " << p.at.z << std::hex << " " << AtWorld(p.at);
}

TEST_F(BandPicture, AStraightZapAndAStripShowAsBandsOnTheScreen) {
  // The zap from (5, 1, -1) up to (5, 1, 1), 0.2 wide; the strip between the two edges z 0.5 and 1.5 from y
  // -3 to -1, fading in from its old end at y -3.
  Band zap = MakeZap("Zap", 0.0f, 0.5f);
  // Turned to run along z, unlike the default zap, so that its width shows along y: 0.2 above or
  // below y 1 is already outside the 0.1 radius.
  zap.V("Position", mlVector3D(5, 1, -1)).V("End Position", mlVector3D(5, 1, 1)).F("Radius", 0.1f);
  Instance arc = zap.MakeInstance();
  Band strip = MakeStrip(3);
  strip.I("Color", static_cast<int>(0xFF2080E0u)).I("Pixel Blend Mode", 2);
  Instance pairs = strip.Begin();
  for (float y : {-3.0f, -2.0f, -1.0f}) Pair(strip, pairs, mlVector3D(5, y, 1.5f), mlVector3D(5, y, 0.5f));
  // Seed and ends are taken before the frame starts, so inside the frame the zap is only drawn.
  zap.Update(arc.get());
  Frame([&] {
    zap.Render(arc.get());
    strip.Render(pairs.get());
  });
  Save("zap-and-strip");
  const std::uint32_t white = AtWorld(mlVector3D(5, 1, 0));
  // Pixels read blue, green, red from the top: the colour's 0xFF, 0xC0, 0x80 as the strip draws them.
  EXPECT_EQ(white, 0xFDBF7Fu) << std::hex << white;
  for (float z : {-0.9f, -0.5f, 0.5f, 0.9f}) EXPECT_EQ(AtWorld(mlVector3D(5, 1, z)), white) << z;
  for (const mlVector3D& p : {mlVector3D(5, 1.2f, 0), mlVector3D(5, 0.8f, 0), mlVector3D(5, 1, 1.2f)})
    EXPECT_EQ(AtWorld(p), kGrey) << p.y << ", " << p.z;
  // The strip: the colour's alpha at the new end, over the grey towards the old one.
  const std::uint32_t newEnd = AtWorld(mlVector3D(5, -1.05f, 1.0f));
  const std::uint32_t middle = AtWorld(mlVector3D(5, -2.0f, 1.0f));
  const std::uint32_t oldEnd = AtWorld(mlVector3D(5, -2.95f, 1.0f));
  // Nearly the colour (0xDF7F1F drawn opaque), half over the grey, and nearly the grey itself.
  EXPECT_EQ(newEnd, 0xD87C20u) << std::hex << newEnd;
  EXPECT_EQ(middle, 0x8D5E30u) << std::hex << middle;
  EXPECT_EQ(oldEnd, 0x42403Fu) << std::hex << oldEnd;
  EXPECT_EQ(AtWorld(mlVector3D(5, -2.0f, 1.7f)), kGrey);
  EXPECT_EQ(AtWorld(mlVector3D(5, -0.8f, 1.0f)), kGrey);
}

}  // namespace

namespace {

// A strip of 24 pairs is 48 vertices: more than one batch of the device's batcher holds, so its middle quad is
// drawn by the second batch from the first batch's last two vertices. Drawn opaque, every quad of it covers its
// part of the band in the colour, the seam included; nothing lands outside the band.
TEST_F(BandPicture, AStripLongerThanABatchCoversItsWholeBandOpaqueAcrossTheSeam) {
  // The capacity equals the number of pairs fed in below, so none is overwritten and the strip
  // keeps its full length.
  Band strip = MakeStrip(24);
  strip.I("Color", static_cast<int>(0xFF2080E0u)).I("Pixel Blend Mode", 0).I("Depth Comparison", 0);
  Instance pairs = strip.Begin();
  // Edges at z 1.5 and 0.5, ten ahead, from y -6 to 5.5 in steps of a half.
  for (int k = 0; k < 24; ++k) {
    const float y = -6.0f + 0.5f * static_cast<float>(k);
    Pair(strip, pairs, mlVector3D(10, y, 1.5f), mlVector3D(10, y, 0.5f));
  }
  ASSERT_EQ(StripOf(pairs).m_count, 24);
  Frame([&] { strip.Render(pairs.get()); });
  Save("long-strip");
  // Pixels read blue, green, red from the top: the colour's 0x20, 0x80, 0xE0 drawn opaque, whatever the alpha
  // (it fades to nothing at the old end).
  for (int k = 0; k < 23; ++k) {
    // The height of the middle of quad k: quad 0 spans y -6 to -5.5 and is sampled at -5.75, and
    // quad 22 spans 5 to 5.5 and is sampled at 5.25. Sampling every quad means that one dropped at
    // the seam shows up with its own number.
    const float y = -5.75f + 0.5f * static_cast<float>(k);
    for (float z : {0.6f, 1.0f, 1.4f})
      EXPECT_EQ(AtWorld(mlVector3D(10, y, z)), 0xDF7F1Fu) << "quad " << k << " at z " << z << std::hex << " "
                                                         << AtWorld(mlVector3D(10, y, z));
  }
  // One point just beyond each of the four sides of the band, which reaches from z 0.5 to 1.5 and
  // from y -6 to 5.5.
  for (const mlVector3D& p : {mlVector3D(10, 0, 1.7f), mlVector3D(10, 0, 0.3f), mlVector3D(10, -6.3f, 1.0f),
                              mlVector3D(10, 5.8f, 1.0f)})
    EXPECT_EQ(AtWorld(p), kGrey) << p.y << ", " << p.z;
}

}  // namespace
