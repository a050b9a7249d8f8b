/*
 * Checks channels that animate effects inside an effect group: plain effects, particle emitters
 * and ballistic emitters. A channel finds its effect by node name and index when it binds; after
 * that a frame is a reset to the neutral values followed by one application at a time and a
 * weight. The writes go to the node's own copy of the group, which an instanced node gets by
 * cloning, and leave the prototype alone. Further tests need no node and cover what channels do
 * with their splines: transform, reduce, copy, write and read. A test that binds a channel also
 * releases the binding's extra data.
 */
#include "animation/AN_AnimationEffect.h"

#include "animation/AN_AnimationEmitter.h"
#include "animation/AN_AnimationEmitterBallistic.h"
#include "foundation/maths/ML_Transform.h"
#include "graphics/effects/GX_EffectGroup.h"
#include "graphics/effects/GX_ParticleEmitterBallistic.h"
#include "tests/support/TS_ChannelNode.h"
#include "tests/support/TS_GraphicsLibrary.h"
#include "tests/support/TS_Maths.h"
#include "tests/support/TS_TestEffect.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using an_test::ChannelNode;
using an_test::ConstantSpline;
using an_test::MakeSpline;

// The group's effects, by index.
enum : int { kPlainEffect = 0, kEmitter = 1, kBallistic = 2 };

const mlVector3D kRestPosition(1.0f, 2.0f, 3.0f);
// The alpha of 0.5 tells a kept colour from one that a channel has written, which gets alpha 1.
const gxColor kRestColour(0.2f, 0.4f, 0.6f, 0.5f);
const mlVector3D kRestVelocity(0.0f, 1.0f, 0.0f);
const mlVector3D kRestAcceleration(0.0f, -10.0f, 0.0f);

// Position (1, 2, 3), radius 2, colour (0.2, 0.4, 0.6, 0.5), shown.
void SetRest(gxxEffectBase& effect) {
  effect.SetPosition(kRestPosition);
  effect.SetRadius(2.0f);
  effect.SetColor(kRestColour);
}

// A prototype "Torch" group holding a plain effect, an emitter and a ballistic emitter (spread 1), and an
// actor node of copied mode holding its own copy of the group.
class EffectChannelTest : public ::testing::Test {
 protected:
  EffectChannelTest() {
    auto* plain = new ts::TestEffect;
    auto* emitter = new gxxParticleEmitterBase;
    auto* ballistic = new gxxParticleEmitterBallistic;
    // A braced list in a range loop needs one common type, hence the casts to the base. The order
    // in which the effects are added fixes their indices in the group.
    for (gxxEffectBase* effect : {static_cast<gxxEffectBase*>(plain), static_cast<gxxEffectBase*>(emitter),
                                  static_cast<gxxEffectBase*>(ballistic)}) {
      SetRest(*effect);
      prototype.AddEffect(effect);
    }
    emitter->SetReleaseVelocity(kRestVelocity);
    ballistic->SetReleaseVelocity(kRestVelocity);
    ballistic->SetReleaseVelocitySpread(1.0f);
    ballistic->SetAcceleration(kRestAcceleration);
    // Cloned last, so that the node's copy starts with the same values, and the same effects at
    // the same indices, as the prototype.
    own.reset(static_cast<gxxEffectGroup*>(prototype.Clone()));
  }

  // One frame of a channel bound last frame: the reset, then the application.
  static void Frame(anAnimationChannel& channel, ChannelNode& node, float time, float weight = 1.0f) {
    // The reset takes back the previous application. Without it a weighted step would start from a
    // value that has already moved, and the effect would drift from frame to frame.
    channel.ResetNode(&node.instance);
    channel.ApplyToNode(&node.instance, time, weight);
  }
  gxxEffectBase& Own(int index) const { return *own->GetEffect(index); }
  gxxParticleEmitterBallistic& OwnBallistic() const {
    // The downcast is unchecked and holds because the clone keeps the prototype's order of
    // effects.
    return static_cast<gxxParticleEmitterBallistic&>(Own(kBallistic));
  }

  // Declared first, so it is set up before the groups and outlives them.
  ts::GraphicsLibrary library;
  gxxEffectGroup prototype;
  std::unique_ptr<gxxEffectGroup> own;
  ChannelNode node{"Torch", &prototype, nullptr};

  // The node member is constructed before the constructor's body fills the clone, so the node gets
  // its scene node only here.
  void SetUp() override { node.data.sceneNode = own.get(); }
};

