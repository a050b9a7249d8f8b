/*
 * Checks animation streams from their bytes to the pose of an actor. The tests describe channels
 * through a stream writer, load them with MakeStream or ReadStream, bind them to an actor with
 * Play and compare node transforms after UpdateAnimation. Binding makes one instance for each
 * channel whose node the actor has; channels for other nodes are left out. Several tests look at
 * lifetimes: what stays bound when a set is destroyed, and what a channel remembers about an actor
 * that is gone. The packed and unpacked storage of a stream must play alike.
 */
#include "animation/AN_AnimationActor_Template2.h"
#include "animation/AN_AnimationSourceSet.h"
#include "animation/AN_AnimationStreamAbsolute.h"
#include "animation/AN_AnimationTranslation.h"
#include "animation/AN_StreamChannelInstance.h"
#include "tests/animation/AN_StreamFixture.h"

#include <new>

namespace an_test {
namespace {

// Translations of Hips to (0, 0, 1) over 1.5 s and of Spine to (2, 0, 0) over 2.25 s.
void TwoTranslations(ts::AnimationStreamWriter& w) {
  w.Translation("Hips", "Linear", {0.0f, 1.5f}, Vectors{{0, 0, 0}, {0, 0, 1}});
  w.Translation("Spine", "Linear", {0.0f, 2.25f}, Vectors{{0, 0, 0}, {2, 0, 0}});
}

// A constant offset of (1, 0, 0) on the node, applied from the given level of detail.
void Offset(ts::AnimationStreamWriter& w, const char* node, float minimumLOD) {
  // Both keys carry the same value, so the result does not depend on how far playback has come.
  w.Translation(node, "Constant", {0.0f, 1.0f}, Vectors{{1, 0, 0}, {1, 0, 0}}, minimumLOD);
}

// The first flag picks binary or text, the second packed or separate channels, so each test of
// this suite runs four times.
class AnimationStream : public StreamTest, public ::testing::WithParamInterface<std::tuple<bool, bool>> {
 protected:
  bool Binary() const { return std::get<0>(GetParam()); }
  bool Packed() const { return std::get<1>(GetParam()); }
};

TEST_P(AnimationStream, LengthIsTheLongestChannelAndFollowsDeletion) {
  // Set before the stream is made, because the stream is expected to take on the packing that is
  // in force while it loads.
  PackingScope packing(Packed());
  anAnimationStream* stream = MakeStream(Binary(), 2, TwoTranslations);
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(stream->GetChannelCount(), 2);
  EXPECT_EQ(stream->IsPacked(), Packed());
  EXPECT_FLOAT_EQ(stream->GetLength(), 2.25f);
  EXPECT_EQ(stream->GetAnimatedNodeName(1), "Spine");
  // Removes the longest channel, so the length has to drop from 2.25 to the 1.5 of the one left. A
  // packed stream must still be packed after the deletion.
  stream->DeleteChannel(1);
  EXPECT_EQ(stream->GetChannelCount(), 1);
  EXPECT_EQ(stream->IsPacked(), Packed());
  EXPECT_FLOAT_EQ(stream->GetLength(), 1.5f);
  EXPECT_EQ(stream->GetAnimatedNodeName(0), "Hips");
}

TEST_P(AnimationStream, PackedCopiesAndClonesPlayLikeTheSeparateChannels) {
  // Indexed by the packing flag: 0 for separate channels, 1 for packed ones.
  std::vector<mlVector3D> poses[2];
  // The returned actor is not used. The loop builds a fresh actor from the fixture's prototype for
  // each stream played, so that each run starts from the neutral pose at time zero.
  Actor();
  for (const bool pack : {false, true}) {
    PackingScope packing(pack);
    anAnimationStream* stream = MakeStream(Binary(), 3, [](ts::AnimationStreamWriter& w) {
      TwoTranslations(w);
      w.Rotation("Leg", "Cubic", {{0.0f, 1, 0, 0, 0}, {1.0f, 0.7071f, 0, 0, 0.7071f}, {2.0f, 0, 0, 0, 1}});
    });
    anAnimationStream* copy =
        Keep(std::unique_ptr<anAnimationStream>(static_cast<anAnimationStream*>(stream->Clone())));
    EXPECT_EQ(copy->IsPacked(), pack);
    for (anAnimationStream* played : {stream, copy}) {
      anAnimationActor actor(m_prototype.get(), false);
      Play(actor, played);
      for (int frame = 0; frame < 5; ++frame) {
        actor.UpdateAnimation(0.4f);
        for (const char* node : {"Hips", "Spine"}) {
          poses[pack].push_back(actor.GetNodeData(qorString(node))->transform.GetTranslation());
        }
        const mlQuaternion& q = actor.GetNodeData(qorString("Leg"))->transform.GetRotation();
        // The rotation goes in as its x, y and z, so that it fits the same list of vectors as the
        // translations.
        poses[pack].push_back(mlVector3D(q.x, q.y, q.z));
      }
    }
  }
  // Two streams, five frames and three nodes give 30 entries on each side. The sizes are checked
  // first because the loop indexes both lists by the length of one.
  ASSERT_EQ(poses[0].size(), poses[1].size());
  for (std::size_t i = 0; i < poses[0].size(); ++i) {
    // Compared exactly, not within a tolerance: packing may change where the keys are stored but
    // not a single bit of the result.
    EXPECT_EQ(poses[0][i].x, poses[1][i].x) << i;
    EXPECT_EQ(poses[0][i].y, poses[1][i].y) << i;
    EXPECT_EQ(poses[0][i].z, poses[1][i].z) << i;
  }
}

TEST_P(AnimationStream, UnknownChannelTypesAreReportedAndDropped) {
  PackingScope packing(Packed());
  CapturedLoadErrors errors;
  // The announced count of 3 includes the unknown channel. Once it is dropped the later channels
  // move up, so channel 0 is the translation of Hips.
  anAnimationStream* stream = MakeStream(Binary(), 3, [](ts::AnimationStreamWriter& w) {
    w.BeginChannel("anAnimationWobble", "Hips").TypeVersion(1).EndChannel();
    TwoTranslations(w);
  });
  ASSERT_EQ(stream->GetChannelCount(), 2);
  EXPECT_EQ(stream->GetChannel(0)->GetName().GetString(), "Hips");
  ASSERT_EQ(errors.messages.size(), 1u);
  EXPECT_EQ(errors.messages[0], "Unrecognised channelType: anAnimationWobble in stream: clip");
  // The dropped entry leaves no hole in binding or copying.
  anAnimationControllerStream* controller = Play(Actor(), stream);
  EXPECT_EQ(controller->GetInstanceCount(), 2);
  std::unique_ptr<anAnimationSource> copy(stream->Clone());
  EXPECT_EQ(copy->GetAnimatedNodeNameCount(), 2);
}

INSTANTIATE_TEST_SUITE_P(FormsAndPacking, AnimationStream, ::testing::Combine(::testing::Bool(), ::testing::Bool()));

// The stream data of each version: versions 2 and 4 carry the playback type and speed, version 3 the obsolete
// controller defaults (dropped), versions 0 and 1 neither.
TEST_F(StreamTest, VersionsDecideWhetherTheDefaultsAreRead) {
  struct Case {
    int sourceVersion, streamVersion;
    anAnimationPlaybackType type;
    float speed;
  };
  const Case cases[] = {{1, 1, anAnimationPlaybackType_Once, 1.0f},
                        {2, 2, anAnimationPlaybackType_PingPong, 1.5f},
                        {4, 3, anAnimationPlaybackType_Once, 1.0f},
                        {4, 4, anAnimationPlaybackType_PingPong, 1.5f}};
  for (const bool binary : {false, true}) {
    for (const Case& c : cases) {
      ts::SerialiserWriter w(binary);
      ts::AnimationStreamWriter streams(w);
      // The same 3 and 1.5 are passed for each version. Where they count they come back as
      // PingPong and 1.5; elsewhere the stream keeps Once and 1.0.
      streams.BeginStream("anAnimationStream", "clip", 2, c.sourceVersion, c.streamVersion, 3, 1.5f);
      TwoTranslations(streams);
      streams.EndStream();
      std::unique_ptr<anAnimationStream> stream = ReadStream(w.Bytes(), binary);
      const std::string label = "source " + std::to_string(c.sourceVersion) + " stream " +
                                std::to_string(c.streamVersion) + (binary ? " binary" : " text");
      EXPECT_EQ(stream->GetDefaultPlaybackType(), c.type) << label;
      EXPECT_FLOAT_EQ(stream->GetDefaultPlaybackSpeed(), c.speed) << label;
      EXPECT_EQ(stream->GetChannelCount(), 2) << label;
      // A controller made from the stream has to start with the stream's defaults, so both are
      // checked against the same expected values.
      std::unique_ptr<anAnimationController> controller(stream->GetController(nullptr));
      EXPECT_EQ(controller->GetPlaybackType(), c.type) << label;
      EXPECT_FLOAT_EQ(controller->GetSpeed(), c.speed) << label;
    }
  }
}

TEST_F(StreamTest, BadCountsAndNewerVersionsStopBeforeAnythingIsMade) {
  struct Case {
    int announced;
    int streamVersion;
    const char* debugLine;
  };
  // Two channels are written in each case. The first two cases announce a wrong count; the third
  // has the right count but a stream version one above the highest that is read, which is fatal
  // here and not skipped.
  const Case cases[] = {{-1, 4, "channelCount is negative"},
                        {1000000, 4, "channelArray holds fewer channels than channelCount"},
                        {2, 5, "version 5 where at most 4 is read"}};
  for (const Case& c : cases) {
    const std::string bytes = StreamBytes(false, c.announced, TwoTranslations, "anAnimationStream", 4, c.streamVersion);
    EXPECT_EXIT(ReadStream(bytes, false), ::testing::ExitedWithCode(1), c.debugLine);
  }
}

TEST_F(StreamTest, LevelOfDetailDecidesWhatIsAppliedAndTheResetUndoesExactlyThat) {
  anAnimationStream* stream = MakeStream(false, 3, [](ts::AnimationStreamWriter& w) {
    Offset(w, "Hips", 0.5f);
    Offset(w, "Spine", 0.6f);
    Offset(w, "Leg", 0.0015f);
  });
  anAnimationControllerStream* controller = Play(Actor(), stream);
  ASSERT_EQ(controller->GetInstanceCount(), 3);
  // The threshold is kept as whole thousandths and cut off, not rounded: 0.5 becomes 500, and
  // 0.0015, which is 1.5 thousandths, becomes 1.
  EXPECT_EQ(controller->GetInstance(0)->lodThreshold, 500);
  EXPECT_EQ(controller->GetInstance(2)->lodThreshold, 1);
  const mlVector3D hips = Node("Hips").transform.GetTranslation();
  const mlVector3D spine = Node("Spine").transform.GetTranslation();

  // A channel applies when the level is at or above its threshold, so 0.5 lets Hips through at
  // exactly 0.5 and leaves out Spine at 0.6. The controller remembers this level for the next
  // reset.
  Actor().SetLevelOfDetail(0.5f);
  Actor().UpdateAnimation(0.1f);
  EXPECT_FLOAT_EQ(Node("Hips").transform.GetTranslation().x, hips.x + 1.0f);
  EXPECT_FLOAT_EQ(Node("Spine").transform.GetTranslation().x, spine.x);
  EXPECT_FLOAT_EQ(controller->GetAppliedLevelOfDetail(), 0.5f);

  // Spine is moved by hand: a reset of what was not applied would put it back.
  Node("Spine").transform.SetTranslation(mlVector3D(7.0f, 0.0f, 0.0f));
  // The next update first undoes what was applied at the remembered 0.5, which is Hips, and then
  // applies what 0.4 allows, which is not Hips. If the reset went by the new level, Hips would
  // keep its offset.
  Actor().SetLevelOfDetail(0.4f);
  Actor().UpdateAnimation(0.1f);
  EXPECT_FLOAT_EQ(Node("Hips").transform.GetTranslation().x, hips.x);
  EXPECT_FLOAT_EQ(Node("Spine").transform.GetTranslation().x, 7.0f);
}

TEST_F(StreamTest, ADisabledControllerNeitherAdvancesNorResets) {
  anAnimationStream* stream = MakeStream(false, 1, [](ts::AnimationStreamWriter& w) { Offset(w, "Hips", 0.0f); });
  anAnimationControllerStream* controller = Play(Actor(), stream);
  // Taken before the first update, while no offset has been applied yet.
  const float neutral = Node("Hips").transform.GetTranslation().x;
  Actor().UpdateAnimation(0.25f);
  EXPECT_FLOAT_EQ(controller->GetTime(), 0.25f);
  controller->SetDisable(true);
  Actor().UpdateAnimation(0.25f);
  Actor().UpdateAnimation(0.25f);
  EXPECT_FLOAT_EQ(controller->GetTime(), 0.25f);
  // The offset from the last active update stays in place through both disabled ones: it is
  // neither taken back nor added again.
  EXPECT_FLOAT_EQ(Node("Hips").transform.GetTranslation().x, neutral + 1.0f);
}

TEST_F(StreamTest, AStreamForOtherNodesPlaysWithoutEffect) {
  anAnimationStream* stream = MakeStream(true, 1, [](ts::AnimationStreamWriter& w) { Offset(w, "Tail", 0.0f); });
  anAnimationControllerStream* controller = Play(Actor(), stream);
  // No node is called Tail, so nothing is bound, yet the controller's time still has to advance.
  EXPECT_EQ(controller->GetInstanceCount(), 0);
  const mlVector3D hips = Node("Hips").transform.GetTranslation();
  Actor().UpdateAnimation(0.5f);
  EXPECT_FLOAT_EQ(controller->GetTime(), 0.5f);
  EXPECT_FLOAT_EQ(Node("Hips").transform.GetTranslation().x, hips.x);
}

TEST_F(StreamTest, BoundNodesCarryTheirChannelFlags) {
  anAnimationStream* stream = MakeStream(false, 3, [](ts::AnimationStreamWriter& w) {
    Offset(w, "Hips", 0.0f);
    w.Rotation("Spine", "Linear", {{0.0f, 1, 0, 0, 0}, {1.0f, 1, 0, 0, 0}});
    w.Scale("Leg", {0.0f, 1.0f}, {1.0f, 2.0f});
  });
  Play(Actor(), stream);
  // The mask covers four bits. 0x20 appears on each of the three bound nodes, and the second bit
  // tells the kind of channel: 0x40 for translation, 0x80 for rotation, 0x100 for scale.
  EXPECT_EQ(Node("Hips").flags & 0x1E0, 0x20 | 0x40);
  EXPECT_EQ(Node("Spine").flags & 0x1E0, 0x20 | 0x80);
  EXPECT_EQ(Node("Leg").flags & 0x1E0, 0x20 | 0x100);
}

TEST_F(StreamTest, TemplateActorsBindTheSameChannelsByIndex) {
  anAnimationStream* stream = MakeStream(false, 4, [](ts::AnimationStreamWriter& w) {
    Offset(w, "Leg", 0.0f);
    Offset(w, "Tail", 0.0f);
    TwoTranslations(w);
  });
  anAnimationControllerStream* original = Play(Actor(), stream);
  // Four channels but three instances, since Tail has no node. Instance and channel numbers
  // therefore differ from the second one on, which the copied bindings have to respect.
  ASSERT_EQ(original->GetInstanceCount(), 3);
  // Declared before the actor made from it, so it is destroyed after that actor.
  std::unique_ptr<anAnimationActor_Template2> layout(Actor().CreateTemplate());
  anAnimationActor copy(layout.get());
  ASSERT_EQ(copy.GetControllerCount(), 1);
  auto* controller = dynamic_cast<anAnimationControllerStream*>(copy.GetController(0));
  ASSERT_NE(controller, nullptr);
  ASSERT_EQ(controller->GetInstanceCount(), 3);
  for (int i = 0; i < 3; ++i) {
    // Both actors share the stream's channels, so the channel pointers must be equal. The node
    // data belongs to each actor, so it can only be compared by its index.
    EXPECT_EQ(controller->GetInstance(i)->channel, original->GetInstance(i)->channel);
    EXPECT_EQ(copy.GetNodeIndex(controller->GetInstance(i)->nodeData),
              Actor().GetNodeIndex(original->GetInstance(i)->nodeData));
  }
  // The copied controller is started here, so that both actors advance by the same second.
  controller->SetPlaying(true);
  copy.UpdateAnimation(1.0f);
  Actor().UpdateAnimation(1.0f);
  for (int i = 0; i < copy.GetNodeCount(); ++i) {
    EXPECT_FLOAT_EQ(copy.GetNodeData(i)->transform.GetTranslation().x,
                    Actor().GetNodeData(i)->transform.GetTranslation().x);
  }
}

// A channel's node search resumes where it last stopped only on the actor it stopped on, and an actor made
// where a destroyed one was is searched from its first node.
TEST_F(StreamTest, TheNodeSearchForgetsADestroyedActor) {
  anAnimationStream* stream = MakeStream(false, 1, [](ts::AnimationStreamWriter& w) { Offset(w, "Leg", 0.0f); });
  std::unique_ptr<anAnimationPrototype> small = std::make_unique<anAnimationPrototype>();
  small->SetName("Small");
  AddNode(small.get(), "Leg", mlVector3D(0.0f, 0.0f, 0.0f));
  small->RebuildNeutralData(false);

  // Both actors are built in this one buffer, so they are sure to have the same address. A search
  // that knew its actor by address alone would take the second for the first.
  alignas(anAnimationActor) unsigned char storage[sizeof(anAnimationActor)];
  auto* first = new (storage) anAnimationActor(MakeWalkerPrototype("Big").release(), false);
  anStreamChannelInstance instance;
  ASSERT_TRUE(stream->GetChannel(0)->CreateInstance(instance, first));
  // Leg is node 2 here but node 0 in the small prototype. A search that resumed from the old
  // position would begin past the only node the second actor has.
  EXPECT_EQ(first->GetNodeIndex(instance.nodeData), 2);
  // Fetched while the actor still exists. The prototype was released to a raw pointer, so the test
  // deletes it itself, after the actor that uses it.
  anAnimationPrototype* big = first->GetPrototype();
  first->~anAnimationActor();
  delete big;

  auto* second = new (storage) anAnimationActor(small.get(), false);
  ASSERT_TRUE(stream->GetChannel(0)->CreateInstance(instance, second));
  EXPECT_EQ(instance.nodeData, second->GetNodeData(0));
  // The actor sits in a local buffer, so its destructor has to be called by hand, and before the
  // small prototype goes away at the end of the test.
  second->~anAnimationActor();
}

}  // namespace
}  // namespace an_test

