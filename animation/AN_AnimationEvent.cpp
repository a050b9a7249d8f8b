/*
 * Samples a trigger spline and calls the handlers when it crosses the threshold upwards. Each
 * binding keeps the last sampled value in its instance data, which TestAndBuildInstance allocates,
 * ApplyToNode updates and DeleteExtraInstanceData frees. The three strings describe the event for
 * the handlers and play no part in the triggering.
 */
#include "animation/AN_AnimationEvent.h"

#include "animation/AN_DataBlock.h"
#include "files/PK_Serialiser.h"
#include "graphics/scene/GX_Serialise.h"

namespace {

constexpr int kEventDataVersion = 1;
// The trigger fires when it reaches this value from below.
constexpr float kTriggerLevel = 0.5f;
constexpr anMemoryType kEventStringMemoryType = 2;

void anEvent_SerialiseString(pkSerialiser& s, const char* label, qorString& value) {
  s.TextFormatting(label);
  s.StringData(value);
  s.TextNewLine();
}

}  // namespace

const qorString& anAnimationEvent::TypeName() {
  static const qorString name = "anAnimationEvent";
  return name;
}

void anAnimationEvent::SetStrings(const qorString& parent, const qorString& type, const qorString& value) {
  parentName = parent;
  eventType = type;
  eventValue = value;
}

void anAnimationEvent::ApplyToNode(anStreamChannelInstance* instance, float time, float) {
  auto* data = static_cast<anAnimationEvent_InstanceData*>(instance->extraData);
  if (spline == nullptr || data == nullptr) return;
  float value = 0.0f;
  Evaluate(*spline, instance, value, time, 1.0f);
  // Successive values 0.2, 0.5, 0.9, 0.4 and 0.7 fire at 0.5 and at 0.7; 0.9 belongs to the first
  // rise. `lastValue` starts at 0, so a first value of 0.5 or more fires too.
  if (value >= kTriggerLevel && data->lastValue < kTriggerLevel) {
    if (handler != nullptr) handler->HandleEvent(data);
    if (data->handler != nullptr) data->handler->HandleEvent(data);
  }
  // Stored only after the handlers have run, so they still see the previous value in `data`, and
  // they must not delete the binding during the call.
  data->lastValue = value;
}

anMemoryCost anAnimationEvent::GetMemorySize() const {
  anMemoryCost cost = GetSplineMemorySize(static_cast<int>(sizeof(*this)));
  for (const qorString* text : {&parentName, &eventType, &eventValue}) {
    cost.AddStringCost(kEventStringMemoryType, static_cast<int>(text->size()), static_cast<int>(text->capacity()));
  }
  return cost;
}

void anAnimationEvent::CloneData(anAnimationChannel* target) const {
  anAnimationSplineChannel::CloneData(target);
  static_cast<anAnimationEvent*>(target)->SetStrings(parentName, eventType, eventValue);
}

anAnimationChannel* anAnimationEvent::CopyIntoBlock(char* block) {
  auto* copy = static_cast<anAnimationEvent*>(anChannelCopyIntoBlock(*this, block));
  // CloneData leaves the handler out, so it is set here. Both channels then point to the same
  // handler, which neither owns.
  copy->handler = handler;
  return copy;
}

anAnimationChannel* anAnimationEvent::CopyFromBlock() const {
  auto* copy = static_cast<anAnimationEvent*>(anChannelCopyFromBlock(*this));
  copy->handler = handler;
  return copy;
}

bool anAnimationEvent::TestAndBuildInstance(anStreamChannelInstance& instance, anAnimationActorNodeData*,
                                            anAnimationActor*) {
  instance.Initialise(nullptr, this);
  auto* data = new anAnimationEvent_InstanceData;
  data->channel = this;
  instance.extraData = data;
  return true;
}

void anAnimationEvent::DeleteExtraInstanceData(anStreamChannelInstance& instance) {
  delete static_cast<anAnimationEvent_InstanceData*>(instance.extraData);
  instance.extraData = nullptr;
}

void anAnimationEvent::SerialiseData(pkSerialiser& s, int) {
  gxSerialiseVersion(s, kEventDataVersion, kVersionAtMost);
  SerialiseSpline(s, spline);
  anValuesFollowBlock(s);
  // The order is type, value, parent, unlike the parameters of SetStrings, and must stay so for
  // existing data to load.
  anEvent_SerialiseString(s, "eventType:  ", eventType);
  anEvent_SerialiseString(s, "eventValue: ", eventValue);
  anEvent_SerialiseString(s, "parentName: ", parentName);
}
