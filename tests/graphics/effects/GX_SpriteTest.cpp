/*
 * Renders plain, cylinder and ellipse sprites and checks the vertices, texture coordinates,
 * bounds, copies and stored blocks they give. The drawing tests share a fixture whose device
 * records primitives, so a test renders, reads back the one quad, and clears the record before it
 * expects another. The other tests need no fixture and call the sprites directly, moving, cloning
 * or storing them. A stored block is written to a string and read into a second sprite, and the
 * round trip is run in both text and binary form. Tests that alter a block by hand use the text
 * form, where a single character can be replaced.
 */
#include "graphics/effects/GX_Sprite.h"

#include "foundation/maths/ML_Matrix3x4.h"
#include "foundation/maths/ML_Transform.h"
#include "graphics/effects/GX_EffectFactory.h"
#include "graphics/effects/GX_SpriteCylinder.h"
#include "graphics/effects/GX_SpriteEllipse.h"
#include "tests/support/TS_EffectBlock.h"
#include "tests/support/TS_VertexCaptureDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Rows: viewing direction, side axis, up axis, position.
mlMatrix3x4 Camera(const mlVector3D& view, const mlVector3D& side, const mlVector3D& up, const mlVector3D& at) {
  return mlMatrix3x4(view, side, up, at);
}

// A camera ten units down -x looking along +x, whose side and up axes are the world's Y and Z.
const mlMatrix3x4 kAlongX = Camera(mlVectorX, mlVectorY, mlVectorZ, mlVector3D(-10.0f, 0.0f, 0.0f));

// gtest builds a new fixture for each test, so the record of primitives starts empty; within a
// test it grows with each render until the test clears it.
class SpriteDrawing : public ::testing::Test {
 protected:
  // The one quad drawn: four vertices of a type-9 primitive.
  const std::vector<gxPrimitiveVertex>& Quad() const {
    // Exactly one primitive is expected, so a test that renders twice has to clear the record in
    // between. The returned reference points into that record and must not be used after the next
    // clear.
    EXPECT_EQ(device.primitives.size(), 1u);
    EXPECT_EQ(device.primitives.at(0).type, gxRenderPrimitiveType_QuadList);
    EXPECT_EQ(device.primitives.at(0).vertices.size(), 4u);
    return device.primitives.at(0).vertices;
  }
  // Compares by index, so the order of the vertices matters as well as their places. The loop runs
  // over the expected corners, so v must hold at least that many vertices.
  static void ExpectCorners(const std::vector<gxPrimitiveVertex>& v, const std::vector<mlVector3D>& corners) {
    for (std::size_t i = 0; i < corners.size(); ++i) {
      EXPECT_NEAR(v[i].x, corners[i].x, 1e-5f) << i;
      EXPECT_NEAR(v[i].y, corners[i].y, 1e-5f) << i;
      EXPECT_NEAR(v[i].z, corners[i].z, 1e-5f) << i;
    }
  }

  ts::VertexCaptureDevice device;
};

// The vertices run from minus side, minus up to plus side, plus up, with the side changing
// fastest. For this camera side is Y and up is Z, so the centre (0, 1, 1) and radius 2 give y of 1
// - 2 = -1 or 1 + 2 = 3, and the same for z, while x stays at 0.
TEST_F(SpriteDrawing, PlainSpriteIsASquareOfTheRadiusFacingTheCamera) {
  gxxSprite sprite;
  sprite.SetPosition(mlVector3D(0.0f, 1.0f, 1.0f));
  sprite.SetRadius(2.0f);
  sprite.SetColor(gxColor(1.0f, 0.5f, 0.0f, 0.5f));
  sprite.Render(kAlongX);
  const auto& v = Quad();
  ExpectCorners(v, {{0, -1, -1}, {0, 3, -1}, {0, -1, 3}, {0, 3, 3}});
  // The bytes from the top are alpha, red, green and blue. A component of 0.5 gives 127.5, which
  // is cut to 0x7F and not rounded up to 0x80.
  for (const auto& vertex : v) EXPECT_EQ(vertex.colour, 0x7FFF7F00u);
  // The default coordinates.
  const float uv[4][2] = {{1, 1}, {0, 1}, {1, 0}, {0, 0}};
  // u falls from 1 to 0 along the side axis and v falls from 1 to 0 along the up axis, so the
  // corner at plus side, plus up has (0, 0).
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(v[i].u, uv[i][0]) << i;
    EXPECT_EQ(v[i].v, uv[i][1]) << i;
  }
}

