// The sprite and quad components: their registration by display name, their formal lists and initial
// values, what each passes to the simple primitives (frames, spins, beam ends and tiling, the Euler turn),
// and their pictures through the console device.
#include "game/effects/components/GM_Component_CylinderSprite.h"
#include "game/effects/components/GM_Component_Quad.h"
#include "game/effects/components/GM_Component_RotatedCameraFacingSquare.h"
#include "game/effects/components/GM_Component_RotatedCameraFacingSquareInstance.h"
#include "game/effects/components/GM_Component_RotatedCylinderSprite.h"
#include "game/effects/datadriven/GM_DataDrivenEffect.h"
#include "game/effects/datadriven/GM_DataDrivenEffectComponentSingleStateBlock.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/effects/GM_EffectSceneNode.h"
#include "game/effects/GM_SimplePrimitives.h"
#include "graphics/device/GX_PS2RenderStates.h"
#include "graphics/device/GX_TexturePS2.h"
#include "tests/game/effects/TS_EffectFixture.h"
#include "tests/game/effects/TS_SpriteScenes.h"
#include "tests/support/TS_SerialiserReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace spriteComponentTest {

using tsSprites::At;
using tsSprites::kGrey;

const char* const kSpriteTypes[] = {
    "Quad",
    "RotatedQuad",
    "RotatedQuad With Euler Angles",
    "Animated Quad",
    "Square Sprite",
    "Animated Square Sprite",
    "Rotated Square Sprite",
    "Rotated Square With Alpha Min",
    "Cylinder Sprite",
    "Rotated Cylinder Sprite",
};

using Component = std::unique_ptr<gmDataDrivenEffectComponent>;

// A component of a registered type, and its parameters set by name.
Component Make(const char* type, bool initialise = true) {
  gmDataDrivenEffectComponentType* t = gmDataDrivenEffectSystem::GetInstance()->GetComponentType(type);
  EXPECT_NE(t, nullptr) << type;
  return Component(t != nullptr ? t->CreateComponent(nullptr, initialise) : nullptr);
}
int Index(const gmDataDrivenEffectComponent& c, const char* name) {
  const int i = c.FindFormalIndex(name);
  EXPECT_GE(i, 0) << name;
  return i;
}
void SetF(gmDataDrivenEffectComponent& c, const char* name, float v) {
  c.SetFloatConstant(Index(c, name), v);
}
void SetI(gmDataDrivenEffectComponent& c, const char* name, int v) {
  c.SetIntConstant(Index(c, name), v);
}
void SetV(gmDataDrivenEffectComponent& c, const char* name, const mlVector3D& v) {
  const float f[4] = {v.x, v.y, v.z, 0.0f};
  c.SetVector3DConstant(Index(c, name), f);
}
void SetQ(gmDataDrivenEffectComponent& c, const char* name, const mlQuaternion& q) {
  const float f[4] = {q.w, q.x, q.y, q.z};
  c.SetVector4DConstant(Index(c, name), f);
}
// Drawn on the given instance, or on a new one of the component's own kind.
void Render(gmDataDrivenEffectComponent& c, gmDataDrivenEffectComponentInstance* instance = nullptr) {
  std::unique_ptr<gmDataDrivenEffectComponentInstance> own(c.CreateInstance());
  if (own == nullptr) own = std::make_unique<gmDataDrivenEffectComponentInstance>();
  c.RenderComponent(0.0f, instance != nullptr ? instance : own.get(), nullptr);
}
// The middle of the vertices with texture coordinate u (a beam's end across its width).
mlVector3D Middle(const std::vector<gxPrimitiveVertex>& vertices, float u) {
  mlVector3D sum(0, 0, 0);
  int n = 0;
  for (const gxPrimitiveVertex& v : vertices) {
    if (std::fabs(v.u - u) > 1e-5f) continue;
    sum = sum + At(v);
    ++n;
  }
  EXPECT_EQ(n, 2) << "a pair at u " << u;
  return n > 0 ? sum * (1.0f / static_cast<float>(n)) : sum;
}
// Builds the component's render-state block from its constants.
void Optimise(gmDataDrivenEffectComponent& c) {
  unsigned int flags = gmDataDrivenEffectComponentSingleStateBlock::c_stateBlockCompilation;
  c.OptimiseComponent(flags);
}

class SpriteComponents : public ::testing::Test {
 protected:
  static void ExpectNear(const mlVector3D& got, const mlVector3D& expected, float within = 2e-3f) {
    EXPECT_NEAR(got.x, expected.x, within);
    EXPECT_NEAR(got.y, expected.y, within);
    EXPECT_NEAR(got.z, expected.z, within);
  }
  int StateBlocksSet() const { return static_cast<int>(device.CallsNamed("SetStateBlock").size()); }

  tsSprites::StripDevice device;
  tsEffects::System system;
};

TEST_F(SpriteComponents, TheTenTypesComeFirstInTableOrderAndAreFoundByTheirExactNames) {
  const auto& types = system.system.GetComponentTypes();
  ASSERT_GE(types.size(), 10u);
  for (std::size_t i = 0; i < 10; ++i) EXPECT_STREQ(types[i]->GetName(), kSpriteTypes[i]) << i;
  for (const char* name : kSpriteTypes) EXPECT_NE(system.system.GetComponentType(name), nullptr) << name;
  for (const char* name : {"quad", "QUAD", "Quad ", "Square sprite", "Rotated Cylinder", "Cylinder Sprites"})
    EXPECT_EQ(system.system.GetComponentType(name), nullptr) << name;
  // Each makes a component of its own type, named by it.
  for (const char* name : kSpriteTypes) {
    Component c = Make(name);
    ASSERT_NE(c, nullptr);
    EXPECT_STREQ(c->GetTypeName(), name);
  }
}

