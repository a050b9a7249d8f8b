/*
 * Checks the constant blocks that particle contexts write for emitters, buffers, fields and
 * trails, and the spline classes behind the trails. A context is created by name, the drawn effect
 * supplies settings and time, and constructing a ts::Block makes the context write its values,
 * which F reads as floats and W as raw words by quadword and word. A block is a snapshot, so a
 * test builds a new one after changing settings. Words a context leaves alone keep a filler value,
 * which shows where its writing stops.
 */
#include "foundation/maths/ML_Vector3D.h"
#include "graphics/effects/GX_ContextManager.h"
#include "graphics/effects/GX_ParticleContext_PhysicsBufferRandomTime.h"
#include "graphics/effects/GX_ParticleContext_PhysicsCubeEmitter.h"
#include "graphics/effects/GX_ParticleContext_PhysicsField.h"
#include "graphics/effects/GX_ParticleContext_PhysicsPointEmitter.h"
#include "graphics/effects/GX_ParticleContext_PhysicsSpiralEmitter.h"
#include "graphics/effects/GX_ParticleContext_SplineEmitter.h"
#include "graphics/effects/GX_ParticleContext_SplinePointTrailEmitter.h"
#include "graphics/effects/GX_ParticleContext_TrailEmitter.h"
#include "graphics/effects/GX_ParticleDrawState.h"
#include "graphics/scene/GX_Camera.h"
#include "tests/support/TS_ParticleBlocks.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class EmitterBlocks : public ::testing::Test {
 protected:
  // The wind is a global, so a value set by one test would otherwise leak into the accelerations
  // of the next.
  void TearDown() override { g_gmWeatherManager_windVelocity = mlVector3D(0.0f, 0.0f, 0.0f); }

  // Creates a context through the manager's name lookup and hands ownership to the caller. The
  // cast is unchecked, so T has to be the class that the name stands for.
  template <typename T>
  static std::unique_ptr<T> Make(const char* name) {
    return std::unique_ptr<T>(static_cast<T*>(gxxContextManager::CreateContext(name)));
  }

  // Declared before drawn, so the particle system is built first and destroyed last.
  ts::ParticleSystem system;
  ts::DrawnEffect drawn{"gxxPPP_PointEmitterColorTableQuad"};
};

TEST_F(EmitterBlocks, AccelerationTakesTheWindOnlyAsFarAsTheWeatherVelocitySays) {
  auto emitter = Make<gxxParticleContext_PhysicsPointEmitter>("gxxParticleContext_PhysicsPointEmitter");
  const float acceleration[4] = {1.0f, -2.0f, 3.0f, 0.0f};
  emitter->SetVariableData(0, acceleration, gxxContextMemberType_Vector3D);
  g_gmWeatherManager_windVelocity = mlVector3D(10.0f, 20.0f, 30.0f);
  drawn.Settings().lifetime = 2.0f;
  const ts::Block still(*emitter);
  EXPECT_EQ(still.F(0, 0), 1.0f);
  EXPECT_EQ(still.F(0, 1), -2.0f);
  EXPECT_EQ(still.F(0, 2), 3.0f);
  EXPECT_EQ(still.F(0, 3), 2.0f);  // the lifetime
  // Half of the wind (10, 20, 30) is now added to the acceleration: x becomes 1 + 5 = 6 and z
  // becomes 3 + 15 = 18. In the first block, with this setting untouched, the wind had no effect.
  drawn.Settings().weatherManagerVelocity = 0.5f;
  const ts::Block windy(*emitter);
  EXPECT_EQ(windy.F(0, 0), 6.0f);
  EXPECT_EQ(windy.F(0, 2), 18.0f);
  EXPECT_EQ(windy.F(1, 3), -1.0f);  // minus the birth period
  EXPECT_EQ(windy.F(2, 3), 1.0f);
  EXPECT_FLOAT_EQ(windy.F(3, 0), 1.5056714f);
  EXPECT_FLOAT_EQ(windy.F(4, 3), 1.1992160f);
}

TEST_F(EmitterBlocks, SampleTimesStepBackWhilePlayingAndStandStillOtherwise) {
  auto emitter = Make<gxxParticleContext_PhysicsPointEmitter>("gxxParticleContext_PhysicsPointEmitter");
  drawn.Settings().lifetime = 2.0f;
  // 0.4 seconds over a lifetime of 2 is 0.2. The four samples go back by half a step each: 0.2,
  // 0.1, 0, -0.1. The last is not clamped at zero.
  drawn.PlayFor(0.4f);  // time 0.2, step 0.2 in lifetimes
  const ts::Block playing(*emitter);
  EXPECT_FLOAT_EQ(playing.F(5, 0), 0.2f);
  EXPECT_FLOAT_EQ(playing.F(5, 1), 0.1f);
  EXPECT_FLOAT_EQ(playing.F(5, 2), 0.0f);
  EXPECT_FLOAT_EQ(playing.F(5, 3), -0.1f);
  for (const int state : {gxxParticleEffect::State_Paused, gxxParticleEffect::State_Stopped}) {
    drawn.effect->SetState(state);
    const ts::Block still(*emitter);
    // Without playing there is no step to go back by, so all four samples equal the current time.
    for (int word = 0; word < 4; ++word) EXPECT_FLOAT_EQ(still.F(5, word), 0.2f) << state;
  }
}