TEST_F(SpriteDrawing, DepthBiasMovesTheQuadTowardsTheCamera) {
  struct Case {
    float bias;
    float centreX;
  };
  // The sprite is 10 units ahead; a bias of 10 centres it on the camera.
  const Case cases[] = {{0.0f, 0.0f}, {4.0f, -4.0f}, {10.0f, -10.0f}, {-2.0f, 2.0f}};
  for (const Case& c : cases) {
    // Quad() expects a single primitive, so the one left by the previous case has to go first.
    device.primitives.clear();
    gxxSprite sprite;
    sprite.SetDepthBias(c.bias);
    sprite.Render(kAlongX);
    const auto& v = Quad();
    // Vertices 0 and 3 are opposite corners, so their midpoint is the centre. The camera lies
    // towards -x, so a bias of 4 moves the centre to -4, and a negative bias pushes it away from
    // the camera.
    EXPECT_NEAR(0.5f * (v[0].x + v[3].x), c.centreX, 1e-5f) << c.bias;
    // The width stays at 2 for each bias: the quad is moved, not resized to make up for the
    // changed distance.
    EXPECT_NEAR(v[3].y - v[0].y, 2.0f, 1e-5f);
  }
  // With the camera at the sprite there is no direction to move along: nothing is drawn.
  device.primitives.clear();
  gxxSprite atCamera;
  atCamera.SetPosition(mlVector3D(-10.0f, 0.0f, 0.0f));
  atCamera.SetDepthBias(1.0f);
  atCamera.Render(kAlongX);
  EXPECT_TRUE(device.primitives.empty());
}

// The axis is a half extent: the quad reaches from the position minus the axis to the position
// plus the axis, here z from -3 to 3. The radius is half the width across it.
TEST_F(SpriteDrawing, CylinderSpansItsAxisAndTurnsToTheCamera) {
  gxxSpriteCylinder cylinder;
  cylinder.SetRadius(0.5f);
  cylinder.SetAxis(mlVector3D(0.0f, 0.0f, 3.0f));
  cylinder.Render(kAlongX);
  // side = axis x (position - camera) = (0,0,3) x (10,0,0) = (0,30,0), scaled to the radius.
  ExpectCorners(Quad(), {{0, -0.5f, -3}, {0, 0.5f, -3}, {0, -0.5f, 3}, {0, 0.5f, 3}});

  // Seen along its axis there is no side: nothing is drawn.
  device.primitives.clear();
  // This axis is parallel to the line from the camera to the sprite, so their cross product is
  // zero and cannot be scaled to the radius.
  cylinder.SetAxis(mlVector3D(-2.0f, 0.0f, 0.0f));
  cylinder.Render(kAlongX);
  EXPECT_TRUE(device.primitives.empty());
}

// Turning the axes must not change the outline when the scales are equal. Across the view, the two
// turned axes each add 1.5 * sqrt(0.5) along y, and the root of the summed squares is 1.5 again,
// so the full width is 3.
TEST_F(SpriteDrawing, EllipseWithEqualScalesIsASquareFacingTheCamera) {
  gxxSpriteEllipse ellipse;
  const float r = std::sqrt(0.5f);
  // Orthonormal axes turned 45 degrees about z.
  ellipse.SetAxes(mlVector3D(r, r, 0.0f), mlVector3D(-r, r, 0.0f), mlVectorZ);
  ellipse.SetScale(mlVector3D(1.5f, 1.5f, 1.5f));
  ellipse.Render(kAlongX);
  const auto& v = Quad();
  for (const auto& vertex : v) EXPECT_NEAR(vertex.x, 0.0f, 1e-5f);
  // The absolute value leaves open which of the two opposite corners lies on the positive side;
  // the sum checked below keeps the quad centred on y = 0.
  EXPECT_NEAR(std::fabs(v[3].y - v[0].y), 3.0f, 1e-5f);
  EXPECT_NEAR(std::fabs(v[3].z - v[0].z), 3.0f, 1e-5f);
  EXPECT_NEAR(v[0].y + v[3].y, 0.0f, 1e-5f);
}