TEST_F(SpriteComponents, FormalListsNameTheParametersEffectFilesUse) {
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
    std::vector<std::string> own;
    bool withTail;
    std::vector<std::string> after;
  };
  const Case cases[] = {
      {"Quad", {"Position", "Orientation", "Offset", "USize", "VSize", "Color"}, true, {}},
      {"RotatedQuad", {"Position", "Orientation", "Rotation", "Offset", "USize", "VSize", "Color"}, true, {}},
      {"RotatedQuad With Euler Angles",
       {"Position", "Orientation", "Offset", "USize", "VSize", "Heading (deg)", "Pitch (deg)", "Bank (deg)", "Color"},
       true,
       {}},
      {"Animated Quad",
       {"Position", "Orientation", "Offset", "USize", "VSize", "Color", "Columns", "Rows", "Frame"},
       true,
       {}},
      {"Square Sprite", {"Position", "Size", "Color"}, true, {}},
      {"Animated Square Sprite", {"Position", "Size", "Color", "Columns", "Rows", "Frame"}, true, {}},
      {"Rotated Square Sprite", {"Position", "Angle", "Size", "Color"}, true, {"Spin Rate"}},
      {"Rotated Square With Alpha Min",
       {"Position", "Angle", "Size", "Color", "Texture", "Pixel Blend Mode", "Pixel Blend Alpha Min"},
       false,
       {}},
      {"Cylinder Sprite",
       {"Position", "FowardDirection", "Length", "Radius", "Color", "Tile", "TextureOffset"},
       true,
       {}},
      {"Rotated Cylinder Sprite",
       {"Position", "Orientation", "Length", "Radius", "Color", "Tile", "TextureOffset", "Angle1", "Angle2"},
       true,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    Component component = Make(c.type);
    std::vector<std::string> expected = c.own;
    if (c.withTail) expected.insert(expected.end(), tail.begin(), tail.end());
    expected.insert(expected.end(), c.after.begin(), c.after.end());
    ASSERT_EQ(component->GetFormalCount(), static_cast<int>(expected.size()));
    const gmParameterDescriptionFormal* formal = component->GetFormalList();
    for (std::size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(formal[i].name, expected[i]) << i;
      const bool constantOnly = c.withTail ? (i >= c.own.size() && i < c.own.size() + tail.size())
                                           : (expected[i] == "Texture" || expected[i] == "Pixel Blend Mode");
      EXPECT_EQ(formal[i].time, constantOnly ? ParameterTime_ConstantOnly : ParameterTime_Component) << expected[i];
    }
  }
}

TEST_F(SpriteComponents, TheRenderTailStartsAsNoTexturePaletteZeroBlendTwoFilterOneDepthTestOn) {
  const struct {
    const char* name;
    int value;
  } tail[] = {
      {"Texture Palette Index", 0}, {"Pixel Blend Mode", 0}, {"Texture Blend Mode", 2}, {"Texture Clamp Mode", 0},
      {"Texture Filter Mode", 1},   {"Depth Comparison", 1}, {"Depth Write", 0}};
  for (const char* type : kSpriteTypes) {
    if (std::string(type) == "Rotated Square With Alpha Min") continue;
    SCOPED_TRACE(type);
    Component c = Make(type);
    EXPECT_EQ(c->GetSlot(Index(*c, "Texture")).p, nullptr);
    for (const auto& t : tail) EXPECT_EQ(c->GetSlot(Index(*c, t.name)).i, t.value) << t.name;
  }
  // The square sprite sets them only when made new, not for a component read from a file: that keeps the
  // general default of an integer that names nothing standard (1) until its records say otherwise.
  Component read = Make("Square Sprite", false);
  EXPECT_EQ(read->GetSlot(Index(*read, "Texture Palette Index")).i, 1);
  Component alphaMin = Make("Rotated Square With Alpha Min", false);
  EXPECT_EQ(alphaMin->GetSlot(Index(*alphaMin, "Pixel Blend Mode")).i, 0);
  EXPECT_EQ(alphaMin->GetSlot(Index(*alphaMin, "Texture")).p, nullptr);
}

TEST_F(SpriteComponents, NewRotatedSquaresAndEulerQuadsStartUnturned) {
  Component euler = Make("RotatedQuad With Euler Angles", false);
  for (const char* angle : {"Heading (deg)", "Pitch (deg)", "Bank (deg)"})
    EXPECT_EQ(euler->GetSlot(Index(*euler, angle)).f, 0.0f) << angle;
  Component read = Make("Rotated Square Sprite", false);
  EXPECT_EQ(read->GetSlot(Index(*read, "Spin Rate")).f, 1.0f) << "a file's records set it";
  Component square = Make("Rotated Square Sprite", true);
  EXPECT_EQ(square->GetSlot(Index(*square, "Angle")).f, 0.0f);
  EXPECT_EQ(square->GetSlot(Index(*square, "Size")).f, 1.0f);
  EXPECT_EQ(square->GetSlot(Index(*square, "Color")).i, -1);
  EXPECT_EQ(square->GetSlot(Index(*square, "Spin Rate")).f, 0.0f);
  EXPECT_TRUE(square->DoUpdate());
  EXPECT_FALSE(Make("Quad")->DoUpdate());
}

TEST_F(SpriteComponents, AQuadsOffsetTurnsWithItsOrientationAndTheRotationTurnsOnlyTheQuad) {
  const mlQuaternion quarter(mlVector3D(0, 0, 1), 1.5707964f);
  Component quad = Make("Quad");
  Component rotated = Make("RotatedQuad");
  for (gmDataDrivenEffectComponent* c : {quad.get(), rotated.get()}) {
    SetV(*c, "Position", mlVector3D(10, 0, 0));
    SetQ(*c, "Orientation", quarter);
    SetV(*c, "Offset", mlVector3D(1, 0, 0));
    SetF(*c, "USize", 2.0f);
    SetF(*c, "VSize", 4.0f);
    SetI(*c, "Color", static_cast<int>(0xFF808080u));
  }
  SetQ(*rotated, "Rotation", quarter);
  Render(*quad);
  Render(*rotated);
  ASSERT_EQ(device.strips.size(), 2u);
  // Both centred on (10, 1, 0): the offset along x turned a quarter is along y.
  for (const auto& strip : device.strips) ExpectNear((At(strip[0]) + At(strip[3])) * 0.5f, mlVector3D(10, 1, 0));
  // The quad's local x (VSize 4) along world y; the rotated one turned a half: local x along world -x.
  ExpectNear(At(device.strips[0][0]), mlVector3D(10 - 1, 1 + 2, 0));
  ExpectNear(At(device.strips[1][0]), mlVector3D(10 - 2, 1 - 1, 0));
  EXPECT_EQ(device.strips[0][0].colour, 0xFF808080u);
}

