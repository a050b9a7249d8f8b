// A cube drawn the whole way: permanent packet, DMA, VIF1, the renderer and its shaders on VU1, GIF, GS.
#include "tests/support/TS_CubeFrame.h"

#include <gtest/gtest.h>

namespace {

using ts::Cube;
using ts::kBackground;
using ts::MakeCube;

using CubeScreenshot = ts::CubeFrameTest;

TEST_F(CubeScreenshot, EachVisibleFaceShowsItsColour) {
  const Cube cube = MakeCube(1.5f, 1.0f, 5.0f, 0.5f);
  gxMicrocodeClientPermanent client(4, false, false, true, false, cube.strips.data(),
                                    static_cast<int>(cube.strips.size()), 0, cube.positions.data(), cube.colours.data(),
                                    nullptr, nullptr, nullptr);
  Draw(client, 3, false);
  Save("coloured");
  EXPECT_EQ(At(Pixel(1.5f, 1.0f, 4.5f)), 0x000080u);  // front: red
  EXPECT_EQ(At(Pixel(1.0f, 1.0f, 5.0f)), 0x008000u);  // left: green
  EXPECT_EQ(At(Pixel(1.5f, 0.5f, 5.0f)), 0x800000u);  // bottom: blue
  EXPECT_EQ(At({100, 100}), kBackground & 0xFFFFFF);
}

TEST_F(CubeScreenshot, LitFacesFollowTheLight) {
  const Cube cube = MakeCube(1.5f, 1.0f, 5.0f, 0.5f);
  gxMicrocodeClientPermanent client(4, false, true, false, false, cube.strips.data(),
                                    static_cast<int>(cube.strips.size()), 0, cube.positions.data(), nullptr,
                                    cube.normals.data(), nullptr, nullptr);
  g_materialState = gxColor(1.0f, 1.0f, 1.0f, 1.0f);
  g_lightState.cameraDirection = mlVector4D(0.0f, 0.0f, -1.0f, 0.0f);
  g_lightState.colour = gxColor(1.0f, 1.0f, 1.0f, 1.0f);
  g_lightState.lightScale = 1.0f;
  g_lightState.ambientScale = 0.25f;
  Draw(client, 6, false);
  Save("lit");
  // Facing the light: ambient and diffuse; sideways: ambient only.
  EXPECT_EQ(At(Pixel(1.5f, 1.0f, 4.5f)), 0xA0A0A0u);
  EXPECT_EQ(At(Pixel(1.0f, 1.0f, 5.0f)), 0x202020u);
}

TEST_F(CubeScreenshot, ACubeThroughTheNearPlaneIsClippedNotWrapped) {
  // From z = -0.5 (behind the camera) to 1.5, right of the view axis.
  const Cube cube = MakeCube(1.5f, 0.0f, 0.5f, 1.0f);
  gxMicrocodeClientPermanent client(4, false, false, true, false, cube.strips.data(),
                                    static_cast<int>(cube.strips.size()), 0, cube.positions.data(), cube.colours.data(),
                                    nullptr, nullptr, nullptr);
  Draw(client, 3, true);
  Save("clipped");
  // The part beyond the near plane fills the right; nothing reaches the left.
  EXPECT_NE(At({600, 224}), kBackground & 0xFFFFFF);
  for (int x : {20, 150, 300}) EXPECT_EQ(At({x, 224}), kBackground & 0xFFFFFF) << x;
  // Drawn without clipping the vertices behind the camera wrap across the screen.
  Draw(client, 3, false);
  bool wrapped = false;
  for (int x : {20, 150, 300}) wrapped = wrapped || At({x, 224}) != (kBackground & 0xFFFFFF);
  EXPECT_TRUE(wrapped);
}

}  // namespace
