// Every pipeline drawn the whole way: context packet and batches through DMA and VIF1, its program on VU1,
// GIF, GS.
#include "foundation/maths/ML_Matrix4x4.h"
#include "graphics/device/GX_PS2CameraContext.h"
#include "graphics/device/GX_PS2DualTransform.h"
#include "graphics/device/GX_PerformanceManager.h"
#include "graphics/device/GX_RenderDevicePS2.h"
#include "graphics/device/GX_RenderSurface.h"
#include "graphics/device/GX_ShaderManager.h"
#include "graphics/device/GX_Shader_TransformSprite.h"
#include "graphics/effects/GX_ParticleContext_Ribbon.h"
#include "graphics/effects/GX_ParticleEffectContext.h"
#include "graphics/effects/GX_ParticleEffect_DataDriven.h"
#include "graphics/effects/GX_ParticleEffect_VertexBuffer.h"
#include "graphics/scene/GX_VertexIterator.h"
#include "platform/gs/GS_Synthesiser.h"
#include "platform/gs/GS_Testing.h"
#include "tests/support/TS_CubeScreenshot.h"
#include "tests/support/TS_LowMemoryTextureNotify.h"
#include "tests/support/TS_Microprograms.h"
#include "tests/support/TS_ParticleSystem.h"
#include "tests/support/TS_RenderDeviceState.h"
#include "tests/support/TS_ShaderFamilyState.h"
#include "tests/support/TS_SquareCamera.h"
#include "tests/support/TS_VertexSet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 448;
constexpr float kDistance = 8.0f;

// The cube frame's started device, with a particle system.
class HeadlessDevice : public CubeScreenshot {
 protected:
  void SetUp() override {
    CubeScreenshot::SetUp();
    system = std::make_unique<ts::ParticleSystem>();
  }
  void TearDown() override {
    system.reset();
    CubeScreenshot::TearDown();
  }

  // One frame drawing the effect 8 units in front of a 90-degree camera, then the frame that shows it.
  void Draw(gxxParticleEffect& effect) {
    device->BeginFrame();
    s_target = device->GetRenderTarget()->GetMemoryRange().start / 256;
    tsSetSquareCamera();
    mlMatrix4x4 modelToCamera = mlMatrix4x4Identity;
    modelToCamera.row3 = mlVector4D(0.0f, 0.0f, kDistance, 1.0f);
    gxPS2Internal_SetModelToCamera(modelToCamera, modelToCamera);
    effect.Render();
    device->EndFrame();
    device->BeginFrame();
    device->EndFrame();
  }
  int DrawnPixels() const {
    int drawn = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        if (At({x, y}) != (kBackground & 0xFFFFFF)) ++drawn;
    return drawn;
  }

  std::unique_ptr<ts::ParticleSystem> system;
};

class ParticlesHeadless : public HeadlessDevice, public ::testing::WithParamInterface<const char*> {};

TEST_P(ParticlesHeadless, DrawsInsideTheViewport) {
  gxxParticleEffect_DataDriven effect(GetParam());
  ASSERT_GE(effect.GetPipelineIndex(), 0);
  effect.SetSelfTimed(false);
  effect.SetPosition(0.0f, 0.0f, kDistance);  // where a world-space trail starts
  effect.GetEffectContext()->activeParticleCount = 200;
  // The buffer pipeline's particles: points on a ring, two quadwords each.
  auto* points = reinterpret_cast<float*>(ts::LowArena());
  for (int i = 0; i < 200; ++i) {
    float* p = points + 8 * i;
    p[0] = 2.0f * std::cos(0.0314f * static_cast<float>(i));
    p[1] = 2.0f * std::sin(0.0314f * static_cast<float>(i));
    p[2] = 0.0f;
    p[3] = 1.0f;
    p[4] = p[5] = p[6] = 0.0f;
    p[7] = 1.0f;
  }
  effect.SetInputBuffer(points, 2 * 200);
  effect.Play();
  effect.SetTimeStep(0.3f);
  effect.Update();
  effect.Update();
  effect.GetEffectContext()->activeParticleCount = 9;  // too few: the frame stays empty
  Draw(effect);
  EXPECT_EQ(DrawnPixels(), 0);
  effect.GetEffectContext()->activeParticleCount = 200;
  Draw(effect);
  EXPECT_GT(DrawnPixels(), 10);
}