TEST_F(SpriteComponents, TheEulerQuadAtZeroDegreesDrawsExactlyAsTheQuadAndTurnsByItsAngles) {
  const mlQuaternion orientation(mlVector3D(0.6f, 0.0f, 0.8f), 0.7f);
  Component quad = Make("Quad");
  Component euler = Make("RotatedQuad With Euler Angles");
  for (gmDataDrivenEffectComponent* c : {quad.get(), euler.get()}) {
    SetV(*c, "Position", mlVector3D(3, 4, 5));
    SetQ(*c, "Orientation", orientation);
    SetV(*c, "Offset", mlVector3D(0.5f, -1, 2));
    SetF(*c, "USize", 1.5f);
    SetF(*c, "VSize", 3.0f);
    Render(*c);
  }
  ASSERT_EQ(device.strips.size(), 2u);
  // The unturned Euler rotation goes through the fast sine and cosine: the same corners to float precision
  // (and the same pixels, below).
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    ExpectNear(At(device.strips[1][i]), At(device.strips[0][i]), 1e-5f);
    EXPECT_EQ(device.strips[0][i].u, device.strips[1][i].u);
    EXPECT_EQ(device.strips[0][i].v, device.strips[1][i].v);
  }
  // Heading turns about -z, pitch about -y, bank about x, within the orientation.
  const struct {
    const char* angle;
    mlVector3D first;  // the first corner of an unturned quad at the origin: (VSize/2, USize/2, 0) turned
  } cases[] = {{"Heading (deg)", mlVector3D(1, -2, 0)},
               {"Pitch (deg)", mlVector3D(0, 1, 2)},
               {"Bank (deg)", mlVector3D(2, 0, 1)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.angle);
    Component turned = Make("RotatedQuad With Euler Angles");
    SetV(*turned, "Position", mlVector3D(0, 0, 0));
    SetV(*turned, "Offset", mlVector3D(0, 0, 0));
    SetF(*turned, "USize", 2.0f);
    SetF(*turned, "VSize", 4.0f);
    SetF(*turned, c.angle, 90.0f);
    device.strips.clear();
    Render(*turned);
    ASSERT_EQ(device.strips.size(), 1u);
    ExpectNear(At(device.strips[0][0]), c.first, 5e-3f);
  }
}

TEST_F(SpriteComponents, AnimatedQuadsAndSquaresDrawOnlyFramesFromZeroToColumnsTimesRows) {
  tsSprites::View view;
  struct Case {
    int columns, rows;
    float frame;
    bool drawn;
    float v0;  // the top of the frame's rectangle when drawn
  };
  const Case cases[] = {
      {4, 2, -0.5f, false, 0},  {4, 2, -0.0f, true, 0.0f}, {4, 2, 5.0f, true, 0.5f},
      {4, 2, 7.9f, true, 0.5f}, {4, 2, 8.0f, true, 1.0f},  {4, 2, 8.01f, false, 0},
      {0, 2, 0.0f, false, 0},   {3, 0, 0.0f, false, 0},    {-2, -2, 2.0f, false, 0},
  };
  for (const char* type : {"Animated Quad", "Animated Square Sprite"}) {
    Component c = Make(type);
    Optimise(*c);
    SetV(*c, "Position", mlVector3D(5, 0, 0));
    for (const Case& k : cases) {
      SCOPED_TRACE(std::string(type) + " frame " + std::to_string(k.frame) + " of " + std::to_string(k.columns) +
                   " x " + std::to_string(k.rows));
      SetI(*c, "Columns", k.columns);
      SetI(*c, "Rows", k.rows);
      SetF(*c, "Frame", k.frame);
      device.primitives.clear();
      device.ClearCalls();
      Render(*c);
      EXPECT_EQ(StateBlocksSet(), k.drawn ? 1 : 0) << "not even the state block outside the range";
      ASSERT_EQ(device.primitives.size(), k.drawn ? 1u : 0u);
      if (k.drawn) {
        EXPECT_FLOAT_EQ(device.primitives[0].vertices[2].v, k.v0);
      }
    }
  }
}

TEST_F(SpriteComponents, ARotatedSquaresSpinStaysWithinAHalfTurnEitherWayAndAddsToItsAngle) {
  tsSprites::View view;
  Component c = Make("Rotated Square Sprite");
  SetV(*c, "Position", mlVector3D(5, 0, 0));
  SetF(*c, "Size", 1.0f);
  SetF(*c, "Angle", 0.5f);
  std::unique_ptr<gmDataDrivenEffectComponentInstance> instance(c->CreateInstance());
  auto* square = dynamic_cast<gmComponent_RotatedCameraFacingSquareInstance*>(instance.get());
  ASSERT_NE(square, nullptr);
  EXPECT_EQ(square->m_spin, 0.0f);
  // No spin: the square keeps its angle however long it runs.
  for (int i = 0; i < 100; ++i) c->UpdateComponent(0.1f, 0.1f * i, square);
  EXPECT_EQ(square->m_spin, 0.0f);
  const auto corners = [&] {
    device.strips.clear();
    Render(*c, square);
    return device.strips.at(0);
  };
  const auto still = corners();
  device.strips.clear();
  gmSimplePrimitives::DrawRotatedSprite(mlVector3D(5, 0, 0), 1.0f, 0.5f, ~0u);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(tsSprites::Same(At(still[i]), At(device.strips[0][i])));
  // Fast and slow, forward and back: always within -pi..pi, and drawn at angle + spin.
  for (float rate : {100.0f, -37.0f, 3.0f}) {
    SCOPED_TRACE(rate);
    SetF(*c, "Spin Rate", rate);
    for (int i = 0; i < 1000; ++i) {
      const float before = square->m_spin;
      c->UpdateComponent(1.0f / 30, 0.0f, square);
      ASSERT_GE(square->m_spin, -3.1415927f) << i;
      ASSERT_LE(square->m_spin, 3.1415927f) << i;
      // Each step turns it on by rate x frame time, modulo a whole turn.
      const float step = std::remainder(square->m_spin - before - rate / 30, 6.2831853f);
      ASSERT_NEAR(step, 0.0f, 1e-4f) << i;
    }
    const auto spun = corners();
    device.strips.clear();
    gmSimplePrimitives::DrawRotatedSprite(mlVector3D(5, 0, 0), 1.0f, 0.5f + square->m_spin, ~0u);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(tsSprites::Same(At(spun[i]), At(device.strips[0][i])));
  }
}

