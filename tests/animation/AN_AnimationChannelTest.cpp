/*
 * Runs animation channels of several types through streams and actors and checks what lands in the
 * node records. Most tests write channel blocks, have the fixture read them into a stream, play
 * that on an actor and step it. Translations, scales and visibility work from the neutral state on
 * each frame, so nothing may build up, and a stopped controller's effect is taken back by the next
 * update. The remaining tests look at binding, the type registry and the memory layout of packed
 * channels.
 */
#include "animation/AN_AnimationBoundingSphere.h"
#include "animation/AN_AnimationChannelFactory.h"
#include "animation/AN_AnimationEvent.h"
#include "animation/AN_AnimationRotationConstraint.h"
#include "animation/AN_AnimationTranslation.h"
#include "animation/AN_StreamChannelInstance.h"
#include "graphics/scene/GX_BoundingVolume.h"
#include "tests/animation/AN_StreamFixture.h"

namespace an_test {
namespace {

void ConstantOffset(ts::AnimationStreamWriter& w, const char* node, const mlVector3D& offset) {
  // Two equal keys make the value the same at any time, so a test's result depends on the weight
  // alone.
  w.Translation(node, "Constant", {0.0f, 1.0f}, Vectors{offset, offset});
}

TEST_F(StreamTest, WeightedTranslationsAddUp) {
  anAnimationStream* a =
      MakeStream(false, 1, [](ts::AnimationStreamWriter& w) { ConstantOffset(w, "Hips", mlVector3D(4, 0, 0)); });
  anAnimationStream* b =
      MakeStream(true, 1, [](ts::AnimationStreamWriter& w) { ConstantOffset(w, "Hips", mlVector3D(0, 8, 0)); });
  const mlVector3D neutral = Node("Hips").transform.GetTranslation();
  Play(Actor(), a)->SetWeight(0.25f);
  Play(Actor(), b)->SetWeight(0.75f);
  // 4 * 0.25 adds 1 to x and 8 * 0.75 adds 6 to y. The sum stays the same over the frames only if
  // each one starts again from the neutral place.
  for (int frame = 0; frame < 3; ++frame) {
    Actor().UpdateAnimation(0.2f);
    const mlVector3D t = Node("Hips").transform.GetTranslation();
    EXPECT_FLOAT_EQ(t.x, neutral.x + 1.0f);
    EXPECT_FLOAT_EQ(t.y, neutral.y + 6.0f);
    EXPECT_FLOAT_EQ(t.z, neutral.z);
  }
}

TEST_F(StreamTest, ScaleBlendsItsFactorFromOneByTheWeight) {
  struct Case {
    float weight, factor;
  };
  Actor();
  // The factor is 1 + (3 - 1) * weight: weight 0.5 gives 2, and weight 0 leaves the scale at 1.
  for (const Case c : {Case{0.5f, 2.0f}, Case{1.0f, 3.0f}, Case{0.0f, 1.0f}}) {
    anAnimationStream* stream = MakeStream(false, 1, [](ts::AnimationStreamWriter& w) {
      w.Scale("Leg", {0.0f, 1.0f}, {3.0f, 3.0f});
    });
    anAnimationActor actor(m_prototype.get(), false);
    Play(actor, stream)->SetWeight(c.weight);
    actor.UpdateAnimation(0.5f);
    EXPECT_FLOAT_EQ(actor.GetNodeData(qorString("Leg"))->transform.GetScale(), c.factor) << c.weight;
    // The stop alone is not what is checked: the scale goes back to 1 in the update that follows
    // it.
    actor.GetController(0)->SetPlaying(false);
    actor.UpdateAnimation(0.5f);
    EXPECT_FLOAT_EQ(actor.GetNodeData(qorString("Leg"))->transform.GetScale(), 1.0f) << c.weight;
  }
}

TEST_F(StreamTest, VisibilityShowsAboveOneHalfAndTheResetRestoresTheNeutralState) {
  struct Case {
    float value;
    bool tree;
    bool visible;
  };
  // One half itself still hides, for the node's own flag as for the flag of its tree.
  const Case cases[] = {{0.5f, false, false}, {0.6f, false, true}, {0.5f, true, false}, {1.0f, true, true}};
  Actor();
  for (const Case& c : cases) {
    anAnimationStream* stream = MakeStream(false, 1, [&c](ts::AnimationStreamWriter& w) {
      w.Visibility("Spine", c.tree, {0.0f, 1.0f}, {c.value, c.value});
    });
    anAnimationActor actor(m_prototype.get(), false);
    anAnimationActorNodeData& spine = *actor.GetNodeData(qorString("Spine"));
    const std::uint16_t flag =
        c.tree ? anAnimationActorNodeData::kFlagVisibleTree : anAnimationActorNodeData::kFlagVisible;
    const bool neutral = (spine.flags & flag) != 0;
    Play(actor, stream);
    actor.UpdateAnimation(0.5f);
    EXPECT_EQ((spine.flags & flag) != 0, c.visible) << c.value << (c.tree ? " tree" : "");
    actor.GetController(0)->SetPlaying(false);
    actor.UpdateAnimation(0.5f);
    EXPECT_EQ((spine.flags & flag) != 0, neutral) << c.value << (c.tree ? " tree" : "");
  }
}

class CountingHandler : public anAnimationEvent_EventHandler {
 public:
  // Called from within the actor's update. The test sets the frame number before each update, so
  // the list tells on which frames the event fired.
  void HandleEvent(anAnimationEvent_InstanceData* data) override {
    frames.push_back(frame);
    lastValue = data->channel->GetEventValue().c_str();
  }
  int frame = 0;
  std::vector<int> frames;
  std::string lastValue;
};

TEST_F(StreamTest, EventsFireOnRisingEdgesOnly) {
  struct Case {
    std::vector<float> trigger;
    std::vector<int> firedOnFrames;
  };
  // The trigger is on from 0.5 upwards and counts as off before the first frame. So a track that
  // starts at 1 fires at once, one that stays on fires no more, and a dip to 0.49 is enough for
  // the next 0.5 to fire again.
  const Case cases[] = {{{0, 1, 1, 0, 1}, {2, 5}}, {{1, 1, 0, 0, 0}, {1}}, {{0.4f, 0.5f, 0.49f, 0.5f, 0.5f}, {2, 4}}};
  Actor();
  for (const Case& c : cases) {
    anAnimationStream* stream = MakeStream(true, 1, [&c](ts::AnimationStreamWriter& w) {
      w.Event("Footstep", {0, 1, 2, 3, 4}, c.trigger, "sound", "footstep", "Leg");
    });
    anAnimationActor actor(m_prototype.get(), false);
    anAnimationControllerStream* controller = Play(actor, stream);
    // The fifth frame lands exactly on the clip's end at 4; hold keeps the time there.
    controller->SetPlaybackType(anAnimationPlaybackType_Hold);
    ASSERT_EQ(controller->GetInstanceCount(), 1);
    // An event needs no node: the channel binds although its name, Footstep, leads to no record.
    EXPECT_EQ(controller->GetInstance(0)->nodeData, nullptr);
    CountingHandler channelHandler, bindingHandler;
    // One handler sits on the stream's channel and the other on this controller's own binding;
    // both have to hear each event.
    static_cast<anAnimationEvent*>(stream->GetChannel(0))->SetHandler(&channelHandler);
    static_cast<anAnimationEvent_InstanceData*>(controller->GetInstance(0)->extraData)->handler = &bindingHandler;
    for (int frame = 1; frame <= 5; ++frame) {
      channelHandler.frame = bindingHandler.frame = frame;
      // The first step has length 0, so frame n samples the key at time n - 1.
      actor.UpdateAnimation(frame == 1 ? 0.0f : 1.0f);
    }
    EXPECT_EQ(channelHandler.frames, c.firedOnFrames);
    EXPECT_EQ(bindingHandler.frames, c.firedOnFrames);
    if (!c.firedOnFrames.empty()) {
      EXPECT_EQ(bindingHandler.lastValue, "footstep");
    }
  }
}

TEST_F(StreamTest, TwoBoundingSpheresLeaveTheOneThatEnclosesBoth) {
  anAnimationStream* stream = MakeStream(false, 2, [](ts::AnimationStreamWriter& w) {
    w.BoundingSphere("Near", {0.0f, 1.0f}, {mlVector4D(0, 0, 0, 1), mlVector4D(0, 0, 0, 1)});
    w.BoundingSphere("Far", {0.0f, 1.0f}, {mlVector4D(4, 0, 0, 0.5f), mlVector4D(4, 0, 0, 0.5f)});
  });
  anAnimationControllerStream* controller = Play(Actor(), stream);
  EXPECT_EQ(controller->GetInstanceCount(), 2);
  Actor().UpdateAnimation(0.5f);
  const gxBoundingVolume& volume = Actor().GetBoundingVolumeTree();
  ASSERT_TRUE(volume.IsSphere());
  EXPECT_TRUE(volume.Contains(gxBoundingVolume(mlVector3D(0, 0, 0), 1.0f)));
  EXPECT_TRUE(volume.Contains(gxBoundingVolume(mlVector3D(4, 0, 0), 0.5f)));
  // The tightest sphere around both runs from x = -1 to 4.5, a radius of 2.75, so the limit of 2.8
  // rejects a loose fit.
  EXPECT_LT(volume.GetSphereRadius(), 2.8f);
  controller->SetPlaying(false);
  Actor().UpdateAnimation(0.5f);
  // Once nothing plays, the actor is back at the prototype's volume.
  EXPECT_EQ(Actor().GetBoundingVolumeTree().GetSphereRadius(), m_prototype->GetBoundingVolumeTree().GetSphereRadius());
}

// Block version 4 has neither "minimumLOD" nor the type's version line; version 6 is reported and skipped,
// and the channel keeps its name but no spline.
TEST_F(StreamTest, ChannelBlockVersions) {
  for (const bool binary : {false, true}) {
    // A fresh capture for each pass, so exactly one message is expected from the text form and one
    // from the binary form.
    CapturedLoadErrors errors;
    anAnimationStream* stream = MakeStream(binary, 2, [](ts::AnimationStreamWriter& w) {
      w.BeginChannel("anAnimationTranslation", "Hips", 4);
      w.Spline<mlVector3D>("Linear", {0.0f, 2.0f}, Vectors{{0, 0, 0}, {2, 0, 0}});
      w.EndChannel();
      w.BeginChannel("anAnimationTranslation", "Spine", 6).TypeVersion(1);
      w.Spline<mlVector3D>("Linear", {0.0f, 3.0f}, Vectors{{0, 0, 0}, {2, 0, 0}});
      w.EndChannel();
    });
    ASSERT_EQ(stream->GetChannelCount(), 2);
    EXPECT_FLOAT_EQ(stream->GetChannel(0)->GetLength(), 2.0f);
    EXPECT_EQ(stream->GetChannel(0)->GetMinimumLOD(), 0.0f);
    EXPECT_EQ(stream->GetChannel(1)->GetName().GetString(), "Spine");
    EXPECT_EQ(static_cast<anAnimationTranslation*>(stream->GetChannel(1))->GetSpline(), nullptr);
    // The three seconds of the skipped block don't count towards the stream's length.
    EXPECT_FLOAT_EQ(stream->GetLength(), 2.0f);
    ASSERT_EQ(errors.messages.size(), 1u);
    EXPECT_EQ(errors.messages[0], "Version mismatch in anAnimationChannel: Spine (data == 6, code == 5)");
    // Declared before the actor, so that it outlives it.
    std::unique_ptr<anAnimationPrototype> prototype = MakeWalkerPrototype("Skipped");
    anAnimationActor actor(prototype.get(), false);
    const mlVector3D spine = actor.GetNodeData(qorString("Spine"))->transform.GetTranslation();
    Play(actor, stream);
    actor.UpdateAnimation(1.0f);
    EXPECT_FLOAT_EQ(actor.GetNodeData(qorString("Spine"))->transform.GetTranslation().x, spine.x);
    // One second is halfway along the line from 0 to 2, which shows that the good channel still
    // plays beside the skipped one.
    EXPECT_FLOAT_EQ(actor.GetNodeData(qorString("Hips"))->transform.GetTranslation().x, 1.0f);
  }
}

TEST_F(StreamTest, ARotationConstraintBindsOnlyWhereItsMasterIs) {
  for (const char* master : {"Leg", "Tail"}) {
    anAnimationRotationConstraint channel;
    channel.SetName("Spine");
    channel.SetMasterNodeName(master);
    anStreamChannelInstance instance;
    // The binding keeps the master's record as its extra data, so a master the actor lacks leaves
    // nothing to bind to.
    const bool bound = channel.CreateInstance(instance, &Actor());
    EXPECT_EQ(bound, std::string(master) == "Leg") << master;
    if (bound) {
      EXPECT_EQ(instance.extraData, &Node("Leg"));
    }
  }
}

TEST(AnimationChannelRegistry, EveryTypeIsMadeAndClonedByItsName) {
  for (const char* type : {"anAnimationTranslation", "anAnimationScale", "anAnimationVisibility", "anAnimationEvent",
                           "anAnimationBoundingSphere", "anAnimationRotConstr", "anAnimationOrientation",
                           "anAnimationAbsoluteOrientation", "anAnimationAbsoluteTranslation"}) {
    std::unique_ptr<anAnimationChannel> channel(anAnimationChannel::GetNewChannel(type));
    ASSERT_NE(channel, nullptr) << type;
    EXPECT_EQ(channel->GetChannelType(), type);
    EXPECT_EQ(anAnimationChannelFactory::Find(type)->GetChannelName(), type);
    channel->SetName("Hips");
    channel->SetMinimumLOD(0.25f);
    std::unique_ptr<anAnimationChannel> copy(channel->Clone());
    EXPECT_EQ(copy->GetChannelType(), type);
    EXPECT_EQ(copy->GetName(), channel->GetName());
    EXPECT_EQ(copy->GetMinimumLOD(), 0.25f);
    // Packed channels follow one another at this distance, so a size off the alignment would
    // misalign the next channel.
    EXPECT_EQ(copy->GetClassSize() % anAnimationChannel::kBlockAlignment, 0) << type;
  }
  // The lookup minds upper and lower case, and an unknown name gives null rather than some default
  // type.
  EXPECT_EQ(anAnimationChannel::GetNewChannel("anAnimationorientation"), nullptr);
}

// Packed channels sit one after another in the stream's block, each taking its class size.
TEST_F(StreamTest, PackedChannelsFollowOneAnotherInTheBlock) {
  // Packing has to be switched on before the stream is made.
  PackingScope packing(true);
  anAnimationStream* stream = MakeStream(false, 4, [](ts::AnimationStreamWriter& w) {
    ConstantOffset(w, "Hips", mlVector3D(1, 0, 0));
    w.Event("Step", {0, 1}, {0, 1}, "sound", "footstep", "Leg");
    w.Rotation("Leg", "Cubic", {{0.0f, 1, 0, 0, 0}, {1.0f, 0, 0, 0, 1}});
    w.PackedRotation("Spine", "Linear", {{0.0f, 1, 0, 0, 0}, {1.0f, 0, 0, 0, 1}}, "anAnimationAbsoluteOrientation");
  });
  ASSERT_TRUE(stream->IsPacked());
  for (int i = 0; i + 1 < stream->GetChannelCount(); ++i) {
    const char* at = reinterpret_cast<const char*>(stream->GetChannel(i));
    // The class size must cover what a channel keeps behind the object, such as its splines; the
    // bare object size would point into the middle of them.
    EXPECT_EQ(at + stream->GetChannel(i)->GetClassSize(), reinterpret_cast<const char*>(stream->GetChannel(i + 1)));
  }
  std::unique_ptr<anAnimationSource> copy(stream->Clone());
  stream->DeleteChannel(0);
  // Deleting the first channel leaves the stream packed, and the event moves up to index 0.
  EXPECT_TRUE(stream->IsPacked());
  EXPECT_EQ(stream->GetChannel(0)->GetChannelType(), "anAnimationEvent");
}

}  // namespace
}  // namespace an_test
