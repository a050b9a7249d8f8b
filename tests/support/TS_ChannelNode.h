// What the mesh-channel tests share: a spline made from keys, and one actor node record standing alone
// (its rest-pose entry naming the prototype's node, its own scene node or none as an instanced actor has)
// that a channel binds to and writes without an actor around it. Header-only.
#pragma once
#include "animation/AN_AnimationActorNodeData.h"
#include "animation/AN_AnimationChannel.h"
#include "tests/animation/AN_SplineTestSupport.h"
#include "tests/animation/TS_AnimationStream.h"
#include "tests/support/TS_WritingSerialiser.h"

#include <memory>
#include <string>
#include <vector>

namespace an_test {

// A keyed spline of `type` through (times[i], values[i]).
template <class T>
anAnimationSpline<T>* MakeSpline(const std::vector<float>& times, const std::vector<T>& values,
                                 const std::string& type = "Linear") {
  ts::SerialiserWriter w(false);
  ts::AnimationStreamWriter(w).Spline<T>(type, times, values);
  return Load<T>(w, false).release();
}

// A spline holding `value` at every time.
template <class T>
anAnimationSpline<T>* ConstantSpline(const T& value) {
  return MakeSpline<T>({0.0f, 1.0f}, {value, value});
}

struct ChannelNode {
  ChannelNode(const std::string& name, gxSceneNode* prototypeNode, gxSceneNode* ownNode) {
    neutral.name.SetString(qorString(name.c_str()));
    neutral.sceneNode = prototypeNode;
    data.neutral = &neutral;
    data.sceneNode = ownNode;
  }
  // Binds `channel` to this node; false when it does not take it.
  bool Bind(anAnimationChannel& channel) { return channel.TestAndBuildInstance(instance, &data, nullptr); }

  anAnimationPrototype::NeutralData neutral;
  anAnimationActorNodeData data;
  anStreamChannelInstance instance;
};

// The channel written by the engine's own write path and read back through the factory of its type.
inline std::unique_ptr<anAnimationChannel> RoundTrip(anAnimationChannel& channel, bool binary) {
  tsWritingSerialiser w(binary);
  channel.Serialise(w);
  ts::SerialiserReader r(w.Bytes(), binary);
  std::unique_ptr<anAnimationChannel> copy(anAnimationChannel::GetNewChannel(channel.GetChannelType()));
  copy->Serialise(*r);
  return copy;
}

}  // namespace an_test
