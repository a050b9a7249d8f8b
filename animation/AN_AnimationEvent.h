// The channel that fires named animation events: each time its trigger spline rises from below 0.5 to 0.5
// or more between two applications of one binding, the channel's handler and the binding's handler are
// called. It belongs to the actor as a whole; its event happens at the node named `parentName`.
#pragma once
#include "animation/AN_AnimationSplineChannel.h"

class anAnimationEvent;
struct anAnimationEvent_InstanceData;

// What game code implements to hear animation events.
class anAnimationEvent_EventHandler {
 public:
  virtual ~anAnimationEvent_EventHandler() = default;
  virtual void HandleEvent(anAnimationEvent_InstanceData* data) = 0;
};

// The state of one binding of an event channel.
struct anAnimationEvent_InstanceData {
  float lastValue = 0.0f;
  anAnimationEvent* channel = nullptr;
  // Set by game code after the controller is made.
  anAnimationEvent_EventHandler* handler = nullptr;
};

class anAnimationEvent : public anAnimationSplineChannel<float> {
 public:
  static const qorString& TypeName();

  anAnimationEvent() = default;

  // The weight is not used.
  void ApplyToNode(anStreamChannelInstance* instance, float time, float weight) override;
  void TransformCoordinates(const mlTransform&) override {}
  anMemoryCost GetMemorySize() const override;
  const qorString& GetChannelType() const override { return TypeName(); }
  // Name, threshold, spline and strings; not the handler.
  void CloneData(anAnimationChannel* target) const override;
  int GetClassSize() const override { return anChannelClassSize(*this); }
  // Copies in and out of a block keep the handler.
  anAnimationChannel* CopyIntoBlock(char* block) override;
  anAnimationChannel* CopyFromBlock() const override;
  // Accepts any call, the first (for the actor as a whole) included, and makes the binding's state.
  bool TestAndBuildInstance(anStreamChannelInstance& instance, anAnimationActorNodeData* nodeData,
                            anAnimationActor* actor) override;
  void DeleteExtraInstanceData(anStreamChannelInstance& instance) override;
  void SerialiseData(pkSerialiser& s, int version) override;

  const qorString& GetParentName() const { return parentName; }
  const qorString& GetEventType() const { return eventType; }
  const qorString& GetEventValue() const { return eventValue; }
  void SetStrings(const qorString& parent, const qorString& type, const qorString& value);
  anAnimationEvent_EventHandler* GetHandler() const { return handler; }
  // Called for every binding of the channel.
  void SetHandler(anAnimationEvent_EventHandler* eventHandler) { handler = eventHandler; }

 private:
  qorString parentName;
  qorString eventType;
  qorString eventValue;
  anAnimationEvent_EventHandler* handler = nullptr;
};
