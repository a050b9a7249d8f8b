// A source that animates no node itself: a timeline of events that drive other controllers of the same
// actor (play a part of an animation, ramp its weight, set its playback type) while the script's own
// controller runs through the script's length.
#pragma once
#include "animation/AN_AnimationScriptEvent.h"
#include "animation/AN_AnimationSource.h"

#include <memory>
#include <vector>

class anAnimationControllerScript;

class anAnimationScript : public anAnimationSource {
 public:
  // The data's own version, written from source version 4 on.
  static constexpr int kVersion = 1;

  static const qorString& TypeName();
  // Links the factory into programs that start the library.
  static void Startup();

  anAnimationScript() = default;
  // The base data, the length and copies of the events; no controllers.
  anAnimationScript(const anAnimationScript& source);
  // The controllers outlive nothing of the script: they stop reading it.
  ~anAnimationScript() override;

  void TransformCoordinates(const mlTransform&) override {}
  float GetLength() const override { return m_length; }
  const qorString& GetSourceType() const override { return TypeName(); }
  anMemoryCost GetMemorySize() const override { return anMemoryCostZero; }
  anAnimationSource* Clone() const override { return new anAnimationScript(*this); }
  // One per controller made from the script, each named as the script.
  int GetAnimatedNodeNameCount() const override { return static_cast<int>(m_controllers.size()); }
  qorString GetAnimatedNodeName(int index) const override;
  // Bound to the actor's controllers by the events' names; not playing.
  anAnimationController* GetController(anAnimationActor* actor) override;
  // A newer data version is fatal; a negative event count, or one the "script" block cannot hold, too.
  void SerialiseData(pkSerialiser& s) override;
  virtual void SetLength(float length) { m_length = length; }

  int GetEventCount() const { return static_cast<int>(m_events.size()); }
  anAnimationScriptEvent* GetEvent(int index) const { return m_events[static_cast<std::size_t>(index)].get(); }
  // Appends an event (owned from then on) and rebuilds every controller's bindings.
  anAnimationScriptEvent* AddEvent(const anAnimationScriptEvent& event);
  void RemoveAllEvents();
  // Called by the controllers as they go.
  void RemoveController(anAnimationControllerScript* controller);

 private:
  void RebuildControllers();

  float m_length = 0.0f;
  std::vector<std::unique_ptr<anAnimationScriptEvent>> m_events;
  std::vector<anAnimationControllerScript*> m_controllers;
};
