// A cube drawn the whole way: permanent packet, DMA, VIF1, the renderer and its shaders on VU1, GIF, GS.
#include "tests/support/TS_CubeScreenshot.h"

namespace {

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

// Grey faces under 32-bit vertex colour travel as one alpha and one luminance byte; the VIF's write mask
// spreads the luminance over red, green and blue.
TEST_F(CubeScreenshot, GreyFacesArriveFromTheirLuminanceByte) {
  Cube cube = MakeCube(1.5f, 1.0f, 5.0f, 0.5f);
  for (gxColor& c : cube.colours) c = gxColor(0.5f, 0.5f, 0.5f, 1.0f);
  g_ps2Use32BitVertexColour = true;
  gxMicrocodeClientPermanent client(4, false, false, true, false, cube.strips.data(),
                                    static_cast<int>(cube.strips.size()), 0, cube.positions.data(), cube.colours.data(),
                                    nullptr, nullptr, nullptr);
  g_ps2Use32BitVertexColour = false;
  Draw(client, 3, false);
  EXPECT_EQ(At(Pixel(1.5f, 1.0f, 4.5f)), 0x404040u);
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

TEST_F(CubeScreenshot, ATurnedCubeLitThroughTheDeviceTransforms) {
  // A unit cube at the model's origin, turned 20 degrees about y and set 5 in front of the camera: its front,
  // left and bottom faces show.
  const Cube cube = MakeCube(0.0f, 0.0f, 0.0f, 0.5f);
  gxMicrocodeClientPermanent client(4, false, true, false, false, cube.strips.data(),
                                    static_cast<int>(cube.strips.size()), 0, cube.positions.data(), nullptr,
                                    cube.normals.data(), nullptr, nullptr);
  const float c = std::cos(-0.349066f);
  const float s = std::sin(-0.349066f);
  const mlMatrix4x4 modelToCamera(mlVector4D(c, 0.0f, -s, 0.0f), mlVector4D(0.0f, 1.0f, 0.0f, 0.0f),
                                  mlVector4D(s, 0.0f, c, 0.0f), mlVector4D(1.5f, 1.0f, 5.0f, 1.0f));
  const mlMatrix4x4 perspective(mlVector4D(1.0f, 0.0f, 0.0f, 0.0f), mlVector4D(0.0f, 1.0f / 0.7f, 0.0f, 0.0f),
                                mlVector4D(0.0f, 0.0f, 1.0f, 1.0f), mlVector4D(0.0f, 0.0f, 0.0f, 0.0f));
  device->BeginFrame();
  SetCamera();
  device->SetViewport(gxDeviceViewport{0, 0, 640, 448, kBackground, 0, 0.0f, 1.0f});
  device->SetTransform(gxRenderTransformState_CameraToProjection, perspective);
  device->SetLight(0, gxDeviceLight{2, mlVector3D(0.0f, 0.0f, 1.0f), gxColor(1.0f, 1.0f, 1.0f, 1.0f)});
  device->SetTransform(gxRenderTransformState_WorldToCamera, mlMatrix4x4Identity);
  device->SetRenderValue(gxRenderValue_AmbientScale, 0.25f);
  device->SetRenderValue(gxRenderValue_LightScale, 1.0f);
  device->SetMaterial(gxMaterialDefault);
  device->SetTransform(gxRenderTransformState_ModelToCamera, modelToCamera);
  device->SetRenderStateClipStatus(0);
  gxShaderManager::PrepareDraw(g_defaultShaderGroup->GetVertexFormatShaderBlock(static_cast<gxVertexFormat>(6)));
  client.Render();
  device->EndFrame();
  device->BeginFrame();
  device->EndFrame();
  Save("turned");
  // Each face: 128 x (ambient 0.25 + the cosine between its turned normal and the light).
  struct Face {
    mlVector4D normal;
    int shade;
  };
  const Face faces[] = {{mlVector4D(0.0f, 0.0f, -1.0f, 0.0f), 32 + static_cast<int>(128.0f * c)},
                        {mlVector4D(-1.0f, 0.0f, 0.0f, 0.0f), 32 + static_cast<int>(128.0f * -s)},
                        {mlVector4D(0.0f, -1.0f, 0.0f, 0.0f), 32}};
  const float scale = g_ps2ProjectionToDevice_ScaleX;
  for (const Face& f : faces) {
    const mlVector4D centre =
        modelToCamera.TransformVector(mlVector4D(0.5f * f.normal.x, 0.5f * f.normal.y, 0.5f * f.normal.z, 1.0f));
    const std::array<int, 2> p = {static_cast<int>(std::lround(320.0f + scale * centre.x / centre.z)),
                                  static_cast<int>(std::lround(224.0f - scale * centre.y / centre.z))};
    const std::uint32_t colour = At(p);
    for (int shift : {0, 8, 16}) {
      EXPECT_NEAR(static_cast<int>((colour >> shift) & 0xFF), f.shade, 2) << f.normal.x << f.normal.y << f.normal.z;
    }
  }
  EXPECT_EQ(At({100, 100}), kBackground & 0xFFFFFF);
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