template <class Channel>
std::unique_ptr<Channel> MakeChannel(int index) {
  auto channel = std::make_unique<Channel>();
  // Binding compares this name with the node's and needs an index inside the group; a channel that
  // misses either doesn't bind.
  channel->SetName(qorString("Torch"));
  channel->effectIndex = index;
  return channel;
}

void ExpectAtRest(const gxxEffectBase& effect) {
  EXPECT_TRUE(ts::VectorNear(effect.GetPosition(), kRestPosition, 1e-5f));
  EXPECT_FLOAT_EQ(effect.GetRadius(), 2.0f);
  // Compared whole, alpha included: a channel that wrote the colour would leave alpha 1 behind.
  EXPECT_EQ(effect.GetColor(), kRestColour);
  EXPECT_FALSE(effect.IsHidden());
}

TEST_F(EffectChannelTest, ChannelsWithoutSplinesBindAndChangeNothing) {
  struct Case {
    const char* type;
    int index;
  } const cases[] = {
      {"anAnimationEffect", kPlainEffect},
      {"anAnimationEmitter", kEmitter},
      {"anAnimationEmitterBallistic", kBallistic},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    std::unique_ptr<anAnimationChannel> channel(anAnimationChannel::GetNewChannel(qorString(c.type)));
    ASSERT_NE(channel, nullptr);
    channel->SetName(qorString("Torch"));
    // All three types are effect channels, so the cast holds and the index means the same for
    // each.
    static_cast<anAnimationEffect&>(*channel).effectIndex = c.index;
    EXPECT_FLOAT_EQ(channel->GetLength(), 0.0f);
    ASSERT_TRUE(node.Bind(*channel));
    // With a weight of 0.5, a property scaled or blended without a spline would leave its rest
    // value and be noticed.
    Frame(*channel, node, 0.5f, 0.5f);
    ExpectAtRest(Own(c.index));
    // The plain effect is no emitter, so the cast is valid for the other two indices only.
    if (c.index != kPlainEffect) {
      const auto& emitter = static_cast<const gxxParticleEmitterBase&>(Own(c.index));
      EXPECT_TRUE(ts::VectorNear(emitter.GetReleaseVelocity(), kRestVelocity, 1e-5f));
      EXPECT_TRUE(emitter.IsReleaseEnabled());
    }
    // Checked for each type, since the ballistic emitter has to stay untouched by channels bound
    // to its neighbours too.
    EXPECT_FLOAT_EQ(OwnBallistic().GetReleaseVelocitySpread(), 1.0f);
    // Releasing the binding clears the pointer, so the next case starts from an unbound node.
    channel->DeleteExtraInstanceData(node.instance);
    EXPECT_EQ(node.instance.extraData, nullptr);
  }
}