namespace an_test {
namespace {

// A set destroyed while an actor still plays its stream: the controller lets go of its bindings while the
// channels still exist, and plays nothing afterwards.
TEST_F(StreamTest, ASetDestroyedBeforeItsActorTakesTheBindingsWithIt) {
  for (const bool packing : {false, true}) {
    PackingScope scope(packing);
    auto set = std::make_unique<anAnimationSourceSet>();
    // The stream is released into the set, so destroying the set later takes the stream and its
    // channels with it.
    set->AddAnimationSource(ReadStream(StreamBytes(false, 2,
                                                   [](ts::AnimationStreamWriter& w) {
                                                     w.Event("Step", {0, 1}, {1, 1}, "sound", "footstep", "Leg");
                                                     Offset(w, "Hips", 0.0f);
                                                   }),
                                       false)
                                .release());
    // An actor of its own for each round, since it has to outlive the set while its controller is
    // still playing.
    anAnimationActor actor(Actor().GetPrototype(), false);
    actor.RegisterAnimation(set.get());
    auto* controller = static_cast<anAnimationControllerStream*>(actor.GetController(0));
    controller->SetPlaying(true);
    EXPECT_EQ(controller->GetInstanceCount(), 2);
    actor.UpdateAnimation(0.1f);
    set.reset();
    EXPECT_EQ(controller->GetSource(), nullptr);
    EXPECT_EQ(controller->GetInstanceCount(), 0);
    // The controller is still registered and has no source now, so this update must get by without
    // reading one.
    actor.UpdateAnimation(0.1f);
  }
}

}  // namespace
}  // namespace an_test