// The derived emitters put their own data at quadword 6 and after, behind the values of the point
// emitter tested above.
TEST_F(EmitterBlocks, DerivedEmittersAddTheirQuadwords) {
  auto spline = Make<gxxParticleContext_SplineEmitter>("gxxParticleContext_SplineEmitter");
  const ts::Block points(*spline);
  const float expected[4][3] = {{1, 1, 1}, {3, 9, 2.5f}, {6, 4, 7}, {10, 10, 10}};
  for (int i = 0; i < 4; ++i) {
    for (int k = 0; k < 3; ++k) EXPECT_EQ(points.F(6 + i, k), expected[i][k]);
    EXPECT_EQ(points.F(6 + i, 3), 0.0f);
  }
  auto trail = Make<gxxParticleContext_SplinePointTrailEmitter>("gxxParticleContext_SplinePointTrailEmitter");
  const ts::Block trailPoints(*trail);
  // This trail emitter has its own value in the last word of quadword 5, while its control points
  // still end at quadword 9.
  EXPECT_FLOAT_EQ(trailPoints.F(5, 3), 0.01f);
  EXPECT_EQ(trailPoints.F(9, 1), 10.0f);
  auto cube = Make<gxxParticleContext_PhysicsCubeEmitter>("gxxParticleContext_PhysicsCubeEmitter");
  const ts::Block cubeBlock(*cube);
  EXPECT_FLOAT_EQ(cubeBlock.F(6, 0), 0.5f);
  EXPECT_FLOAT_EQ(cubeBlock.F(6, 2), 0.2f);
  // Only three words of this quadword are written; the filler in the fourth proves it.
  EXPECT_EQ(cubeBlock.W(6, 3), ts::Block::kUntouched);
  auto spiral = Make<gxxParticleContext_PhysicsSpiralEmitter>("gxxParticleContext_PhysicsSpiralEmitter");
  const ts::Block spiralBlock(*spiral);
  // The reordering moves the last component, 1, into word 1.
  EXPECT_EQ(spiralBlock.F(6, 1), 1.0f);  // (c, d, a, b) of (0, 0, 0, 1)
  // The two values are 4 pi and pi.
  EXPECT_FLOAT_EQ(spiralBlock.F(8, 0), 12.566371f);
  EXPECT_FLOAT_EQ(spiralBlock.F(8, 2), 3.1415927f);
  EXPECT_FLOAT_EQ(spiralBlock.F(9, 2), 5.0f);
}

TEST_F(EmitterBlocks, BufferContextsGiveTheTimeAndHalfAStepOn) {
  auto buffer = Make<gxxParticleContext_PhysicsBufferRandomTime>("gxxParticleContext_PhysicsBufferRandomTime");
  EXPECT_EQ(buffer->GetInputParticleSize(), 2);
  drawn.PlayFor(0.5f);
  const ts::Block block(*buffer);
  EXPECT_FLOAT_EQ(block.F(0, 0), 0.5f);
  // The time is 0.5 and the step is 0.5 too, so half a step on gives 0.5 + 0.25 = 0.75.
  EXPECT_FLOAT_EQ(block.F(0, 1), 0.75f);
  EXPECT_EQ(block.W(0, 2), ts::Block::kUntouched);
  EXPECT_FLOAT_EQ(block.F(1, 3), 1.3112310f);
  EXPECT_FLOAT_EQ(block.F(2, 1), 1.1240323f);
}