// The frame as the scene display lays out its two video fields while both are drawn: the first field in the
// upper half of the frame, the second below it, each held to its half by its set-up's scissor, the second
// moved down by its offset. Every batch then draws in both halves.
class TwoFieldFrame : public HeadlessDevice {
 protected:
  static constexpr int kFieldRows = kHeight / 2;
  static constexpr unsigned long kScissorRegister = 0x40;
  static constexpr unsigned long kOffsetRegister = 0x18;

  void SetUp() override {
    HeadlessDevice::SetUp();
    g_gxPS2_easyDualFieldEnabled = true;  // (the device itself runs single-field)
    const unsigned long offset = platform::gs::ReadRegister(kOffsetRegister);
    const auto rows = [](unsigned long top, unsigned long bottom) {
      return static_cast<unsigned long>(kWidth - 1) << 16 | top << 32 | bottom << 48;
    };
    SetDualTranformRegisters(0, kScissorRegister, rows(0, kFieldRows - 1), rows(kFieldRows, kHeight - 1));
    const unsigned long down = static_cast<unsigned long>(kFieldRows) * 16ul << 32;
    SetDualTranformRegisters(1, kOffsetRegister, offset, offset - down);
  }
  // A frame drawing the effect 8 units ahead and `up` units above the view's centre, through camera 1 in the
  // first field and camera 1 moved `secondShift` units along x in the second.
  void DrawFields(gxxParticleEffect& effect, float up, float secondShift) {
    device->BeginFrame();
    s_target = device->GetRenderTarget()->GetMemoryRange().start / 256;
    tsSetSquareCamera();
    mlMatrix4x4 first = mlMatrix4x4Identity;
    first.row3 = mlVector4D(0.0f, up, kDistance, 1.0f);
    mlMatrix4x4 second = first;
    second.row3.x += secondShift;
    gxPS2Internal_SetModelToCamera(first, second);
    effect.Render();
    device->EndFrame();
    device->BeginFrame();
    device->EndFrame();
  }
  // Pixels of row y of the upper half that differ from row y of the lower half.
  int FieldDifferences() const {
    int differ = 0;
    for (int y = 0; y < kFieldRows; ++y)
      for (int x = 0; x < kWidth; ++x)
        if (At({x, y}) != At({x, y + kFieldRows})) ++differ;
    return differ;
  }
  int DrawnPixelsOfRows(int top, int bottom) const {
    int drawn = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = 0; x < kWidth; ++x)
        if (At({x, y}) != (kBackground & 0xFFFFFF)) ++drawn;
    return drawn;
  }

  ts::SavedShaderFamilyState savedFields;
};

class ParticlesInTwoFields : public TwoFieldFrame, public ::testing::WithParamInterface<const char*> {};

TEST_P(ParticlesInTwoFields, EachBatchDrawsInBothFieldsAlike) {
  gxxParticleEffect_DataDriven effect(GetParam());
  ASSERT_GE(effect.GetPipelineIndex(), 0);
  effect.SetSelfTimed(false);
  effect.SetPosition(0.0f, 0.0f, kDistance);
  effect.GetEffectContext()->activeParticleCount = 200;
  auto* points = reinterpret_cast<float*>(ts::LowArena());
  for (int i = 0; i < 200; ++i) {
    float* p = points + 8 * i;
    p[0] = 2.0f * std::cos(0.0314f * static_cast<float>(i));
    p[1] = 2.0f * std::sin(0.0314f * static_cast<float>(i));
    p[2] = p[4] = p[5] = p[6] = 0.0f;
    p[3] = p[7] = 1.0f;
  }
  effect.SetInputBuffer(points, 2 * 200);
  effect.Play();
  effect.SetTimeStep(0.3f);
  effect.Update();
  effect.Update();
  DrawFields(effect, 0.0f, 0.0f);
  EXPECT_GT(DrawnPixelsOfRows(0, kFieldRows), 0) << "the first field";
  EXPECT_GT(DrawnPixelsOfRows(kFieldRows, kHeight), 0) << "the second field";
  EXPECT_EQ(FieldDifferences(), 0) << "one camera: the fields alike";
}