TEST_F(EffectChannelTest, EffectStepsFollowTheSplineFromTheNeutralValues) {
  // Each case gives the channel one spline and checks the effect after each frame. Colour ignores
  // the weight: it is written in full even at 0.5, with its components held to 0..1. Radius is a
  // factor on the neutral 2 that the weight blends from one: 2 * (1 + (3 - 1) * 0.5) = 4, and 6 at
  // full weight.
  struct Case {
    const char* what;
    std::function<void(anAnimationEffect&)> give;
    float weight;
    std::function<void(const gxxEffectBase&)> expect;
  } const cases[] = {
      {"colour clamped, alpha 1",
       [](anAnimationEffect& c) { c.SetColorSpline(ConstantSpline(mlVector3D(1.5f, -0.2f, 0.5f))); }, 0.5f,
       [](const gxxEffectBase& e) { EXPECT_EQ(e.GetColor(), gxColor(1.0f, 0.0f, 0.5f, 1.0f)); }},
      {"visibility 0.5 hides", [](anAnimationEffect& c) { c.SetVisibilitySpline(ConstantSpline(0.5f)); }, 1.0f,
       [](const gxxEffectBase& e) { EXPECT_TRUE(e.IsHidden()); }},
      {"visibility above 0.5 shows", [](anAnimationEffect& c) { c.SetVisibilitySpline(ConstantSpline(0.51f)); }, 1.0f,
       [](const gxxEffectBase& e) { EXPECT_FALSE(e.IsHidden()); }},
      {"radius 3 at weight 0.5 doubles", [](anAnimationEffect& c) { c.SetRadiusSpline(ConstantSpline(3.0f)); }, 0.5f,
       [](const gxxEffectBase& e) { EXPECT_FLOAT_EQ(e.GetRadius(), 4.0f); }},
      {"radius at full weight", [](anAnimationEffect& c) { c.SetRadiusSpline(ConstantSpline(3.0f)); }, 1.0f,
       [](const gxxEffectBase& e) { EXPECT_FLOAT_EQ(e.GetRadius(), 6.0f); }},
      {"position at weight 0 stays",
       [](anAnimationEffect& c) { c.SetPositionSpline(ConstantSpline(mlVector3D(4.0f, 0.0f, -2.0f))); }, 0.0f,
       [](const gxxEffectBase& e) { EXPECT_TRUE(ts::VectorNear(e.GetPosition(), kRestPosition, 1e-5f)); }},
      {"position weighted offset",
       [](anAnimationEffect& c) { c.SetPositionSpline(ConstantSpline(mlVector3D(4.0f, 0.0f, -2.0f))); }, 0.5f,
       [](const gxxEffectBase& e) {
         // Position is an offset, so this is (1, 2, 3) plus half of (4, 0, -2).
         EXPECT_TRUE(ts::VectorNear(e.GetPosition(), mlVector3D(3.0f, 2.0f, 2.0f), 1e-5f));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto channel = MakeChannel<anAnimationEffect>(kPlainEffect);
    c.give(*channel);
    ASSERT_TRUE(node.Bind(*channel));
    // Frames repeat from the neutral values: nothing builds up from one to the next.
    for (int frame = 0; frame < 3; ++frame) {
      Frame(*channel, node, 0.5f, c.weight);
      c.expect(Own(kPlainEffect));
    }
    // The prototype holds the rest values, so an application must not write to it.
    EXPECT_TRUE(ts::VectorNear(prototype.GetEffect(kPlainEffect)->GetPosition(), kRestPosition, 1e-5f));
    EXPECT_EQ(prototype.GetEffect(kPlainEffect)->GetColor(), kRestColour);
    // The reset takes the animated properties back.
    channel->ResetNode(&node.instance);
    ExpectAtRest(Own(kPlainEffect));
    channel->DeleteExtraInstanceData(node.instance);
  }
}

TEST_F(EffectChannelTest, TheFirstFrameAfterBindingStartsFromTheNeutralVisibility) {
  // A channel's first application comes before any reset of it.
  for (const bool hiddenAtRest : {false, true}) {
    SCOPED_TRACE(hiddenAtRest);
    // Prototype and copy change together, so the neutral state and the node's actual state agree
    // when the channel binds.
    prototype.GetEffect(kPlainEffect)->SetHidden(hiddenAtRest);
    Own(kPlainEffect).SetHidden(hiddenAtRest);
    auto channel = MakeChannel<anAnimationEffect>(kPlainEffect);
    channel->visibilityLevel = -7.0f;  // left over from other bindings
    channel->SetVisibilitySpline(ConstantSpline(1.0f));
    ASSERT_TRUE(node.Bind(*channel));
    // No reset has run yet, so the binding has to provide the level to start from; the stale -7
    // must not reach the result.
    channel->ApplyToNode(&node.instance, 0.0f, 1.0f);
    EXPECT_FALSE(Own(kPlainEffect).IsHidden());
    channel->DeleteExtraInstanceData(node.instance);
  }
}

TEST_F(EffectChannelTest, EmitterReleaseVelocityIsReplacedAndPutBack) {
  for (const int index : {kEmitter, kBallistic}) {
    SCOPED_TRACE(index);
    // Both channels are held through the emitter type, since the ballistic one inherits the
    // release velocity and must treat it the same way.
    std::unique_ptr<anAnimationEmitter> channel =
        index == kEmitter ? MakeChannel<anAnimationEmitter>(index) : MakeChannel<anAnimationEmitterBallistic>(index);
    channel->SetReleaseVelocitySpline(ConstantSpline(mlVector3D(2.0f, 0.0f, 4.0f)));
    ASSERT_TRUE(node.Bind(*channel));
    Frame(*channel, node, 0.0f, 0.5f);
    const auto& emitter = static_cast<const gxxParticleEmitterBase&>(Own(index));
    // The velocity becomes the spline's value times the weight, (2, 0, 4) * 0.5. Nothing of the
    // neutral (0, 1, 0) is mixed in, as the zero in y shows.
    EXPECT_TRUE(ts::VectorNear(emitter.GetReleaseVelocity(), mlVector3D(1.0f, 0.0f, 2.0f), 1e-5f));
    channel->ResetNode(&node.instance);
    EXPECT_TRUE(ts::VectorNear(emitter.GetReleaseVelocity(), kRestVelocity, 1e-5f));
    channel->DeleteExtraInstanceData(node.instance);
  }
}

TEST_F(EffectChannelTest, BallisticSpreadAndAccelerationMoveFromTheNeutralByTheWeight) {
  auto channel = MakeChannel<anAnimationEmitterBallistic>(kBallistic);
  channel->SetReleaseVelocitySpreadSpline(ConstantSpline(3.0f));
  channel->SetAccelerationSpline(ConstantSpline(mlVector3D(2.0f, -20.0f, 0.0f)));
  ASSERT_TRUE(node.Bind(*channel));
  for (int frame = 0; frame < 2; ++frame) {
    Frame(*channel, node, 0.0f, 0.5f);
    // Here the weight moves from the neutral value towards the spline's: spread 1 + (3 - 1) * 0.5
    // = 2, and acceleration halfway from (0, -10, 0) to (2, -20, 0). This differs from a position
    // spline, whose value is added as an offset, and from the release velocity, which drops the
    // neutral value.
    EXPECT_FLOAT_EQ(OwnBallistic().GetReleaseVelocitySpread(), 2.0f);
    EXPECT_TRUE(ts::VectorNear(OwnBallistic().GetAcceleration(), mlVector3D(1.0f, -15.0f, 0.0f), 1e-5f));
  }
  channel->ResetNode(&node.instance);
  EXPECT_FLOAT_EQ(OwnBallistic().GetReleaseVelocitySpread(), 1.0f);
  EXPECT_TRUE(ts::VectorNear(OwnBallistic().GetAcceleration(), kRestAcceleration, 1e-5f));
  channel->DeleteExtraInstanceData(node.instance);
}

TEST_F(EffectChannelTest, BallisticVisibilitySwitchesReleaseWhileParticlesStayDrawn) {
  // The time step is a static that effects share, so the old value is kept and put back at the
  // end.
  const float savedStep = gxxEffectBase::s_timeStep;
  gxxEffectBase::s_timeStep = 0.1f;
  gxxEffectBase::s_isRootLevel = true;
  gxxParticleEmitterBallistic& emitter = OwnBallistic();
  emitter.SetParticleCapacity(16);
  // Ten a second at steps of 0.1 is about one particle per update. The two steps that release stay
  // far below the capacity of 16, so the cursor can't come round to where it stood.
  emitter.SetReleaseRate(10.0f);
  emitter.SetParticleLife(10.0f);
  auto channel = MakeChannel<anAnimationEmitterBallistic>(kBallistic);
  // Shown until 1 s, gone until 2 s, then back at 0.8.
  channel->SetVisibilitySpline(MakeSpline<float>({0.0f, 1.0f, 2.0f}, {1.0f, 0.0f, 0.8f}, "Constant"));
  ASSERT_TRUE(node.Bind(*channel));
  struct Step {
    float time;
    bool releases;
  } const steps[] = {{0.5f, true}, {1.5f, false}, {1.7f, false}, {2.5f, true}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.time);
    Frame(*channel, node, step.time);
    EXPECT_EQ(emitter.IsReleaseEnabled(), step.releases);
    // The effect itself is never hidden: what was released goes on drawing.
    EXPECT_FALSE(emitter.IsHidden());
    // The cursor moves on when a particle is released, so comparing it across the update shows
    // whether one was. The channel must be applied before this update, because the release switch
    // it sets governs it.
    const int before = emitter.GetReleaseCursor();
    emitter.Update();
    EXPECT_EQ(emitter.GetReleaseCursor() != before, step.releases);
    // With a life of 10 and four steps of 0.1, a released particle stays far from its end
    // throughout the test.
    EXPECT_LT(emitter.GetParticles()[0].age, 1.0f);
  }
  channel->DeleteExtraInstanceData(node.instance);
  gxxEffectBase::s_timeStep = savedStep;
}

TEST_F(EffectChannelTest, BindsOnlyToAnEffectOfItsKindInAnEffectGroup) {
  // A bare scene node in place of a group: its name matches, but there are no effects in it to
  // choose from.
  gxSceneNode notAGroup;
  ChannelNode plainNode("Torch", &notAGroup, &notAGroup);
  ChannelNode otherName("Hand", &prototype, own.get());
  struct Case {
    const char* what;
    // Channels are held by move-only pointers, so the table is built in place and walked by
    // reference.
    std::unique_ptr<anAnimationEffect> channel;
    ChannelNode* target;
    bool binds;
  } cases[] = {
      {"any effect", MakeChannel<anAnimationEffect>(kBallistic), &node, true},
      {"emitter on a ballistic emitter", MakeChannel<anAnimationEmitter>(kBallistic), &node, true},
      {"not an effect group", MakeChannel<anAnimationEffect>(kPlainEffect), &plainNode, false},
      {"other name", MakeChannel<anAnimationEffect>(kPlainEffect), &otherName, false},
      {"index below the group", MakeChannel<anAnimationEffect>(-1), &node, false},
      {"index past the group", MakeChannel<anAnimationEffect>(3), &node, false},
      {"emitter on a plain effect", MakeChannel<anAnimationEmitter>(kPlainEffect), &node, false},
      {"ballistic on a plain emitter", MakeChannel<anAnimationEmitterBallistic>(kEmitter), &node, false},
  };
  // Valid indices are 0 to 2. The channel's kind may be more general than the effect, as with an
  // emitter channel on a ballistic emitter, but not more special.
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.target->Bind(*c.channel), c.binds);
    // Extra data exists exactly where the bind succeeded, so a failed one leaves nothing half
    // built.
    EXPECT_EQ(c.target->instance.extraData != nullptr, c.binds);
    // Also called after failed binds, where the extra data is null.
    c.channel->DeleteExtraInstanceData(c.target->instance);
  }
}