TEST_F(SpriteComponents, ACylinderRunsAlongItsUnnormalisedDirectionAndTilesPerUnitOfLength) {
  tsSprites::View view;
  const struct {
    mlVector3D direction;
    float length, tile, offset;
    mlVector3D end;
    float u1;  // the texture coordinate at the end
  } cases[] = {
      {mlVector3D(0, -1, 0), 3.0f, 2.0f, 0.0f, mlVector3D(10, -3, 0), 6.0f},
      {mlVector3D(0, -1, 0), 3.0f, 0.0f, 0.5f, mlVector3D(10, -3, 0), 1.5f},
      {mlVector3D(0, -1, 0), 3.0f, -1.0f, 0.0f, mlVector3D(10, -3, 0), 1.0f},
      {mlVector3D(0, -2, 0), 3.0f, 0.5f, 0.25f, mlVector3D(10, -6, 0), 1.75f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tile);
    Component beam = Make("Cylinder Sprite");
    SetV(*beam, "Position", mlVector3D(10, 0, 0));
    SetV(*beam, "FowardDirection", c.direction);
    SetF(*beam, "Length", c.length);
    SetF(*beam, "Radius", 0.5f);
    SetF(*beam, "Tile", c.tile);
    SetF(*beam, "TextureOffset", c.offset);
    device.primitives.clear();
    Render(*beam);
    ASSERT_EQ(device.primitives.size(), 1u);
    const auto& v = device.primitives[0].vertices;
    ExpectNear(Middle(v, c.offset), mlVector3D(10, 0, 0));
    ExpectNear(Middle(v, c.u1), c.end);
  }
}

TEST_F(SpriteComponents, ARotatedCylinderPointsAlongItsOrientationsXTurnedByItsTwoAngles) {
  const float quarter = 1.5707964f;
  const mlQuaternion headingLeft(mlVector3D(0, 0, 1), quarter);
  const struct {
    mlQuaternion orientation;
    float angle1, angle2;
    mlVector3D direction;
  } cases[] = {
      {mlQuaternionIdentity, 0, 0, mlVector3D(1, 0, 0)},
      {headingLeft, 0, 0, mlVector3D(0, 1, 0)},
      {mlQuaternionIdentity, quarter, 0, mlVector3D(1, 0, 0)},  // turning about its own axis changes nothing
      {mlQuaternionIdentity, 0, quarter, mlVector3D(0, 0, -1)},
      {mlQuaternionIdentity, quarter, quarter, mlVector3D(0, 1, 0)},
      {headingLeft, 0, quarter, mlVector3D(0, 0, -1)},
      {headingLeft, quarter, quarter, mlVector3D(-1, 0, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.angle1 << ", " << c.angle2);
    ExpectNear(gmComponent_RotatedCylinderSprite::Direction(c.orientation, c.angle1, c.angle2), c.direction, 5e-3f);
  }
  // Drawn from "Position" along it for "Length", tiled as the plain cylinder.
  tsSprites::View view;
  Component beam = Make("Rotated Cylinder Sprite");
  SetV(*beam, "Position", mlVector3D(10, 0, 0));
  SetQ(*beam, "Orientation", headingLeft);
  SetF(*beam, "Length", 3.0f);
  SetF(*beam, "Tile", 2.0f);
  SetF(*beam, "TextureOffset", 0.0f);
  SetF(*beam, "Angle1", 0.0f);
  SetF(*beam, "Angle2", 0.0f);
  Render(*beam);
  ASSERT_EQ(device.primitives.size(), 1u);
  const auto& v = device.primitives[0].vertices;
  ExpectNear(Middle(v, 0.0f), mlVector3D(10, 0, 0));
  ExpectNear(Middle(v, 6.0f), mlVector3D(10, 3, 0), 5e-3f);
}

TEST_F(SpriteComponents, EveryMemberMakesItsBlockCurrentBeforeItDraws) {
  tsSprites::View view;
  for (const char* type : kSpriteTypes) {
    SCOPED_TRACE(type);
    Component c = Make(type);
    Optimise(*c);
    SetV(*c, "Position", mlVector3D(5, 0, 0));
    device.ClearCalls();
    Render(*c);
    const std::vector<std::string>& calls = device.Calls();
    std::size_t block = calls.size(), draw = calls.size();
    for (std::size_t i = 0; i < calls.size(); ++i) {
      if (block == calls.size() && calls[i].rfind("SetStateBlock(", 0) == 0) block = i;
      if (draw == calls.size() &&
          (calls[i].rfind("RenderPrimitive(", 0) == 0 || calls[i].rfind("GetPrimitiveRenderer(", 0) == 0))
        draw = i;
    }
    EXPECT_LT(block, calls.size()) << "the block set";
    if (std::string(type) != "Square Sprite") {
      EXPECT_LT(block, draw) << "before the draw";
    }
  }
}

// Through the console device and the host GS.
class SpritePicture : public tsSprites::Picture {
 protected:
  void SetUp() override {
    tsSprites::Picture::SetUp();
    system = std::make_unique<tsEffects::System>();
  }
  void TearDown() override {
    system.reset();
    tsSprites::Picture::TearDown();
  }
  std::unique_ptr<tsEffects::System> system;
};

TEST_F(SpritePicture, AQuadCoversItsRectangleOnTheScreenInItsColour) {
  Component quad = Make("Quad");
  SetV(*quad, "Position", mlVector3D(5, 0, 0));
  // Facing the camera: local x up (VSize 2), local y left (USize 3).
  SetQ(*quad, "Orientation", mlQuaternion(mlVector3D(0, 1, 0), -1.5707964f));
  SetV(*quad, "Offset", mlVector3D(0, 0, 0));
  SetF(*quad, "USize", 3.0f);
  SetF(*quad, "VSize", 2.0f);
  SetI(*quad, "Color", static_cast<int>(0xFF2080E0u));
  Optimise(*quad);
  Frame([&] { Render(*quad); });
  Save("quad");
  const std::uint32_t inside = AtWorld(mlVector3D(5, 0, 0));
  EXPECT_NE(inside, kGrey);
  const struct {
    mlVector3D at;
    bool inside;
  } points[] = {{mlVector3D(5, 1.4f, 0.9f), true}, {mlVector3D(5, -1.4f, -0.9f), true},
                {mlVector3D(5, 1.6f, 0), false},   {mlVector3D(5, -1.6f, 0), false},
                {mlVector3D(5, 0, 1.1f), false},   {mlVector3D(5, 0, -1.1f), false}};
  for (const auto& p : points) EXPECT_EQ(AtWorld(p.at), p.inside ? inside : kGrey) << p.at.y << ", " << p.at.z;
  // Pixels read blue, green, red from the top: 0x20, 0x80, 0xE0 as the device draws them.
  EXPECT_EQ(inside, 0xDC7E1Fu) << std::hex << inside;
}

}  // namespace spriteComponentTest

