// One thing an actor's body does over time (walk a path, fire, play an animation, turn, die). The actor owns
// its commands; the AI starts one of them and the actor updates its active command once a frame, also after
// the command has finished, until another one is started.
// Derived commands in other folders override by position: keep the order of the virtual operations.
#pragma once

class anAnimationActor;
class anAnimationController;
class gmActorSimple;

class gmCommandBase {
 public:
  explicit gmCommandBase(gmActorSimple* actor) : m_actor(actor) {}
  virtual ~gmCommandBase() = default;
  gmCommandBase(const gmCommandBase&) = delete;
  gmCommandBase& operator=(const gmCommandBase&) = delete;

  virtual void Update(float dt) = 0;
  // Records this command as the actor's active command; the previous one keeps running until its starter
  // stops it.
  virtual bool StartCommand();
  // Stops at once, without blending out; safe on a command that never started.
  virtual void SnapStop() = 0;
  virtual bool IsActive() = 0;
  virtual bool IsMoving() = 0;
  virtual bool Interruptable() { return true; }
  // Called each time the command is added to the actor.
  virtual void Initialise() = 0;

  // The animated node the command turns and moves, read from the actor each call (null without one).
  anAnimationActor* GetAnimActor() const;
  gmActorSimple* GetActor() const { return m_actor; }
  // Without a mixer: the controller the actor plays its animation `id` on; null when it has none.
  anAnimationController* GetAnimController(int id) const;

 protected:
  // Plays `voice` (a sound of the game's list; 0 none) once at the actor's position, Doppler on, priority 5.
  void PlayVoiceAtActor(int voice) const;

  // Guards one-time set-up in Initialise.
  bool m_initialised = false;

 private:
  gmActorSimple* m_actor;
};