TEST_F(EffectChannelTest, AnInstancedNodeGetsOneCloneOfTheGroup) {
  gxSceneNode parent;
  // With a parent on the prototype, the check below that the clone has none means something:
  // cloning must not hang the copy into the prototype's scene.
  prototype.SetParent(&parent, gxSceneNode::kLastChild);
  ChannelNode instanced("Torch", &prototype, nullptr);
  auto colour = MakeChannel<anAnimationEffect>(kPlainEffect);
  colour->SetColorSpline(ConstantSpline(mlVector3D(1.0f, 1.0f, 0.0f)));
  ASSERT_TRUE(instanced.Bind(*colour));
  // The bind has filled in the node's scene node, which was null until now.
  auto* clone = dynamic_cast<gxxEffectGroup*>(instanced.data.sceneNode);
  ASSERT_NE(clone, nullptr);
  EXPECT_NE(clone, &prototype);
  EXPECT_EQ(clone->GetParent(), nullptr);
  EXPECT_EQ(clone->GetEffectCount(), 3);
  // A second channel on the node reuses the clone.
  auto release = MakeChannel<anAnimationEmitterBallistic>(kBallistic);
  // The first channel's binding lives in the node's own instance, so the second channel needs a
  // separate one for the same node data.
  anStreamChannelInstance second;
  ASSERT_TRUE(release->TestAndBuildInstance(second, &instanced.data, nullptr));
  EXPECT_EQ(instanced.data.sceneNode, clone);
  // The second binding has to point into the clone as well; otherwise the two channels would write
  // to different groups.
  EXPECT_EQ(static_cast<anAnimationEffect::InstanceEffects*>(second.extraData)->instanceEffect,
            clone->GetEffect(kBallistic));
  // The clone is written; the prototype's effect is not.
  Frame(*colour, instanced, 0.0f);
  EXPECT_EQ(clone->GetEffect(kPlainEffect)->GetColor(), gxColor(1.0f, 1.0f, 0.0f, 1.0f));
  EXPECT_EQ(prototype.GetEffect(kPlainEffect)->GetColor(), kRestColour);
  // Both bindings refer to effects in the clone, so they are released before it is deleted. There
  // is no actor here, so the test deletes the clone itself.
  colour->DeleteExtraInstanceData(instanced.instance);
  release->DeleteExtraInstanceData(second);
  delete clone;
  // A scene node owns its children, and the prototype is a member of the fixture. It is detached
  // here so that the local parent doesn't delete it on leaving the test.
  prototype.SetParent(nullptr, 0);
}