namespace spriteComponentTest {

TEST_F(SpritePicture, TheEulerQuadAtZeroDegreesMakesTheQuadsPictureAndTurnsItByItsHeading) {
  const auto setUp = [](gmDataDrivenEffectComponent& c) {
    SetV(c, "Position", mlVector3D(5, 0.3f, -0.2f));
    SetQ(c, "Orientation", mlQuaternion(mlVector3D(0, 1, 0), -1.5707964f));
    SetV(c, "Offset", mlVector3D(0, 0, 0));
    SetF(c, "USize", 3.0f);
    SetF(c, "VSize", 1.0f);
    SetI(c, "Color", static_cast<int>(0xFFE0A060u));
    Optimise(c);
  };
  Component quad = Make("Quad");
  Component euler = Make("RotatedQuad With Euler Angles");
  setUp(*quad);
  setUp(*euler);
  Frame([&] { Render(*quad); });
  const std::vector<std::uint32_t> quadPicture = Whole();
  Frame([&] { Render(*euler); });
  EXPECT_TRUE(Whole() == quadPicture) << "every pixel alike";
  // A quarter of bank (about the quad's local x, here the view's depth... the local x is up) stands it on
  // end: 3 tall and 1 wide instead.
  const std::uint32_t colour = AtWorld(mlVector3D(5, 0.3f, -0.2f));
  EXPECT_EQ(AtWorld(mlVector3D(5, 0.3f + 1.3f, -0.2f)), colour) << "wide";
  EXPECT_EQ(AtWorld(mlVector3D(5, 0.3f, -0.2f + 1.3f)), kGrey);
  SetF(*euler, "Heading (deg)", 90.0f);
  Frame([&] { Render(*euler); });
  Save("euler");
  EXPECT_EQ(AtWorld(mlVector3D(5, 0.3f, -0.2f)), colour);
  EXPECT_EQ(AtWorld(mlVector3D(5, 0.3f + 1.3f, -0.2f)), kGrey) << "turned";
  EXPECT_EQ(AtWorld(mlVector3D(5, 0.3f, -0.2f + 1.3f)), colour) << "tall";
}

TEST_F(SpritePicture, AnAnimatedQuadShowsNothingBeforeItsFirstFrameAndDrawsItsLast) {
  Component quad = Make("Animated Quad");
  SetV(*quad, "Position", mlVector3D(5, 0, 0));
  SetQ(*quad, "Orientation", mlQuaternion(mlVector3D(0, 1, 0), -1.5707964f));
  SetV(*quad, "Offset", mlVector3D(0, 0, 0));
  SetF(*quad, "USize", 2.0f);
  SetF(*quad, "VSize", 2.0f);
  SetI(*quad, "Color", -1);
  SetI(*quad, "Columns", 4);
  SetI(*quad, "Rows", 2);
  Optimise(*quad);
  const struct {
    float frame;
    bool drawn;
  } cases[] = {{-0.5f, false}, {0.0f, true}, {5.0f, true}, {8.0f, true}, {8.5f, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frame);
    SetF(*quad, "Frame", c.frame);
    Frame([&] { Render(*quad); });
    EXPECT_EQ(AtWorld(mlVector3D(5, 0, 0)), c.drawn ? 0xEDEDEDu : kGrey) << std::hex << AtWorld(mlVector3D(5, 0, 0));
    EXPECT_EQ(AtWorld(mlVector3D(5, 0, 1.1f)), kGrey);
  }
}

// The sprite shader scales a sprite's height by the frame's aspect (448 / 640 here), so its square spans
// fewer rows than columns on this square-pixel camera.
TEST_F(SpritePicture, ASquareSpriteCoversASquareRoundItsPointThatGrowsWithItsSize) {
  Component square = Make("Square Sprite");
  SetV(*square, "Position", mlVector3D(5, 0, 0));
  SetI(*square, "Color", static_cast<int>(0xFF60C020u));
  Optimise(*square);
  int previous = 0, previousDown = 0;
  for (float size : {0.05f, 0.1f, 0.2f}) {
    SCOPED_TRACE(size);
    SetF(*square, "Size", size);
    Frame([&] { Render(*square); });
    if (size == 0.1f) Save("square");
    const auto centre = PixelOf(mlVector3D(5, 0, 0));
    const std::uint32_t inside = At(centre);
    EXPECT_EQ(inside, 0x1FBD5Eu) << std::hex << inside;
    // Its half width in pixels, along the row through its centre, and the same along the column.
    int right = 0, down = 0;
    while (right < 200 && At({centre[0] + right + 1, centre[1]}) == inside) ++right;
    while (down < 200 && At({centre[0], centre[1] + down + 1}) == inside) ++down;
    EXPECT_GT(right, previous) << "grows";
    EXPECT_GT(down, previousDown);
    EXPECT_LT(right, 100) << "round its point, not the whole picture";
    EXPECT_NEAR(down, right * 448 / 640, 1);
    // Centred: as far to the left and up.
    EXPECT_EQ(At({centre[0] - right, centre[1]}), inside);
    EXPECT_EQ(At({centre[0] - right - 2, centre[1]}), kGrey);
    EXPECT_EQ(At({centre[0], centre[1] - down}), inside);
    EXPECT_EQ(At({centre[0], centre[1] - down - 2}), kGrey);
    previous = right;
    previousDown = down;
  }
}

TEST_F(SpritePicture, TheAlphaMinimumSquareHidesPixelsBelowItsMinimumAndLeavesTheStateAsFound) {
  Component square = Make("Rotated Square With Alpha Min");
  SetV(*square, "Position", mlVector3D(5, 0, 0));
  SetF(*square, "Size", 0.5f);
  SetF(*square, "Angle", 0.0f);
  SetI(*square, "Pixel Blend Mode", gxPixelBlend_Alpha);
  SetI(*square, "Color", static_cast<int>(0x80FFFFFFu));
  Optimise(*square);
  const gxRenderState minimum = gxPixelBlendToRenderStateForMin(gxPixelBlend_Alpha);
  const struct {
    int alphaMin;
    bool drawn;
  } cases[] = {{0, true}, {0x20, true}, {0x7F, false}, {0xFF, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.alphaMin);
    SetI(*square, "Pixel Blend Alpha Min", c.alphaMin);
    int found = -1;
    int after = -1;
    Frame([&] {
      // The device applies a minimum while its own pixel blend state is the mode the minimum belongs to.
      device->SetRenderState(gxRenderState_PixelBlend, gxPixelBlend_Alpha);
      device->SetRenderState(minimum, 3);
      found = device->GetRenderState(minimum);
      Render(*square);
      after = device->GetRenderState(minimum);
    });
    EXPECT_EQ(after, found);
    // Half-transparent white over the grey.
    EXPECT_EQ(AtWorld(mlVector3D(5, 0, 0)), c.drawn ? 0x9D9D9Du : kGrey) << std::hex << AtWorld(mlVector3D(5, 0, 0));
    EXPECT_EQ(AtWorld(mlVector3D(5, 0.6f, 0)), kGrey);
  }
}

TEST_F(SpritePicture, ACylinderSpriteIsABandTwoRadiiWideAlongItsLine) {
  Component beam = Make("Cylinder Sprite");
  // From the left of the view to the right, 8 ahead and a little up.
  SetV(*beam, "Position", mlVector3D(8, 3, 0.5f));
  SetV(*beam, "FowardDirection", mlVector3D(0, -1, 0));
  SetF(*beam, "Length", 6.0f);
  SetF(*beam, "Radius", 0.25f);
  SetF(*beam, "Tile", 0.0f);
  SetF(*beam, "TextureOffset", 0.0f);
  SetI(*beam, "Color", static_cast<int>(0xFFFFFFFFu));
  Optimise(*beam);
  Frame([&] { Render(*beam); });
  Save("beam");
  // White through the device's white texture.
  const std::uint32_t inside = AtWorld(mlVector3D(8, 0, 0.5f));
  EXPECT_EQ(inside, 0xEDEDEDu) << std::hex << inside;
  for (float y : {2.9f, 1.0f, -1.0f, -2.9f}) {
    EXPECT_EQ(AtWorld(mlVector3D(8, y, 0.5f + 0.2f)), inside) << y;
    EXPECT_EQ(AtWorld(mlVector3D(8, y, 0.5f - 0.2f)), inside) << y;
    EXPECT_EQ(AtWorld(mlVector3D(8, y, 0.5f + 0.3f)), kGrey) << y;
    EXPECT_EQ(AtWorld(mlVector3D(8, y, 0.5f - 0.3f)), kGrey) << y;
  }
  EXPECT_EQ(AtWorld(mlVector3D(8, 3.1f, 0.5f)), kGrey) << "before its start";
  EXPECT_EQ(AtWorld(mlVector3D(8, -3.1f, 0.5f)), kGrey) << "past its end";
}

TEST_F(SpritePicture, ARotatedSquareSpriteTurnsInThePicture) {
  Component square = Make("Rotated Square Sprite");
  SetV(*square, "Position", mlVector3D(5, 0, 0));
  SetF(*square, "Size", 0.5f);
  SetI(*square, "Color", static_cast<int>(0xFF40A0F0u));
  Optimise(*square);
  // Unturned, the corner region at (0.45, 0.45) is covered and the point 0.6 along an axis is not; turned
  // an eighth, the corner is bare and the axis point covered.
  const struct {
    float angle;
    bool corner, axis;
  } cases[] = {{0.0f, true, false}, {0.7853982f, false, true}, {1.5707964f, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.angle);
    SetF(*square, "Angle", c.angle);
    Frame([&] { Render(*square); });
    const std::uint32_t inside = AtWorld(mlVector3D(5, 0, 0));
    EXPECT_EQ(inside, 0xEC9D3Fu) << std::hex << inside;
    EXPECT_EQ(AtWorld(mlVector3D(5, 0.45f, 0.45f)) == inside, c.corner);
    EXPECT_EQ(AtWorld(mlVector3D(5, 0.0f, 0.6f)) == inside, c.axis);
  }
}

}  // namespace spriteComponentTest

