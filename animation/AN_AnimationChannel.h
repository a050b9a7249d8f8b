// One animated property of a keyframe stream (a node's translation, rotation, scale or visibility, an event
// trigger, the actor's bounding sphere, ...), made by its type name while a stream is read, bound to an
// actor's node through an instance and applied each frame at the controller's time and weight.
#pragma once
#include "animation/AN_AnimationSpline.h"
#include "animation/AN_MemoryCost.h"
#include "animation/AN_NodeName.h"
#include "animation/AN_StreamChannelInstance.h"

#include <new>

class anAnimationActor;
class anAnimationActorNodeData;
class mlTransform;
class pkSerialiser;

// What an offline reduction of a stream's splines may give up.
struct anAnimationStream_ReductionParameters {
  float reserved = 0.0f;           // read by no channel
  float rotationTolerance = 0.0f;  // degrees
  float positionTolerance = 0.0f;
  float scaleTolerance = 0.0f;
  float colourTolerance = 0.0f;
  bool reduceToLinear = false;
};

class anAnimationChannel {
 public:
  // The channel block version written; a newer one is reported and skipped.
  static constexpr int kVersion = 5;
  // Channels and their splines start on this boundary of a stream's packed block.
  static constexpr int kBlockAlignment = 16;

  anAnimationChannel() = default;
  anAnimationChannel(const anAnimationChannel&) = delete;
  anAnimationChannel& operator=(const anAnimationChannel&) = delete;
  virtual ~anAnimationChannel();

  // Seconds.
  virtual float GetLength() const = 0;
  virtual void ApplyToNode(anStreamChannelInstance* instance, float time, float weight) = 0;
  // Undoes ApplyToNode: back to the neutral value. By default nothing.
  virtual void ResetNode(anStreamChannelInstance*) {}
  virtual void TransformCoordinates(const mlTransform& transform) = 0;
  virtual anMemoryCost GetMemorySize() const = 0;
  virtual const qorString& GetChannelType() const = 0;
  // Copies this channel's data into a fresh channel of the same type: name and threshold here.
  virtual void CloneData(anAnimationChannel* target) const;
  // Offline: simplifies the splines; true when the channel does nothing and may go.
  virtual bool Reduce(const anAnimationStream_ReductionParameters&) { return false; }
  // Bytes CopyIntoBlock takes: the object and its splines, each rounded up to kBlockAlignment.
  virtual int GetClassSize() const = 0;
  // Builds a copy of the channel, splines included, in `block` (GetClassSize() bytes, aligned) and returns
  // it. This channel stays whole and is deleted as usual; the block copy is destroyed by its destructor.
  virtual anAnimationChannel* CopyIntoBlock(char* block) = 0;
  // A separately owned heap copy.
  virtual anAnimationChannel* CopyFromBlock() const = 0;
  // Binds to the node when it carries the channel's name.
  virtual bool TestAndBuildInstance(anStreamChannelInstance& instance, anAnimationActorNodeData* nodeData,
                                    anAnimationActor* actor);
  virtual void DeleteExtraInstanceData(anStreamChannelInstance&) {}
  // The type's own data inside the channel block of `version`.
  virtual void SerialiseData(pkSerialiser& s, int version) = 0;

  // The channel block: type, node name, version, "minimumLOD" from version 5, then the type's data.
  void Serialise(pkSerialiser& s);
  // Binds to the actor as a whole or to its first node that accepts, searching on from the node found last.
  bool CreateInstance(anStreamChannelInstance& instance, anAnimationActor* actor);
  // A new channel of the same type with the same data; null when no factory has the type.
  anAnimationChannel* Clone() const;

  const anNodeName& GetName() const { return name; }
  void SetName(const qorString& text) { name.SetString(text); }
  float GetMinimumLOD() const { return minimumLOD; }
  void SetMinimumLOD(float value) { minimumLOD = value; }

  // A new channel of the named type (exact match); null when none.
  static anAnimationChannel* GetNewChannel(const qorString& typeName);
  // The registry is complete from static initialisation: nothing to do.
  static void Startup();
  static void Shutdown();
  // The actor is going away: a binding search never resumes on it.
  static void ForgetActor(const anAnimationActor* actor);

  static int BlockSize(int bytes) { return (bytes + kBlockAlignment - 1) / kBlockAlignment * kBlockAlignment; }

 protected:
  // The base part and the concrete object's own part (type 5).
  anMemoryCost GetBaseMemorySize(int objectSize) const;

  // The spline's value at `time` (times `weight` when given), its lookup starting where the instance's last
  // one stopped.
  template <class T>
  static void Evaluate(const anAnimationSpline<T>& spline, anStreamChannelInstance* instance, T& out, float time) {
    spline.SetKeyIndexCache(instance->keyIndexCache);
    spline.GetData(out, time);
    instance->keyIndexCache = static_cast<std::int16_t>(spline.GetKeyIndexCache());
  }
  template <class T>
  static void Evaluate(const anAnimationSpline<T>& spline, anStreamChannelInstance* instance, T& out, float time,
                       float weight) {
    spline.SetKeyIndexCache(instance->keyIndexCache);
    spline.GetData(out, time, weight);
    instance->keyIndexCache = static_cast<std::int16_t>(spline.GetKeyIndexCache());
  }