// Scales are half extents, so 2 along y shows as a width of 4 and 1 along z as a height of 2.
TEST_F(SpriteDrawing, EllipseShowsItsExtentsAcrossTheLineOfSight) {
  gxxSpriteEllipse ellipse;
  ellipse.SetAxes(mlVectorX, mlVectorY, mlVectorZ);
  // Long along the line of sight (x): that extent does not show.
  ellipse.SetScale(mlVector3D(5.0f, 2.0f, 1.0f));
  ellipse.Render(kAlongX);
  const auto& v = Quad();
  EXPECT_NEAR(std::fabs(v[3].y - v[0].y), 4.0f, 1e-5f);
  EXPECT_NEAR(std::fabs(v[3].z - v[0].z), 2.0f, 1e-5f);
  // Looking straight down the camera's up axis there is no horizontal: nothing is drawn.
  device.primitives.clear();
  ellipse.Render(Camera(mlVectorZ, mlVectorX, mlVectorZ, mlVector3D(0.0f, 0.0f, -10.0f)));
  EXPECT_TRUE(device.primitives.empty());
}

// Index 0 gives the fixed default corners whatever the UV data holds. Index 2 gives the rectangle
// between A and B, with B at vertex 0 and A at vertex 3. The values for index 1 form a turned
// square about (0.5, 0.5): vertex 2 is offset by A, (0.25, 0.125), vertex 1 by minus A, and
// vertices 0 and 3 by A turned a quarter either way.
TEST(Sprite, TextureUVFunctions) {
  struct Case {
    int index;
    float uv[4][2];
  };
  // UV data A (0.25, 0.125), B (0.75, 0.5).
  const Case cases[] = {
      {0, {{1, 1}, {0, 1}, {1, 0}, {0, 0}}},
      {1, {{0.625f, 0.25f}, {0.25f, 0.375f}, {0.75f, 0.625f}, {0.375f, 0.75f}}},
      {2, {{0.75f, 0.5f}, {0.25f, 0.5f}, {0.75f, 0.125f}, {0.25f, 0.125f}}},
  };
  for (const Case& c : cases) {
    gxxSprite sprite;
    sprite.SetUVDataA(0.25f, 0.125f);
    sprite.SetUVDataB(0.75f, 0.5f);
    sprite.SetTextureUVFunction(c.index);
    EXPECT_EQ(sprite.GetTextureUVFunctionIndex(), c.index);
    // The function is called straight through the table of member pointers, so the coordinates are
    // tested without rendering a quad.
    gxPrimitiveVertex v[4] = {};
    (sprite.*gxxSprite::s_textureUVFunctions[c.index])(v);
    for (int i = 0; i < 4; ++i) {
      EXPECT_FLOAT_EQ(v[i].u, c.uv[i][0]) << c.index << " vertex " << i;
      EXPECT_FLOAT_EQ(v[i].v, c.uv[i][1]) << c.index << " vertex " << i;
    }
  }
}

// The sphere has to hold the sprite however it turns. A plain sprite of radius 2 has its corners
// at 2 * sqrt(2) = 2.828 from the centre, just inside 2.83.
TEST(Sprite, BoundingSpheres) {
  gxxSprite plain;
  plain.SetRadius(2.0f);
  plain.SetPosition(mlVector3D(1.0f, 2.0f, 3.0f));
  EXPECT_FLOAT_EQ(plain.GetBoundingVolume().GetSphereRadius(), 2.83f);
  EXPECT_EQ(plain.GetBoundingVolume().GetSphereCentre().z, 3.0f);

  gxxSpriteCylinder cylinder;
  cylinder.SetRadius(2.0f);
  cylinder.SetAxis(mlVector3D(0.0f, 1.0f, 0.0f));
  // The radius 2 and the axis length 1 add up to 3, which is more than the distance to a corner,
  // sqrt(5) = 2.236.
  EXPECT_FLOAT_EQ(cylinder.GetBoundingVolume().GetSphereRadius(), 3.0f);

  gxxSpriteEllipse ellipse;
  // The large radius shows that an ellipse takes its sphere from the scales alone: sqrt(4 + 9 +
  // 36) = 7.
  ellipse.SetRadius(100.0f);
  ellipse.SetScale(mlVector3D(2.0f, 3.0f, 6.0f));
  EXPECT_FLOAT_EQ(ellipse.GetBoundingVolume().GetSphereRadius(), 7.0f);
}