INSTANTIATE_TEST_SUITE_P(EveryPipeline, ParticlesInTwoFields, ::testing::ValuesIn(ts::kParticlePipelines),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param).substr(7);
                         });

// A ribbon's points lie where its control points put them, in each field through that field's camera: a
// strip across the view 2 units above its centre shows on the first field's rows of that height and, moved
// by camera 2, on the second field's; nowhere between its points.
TEST_F(TwoFieldFrame, ARibbonDrawsThroughItsControlPointsInEachFieldThroughItsCamera) {
  gxxParticleEffect_DataDriven effect("gxxPPP_Ribbon");
  auto* ribbon = dynamic_cast<gxxParticleContext_Ribbon*>(effect.GetContext(gxxParticleEffect::Stage_Primitive));
  ASSERT_NE(ribbon, nullptr);
  for (int k = 0; k < 10; ++k) ribbon->SetControlPoint(k, mlVector3D(-4.5f + static_cast<float>(k), 0.0f, 0.0f));
  effect.SetSelfTimed(false);
  effect.GetEffectContext()->activeParticleCount = 200;
  effect.Play();
  effect.SetTimeStep(0.3f);
  effect.Update();
  effect.Update();
  constexpr float kUp = 2.0f;
  constexpr float kShift = 1.0f;
  DrawFields(effect, kUp, kShift);
  struct Case {
    const char* what;
    float x;  // camera-space x of the point looked at
    bool drawn;
  };
  const Case cases[] = {{"by the first point", -4.4f, true},
                        {"between the points", 0.25f, true},
                        {"by the last point", 4.4f, true},
                        {"past the last point", 6.5f, false},
                        {"before the first", -6.5f, false}};
  for (const Case& c : cases) {
    const std::array<int, 2> first = tsSquareCameraPixel(c.x, kUp, kDistance);
    std::array<int, 2> second = tsSquareCameraPixel(c.x + kShift, kUp, kDistance);
    second[1] += kFieldRows;
    EXPECT_EQ(At(first) != (kBackground & 0xFFFFFF), c.drawn) << c.what << ", first field " << first[0];
    EXPECT_EQ(At(second) != (kBackground & 0xFFFFFF), c.drawn) << c.what << ", second field " << second[0];
  }
  const std::array<int, 2> between = tsSquareCameraPixel(0.25f, kUp, kDistance);
  // A unit below the strip, in either field, nothing is drawn.
  const std::array<int, 2> below = tsSquareCameraPixel(0.25f, kUp - 1.0f, kDistance);
  EXPECT_EQ(At(below), kBackground & 0xFFFFFF);
  EXPECT_EQ(At({below[0], below[1] + kFieldRows}), kBackground & 0xFFFFFF);

  // With the device's dual-field switch off the second field's set-up repeats the first's: one pass, as the
  // scene's own single pass draws, and no copy in the lower half.
  g_gxPS2_easyDualFieldEnabled = false;
  DrawFields(effect, kUp, kShift);
  EXPECT_NE(At(between), kBackground & 0xFFFFFF);
  const std::array<int, 2> shifted = tsSquareCameraPixel(0.25f + kShift, kUp, kDistance);
  EXPECT_EQ(At({shifted[0], shifted[1] + kFieldRows}), kBackground & 0xFFFFFF);
}

INSTANTIATE_TEST_SUITE_P(EveryPipeline, ParticlesHeadless, ::testing::ValuesIn(ts::kParticlePipelines),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param).substr(7);
                         });