TEST(EffectChannelTransform, PositionsScaleAndTurnWhileDirectionsOnlyTurn) {
  // A quarter turn about z (the engine's own sine and cosine), scale 2, moved by (10, 0, 0).
  mlTransform transform;
  transform.SetRotation(mlQuaternion(mlVector3D(0.0f, 0.0f, 1.0f), ts::kPi / 2));
  transform.SetScale(2.0f);
  transform.SetTranslation(mlVector3D(10.0f, 0.0f, 0.0f));
  anAnimationEmitterBallistic channel;
  channel.SetPositionSpline(ConstantSpline(mlVector3D(1.0f, 0.0f, 0.0f)));
  channel.SetReleaseVelocitySpline(ConstantSpline(mlVector3D(1.0f, 0.0f, 0.0f)));
  channel.SetAccelerationSpline(ConstantSpline(mlVector3D(0.0f, 1.0f, 0.0f)));
  channel.TransformCoordinates(transform);
  // (1, 0, 0) doubles and turns into (0, 2, 0). The move by 10 is left out, because the spline
  // holds an offset from the neutral position and not a place.
  EXPECT_TRUE(ts::VectorNear(channel.positionSpline->GetDataSlow(0.0f), mlVector3D(0.0f, 2.0f, 0.0f), 1e-3f));
  // Velocity and acceleration keep their length of 1 in spite of the scale of 2; only the quarter
  // turn shows, x to y and y to -x.
  EXPECT_TRUE(ts::VectorNear(channel.releaseVelocitySpline->GetDataSlow(0.0f), mlVector3D(0.0f, 1.0f, 0.0f), 1e-3f));
  EXPECT_TRUE(ts::VectorNear(channel.accelerationSpline->GetDataSlow(0.0f), mlVector3D(-1.0f, 0.0f, 0.0f), 1e-3f));
}

