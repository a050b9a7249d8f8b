/*
 * Drives other controllers of the same actor from a timeline of events. Build looks up each
 * event's controller by name, Update keeps the time from before the step, and Apply compares it
 * with the new time to see whether the script is inside an event or has just crossed one of its
 * ends. The bindings hold raw pointers, so Build has to run again when the actor's controllers or
 * the script's events change.
 */
#include "animation/AN_AnimationControllerScript.h"

#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationScript.h"

anAnimationControllerScript::anAnimationControllerScript(anAnimationScript* script, anAnimationActor* actor)
    : anAnimationController(script, actor) {
  Build();
}

anAnimationControllerScript::~anAnimationControllerScript() {
  if (auto* script = static_cast<anAnimationScript*>(GetSource())) script->RemoveController(this);
}

void anAnimationControllerScript::DetachSource() {
  // The bindings point at the script's own events, so they must go before the script does.
  m_bindings.clear();
  anAnimationController::DetachSource();
}

void anAnimationControllerScript::Build() {
  m_bindings.clear();
  const auto* script = static_cast<const anAnimationScript*>(GetSource());
  if (script == nullptr) return;
  for (int i = 0; i < script->GetEventCount(); ++i) {
    const anAnimationScriptEvent* event = script->GetEvent(i);
    m_bindings.push_back({GetActor()->GetController(event->controllerName), event});
  }
}

void anAnimationControllerScript::Update(float dt) {
  if (!IsPlaying()) return;
  // Has to be read before the base update moves the time, or Apply could not see a crossing.
  m_previousTime = GetTime();
  anAnimationController::Update(dt);
}

void anAnimationControllerScript::Apply() {
  const float now = GetTime();
  const float prev = m_previousTime;
  const bool backwards = now < prev;
  for (const Binding& binding : m_bindings) {
    anAnimationController* c = binding.target;
    const anAnimationScriptEvent& e = *binding.event;
    if (c == nullptr || e.type == anAnimationScriptEvent::kTypeNone) continue;
    // Both ends are excluded, so being inside implies a length above zero and the division for t
    // below is sound.
    const bool inside = e.startTime < now && now < e.endTime;
    // For an event from 1 to 2, a step from 1.9 to 2.1 passes the end once; the next step starts
    // at 2.1 and no longer counts. A step from 0.9 to 2.1 counts too, so a short event is not
    // lost.
    const bool passedEnd = !inside && !backwards && prev < e.endTime && e.endTime <= now;
    const bool passedStart = !inside && backwards && e.startTime < prev && now <= e.startTime;
    if (!inside && !passedEnd && !passedStart) continue;
    const float t = inside ? (now - e.startTime) / (e.endTime - e.startTime) : 0.0f;
    switch (e.type) {
      case anAnimationScriptEvent::kTypePlayRange:
        if (inside) {
          c->SetPlaying(true);
          c->SetPaused(true);
          c->SetBackwards(backwards);
          // The event's values are fractions of the target's length: from 0.25 to 0.75, halfway
          // through, on a length of 4, gives time 2.
          c->SetTime((e.firstValue + t * (e.secondValue - e.firstValue)) * c->GetLength());
        } else if (c->GetPlaybackType() == anAnimationPlaybackType_Hold) {
          // A holding target rests at the end the script left by; other playback types are stopped
          // and rewound.
          c->SetTime((passedStart ? e.firstValue : e.secondValue) * c->GetLength());
        } else {
          c->SetPlaying(false);
          c->SetTime(0.0f);
        }
        break;
      case anAnimationScriptEvent::kTypeWeightRamp:
        // Crossing an end writes that end's exact value, since the last frame inside may have
        // stopped short of it.
        c->SetWeight(inside        ? e.firstValue + t * (e.secondValue - e.firstValue)
                     : passedStart ? e.firstValue
                                   : e.secondValue);
        break;
      case anAnimationScriptEvent::kTypePlaybackType:
        c->SetPlaybackType(static_cast<anAnimationPlaybackType>(e.GetPlaybackTypeValue()));
        break;
      default:
        break;
    }
  }
}
