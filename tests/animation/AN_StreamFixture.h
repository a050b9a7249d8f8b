// What the stream, channel and rotation tests share: streams written in either form and read through the
// source factories, packing switched for a test and put back after it, and an actor of the three-node
// walker skeleton (Hips, Spine, Leg) that plays them.
#pragma once
#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationChannel.h"
#include "animation/AN_AnimationControllerStream.h"
#include "animation/AN_AnimationSourceFactory.h"
#include "animation/AN_AnimationStream.h"
#include "tests/animation/AN_AnimationFixture.h"
#include "tests/animation/TS_AnimationStream.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace an_test {

// cos 45°: a quarter turn's quaternion components.
constexpr float kHalfRoot2 = 0.70710678f;
using Vectors = std::vector<mlVector3D>;

// Switches channel packing for its lifetime.
class PackingScope {
 public:
  explicit PackingScope(bool on) : m_saved(g_anAnimationStreamPackChannels) { g_anAnimationStreamPackChannels = on; }
  ~PackingScope() { g_anAnimationStreamPackChannels = m_saved; }
  PackingScope(const PackingScope&) = delete;
  PackingScope& operator=(const PackingScope&) = delete;

 private:
  bool m_saved;
};

class StreamTest : public AnimationTest {
 protected:
  using StreamBody = std::function<void(ts::AnimationStreamWriter&)>;

  // A stream block whose channels `body` writes.
  static std::string StreamBytes(bool binary, int channelCount, const StreamBody& body,
                                 const std::string& type = "anAnimationStream", int sourceVersion = 4,
                                 int streamVersion = 4) {
    ts::SerialiserWriter w(binary);
    ts::AnimationStreamWriter streams(w);
    streams.BeginStream(type, "clip", channelCount, sourceVersion, streamVersion, 2, 1.0f);
    body(streams);
    streams.EndStream();
    return w.Bytes();
  }

  // A source block read as the source sets read them: made by the factory of its type.
  static std::unique_ptr<anAnimationStream> ReadStream(const std::string& bytes, bool binary) {
    ts::SerialiserReader s(bytes, binary);
    const anAnimationSourceFactory* factory = anAnimationSourceFactory::Find(s->PeekBlockType());
    if (factory == nullptr) return nullptr;
    std::unique_ptr<anAnimationSource> source(factory->GetInstance());
    source->Serialise(*s);
    return std::unique_ptr<anAnimationStream>(dynamic_cast<anAnimationStream*>(source.release()));
  }
  // Read and kept by the test until its actor is gone.
  anAnimationStream* MakeStream(bool binary, int channelCount, const StreamBody& body,
                                const std::string& type = "anAnimationStream") {
    return Keep(ReadStream(StreamBytes(binary, channelCount, body, type), binary));
  }
  anAnimationStream* Keep(std::unique_ptr<anAnimationStream> stream) {
    m_streams.push_back(std::move(stream));
    return m_streams.back().get();
  }

  // The controller the actor makes for the stream, playing.
  static anAnimationControllerStream* Play(anAnimationActor& actor, anAnimationStream* stream) {
    auto* controller = static_cast<anAnimationControllerStream*>(actor.RegisterAnimation(stream));
    controller->SetPlaying(true);
    return controller;
  }

  anAnimationActor& Actor() {
    if (!m_actor) {
      m_prototype = MakeWalkerPrototype();
      m_actor = std::make_unique<anAnimationActor>(m_prototype.get(), false);
    }
    return *m_actor;
  }
  anAnimationActorNodeData& Node(const char* name) { return *Actor().GetNodeData(qorString(name)); }

  // Actors go before their streams and prototype.
  void TearDown() override { m_actor.reset(); }

  std::vector<std::unique_ptr<anAnimationStream>> m_streams;
  std::unique_ptr<anAnimationPrototype> m_prototype;
  std::unique_ptr<anAnimationActor> m_actor;
};

}  // namespace an_test