namespace spriteComponentTest {

const gmParameterDescription c_positionOnly[] = {
    {ParameterType_Vector3D, "Position", nullptr},
    {ParameterType_None, nullptr, nullptr},
};

// The whole path: an effect file naming "Quad", read through the registered type, its "Position" bound to
// the caller's, stepped and drawn by an effect scene node.
TEST_F(SpritePicture, AQuadReadFromAnEffectFileDrawsWhereItsInstanceIs) {
  const auto records = [](pkSerialiser& s) {
    gmComponentType<gmComponent_Quad> type("Quad");
    gmComponent_Quad quad(&type);
    quad.SetParameterMapping(quad.FindFormalIndex("Position"), 0);
    SetQ(quad, "Orientation", mlQuaternion(mlVector3D(0, 1, 0), -1.5707964f));
    SetV(quad, "Offset", mlVector3D(0, 0, 0));
    SetF(quad, "USize", 1.0f);
    SetF(quad, "VSize", 1.0f);
    SetI(quad, "Color", static_cast<int>(0xFFF0C030u));
    SetI(quad, "Pixel Blend Mode", gxPixelBlend_Alpha);
    quad.Serialise(s, c_positionOnly, nullptr);
  };
  gmDataDrivenEffect effect("Quad Effect", c_positionOnly, false);
  ts::SerialiserReader reader(tsEffects::EffectFile(5, true, {{.type = "Quad", .end = 10.0f, .records = records}}),
                              true);
  effect.SerialiseCurrentConfig(*reader);
  ASSERT_NE(effect.GetCurrentComponentList(), nullptr);
  ASSERT_EQ(effect.GetCurrentComponentList()->size(), 1u);
  EXPECT_STREQ(effect.GetCurrentComponentList()->front()->GetTypeName(), "Quad");
  gmDataDrivenEffectComponent* read = effect.GetCurrentComponentList()->front();
  EXPECT_EQ(read->GetParameterMetaType(0), MetaType_ActualParameter);
  EXPECT_EQ(read->GetSlot(read->FindFormalIndex("USize")).f, 1.0f);
  EXPECT_EQ(read->GetSlot(read->FindFormalIndex("Color")).i, static_cast<int>(0xFFF0C030u));
  gmEffectSceneNode node(14);
  unsigned int flags = gmDataDrivenEffectComponentSingleStateBlock::c_stateBlockCompilation;
  node.Optimise(flags);
  mlVector3D position(5, 1, 0);
  gmParameterSlot block[1];
  gmDataDrivenEffectInstance instance(&effect, block, &node);
  // The instance fills the block with the effect's defaults: the caller's own values go in after.
  block[0] = gmPointerSlot(&position);
  instance.StartEffect();
  const struct { mlVector3D at; } steps[] = {{mlVector3D(5, 1, 0)}, {mlVector3D(5, -1, 0.5f)}};
  for (const auto& step : steps) {
    position = step.at;
    node.UpdateEffects(0.1f);
    Frame([&] { node.Render(); });
    const std::uint32_t inside = AtWorld(step.at);
    EXPECT_EQ(inside, 0x2FBDECu) << std::hex << inside;
    EXPECT_EQ(AtWorld(step.at + mlVector3D(0, 0.4f, 0.4f)), inside);
    EXPECT_EQ(AtWorld(step.at + mlVector3D(0, 0.6f, 0)), kGrey);
    EXPECT_EQ(AtWorld(step.at - mlVector3D(0, 0, 0.6f)), kGrey);
  }
  Save("file quad");
  EXPECT_EQ(AtWorld(mlVector3D(5, 1, 0)), kGrey) << "gone from where it was";
  instance.EndEffect();
}

}  // namespace spriteComponentTest