TEST(EffectChannelReduce, VisibilityAlwaysReducesOtherSplinesOnlyWithTheirTolerance) {
  // Five keys on a straight line: any fit needs fewer.
  const std::vector<float> times = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
  const auto line = [&] { return MakeSpline<float>(times, {1.0f, 1.0f, 1.0f, 1.0f, 1.0f}); };
  const auto path = [&] {
    return MakeSpline<mlVector3D>(times, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}});
  };
  anAnimationStream_ReductionParameters noTolerance;
  anAnimationEffect effect;
  effect.SetVisibilitySpline(line());
  effect.SetRadiusSpline(line());
  effect.SetPositionSpline(path());
  // The result is false although keys have gone from the visibility spline, so it can't be read as
  // "nothing was reduced".
  EXPECT_FALSE(effect.Reduce(noTolerance));
  EXPECT_LT(effect.visibilitySpline->GetKeyFrameCount(), 5);
  EXPECT_EQ(effect.radiusSpline->GetKeyFrameCount(), 5);
  EXPECT_EQ(effect.positionSpline->GetKeyFrameCount(), 5);
  anAnimationStream_ReductionParameters position;
  // Only the position's tolerance is set, so the radius spline must keep its five keys.
  position.positionTolerance = 0.01f;
  EXPECT_FALSE(effect.Reduce(position));
  EXPECT_LT(effect.positionSpline->GetKeyFrameCount(), 5);
  // The shorter spline still has to follow the old path within the tolerance: halfway along it x
  // is 2.
  EXPECT_TRUE(ts::VectorNear(effect.positionSpline->GetDataSlow(0.5f), mlVector3D(2.0f, 0.0f, 0.0f), 0.01f));
  EXPECT_EQ(effect.radiusSpline->GetKeyFrameCount(), 5);
  // A ballistic emitter reduces its own three splines with the position tolerance, and leaves the effect's.
  anAnimationEmitterBallistic ballistic;
  ballistic.SetVisibilitySpline(line());
  ballistic.SetReleaseVelocitySpreadSpline(line());
  ballistic.SetAccelerationSpline(path());
  EXPECT_FALSE(ballistic.Reduce(position));
  EXPECT_EQ(ballistic.visibilitySpline->GetKeyFrameCount(), 5);
  EXPECT_LT(ballistic.releaseVelocitySpreadSpline->GetKeyFrameCount(), 5);
  EXPECT_LT(ballistic.accelerationSpline->GetKeyFrameCount(), 5);
}