TEST_F(EmitterBlocks, FieldBoxCoversTheViewAndCentresTheWrappedOffset) {
  gxCamera camera;
  // At 90 degrees the view reaches as far to each side as it does ahead: a depth of 20 along x
  // gives -20 to 20 in y.
  camera.SetFieldOfView(90.0f);
  mlVector3D low;
  mlVector3D high;
  gxxParticleContext_PhysicsField::CalculateBoundingBox(&camera, low, high);
  EXPECT_NEAR(low.x, 0.0f, 1e-4f);
  EXPECT_NEAR(low.y, -20.0f, 0.01f);
  EXPECT_NEAR(low.z, -20.0f, 0.01f);
  EXPECT_NEAR(high.x, 20.0f, 1e-4f);
  EXPECT_NEAR(high.y, 20.0f, 0.01f);
  gxxParticleContext_PhysicsField::CalculateBoundingBox(nullptr, low, high);
  EXPECT_EQ(high.x, 0.0f);
  // Without a camera the box is empty and the offset is minus the effect's place.
  auto field = Make<gxxParticleContext_PhysicsField>("gxxParticleContext_PhysicsField");
  // The effect's z of 5 lowers the offset by 0.2, while x, at 0, keeps the full 65536.5. Floats of
  // this size are 1/128 apart, so the 0.2 survives only roughly.
  drawn.effect->SetPosition(0.0f, 0.0f, 5.0f);
  const ts::Block block(*field);
  EXPECT_FLOAT_EQ(block.F(0, 0), 65536.5f);
  EXPECT_FLOAT_EQ(block.F(0, 2), 65536.5f - 0.2f);
  EXPECT_EQ(block.F(5, 2), block.F(0, 2));
  EXPECT_EQ(block.F(1, 3), 0.5f);
}

TEST_F(EmitterBlocks, TrailEmitterAddsAPointEveryTenthOfALifetime) {
  auto trail = Make<gxxParticleContext_TrailEmitter>("gxxParticleContext_TrailEmitter");
  drawn.effect->SetPosition(4.0f, 0.0f, 0.0f);
  drawn.effect->Play();
  drawn.effect->SetTimeStep(0.06f);
  // Building a block advances the trail as well as writing it, so each one counts as a frame of
  // 0.06 and the number of blocks matters.
  const ts::Block restart(*trail);  // the restart puts every point at the effect and starts a point
  EXPECT_EQ(trail->GetTrail().GetHead(), 1);
  EXPECT_NEAR(trail->GetTrail().GetPoint(7).x, 4.0f, 20.0f * 0.06f);  // at most one step of wind away
  EXPECT_EQ(restart.F(7, 0), 0.0f);                                   // no particles drawn yet: no division by zero
  // From here the effect has a particle count, which the blocks below divide by.
  drawn.Draw();
  int heads[4];
  for (int& head : heads) {
    const ts::Block next(*trail);
    head = trail->GetTrail().GetHead();
    EXPECT_FLOAT_EQ(next.F(7, 0), 10.0f / 100.0f);  // 10 / N with the effect's 100 particles
  }
  EXPECT_EQ(heads[0], 1);  // 0.06 since the last point
  EXPECT_EQ(heads[1], 2);  // 0.12, more than a tenth
  EXPECT_EQ(heads[2], 2);
  // Two steps of 0.06 are needed to pass a tenth, so the head moves on every second block.
  EXPECT_EQ(heads[3], 3);
}

TEST_F(EmitterBlocks, TrailEmitterWritesNothingWithoutAnEffectBeingDrawn) {
  auto trail = Make<gxxParticleContext_TrailEmitter>("gxxParticleContext_TrailEmitter");
  // With no current effect the context has to return before its first write; the first and the
  // last word checked both still hold the filler.
  gxxParticleManager::s_instance->SetCurrentEffect(nullptr);
  const ts::Block block(*trail);
  EXPECT_EQ(block.W(0, 0), ts::Block::kUntouched);
  EXPECT_EQ(block.W(35, 3), ts::Block::kUntouched);
}

TEST(SplineTrail, ResetPutsEveryPointAtThePlaceAndCopiesRepeatTheEnds) {
  gxxPPP_SplineTrail trail;
  trail.Reset(mlVector3D(1.0f, 2.0f, 3.0f));
  EXPECT_EQ(trail.GetPointCount(), 10);
  // Room for the ten points and four more for the repeated ends. After Reset the points are all
  // alike, so one loop can check the whole array.
  mlVector4D points[14];
  mlVector4D colours[14];
  trail.CopyControlPoints(points, colours);
  for (const mlVector4D& p : points) {
    EXPECT_EQ(p.x, 1.0f);
    EXPECT_EQ(p.z, 3.0f);
  }
  EXPECT_EQ(colours[0].x, 1.0f);
  gxxPPP_Spline spline;
  EXPECT_EQ(spline.GetPointCount(), 4);
  // Indices outside the spline's range, here 10 and -1, are ignored and leave the count alone.
  spline.SetPoint(10, mlVector3D(1.0f, 1.0f, 1.0f));
  spline.SetPoint(-1, mlVector3D(1.0f, 1.0f, 1.0f));
  EXPECT_EQ(spline.GetPointCount(), 4);
  // Setting a valid index past the end raises the count to that index plus one, from 4 to 7, which
  // also brings in points 4 and 5 although they were not set here.
  spline.SetPoint(6, mlVector3D(9.0f, 9.0f, 9.0f));
  EXPECT_EQ(spline.GetPointCount(), 7);
}

}  // namespace
