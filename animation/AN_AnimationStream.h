// The keyframe animation source: a list of channels, each animating one property of one node (or of the
// actor as a whole) from splines, with the playback type and speed its controllers start with. With packing
// on, its channels live together in one block from reading until a channel is deleted or the stream goes.
#pragma once
#include "animation/AN_AnimationController.h"
#include "animation/AN_AnimationSource.h"

#include <vector>

class anAnimationChannel;

// Set at system start-up: the channels of every stream read, cloned or changed afterwards are packed.
extern bool g_anAnimationStreamPackChannels;

class anAnimationStream : public anAnimationSource {
 public:
  // The stream data's own version, written from source version 4 on.
  static constexpr int kVersion = 4;

  static const qorString& TypeName();

  anAnimationStream() = default;
  ~anAnimationStream() override;

  void TransformCoordinates(const mlTransform& transform) override;
  float GetLength() const override { return m_length; }
  const qorString& GetSourceType() const override { return TypeName(); }
  anMemoryCost GetMemorySize() const override;
  // The same name, threshold, defaults and channel copies (packed); an absolute stream's copy is absolute.
  anAnimationSource* Clone() const override;
  int GetAnimatedNodeNameCount() const override { return GetChannelCount(); }
  qorString GetAnimatedNodeName(int index) const override;
  anAnimationController* GetController(anAnimationActor* actor) override;
  void SerialiseData(pkSerialiser& s) override;
  // Binds by the indices of template data, without a name search.
  anAnimationController* GetController(anAnimationActor* actor, char* state, const char* data) override;

  int GetChannelCount() const { return static_cast<int>(m_channels.size()); }
  anAnimationChannel* GetChannel(int index) const { return m_channels[static_cast<std::size_t>(index)]; }
  // Takes ownership; the stream is packed again and its length recomputed.
  void AddChannel(anAnimationChannel* channel);
  void DeleteChannel(int index);
  bool IsPacked() const { return m_block != nullptr; }
  anAnimationPlaybackType GetDefaultPlaybackType() const { return m_defaultPlaybackType; }
  float GetDefaultPlaybackSpeed() const { return m_defaultPlaybackSpeed; }
  void SetDefaults(anAnimationPlaybackType type, float speed) {
    m_defaultPlaybackType = type;
    m_defaultPlaybackSpeed = speed;
  }

  // Makes nothing: the factories of both stream classes are made by static initialisation beside it.
  static void Startup();

 protected:
  // A new empty stream of this class.
  virtual anAnimationStream* MakeEmpty() const { return new anAnimationStream; }
  // A new controller of this class's kind.
  virtual anAnimationController* MakeController(anAnimationActor* actor);
  virtual anAnimationController* MakeController(anAnimationActor* actor, char* state, const char* data);

 private:
  // Packs the channels into one block when packing is on.
  void PackMemory();
  // Moves every channel out of the block into its own storage and frees the block.
  void UnpackMemory();
  void DeleteChannels();
  void ComputeLength();

  float m_length = 0.0f;
  anAnimationPlaybackType m_defaultPlaybackType = anAnimationPlaybackType_Once;
  float m_defaultPlaybackSpeed = 1.0f;
  std::vector<anAnimationChannel*> m_channels;
  char* m_block = nullptr;
};