// A ballistic channel holding some of its splines: position, visibility and spread, lengths 1, 2 and 4.
std::unique_ptr<anAnimationEmitterBallistic> SomeSplines() {
  // Present and absent splines alternate, so a copy or a read that loses its place among them
  // shows up as a wrong or missing spline.
  auto channel = MakeChannel<anAnimationEmitterBallistic>(2);
  channel->SetPositionSpline(MakeSpline<mlVector3D>({0.0f, 1.0f}, {{0, 0, 0}, {1, 2, 3}}));
  channel->SetVisibilitySpline(MakeSpline<float>({0.0f, 2.0f}, {1.0f, 0.0f}, "Constant"));
  channel->SetReleaseVelocitySpreadSpline(MakeSpline<float>({0.0f, 4.0f}, {0.5f, 1.5f}));
  return channel;
}

void ExpectSomeSplines(const anAnimationEmitterBallistic& copy) {
  EXPECT_EQ(copy.effectIndex, 2);
  // A failed ASSERT leaves only this helper and not the test that called it; it keeps the lines
  // below from using a null spline.
  ASSERT_NE(copy.positionSpline, nullptr);
  EXPECT_TRUE(ts::VectorNear(copy.positionSpline->GetDataSlow(1.0f), mlVector3D(1.0f, 2.0f, 3.0f), 1e-5f));
  EXPECT_EQ(copy.radiusSpline, nullptr);
  EXPECT_EQ(copy.colorSpline, nullptr);
  ASSERT_NE(copy.visibilitySpline, nullptr);
  EXPECT_EQ(copy.releaseVelocitySpline, nullptr);
  ASSERT_NE(copy.releaseVelocitySpreadSpline, nullptr);
  // Time 2 is halfway from 0.5 at 0 to 1.5 at 4.
  EXPECT_FLOAT_EQ(copy.releaseVelocitySpreadSpline->GetDataSlow(2.0f), 1.0f);
  EXPECT_EQ(copy.accelerationSpline, nullptr);
  // The longest spline sets the length: the spread's 4, against 1 for position and 2 for
  // visibility.
  EXPECT_FLOAT_EQ(copy.GetLength(), 4.0f);
}

TEST(EffectChannelBlock, ReadsBackWhatItWritesAndCopiesWhole) {
  std::unique_ptr<anAnimationEmitterBallistic> channel = SomeSplines();
  for (const bool binary : {false, true}) {
    SCOPED_TRACE(binary);
    const std::unique_ptr<anAnimationChannel> read = an_test::RoundTrip(*channel, binary);
    ExpectSomeSplines(static_cast<const anAnimationEmitterBallistic&>(*read));
  }
  const std::unique_ptr<anAnimationChannel> clone(channel->Clone());
  ExpectSomeSplines(static_cast<const anAnimationEmitterBallistic&>(*clone));
  // The copy inside a stream's block: the object and each present spline behind it.
  std::vector<char> block(static_cast<std::size_t>(channel->GetClassSize()) + anAnimationChannel::kBlockAlignment);
  // The start moves forward by at least one byte and at most a whole alignment, the latter when
  // the buffer is aligned already. With an alignment of 16, an address 4 past a boundary moves by
  // 12. The buffer has one alignment to spare, so the full class size still fits behind it.
  char* aligned = block.data() + (anAnimationChannel::kBlockAlignment -
                                  reinterpret_cast<std::uintptr_t>(block.data()) % anAnimationChannel::kBlockAlignment);
  anAnimationChannel* inBlock = channel->CopyIntoBlock(aligned);
  ExpectSomeSplines(static_cast<const anAnimationEmitterBallistic&>(*inBlock));
  // The object lives in the vector's memory, so it must not be deleted; its destructor is called
  // by hand while the buffer still exists.
  inBlock->~anAnimationChannel();
}