namespace spriteComponentTest {

// Effects are read and stepped where no device draws (the file tools, the fuzz target): every member then
// draws nothing, and goes on.
TEST(SpriteComponentsWithoutADevice, DrawNothingAndGoOn) {
  ASSERT_EQ(gxRenderDeviceBase::GetInstance(), nullptr);
  tsEffects::System system;
  for (const char* type : kSpriteTypes) {
    SCOPED_TRACE(type);
    Component c = Make(type);
    Optimise(*c);
    SetV(*c, "Position", mlVector3D(5, 0, 0));
    Render(*c);
  }
  gmSimplePrimitives::DrawCylinderSprite(mlVector3D(5, 0, 0), mlVector3D(5, 3, 0), 1.0f, ~0u, nullptr, 0, 1);
  gmSimplePrimitives::DrawAnimatedQuad(mlVector3D(5, 0, 0), mlQuaternionIdentity, 1, 1, ~0u, 2, 2, 1);
}

}  // namespace spriteComponentTest

namespace spriteComponentTest {

// A rotated square sprite read from a file spins on the effect scene node's updates: an eighth of a turn
// after a second at a quarter pi a second.
TEST_F(SpritePicture, ARotatedSquareReadFromAFileSpinsAsTheNodeStepsIt) {
  const gmParameterDescription actual[] = {
      {ParameterType_Vector3D, "Position", nullptr},
      {ParameterType_None, nullptr, nullptr},
  };
  const auto records = [&actual](pkSerialiser& s) {
    gmComponentType<gmComponent_RotatedCameraFacingSquare> type("Rotated Square Sprite");
    gmComponent_RotatedCameraFacingSquare square(&type);
    square.InitialiseParameters();
    square.SetParameterMapping(square.FindFormalIndex("Position"), 0);
    SetF(square, "Size", 0.5f);
    SetF(square, "Spin Rate", 0.7853982f);
    square.Serialise(s, actual, nullptr);
  };
  gmDataDrivenEffect effect("Spinner", actual, false);
  ts::SerialiserReader reader(
      tsEffects::EffectFile(5, true, {{.type = "Rotated Square Sprite", .end = 10.0f, .records = records}}), true);
  effect.SerialiseCurrentConfig(*reader);
  gmEffectSceneNode node(14);
  unsigned int flags = gmDataDrivenEffectComponentSingleStateBlock::c_stateBlockCompilation;
  node.Optimise(flags);
  mlVector3D position(5, 0, 0);
  gmParameterSlot block[1];
  gmDataDrivenEffectInstance instance(&effect, block, &node);
  block[0] = gmPointerSlot(&position);
  auto* spin = dynamic_cast<gmComponent_RotatedCameraFacingSquareInstance*>(instance.GetComponentInstance(0));
  ASSERT_NE(spin, nullptr) << "the component's own instance";
  instance.StartEffect();
  node.UpdateEffects(0.0f);
  Frame([&] { node.Render(); });
  // White through the batcher's eight bits of halved colour.
  EXPECT_EQ(AtWorld(mlVector3D(5, 0.45f, 0.45f)), 0xFDFDFDu) << "unturned: the corner covered";
  EXPECT_EQ(AtWorld(mlVector3D(5, 0, 0.6f)), kGrey);
  for (int i = 0; i < 10; ++i) node.UpdateEffects(0.1f);
  EXPECT_NEAR(spin->m_spin, 0.7853982f, 1e-3f);
  Frame([&] { node.Render(); });
  EXPECT_EQ(AtWorld(mlVector3D(5, 0.45f, 0.45f)), kGrey) << "an eighth turned: the corner bare";
  EXPECT_EQ(AtWorld(mlVector3D(5, 0, 0.6f)), 0xFDFDFDu);
  instance.EndEffect();
}

}  // namespace spriteComponentTest

