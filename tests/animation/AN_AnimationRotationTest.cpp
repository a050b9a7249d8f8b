/*
 * Takes rotation channels from stored keys to a posed node and checks the result against
 * quaternions worked out by hand. The common path is to write a one-channel stream, load it with
 * MakeStream, play it on an actor, step the actor and read the rotation of the node "Leg". The
 * reduction tests work on bare channels and compare memory cost and error around a call of Reduce.
 * Rotation keys are listed as time, w, x, y, z.
 */
#include "animation/AN_AnimationRotation.h"

#include "animation/AN_AnimationSplineLinear.h"
#include "animation/AN_AnimationSplineScalar.h"
#include "animation/AN_PackedSplines.h"
#include "animation/AN_SplineFitting.h"
#include "animation/AN_StreamChannelInstance.h"
#include "tests/animation/AN_StreamFixture.h"

#include <cmath>

namespace an_test {
namespace {

// A quarter turn about +Z: +X goes to +Y.
const ts::RotationKey kQuarterZ{0.0f, kHalfRoot2, 0.0f, 0.0f, kHalfRoot2};

ts::RotationKey At(float time, ts::RotationKey key) {
  key.time = time;
  return key;
}

// The dot product picks the sign of expected that lies nearer to actual. For actual (-1, 0, 0, 0)
// and the identity it is -1, so the expected w becomes -1 and the check passes. A tolerance of 0
// asks for exact equality up to that sign.
void ExpectRotation(const mlQuaternion& actual, const mlQuaternion& expected, float tolerance,
                    const std::string& what) {
  // q and -q are one rotation.
  const float sign =
      actual.w * expected.w + actual.x * expected.x + actual.y * expected.y + actual.z * expected.z < 0.0f ? -1.0f
                                                                                                           : 1.0f;
  EXPECT_NEAR(actual.w, sign * expected.w, tolerance) << what;
  EXPECT_NEAR(actual.x, sign * expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, sign * expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, sign * expected.z, tolerance) << what;
}

mlQuaternion Normalised(mlQuaternion q) {
  q.Normalise();
  return q;
}

// From the identity at 0 s to a quarter turn about Z at `end` seconds, packed.
void PackedQuarterTurn(ts::AnimationStreamWriter& w, float end) {
  w.PackedRotation("Leg", "Linear", {{0.0f, 1, 0, 0, 0}, At(end, kQuarterZ)});
}

TEST_F(StreamTest, APackedChannelRunsOnTheStretchedTimeAxis) {
  for (const float end : {2.0f, 1.5f}) {
    anAnimationStream* stream =
        MakeStream(false, 1, [end](ts::AnimationStreamWriter& w) { PackedQuarterTurn(w, end); });
    EXPECT_FLOAT_EQ(stream->GetLength(), end);
    ASSERT_NE(static_cast<anAnimationRotation*>(stream->GetChannel(0))->GetPackedSpline(), nullptr);
  }
  anAnimationStream* stream = MakeStream(true, 1, [](ts::AnimationStreamWriter& w) { PackedQuarterTurn(w, 2.0f); });
  Play(Actor(), stream);
  Actor().UpdateAnimation(1.5f);
  // Three quarters of the way along the (linearly blended, then normalised) keys.
  const mlQuaternion expected = Normalised(mlQuaternion(0.25f + 0.75f * kHalfRoot2, 0.0f, 0.0f, 0.75f * kHalfRoot2));
  // The blend has w = 0.7803 and z = 0.5303, of length 0.9435, which normalise to 0.8271 and
  // 0.5621. An even-speed turn of 67.5 degrees would have z = 0.5556, so the tolerance of 2e-4
  // tells the two apart.
  ExpectRotation(Node("Leg").transform.GetRotation(), expected, 2e-4f, "packed at 1.5 s");
}

TEST_F(StreamTest, ASecondRotationComposesOnTheLeft) {
  const ts::RotationKey quarterX{0.0f, kHalfRoot2, kHalfRoot2, 0.0f, 0.0f};
  anAnimationStream* first = MakeStream(false, 1, [](ts::AnimationStreamWriter& w) {
    w.Rotation("Leg", "Linear", {kQuarterZ, At(1.0f, kQuarterZ)});
  });
  anAnimationStream* second = MakeStream(false, 1, [&quarterX](ts::AnimationStreamWriter& w) {
    w.Rotation("Leg", "Constant", {quarterX, At(1.0f, quarterX)});
  });
  Play(Actor(), first)->SetPriority(0.25f);
  Play(Actor(), second)->SetPriority(0.75f);
  Actor().UpdateAnimation(0.5f);
  const mlQuaternion z(kHalfRoot2, 0.0f, 0.0f, kHalfRoot2), x(kHalfRoot2, kHalfRoot2, 0.0f, 0.0f);
  ExpectRotation(Node("Leg").transform.GetRotation(), x * z, 1e-5f, "x after z");
  // The vector tells the orders apart: Z first takes +X to +Y and X then takes +Y to +Z, so v.z is
  // 1. With X first, +X would stay put and then go to +Y, leaving v.z at 0.
  const mlVector3D v = Node("Leg").transform.GetRotation().TransformVector(mlVector3D(1.0f, 0.0f, 0.0f));
  EXPECT_NEAR(v.z, 1.0f, 1e-5f);
}

TEST_F(StreamTest, TheWeightBlendsTheNormalisedRotationFromTheIdentity) {
  struct Case {
    float weight;
    mlQuaternion expected;
  };
  // Keys twice the unit length: applied normalised.
  const ts::RotationKey doubled{0.0f, 2 * kHalfRoot2, 0.0f, 0.0f, 2 * kHalfRoot2};
  // Sine and cosine of 22.5 degrees, the half angle of the 45 degree turn expected at weight 0.5.
  // If the doubled keys were blended before being normalised, z would come out as 0.5054 at unit
  // length and the case would fail.
  const float eighth = 0.38268343f, eighthCos = 0.92387953f;
  const Case cases[] = {{1.0f, mlQuaternion(kHalfRoot2, 0, 0, kHalfRoot2)},
                        {0.5f, mlQuaternion(eighthCos, 0, 0, eighth)},
                        {0.0f, mlQuaternionIdentity}};
  Actor();
  for (const Case& c : cases) {
    anAnimationStream* stream = MakeStream(false, 1, [&doubled](ts::AnimationStreamWriter& w) {
      w.Rotation("Leg", "Linear", {doubled, At(1.0f, doubled)});
    });
    anAnimationActor actor(m_prototype.get(), false);
    Play(actor, stream)->SetWeight(c.weight);
    actor.UpdateAnimation(0.5f);
    ExpectRotation(actor.GetNodeData(qorString("Leg"))->transform.GetRotation(), c.expected, 1e-4f,
                   "weight " + std::to_string(c.weight));
  }
}

// Every stored layout gives the same quarter turn: layout 1 a 4-D spline, 2 the old 3-D form (vector part,
// scalar part implied non-positive), 3 and 4 flagged splines.
TEST_F(StreamTest, EveryLayoutReadsTheSameRotation) {
  // The scalar part is not stored: it follows as w = -sqrt(1 - 0.5) = -0.7071. With z = -0.7071
  // that is kQuarterZ negated, hence the same rotation; a positive z here would turn the other
  // way.
  const auto three = [](ts::AnimationStreamWriter& w) {
    w.Spline<mlVector3D>("Linear", {0.0f, 1.0f}, {mlVector3D(0, 0, -kHalfRoot2), mlVector3D(0, 0, -kHalfRoot2)});
  };
  const auto four = [](ts::AnimationStreamWriter& w) { w.RotationSpline("Linear", {kQuarterZ, At(1.0f, kQuarterZ)}); };
  struct Case {
    const char* what;
    std::function<void(ts::AnimationStreamWriter&)> body;
    bool has4D, hasPacked;
  };
  const Case cases[] = {
      {"layout 1",
       [&](ts::AnimationStreamWriter& w) {
         w.BeginChannel("anAnimationOrientation", "Leg", 1);
         four(w);
         w.EndChannel();
       },
       true, false},
      {"layout 2",
       [&](ts::AnimationStreamWriter& w) {
         w.BeginChannel("anAnimationOrientation", "Leg", 2);
         three(w);
         w.EndChannel();
       },
       true, false},
      {"layout 3, 3-D",
       [&](ts::AnimationStreamWriter& w) {
         w.BeginChannel("anAnimationOrientation", "Leg", 3)
             .Flag("Has 3D spline:\t", true)
             .Flag("Has 4D spline:\t", false);
         three(w);
         w.EndChannel();
       },
       true, false},
      {"layout 3, both",
       [&](ts::AnimationStreamWriter& w) {
         w.BeginChannel("anAnimationOrientation", "Leg", 3)
             .Flag("Has 3D spline:\t", true)
             .Flag("Has 4D spline:\t", true);
         // A 3-D spline that disagrees with the 4-D one: (1, 0, 0) leaves a scalar part of 0, a
         // half turn about X, which keeps +X where it is. The check for +Y passes only if the 4-D
         // spline that follows is the one used.
         w.Spline<mlVector3D>("Linear", {0.0f, 1.0f}, {mlVector3D(1, 0, 0), mlVector3D(1, 0, 0)});
         four(w);
         w.EndChannel();
       },
       true, false},
      {"layout 4, 4-D",
       [](ts::AnimationStreamWriter& w) {
         w.Rotation("Leg", "Cubic", {kQuarterZ, At(1.0f, kQuarterZ)});
       },
       true, false},
      {"layout 4, packed",
       [](ts::AnimationStreamWriter& w) {
         w.PackedRotation("Leg", "CubicC2", {kQuarterZ, At(1.0f, kQuarterZ)});
       },
       false, true},
  };
  Actor();
  for (const bool binary : {false, true}) {
    for (const Case& c : cases) {
      const std::string what = std::string(c.what) + (binary ? " binary" : " text");
      anAnimationStream* stream = MakeStream(binary, 1, c.body);
      ASSERT_EQ(stream->GetChannelCount(), 1) << what;
      const auto* channel = static_cast<anAnimationRotation*>(stream->GetChannel(0));
      EXPECT_EQ(channel->Get4DSpline() != nullptr, c.has4D) << what;
      EXPECT_EQ(channel->GetPackedSpline() != nullptr, c.hasPacked) << what;
      anAnimationActor actor(m_prototype.get(), false);
      Play(actor, stream);
      actor.UpdateAnimation(0.5f);
      // Turning a vector gives the same answer for q and -q, so layouts that store opposite signs
      // can share one check.
      const mlVector3D v =
          actor.GetNodeData(qorString("Leg"))->transform.GetRotation().TransformVector(mlVector3D(1.0f, 0.0f, 0.0f));
      EXPECT_NEAR(v.x, 0.0f, 1e-3f) << what;
      EXPECT_NEAR(v.y, 1.0f, 1e-3f) << what;
    }
  }
}

TEST_F(StreamTest, RotationsAreWrittenInTheLastLayout) {
  anAnimationStream* stream = MakeStream(false, 1, [](ts::AnimationStreamWriter& w) {
    w.BeginChannel("anAnimationOrientation", "Leg", 2);
    w.Spline<mlVector3D>("Linear", {0.0f, 1.0f}, {mlVector3D(0, 0, -kHalfRoot2), mlVector3D(0, 0, -kHalfRoot2)});
    w.EndChannel();
  });
  tsWritingSerialiser out(false);
  stream->GetChannel(0)->Serialise(out);
  const std::string& text = out.Bytes();
  EXPECT_NE(text.find("Version\t5"), std::string::npos) << text;
  EXPECT_NE(text.find("Version\t4"), std::string::npos) << text;
  EXPECT_NE(text.find("Has 4D spline:\ttrue"), std::string::npos) << text;
  EXPECT_NE(text.find("Has Packed spline:\tfalse"), std::string::npos) << text;
  ts::SerialiserReader in(text, false);
  anAnimationRotation copy;
  copy.Serialise(*in);
  // Reading the text into a new channel shows that the old 3-D keys went out as a 4-D spline, with
  // the last key still at 1 s.
  ASSERT_NE(copy.Get4DSpline(), nullptr);
  EXPECT_EQ(copy.GetPackedSpline(), nullptr);
  EXPECT_FLOAT_EQ(copy.GetLength(), 1.0f);
}

TEST_F(StreamTest, AChannelWithoutSplinesChangesNothing) {
  anAnimationStream* stream = MakeStream(true, 1, [](ts::AnimationStreamWriter& w) {
    w.BeginChannel("anAnimationOrientation", "Leg").TypeVersion(4);
    w.Flag("Has 4D spline:\t", false).Flag("Has Packed spline:\t", false).EndChannel();
  });
  EXPECT_EQ(stream->GetLength(), 0.0f);
  // A half turn about X is set beforehand, so a channel that wrote the identity would be noticed.
  Node("Leg").transform.SetRotation(mlQuaternion(0.0f, 1.0f, 0.0f, 0.0f));
  Play(Actor(), stream);
  Actor().UpdateAnimation(0.5f);
  ExpectRotation(Node("Leg").transform.GetRotation(), mlQuaternion(0.0f, 1.0f, 0.0f, 0.0f), 0.0f, "untouched");
}

// A packed Scalar spline returns its value itself: the shared decode quaternion is not what it gives.
TEST_F(StreamTest, APackedScalarSplineAppliesItsOwnValue) {
  const float times[] = {0.0f, 20.0f}, values[] = {1.0f, 1.0f};
  auto* scale = new anAnimationSplineLinear<float>(2, times, values);
  auto* channel = new anAnimationRotation;
  channel->SetName("Leg");
  // Nothing built here with new is deleted in the test: the scale is handed to the spline, the
  // spline to the channel and the channel to the stream.
  channel->SetPackedSpline(new anAnimationSplineScalar<anPackedQuaternion>(
      scale, anPackedQuaternion(mlVector4D(kHalfRoot2, 0.0f, 0.0f, kHalfRoot2))));
  anAnimationStream* stream = Keep(std::make_unique<anAnimationStream>());
  stream->AddChannel(channel);
  Play(Actor(), stream);
  // The shared quaternion is set to a half turn about X just before the update. Code that took its
  // result from there would show that turn in place of the quarter turn about Z.
  anGlobalQuaternion = mlQuaternion(0.0f, 1.0f, 0.0f, 0.0f);
  Actor().UpdateAnimation(1.0f);
  ExpectRotation(Node("Leg").transform.GetRotation(), mlQuaternion(kHalfRoot2, 0, 0, kHalfRoot2), 1e-4f, "scalar");
}

// A quaternion holds half the angle, so 1 degree becomes about 0.5 * 0.01745 = 0.0087. The factor
// 1.05 is the margin that the reduction test below grants to a packed spline.
TEST(AnimationRotationReduce, ToleranceInDegrees) {
  // Through the fast sine and cosine.
  EXPECT_NEAR(anAnimationRotation::ToleranceFromDegrees(1.0f), 0.0087f, 5e-5f);
  EXPECT_NEAR(1.05f * anAnimationRotation::ToleranceFromDegrees(1.0f), 0.0092f, 5e-5f);
  EXPECT_NEAR(anAnimationRotation::ToleranceFromDegrees(0.0f), 0.0f, 1e-6f);
}

// Key i lies at i * step, so five values with a step of 0.25 end at 1 s. The caller takes over the
// new spline.
anAnimationSpline<mlVector4D>* Linear4D(const std::vector<mlVector4D>& values, float step) {
  std::vector<float> times;
  for (std::size_t i = 0; i < values.size(); ++i) times.push_back(step * static_cast<float>(i));
  return new anAnimationSplineLinear<mlVector4D>(static_cast<int>(values.size()), times.data(), values.data());
}

TEST(AnimationRotationReduce, IdentityKeysMayGoAndOthersAreReducedWithinTheTolerance) {
  anAnimationStream_ReductionParameters parameters;
  parameters.rotationTolerance = 1.0f;
  {
    // Reduce is expected to return true for constant keys with w = -1 and false for w = 1,
    // although both stand for the identity: the sign of the stored scalar part decides.
    anAnimationRotation channel;
    channel.Set4DSpline(Linear4D(std::vector<mlVector4D>(5, mlVector4D(-1, 0, 0, 0)), 0.25f));
    EXPECT_TRUE(channel.Reduce(parameters));
  }
  {
    anAnimationRotation channel;
    channel.Set4DSpline(Linear4D(std::vector<mlVector4D>(5, mlVector4D(1, 0, 0, 0)), 0.25f));
    EXPECT_FALSE(channel.Reduce(parameters));
  }
  // A turn about Z sampled at 61 keys: a cheaper form takes its place and stays within the tolerance.
  std::vector<mlVector4D> keys;
  for (int i = 0; i <= 60; ++i) {
    // The whole turn is 1.5 radians and a quaternion takes half of it, so the last key has a half
    // angle of 0.75 and is about (0.7317, 0, 0, 0.6816).
    const float half = 0.5f * 1.5f * static_cast<float>(i) / 60.0f;
    keys.push_back(mlVector4D(std::cos(half), 0.0f, 0.0f, std::sin(half)));
  }
  std::unique_ptr<anAnimationSpline<mlVector4D>> original(Linear4D(keys, 1.0f / 60.0f));
  anAnimationRotation channel;
  // The channel gets a clone because Reduce may replace its spline, while the original has to live
  // on as the reference for the error.
  channel.Set4DSpline(original->Clone());
  const int before = channel.GetMemorySize().GetTotalCost();
  EXPECT_FALSE(channel.Reduce(parameters));
  EXPECT_LT(channel.GetMemorySize().GetTotalCost(), before);
  const float eps = anAnimationRotation::ToleranceFromDegrees(1.0f);
  if (channel.GetPackedSpline() != nullptr) {
    EXPECT_EQ(channel.Get4DSpline(), nullptr);
    // Samples lie 1/300 s apart, five to each gap of 1/60 s between the keys, so the error between
    // keys counts too.
    EXPECT_LT(GetMaximumDifference(original.get(), channel.GetPackedSpline(), 1.0f / 300.0f), 1.05f * eps);
    // Reduced once, it is left alone.
    const auto* packed = channel.GetPackedSpline();
    EXPECT_FALSE(channel.Reduce(parameters));
    // The same pointer means that the spline was not rebuilt, which could add a second error on
    // top of the first.
    EXPECT_EQ(channel.GetPackedSpline(), packed);
  } else {
    EXPECT_LT(GetMaximumDifference<mlVector4D>(original.get(), channel.Get4DSpline(), 1.0f / 300.0f), eps);
  }
}

}  // namespace
}  // namespace an_test
