/*
 * Plays small absolute streams on actors and reads the node records back after UpdateAnimation. An
 * absolute channel sets its node's value outright, and the checks cover what follows from that:
 * one winner by priority, no return to neutral after a stop, and a stream type that survives
 * copies and templates. Expected values come straight from the keys and time steps, so they have
 * to change together. The last test needs no actor and checks only a channel's reported size.
 */
#include "animation/AN_AnimationAbsoluteRotation.h"
#include "animation/AN_AnimationActor_Template2.h"
#include "animation/AN_AnimationControllerStreamAbsolute.h"
#include "animation/AN_AnimationSplineLinear.h"
#include "animation/AN_AnimationStreamAbsolute.h"
#include "animation/AN_PackedSplines.h"
#include "tests/animation/AN_StreamFixture.h"

namespace an_test {
namespace {

// An absolute stream setting Hips to `position` and turning Leg a quarter turn about Z.
void Absolute(ts::AnimationStreamWriter& w, const mlVector3D& position) {
  w.Translation("Hips", "Constant", {0.0f, 1.0f}, Vectors{position, position}, 0.0f, "anAnimationAbsoluteTranslation");
  const ts::RotationKey quarter{0.0f, kHalfRoot2, 0.0f, 0.0f, kHalfRoot2};
  // The end key differs only in time, just as both Hips keys share one position, so the pose is
  // the same at whatever time it is sampled.
  ts::RotationKey end = quarter;
  end.time = 1.0f;
  w.Rotation("Leg", "Linear", {quarter, end}, "anAnimationAbsoluteOrientation");
}

// Mixing by weight would show at once: at weight 0.1 a blend of the two positions would be (4.5,
// 0.7, 0), yet (0, 7, 0) is expected.
TEST_F(StreamTest, TheHighestPriorityAbsoluteChannelDecidesAloneAtAnyWeight) {
  for (const float weight : {0.1f, 0.5f, 1.0f}) {
    Actor();
    anAnimationStream* low = MakeStream(
        false, 2, [](ts::AnimationStreamWriter& w) { Absolute(w, mlVector3D(5, 0, 0)); }, "anAnimationStreamAbsolute");
    anAnimationStream* high = MakeStream(
        true, 2, [](ts::AnimationStreamWriter& w) { Absolute(w, mlVector3D(0, 7, 0)); }, "anAnimationStreamAbsolute");
    anAnimationActor actor(m_prototype.get(), false);
    anAnimationController* first = Play(actor, low);
    first->SetPriority(0.2f);
    first->SetWeight(1.0f);
    anAnimationController* second = Play(actor, high);
    second->SetPriority(0.8f);
    second->SetWeight(weight);
    actor.UpdateAnimation(0.5f);
    const mlVector3D t = actor.GetNodeData(qorString("Hips"))->transform.GetTranslation();
    EXPECT_FLOAT_EQ(t.x, 0.0f) << weight;
    EXPECT_FLOAT_EQ(t.y, 7.0f) << weight;
    const mlQuaternion& q = actor.GetNodeData(qorString("Leg"))->transform.GetRotation();
    // Both streams turn Leg alike, so this catches a rotation applied twice: two quarter turns
    // would give w 0 and z 1.
    EXPECT_NEAR(q.w, kHalfRoot2, 1e-5f) << weight;
    EXPECT_NEAR(q.z, kHalfRoot2, 1e-5f) << weight;
  }
}

TEST_F(StreamTest, AfterItsControllerStopsTheNodeKeepsTheLastAbsoluteValue) {
  anAnimationStream* stream = MakeStream(
      false, 2,
      [](ts::AnimationStreamWriter& w) {
        w.Translation("Hips", "Linear", {0.0f, 1.0f}, Vectors{{0, 0, 0}, {2, 0, 0}}, 0.0f,
                      "anAnimationAbsoluteTranslation");
        // A relative channel of the same stream still returns its node to neutral.
        w.Translation("Spine", "Constant", {0.0f, 1.0f}, Vectors{{1, 0, 0}, {1, 0, 0}});
      },
      "anAnimationStreamAbsolute");
  anAnimationController* controller = Play(Actor(), stream);
  EXPECT_NE(dynamic_cast<anAnimationControllerStreamAbsolute*>(controller), nullptr);
  // Read before the first update, since a later reading would include the offset from the Spine
  // channel.
  const float spine = Node("Spine").transform.GetTranslation().x;
  Actor().UpdateAnimation(0.25f);
  // Two steps of 0.25 reach time 0.5, halfway from 0 to 2, hence the expected x of 1.
  Actor().UpdateAnimation(0.25f);
  EXPECT_FLOAT_EQ(Node("Hips").transform.GetTranslation().x, 1.0f);
  controller->SetPlaying(false);
  // The update after the stop undoes what was applied last, which moves Spine back but must leave
  // Hips at 1.
  Actor().UpdateAnimation(0.25f);
  EXPECT_FLOAT_EQ(Node("Hips").transform.GetTranslation().x, 1.0f);
  EXPECT_FLOAT_EQ(Node("Spine").transform.GetTranslation().x, spine);
  Actor().UpdateAnimation(0.25f);
  EXPECT_FLOAT_EQ(Node("Hips").transform.GetTranslation().x, 1.0f);
}

// Copies and template controllers of an absolute stream stay absolute.
TEST_F(StreamTest, AbsoluteStreamsStayAbsolute) {
  for (const bool packing : {false, true}) {
    PackingScope scope(packing);
    anAnimationStream* stream = MakeStream(
        false, 2, [](ts::AnimationStreamWriter& w) { Absolute(w, mlVector3D(1, 2, 3)); }, "anAnimationStreamAbsolute");
    auto* copy = Keep(std::unique_ptr<anAnimationStream>(static_cast<anAnimationStream*>(stream->Clone())));
    EXPECT_EQ(copy->GetSourceType(), "anAnimationStreamAbsolute");
    EXPECT_EQ(copy->GetChannel(1)->GetChannelType(), "anAnimationAbsoluteOrientation");
    anAnimationActor actor(Actor().GetPrototype(), false);
    actor.RegisterAnimation(copy);
    // The template is made after the copy is registered, so that it describes a controller for it;
    // pooled registers nothing itself.
    std::unique_ptr<anAnimationActor_Template2> layout(actor.CreateTemplate());
    anAnimationActor pooled(layout.get());
    EXPECT_NE(dynamic_cast<anAnimationControllerStreamAbsolute*>(pooled.GetController(0)), nullptr);
  }
}

TEST(AnimationAbsoluteRotation, PackingReservesRoomForBothSplines) {
  anAnimationAbsoluteRotation channel;
  const int bare = channel.GetClassSize();
  EXPECT_EQ(bare, anAnimationChannel::BlockSize(static_cast<int>(sizeof channel)));
  const float times[] = {0.0f, 1.0f};
  const mlVector4D values[] = {mlVector4D(1, 0, 0, 0), mlVector4D(0, 0, 0, 1)};
  channel.Set4DSpline(new anAnimationSplineLinear<mlVector4D>(2, times, values));
  channel.SetPackedSpline(packSpline(const_cast<anAnimationSpline<mlVector4D>*>(channel.Get4DSpline())));
  // BlockSize is applied to each of the three parts separately, not to their sum.
  EXPECT_EQ(channel.GetClassSize(), bare + anAnimationChannel::BlockSize(channel.Get4DSpline()->GetClassSize()) +
                                        anAnimationChannel::BlockSize(channel.GetPackedSpline()->GetClassSize()));
}

}  // namespace
}  // namespace an_test