// Under a scale of 2 the cylinder's radius and axis double along with the move of its position.
// The ellipse takes on the new position but keeps its scale and axes.
TEST(Sprite, CylinderTransformTurnsItsAxisEllipseKeepsItsAxes) {
  mlTransform t;
  t.SetScale(2.0f);
  t.SetTranslation(mlVector3D(1.0f, 0.0f, 0.0f));
  gxxSpriteCylinder cylinder;
  cylinder.SetAxis(mlVector3D(0.0f, 1.0f, 0.0f));
  cylinder.TransformCoordinates(t);
  EXPECT_FLOAT_EQ(cylinder.GetPosition().x, 1.0f);
  EXPECT_FLOAT_EQ(cylinder.GetRadius(), 2.0f);
  EXPECT_FLOAT_EQ(cylinder.GetAxis().y, 2.0f);

  gxxSpriteEllipse ellipse;
  ellipse.SetScale(mlVector3D(1.0f, 1.0f, 1.0f));
  ellipse.TransformCoordinates(t);
  EXPECT_FLOAT_EQ(ellipse.GetPosition().x, 1.0f);
  EXPECT_EQ(ellipse.GetScale().x, 1.0f);
  EXPECT_EQ(ellipse.GetUAxis().x, 1.0f);
}

TEST(Sprite, FactoriesAndClonesKeepEveryLevel) {
  for (const char* name : {"Sprite", "SpriteCylinder", "SpriteEllipse"}) {
    std::unique_ptr<gxxEffectBase> e(gxxEffectFactory::Create(name));
    ASSERT_NE(e, nullptr) << name;
    // Each effect must report the same type name that the factory created it from.
    EXPECT_EQ(e->GetEffectType(), qorString(name));
  }
  gxxSpriteEllipse source;
  source.SetDepthBias(0.5f);
  source.SetTextureUVFunction(2);
  source.SetUVDataB(0.5f, 0.25f);
  source.SetAxes(mlVectorZ, mlVectorX, mlVectorY);
  source.SetScale(mlVector3D(1.0f, 2.0f, 3.0f));
  std::unique_ptr<gxxEffectBase> made(gxxEffectFactory::Create("SpriteEllipse"));
  // The copy goes into an existing object, here one known by its base type. The checks cover
  // values of the plain sprite, such as the depth bias, and those the ellipse adds, such as its
  // axes, since a level that failed to copy would leave defaults behind.
  source.CloneData(*made);
  auto& copy = dynamic_cast<gxxSpriteEllipse&>(*made);
  EXPECT_EQ(copy.GetDepthBias(), 0.5f);
  EXPECT_EQ(copy.GetTextureUVFunctionIndex(), 2);
  EXPECT_EQ(copy.GetUVDataB()[1], 0.25f);
  EXPECT_EQ(copy.GetUAxis().z, 1.0f);
  EXPECT_EQ(copy.GetScale().z, 3.0f);

  gxxSpriteCylinder cylinderSource;
  cylinderSource.SetAxis(mlVector3D(0.0f, 0.0f, 4.0f));
  gxxSpriteCylinder cylinderCopy;
  cylinderSource.CloneData(cylinderCopy);
  EXPECT_EQ(cylinderCopy.GetAxis().z, 4.0f);
}

class SpriteBlock : public ::testing::TestWithParam<bool> {};

// Each sprite is written, read into a fresh one and written again. Equal bytes catch a value that
// is stored but not read back; the getters below catch one that is not stored at all, which equal
// bytes would miss. The values are sums of powers of two or whole numbers, so exact comparison
// holds in text form too.
TEST_P(SpriteBlock, EachSpriteTypeRoundTrips) {
  const bool binary = GetParam();
  gxxSprite sprite;
  sprite.SetRadius(0.75f);
  sprite.SetDepthBias(1.5f);
  sprite.SetTextureUVFunction(1);
  sprite.SetUVDataA(0.25f, -0.125f);
  sprite.SetUVDataB(0.5f, 0.625f);
  gxxSpriteCylinder cylinder;
  cylinder.SetDepthBias(2.0f);
  cylinder.SetAxis(mlVector3D(0.0f, 3.0f, -1.0f));
  gxxSpriteEllipse ellipse;
  ellipse.SetTextureUVFunction(2);
  ellipse.SetAxes(mlVectorZ, mlVectorX, mlVectorY);
  ellipse.SetScale(mlVector3D(1.0f, 2.0f, 3.0f));

  // The order must match that of the written sprites, because the casts at the end rely on the
  // type at each index.
  std::unique_ptr<gxxSprite> read[] = {std::make_unique<gxxSprite>(), std::make_unique<gxxSpriteCylinder>(),
                                       std::make_unique<gxxSpriteEllipse>()};
  gxxSprite* written[] = {&sprite, &cylinder, &ellipse};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(written[i]->GetEffectType().c_str());
    const std::string bytes = ts::WriteEffectBlock(*written[i], binary);
    ASSERT_TRUE(ts::ReadEffectBlock(bytes, binary, *read[i]));
    EXPECT_EQ(ts::WriteEffectBlock(*read[i], binary), bytes);
    EXPECT_EQ(read[i]->GetDepthBias(), written[i]->GetDepthBias());
    EXPECT_EQ(read[i]->GetTextureUVFunctionIndex(), written[i]->GetTextureUVFunctionIndex());
  }
  EXPECT_EQ(read[0]->GetRadius(), 0.75f);
  EXPECT_EQ(read[0]->GetUVDataA()[1], -0.125f);
  EXPECT_EQ(read[0]->GetUVDataB()[1], 0.625f);
  EXPECT_EQ(static_cast<gxxSpriteCylinder&>(*read[1]).GetAxis().z, -1.0f);
  EXPECT_EQ(static_cast<gxxSpriteEllipse&>(*read[2]).GetWAxis().y, 1.0f);
  EXPECT_EQ(static_cast<gxxSpriteEllipse&>(*read[2]).GetScale().y, 2.0f);
}