// A buffered point draws at its own size, and one of no size (a trail's point never laid, or cleared at the
// origin) draws nothing: 200 points of size 0 leave the frame empty; the same points at size 1 draw, and at
// 0.5 cover less than at 1.
TEST_F(HeadlessDevice, BufferedPointsDrawAtTheirSizeAndPointsOfNoSizeDrawNothing) {
  gxxParticleEffect_DataDriven effect("gxxPPP_BufferColorTableQuad");
  ASSERT_GE(effect.GetPipelineIndex(), 0);
  effect.SetSelfTimed(false);
  effect.GetEffectContext()->activeParticleCount = 200;
  auto* points = reinterpret_cast<float*>(ts::LowArena());
  auto lay = [points](float size) {
    for (int i = 0; i < 200; ++i) {
      float* p = points + 8 * i;
      p[0] = 2.0f * std::cos(0.0314f * static_cast<float>(i));
      p[1] = 2.0f * std::sin(0.0314f * static_cast<float>(i));
      p[2] = p[4] = p[5] = p[6] = 0.0f;
      p[3] = 1.0f;
      p[7] = size;
    }
  };
  effect.SetInputBuffer(points, 2 * 200);
  effect.Play();
  effect.SetTimeStep(0.3f);
  effect.Update();
  effect.Update();
  std::vector<int> covered;
  for (const float size : {0.0f, 1.0f, 0.5f}) {
    lay(size);
    Draw(effect);
    covered.push_back(DrawnPixels());
  }
  EXPECT_EQ(covered[0], 0) << "points of no size";
  EXPECT_GT(covered[1], 10);
  EXPECT_GT(covered[2], 0);
  EXPECT_LT(covered[2], covered[1]);
}

// The device's sprite size correction reaches the pictures: the same particles drawn at twice the
// correction cover about four times the pixels, at half of it about a quarter.
using SizedParticles = HeadlessDevice;

TEST_F(SizedParticles, SpritesAndQuadsScaleWithTheSpriteSizeCorrection) {
  const float saved = g_spriteSizeCorrection;
  for (const char* pipeline : {"gxxPPP_PointEmitterColorTableSprite", "gxxPPP_PointEmitterColorTableQuad"}) {
    SCOPED_TRACE(pipeline);
    gxxParticleEffect_DataDriven effect(pipeline);
    ASSERT_GE(effect.GetPipelineIndex(), 0);
    effect.SetSelfTimed(false);
    effect.SetPosition(0.0f, 0.0f, kDistance);
    effect.GetEffectContext()->activeParticleCount = 40;
    effect.Play();
    effect.SetTimeStep(0.3f);
    effect.Update();
    effect.Update();
    std::vector<int> covered;
    for (const float k : {saved, 2.0f * saved, 0.5f * saved}) {
      g_spriteSizeCorrection = k;
      Draw(effect);
      covered.push_back(DrawnPixels());
    }
    g_spriteSizeCorrection = saved;
    ASSERT_GT(covered[2], 10);
    EXPECT_GT(covered[1], 2 * covered[0]) << covered[0] << " " << covered[1];
    EXPECT_GT(covered[0], 2 * covered[2]) << covered[2] << " " << covered[0];
  }
}

// Primitives take their attributes (texturing) from PRIM, as in the game.
class UntexturedEffect : public HeadlessDevice {
 protected:
  void SetUp() override {
    gxPerformanceManager::SetSwitch(static_cast<gxPerformanceSwitch>(12), true);
    HeadlessDevice::SetUp();
  }
  void TearDown() override {
    HeadlessDevice::TearDown();
    gxPerformanceManager::SetSwitch(static_cast<gxPerformanceSwitch>(12), false);
  }
};

