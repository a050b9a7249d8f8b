// Plays a sound cue: keeps the playback time like any controller and marks the moments at which the sound
// is to start and to stop through two hooks, which do nothing here: the animation library has no sound
// output, and the hooks are where one is attached. Nothing is applied to the actor's nodes.
#pragma once
#include "animation/AN_AnimationController.h"

class anxAnimationSoundSource;

class anxAnimationSoundController : public anAnimationController {
 public:
  // Forwards, time 0, speed 1, weight 1, priority 0.5, playback type 0, not playing.
  anxAnimationSoundController(anxAnimationSoundSource* source, anAnimationActor* actor);

  anMemoryCost GetMemorySize() const override;
  // Time moves by dt × speed (towards 0 while running backwards); a once-only or held sound stops at its
  // end; a loop or a ping-pong turn signals stop and then start. The sound plays only while the controller
  // plays forwards and unpaused: a pause from outside lasts until the next update.
  void Update(float dt) override;
  void Apply() override {}
  virtual void startPlaying() {}
  virtual void stopPlaying() {}

  bool IsSoundPlaying() const { return m_soundPlaying; }

 private:
  bool m_soundPlaying = false;
};