INSTANTIATE_TEST_SUITE_P(Forms, SpriteBlock, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Binary" : "Text"; });

// A block has one version line for each class level, and a cylinder has three levels.
TEST(Sprite, TextBlocksCarryThreeVersionLinesAndTheLiteralLabels) {
  gxxSpriteCylinder cylinder;
  cylinder.SetAxis(mlVector3D(0.0f, 3.0f, -1.0f));
  const std::string text = ts::WriteEffectBlock(cylinder, false);
  std::size_t versions = 0;
  // The search resumes one character after the last match, so no line is counted twice.
  for (std::size_t at = text.find("Version\t1"); at != std::string::npos; at = text.find("Version\t1", at + 1)) {
    ++versions;
  }
  EXPECT_EQ(versions, 3u) << text;
  for (const char* literal :
       {"DepthBias: ", "TextureUVFunction: 0", "UV data A: (", "UV data B: (", "Axis: (0 3 -1 )"}) {
    EXPECT_NE(text.find(literal), std::string::npos) << literal << "\n" << text;
  }
}

TEST(Sprite, UnknownUVFunctionIndexKeepsTheCurrentFunction) {
  gxxSprite written;
  written.SetTextureUVFunction(1);
  std::string text = ts::WriteEffectBlock(written, false);
  const std::size_t at = text.find("TextureUVFunction: 1");
  ASSERT_NE(at, std::string::npos) << text;
  // One digit replaces another, so the length of the text and everything after it stay the same.
  text[at + std::string("TextureUVFunction: ").size()] = '3';

  gxxSprite read;
  // Function 2 differs from both the default 0 and the written 1, so finding it afterwards shows
  // that neither a reset nor the old index came through.
  read.SetTextureUVFunction(2);
  ASSERT_TRUE(ts::ReadEffectBlock(text, false, read));
  EXPECT_EQ(read.GetTextureUVFunctionIndex(), 2);
  read.SetTextureUVFunction(-1);
  EXPECT_EQ(read.GetTextureUVFunctionIndex(), 2);
}

// The levels are stored from the base upwards, so the radius is read before the altered version is
// met, while the depth bias and the axis come after it and keep what the reading sprite had.
TEST(Sprite, SpriteLevelOfAnotherVersionSkipsTheRestOfTheBlock) {
  gxxSpriteCylinder written;
  written.SetRadius(5.0f);
  written.SetDepthBias(2.0f);
  written.SetAxis(mlVector3D(1.0f, 2.0f, 3.0f));
  std::string text = ts::WriteEffectBlock(written, false);
  const std::size_t first = text.find("Version\t1");
  const std::size_t second = text.find("Version\t1", first + 1);
  ASSERT_NE(second, std::string::npos);
  // "Version" and the tab take eight characters, so offset 8 is the digit. The second version line
  // belongs to the gxxSprite level.
  text[second + 8] = '7';

  gxxSpriteCylinder read;
  read.SetAxis(mlVector3D(0.0f, 0.0f, 9.0f));
  testing::internal::CaptureStderr();
  // Reading still reports success; the mismatch shows up as a message on stderr, which is why that
  // is captured around this call.
  EXPECT_TRUE(ts::ReadEffectBlock(text, false, read));
  const std::string output = testing::internal::GetCapturedStderr();
  EXPECT_NE(output.find("effect block \"SpriteCylinder\", class level gxxSprite: version 7 where version 1 is read"),
            std::string::npos)
      << output;
  EXPECT_EQ(read.GetRadius(), 5.0f);
  EXPECT_EQ(read.GetDepthBias(), 0.0f);
  EXPECT_EQ(read.GetAxis().z, 9.0f);
}

}  // namespace