// An effect without a texture of its own draws with the "<NULL>" texture, not with whatever an earlier draw
// left bound on the GS: here a texture of transparent black texels that would hide every particle.
TEST_F(UntexturedEffect, SamplesTheNullTextureNotAnEarlierDrawsTexture) {
  constexpr std::uint32_t kHiddenBlock = 0x3F00;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) platform::gs::WriteLocalPixel(0, kHiddenBlock, 1, x, y, 0);
  constexpr unsigned long kTex0Register = 0x06;
  // TBP0, TBW 1, PSMCT32, 64 x 64, alpha from the texture, modulated.
  const unsigned long tex0 = kHiddenBlock | 1ul << 14 | 6ul << 26 | 6ul << 30 | 1ul << 34;
  device->BeginFrame();
  SetGSRegister(kTex0Register, tex0);
  device->EndFrame();
  device->BeginFrame();
  device->EndFrame();
  ASSERT_EQ(platform::gs::ReadRegister(kTex0Register), tex0);
  constexpr unsigned long kPrmodecontRegister = 0x1A;
  ASSERT_EQ(platform::gs::ReadRegister(kPrmodecontRegister), 1u);

  gxxParticleEffect_DataDriven effect("gxxPPP_Ribbon");
  effect.SetSelfTimed(false);
  effect.SetPosition(0.0f, 0.0f, kDistance);
  effect.GetEffectContext()->activeParticleCount = 200;
  effect.Play();
  effect.SetTimeStep(0.3f);
  effect.Update();
  effect.Update();
  Draw(effect);
  EXPECT_GT(DrawnPixels(), 10);
}

}  // namespace

namespace {

using VertexBufferEffect = HeadlessDevice;

TEST_F(VertexBufferEffect, PointsComeFromTheVertexSetAndMovePointByPoint) {
  tsVertexSet vertices(40, gxVertexSet::kPosition | gxVertexSet::kNormal, *device);
  gxVertexIterator<mlVector3D> positions;
  vertices.LockPosition(gxVertexSet::kAccessWrite, 0, 39, positions);
  for (int i = 0; i < 40; ++i)
    positions[i] = mlVector3D(0.1f * static_cast<float>(i) - 2.0f, 0.05f * static_cast<float>(i % 7), 0.0f);
  vertices.Unlock();
  auto effect = std::make_unique<gxxParticleEffect_VertexBuffer>("gxxPPP_BufferColorTableQuad", &vertices);
  ASSERT_EQ(effect->GetPointCount(), 40);
  EXPECT_EQ(effect->GetEffectContext()->activeParticleCount, 40);
  const mlVector4D* points = effect->GetPoints();
  EXPECT_FLOAT_EQ(points[2 * 5].x, -1.5f);
  EXPECT_EQ(points[2 * 5].w, 1.0f);
  const mlVector3D velocity(1.0f, 2.0f, 3.0f);
  effect->SetPoint(3, mlVector3D(7.0f, 8.0f, 9.0f), 0.5f, &velocity);
  EXPECT_EQ(points[6].x, 7.0f);
  EXPECT_EQ(points[7].w, 0.5f);
  EXPECT_EQ(points[7].y, 2.0f);
  // Outside the points: nothing written (the two spare points past the end stay zero).
  effect->SetPoint(40, mlVector3D(1.0f, 1.0f, 1.0f), 1.0f, nullptr);
  effect->SetPoint(-1, mlVector3D(1.0f, 1.0f, 1.0f), 1.0f, nullptr);
  EXPECT_EQ(points[80].x, 0.0f);
  // A list in flight may still read the points: they wait for the deferred frees. (Test programs run without
  // the engine heap, so these points are not memory the DMA model lets a list read: the drawing of buffered
  // points is shown above from low memory.)
  const int waiting = device->GetDeferredFreeCount(0) + device->GetDeferredFreeCount(1);
  effect.reset();
  EXPECT_EQ(device->GetDeferredFreeCount(0) + device->GetDeferredFreeCount(1), waiting + 1);
}

TEST_F(VertexBufferEffect, WithoutAVertexSetThereIsNoBufferToWrite) {
  gxxParticleEffect_VertexBuffer effect("gxxPPP_BufferColorTableQuad", nullptr);
  EXPECT_EQ(effect.GetPoints(), nullptr);
  effect.SetPoint(0, mlVector3D(1.0f, 1.0f, 1.0f), 1.0f, nullptr);
  EXPECT_EQ(effect.GetPointCount(), 0);
}

}  // namespace