namespace spriteComponentTest {

// An effect's state block writes the pixel blend, texture function and clamp registers behind the device's
// cached states: a textured beam drawn after the effect, setting the same states as one drawn before it,
// must look the same, not take the block's repeat, modulate or add (nor the filter the node draws with).
TEST_F(SpritePicture, ADrawAfterAnEffectKeepsItsOwnClampTextureFunctionBlendAndFilter) {
  // Left half of the texture red, right half blue (stored 0xAABBGGRR, alpha halved).
  gxTexturePS2 halves{8, 8, 32};
  std::uint32_t* texels = halves.BitmapImageData();
  for (int i = 0; i < 64; ++i) texels[i] = i % 8 < 4 ? 0x7F0000FFu : 0x7FFF0000u;
  const auto records = [](pkSerialiser& s) {
    gmComponentType<gmComponent_Quad> type("Quad");
    gmComponent_Quad quad(&type);
    quad.SetParameterMapping(quad.FindFormalIndex("Position"), 0);
    SetQ(quad, "Orientation", mlQuaternion(mlVector3D(0, 1, 0), -1.5707964f));
    SetV(quad, "Offset", mlVector3D(0, 0, 0));
    SetF(quad, "USize", 0.4f);
    SetF(quad, "VSize", 0.4f);
    SetI(quad, "Color", static_cast<int>(0xFF302010u));
    SetI(quad, "Pixel Blend Mode", gxPixelBlend_Add);  // its block: repeat, modulate, add
    quad.Serialise(s, c_positionOnly, nullptr);
  };
  gmDataDrivenEffect effect("Quad Effect", c_positionOnly, false);
  ts::SerialiserReader reader(tsEffects::EffectFile(5, true, {{.type = "Quad", .end = 10.0f, .records = records}}),
                              true);
  effect.SerialiseCurrentConfig(*reader);
  gmEffectSceneNode node(14);
  unsigned int flags = gmDataDrivenEffectComponentSingleStateBlock::c_stateBlockCompilation;
  node.Optimise(flags);
  mlVector3D position(5, 0, 0);
  gmParameterSlot block[1];
  gmDataDrivenEffectInstance instance(&effect, block, &node);
  block[0] = gmPointerSlot(&position);
  instance.StartEffect();
  node.UpdateEffects(0.1f);
  // A beam from y 2 (u 0) to y -2 (u 2): clamped, u beyond 1 reads the last column, blue; repeated, red again.
  const auto beam = [&](float z) {
    device->SetTexture(0, &halves);
    device->SetRenderState(gxRenderState_PixelBlend, gxPixelBlend_Opaque);
    device->SetRenderState(gxRenderState_TextureClamp, 3);
    device->SetRenderState(gxRenderState_TextureBlend, 1);  // decal: the texel, whatever the vertex colour
    device->SetRenderState(gxRenderState_TextureFilter, 0);
    gmSimplePrimitives::DrawCylinderSprite(mlVector3D(5, 2, z), mlVector3D(5, -2, z), 0.4f, 0xFF404040u, nullptr,
                                           0.0f, 2.0f);
  };
  // The first frame builds the component's block (through the device's own states); the second only sets it.
  for (int frame = 0; frame < 2; ++frame) {
    Frame([&] {
      beam(1.0f);
      node.Render();
      beam(-1.0f);
    });
  }
  Save("beam after effect");
  EXPECT_NE(AtWorld(position), kGrey) << "the effect drew";
  // Pixels read blue, green, red from the top.
  constexpr std::uint32_t kRed = 0x0000FF, kBlue = 0xFF0000;
  const struct {
    float y;
    std::uint32_t colour;
  } points[] = {{1.5f, kRed}, {0.5f, kBlue}, {-0.5f, kBlue}, {-1.5f, kBlue}};  // u 0.25, 0.75, 1.25, 1.75
  for (const auto& p : points) {
    for (float z : {1.0f, -1.0f}) {
      const std::uint32_t at = AtWorld(mlVector3D(5, p.y, z));
      EXPECT_EQ(at, p.colour) << "y " << p.y << (z > 0 ? " before" : " after") << " the effect: 0x" << std::hex << at;
    }
  }
  instance.EndEffect();
}

}  // namespace spriteComponentTest