// A channel block written by hand: the effect part, and the emitter parts that `type` has. With `visible`
// the visibility spline is its only spline besides a ballistic emitter's acceleration; without, the release
// velocity is, and a plain effect holds none.
void WriteEffectBlock(ts::AnimationStreamWriter& block, const std::string& type, int version, bool visible) {
  block.BeginChannel(type, "Torch", version);
  // Block version 5 puts a version in front of each class's own part, and version 4 has none. The
  // same test therefore comes back before the emitter's and the ballistic emitter's parts.
  if (version == 5) block.TypeVersion(1);
  block.LabelledInt("effect Index: ", 2);
  block.Flag("has position spline: ", false).Flag("has radius spline: ", false).Flag("has color spline: ", false);
  block.Flag("has visibilty spline: ", visible);
  // Each spline is announced by a flag, and its data follows only where the flag is true.
  if (visible) block.Spline<float>("Constant", {0.0f, 3.0f}, {1.0f, 0.0f});
  // The parts follow the class hierarchy from the base down, so a plain effect ends here and an
  // emitter before the ballistic part.
  if (type != "anAnimationEffect") {
    if (version == 5) block.TypeVersion(1);
    block.Flag("has release velocity spline: ", !visible);
    if (!visible) block.Spline<mlVector3D>("Linear", {0.0f, 3.0f}, {{0, 0, 1}, {0, 0, 2}});
  }
  if (type == "anAnimationEmitterBallistic") {
    if (version == 5) block.TypeVersion(1);
    block.Flag("has release velocity spread spline: ", false).Flag("has particle acceleration spline: ", true);
    // Lasts 1, shorter than the other splines' 3, so it can't be what decides the channel's
    // length.
    block.Spline<mlVector3D>("Linear", {0.0f, 1.0f}, {{0, -1, 0}, {0, -2, 0}});
  }
  block.EndChannel();
}

TEST(EffectChannelBlock, ReadsEachTypesLayoutAtEitherBlockVersion) {
  for (const std::string type : {"anAnimationEffect", "anAnimationEmitter", "anAnimationEmitterBallistic"}) {
    for (const int version : {4, 5}) {
      for (const bool visible : {false, true}) {
        for (const bool binary : {false, true}) {
          SCOPED_TRACE(type + " " + std::to_string(version) + (visible ? " visible" : "") +
                       (binary ? " binary" : " text"));
          ts::SerialiserWriter w(binary);
          ts::AnimationStreamWriter block(w);
          WriteEffectBlock(block, type, version, visible);
          // A second block behind it shows the first was read to its end.
          WriteEffectBlock(block, "anAnimationEffect", 5, true);
          ts::SerialiserReader r(w.Bytes(), binary);
          std::unique_ptr<anAnimationChannel> channel(anAnimationChannel::GetNewChannel(qorString(type.c_str())));
          // The channel was made from the type's name alone; the name and index in it come from
          // the block.
          channel->Serialise(*r);
          const auto& effect = static_cast<const anAnimationEffect&>(*channel);
          EXPECT_EQ(effect.effectIndex, 2);
          EXPECT_EQ(effect.positionSpline, nullptr);
          EXPECT_EQ(effect.visibilitySpline != nullptr, visible);
          if (type != "anAnimationEffect") {
            // The flag written here is the opposite of the visibility's, so exactly one of the two
            // splines is present.
            EXPECT_EQ(static_cast<const anAnimationEmitter&>(*channel).releaseVelocitySpline != nullptr, !visible);
          }
          // Whichever of the two splines is there lasts 3. A plain effect has no release velocity,
          // so without visibility it has no spline at all and its length is 0.
          EXPECT_FLOAT_EQ(effect.GetLength(), type == "anAnimationEffect" && !visible ? 0.0f : 3.0f);
          if (type == "anAnimationEmitterBallistic") {
            const auto& ballistic = static_cast<const anAnimationEmitterBallistic&>(*channel);
            ASSERT_NE(ballistic.accelerationSpline, nullptr);
            EXPECT_FLOAT_EQ(ballistic.accelerationSpline->GetDataSlow(1.0f).y, -2.0f);
          }
          anAnimationEffect next;
          // Continues on the same reader. Had the first channel stopped short or read too far,
          // this one would start in the wrong place and not find its visibility spline.
          next.Serialise(*r);
          EXPECT_NE(next.visibilitySpline, nullptr);
        }
      }
    }
  }
}

TEST(EffectChannelBlockDeathTest, ANewerTypeVersionIsFatal) {
  ts::SerialiserWriter w(false);
  ts::AnimationStreamWriter block(w);
  // The version in front of the effect's own part is 2, one above the highest that is read.
  block.BeginChannel("anAnimationEffect", "Torch").TypeVersion(2).LabelledInt("effect Index: ", 0);
  block.EndChannel();
  // The statement runs in a child process, so the exit ends that process and not the test run; the
  // exit code and the error output are then matched.
  EXPECT_EXIT(
      {
        ts::SerialiserReader r(w.Bytes(), false);
        anAnimationEffect channel;
        channel.Serialise(*r);
      },
      ::testing::ExitedWithCode(1), "version 2 where at most 1 is read");
}

}  // namespace
