// The binding of one channel of a keyframe stream to one node of one actor: the node record it writes, its
// level-of-detail threshold, where its spline lookup stopped last time and the channel type's own data.
#pragma once
#include <cstdint>

class anAnimationActorNodeData;
class anAnimationChannel;

class anStreamChannelInstance {
 public:
  // The channel's "minimumLOD" in thousandths; the key cache at 0, no extra data. A node record gets the
  // "bound by a channel" flag.
  void Initialise(anAnimationActorNodeData* node, anAnimationChannel* boundChannel);

  anAnimationChannel* channel = nullptr;
  // Null for a channel that belongs to the actor as a whole.
  anAnimationActorNodeData* nodeData = nullptr;
  std::int16_t lodThreshold = 0;
  std::int16_t keyIndexCache = 0;
  // Owned by the channel type.
  void* extraData = nullptr;
};