  // Deletes a spline, or destroys it in place when it lives in this channel's block.
  template <class T>
  void DestroySpline(anAnimationSpline<T>*& spline) {
    if (spline == nullptr) return;
    if (InBlock(spline)) {
      spline->~anAnimationSpline();
    } else {
      delete spline;
    }
    spline = nullptr;
  }
  // Replaces a spline that lives in the block by a heap copy, so that it can be replaced.
  template <class T>
  void TakeSplineOutOfBlock(anAnimationSpline<T>*& spline) {
    if (spline == nullptr || !InBlock(spline)) return;
    anAnimationSpline<T>* copy = spline->CopyFromBlock();
    DestroySpline(spline);
    spline = copy;
  }
  // Reading: replaces the spline by the one the next block holds. Writing: writes it (an empty Linear spline
  // stands in for a missing one, so that the block reads back).
  template <class T>
  void SerialiseSpline(pkSerialiser& s, anAnimationSpline<T>*& spline);
  // A flag line (`label`, whether the channel holds the spline, a line end), then the spline when it does.
  // `afterBlock` says whether the item before was a spline's block and tells the next item; `last`: nothing
  // follows in the channel's block.
  template <class T>
  void SerialiseOptionalSpline(pkSerialiser& s, const char* label, anAnimationSpline<T>*& spline, bool& afterBlock,
                               bool last = false);
  // Takes ownership of `newSpline`.
  template <class T>
  void ReplaceSpline(anAnimationSpline<T>*& spline, anAnimationSpline<T>* newSpline) {
    DestroySpline(spline);
    spline = newSpline;
  }

  template <class Derived>
  friend int anChannelClassSize(const Derived& channel);
  template <class Derived>
  friend anAnimationChannel* anChannelCopyIntoBlock(const Derived& channel, char* block);

 private:
  bool InBlock(const void* p) const {
    const char* at = static_cast<const char*>(p);
    return m_blockEnd != nullptr && at > reinterpret_cast<const char*>(this) && at < m_blockEnd;
  }

  anNodeName name;
  float minimumLOD = 0.0f;
  // The end of this channel's part of a block, when it is a block copy.
  const char* m_blockEnd = nullptr;
};

// GetClassSize of a channel type whose splines VisitSplines reaches.
template <class Derived>
int anChannelClassSize(const Derived& channel) {
  int size = anAnimationChannel::BlockSize(static_cast<int>(sizeof(Derived)));
  const_cast<Derived&>(channel).VisitSplines([&size](auto*& spline) {
    if (spline != nullptr) size += anAnimationChannel::BlockSize(spline->GetClassSize());
  });
  return size;
}

// The greatest length among the splines VisitSplines reaches; 0 without any.
template <class Derived>
float anLongestSpline(const Derived& channel) {
  float length = 0.0f;
  const_cast<Derived&>(channel).VisitSplines([&length](auto*& spline) {
    if (spline != nullptr && spline->GetLength() > length) length = spline->GetLength();
  });
  return length;
}

// CopyIntoBlock of such a type: the object made in place, its data copied, each spline built behind it.
template <class Derived>
anAnimationChannel* anChannelCopyIntoBlock(const Derived& channel, char* block) {
  const int size = anChannelClassSize(channel);
  auto* copy = new (block) Derived;
  channel.CloneData(copy);
  char* cursor = block + anAnimationChannel::BlockSize(static_cast<int>(sizeof(Derived)));
  copy->VisitSplines([&cursor](auto*& spline) {
    if (spline == nullptr) return;
    const int splineSize = anAnimationChannel::BlockSize(spline->GetClassSize());
    auto* placed = spline->CopyIntoBlock(cursor);
    delete spline;
    spline = placed;
    cursor += splineSize;
  });
  static_cast<anAnimationChannel*>(copy)->m_blockEnd = block + size;
  return copy;
}

// CopyFromBlock of such a type.
template <class Derived>
anAnimationChannel* anChannelCopyFromBlock(const Derived& channel) {
  auto* copy = new Derived;
  channel.CloneData(copy);
  return copy;
}

// The block-copy operations of a channel type, in its class body.
#define AN_CHANNEL_BLOCK_OPERATIONS(Class)                  \
  int GetClassSize() const override {                       \
    return anChannelClassSize(*this);                       \
  }                                                         \
  anAnimationChannel* CopyIntoBlock(char* block) override { \
    return anChannelCopyIntoBlock(*this, block);            \
  }                                                         \
  anAnimationChannel* CopyFromBlock() const override {      \
    return anChannelCopyFromBlock(*this);                   \
  }
