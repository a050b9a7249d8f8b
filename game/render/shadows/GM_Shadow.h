// The general shadow of one animated actor; projected shadows fill it.
#pragma once

class anAnimationActor;

class gmShadow {
 public:
  explicit gmShadow(anAnimationActor* actor) : m_actor(actor) {}
  virtual ~gmShadow() = default;
  virtual void Update() {}
  virtual void Render() {}
  virtual void Enable() {}
  virtual void Disable() {}

  anAnimationActor* GetActor() const { return m_actor; }
  void SetActor(anAnimationActor* actor) { m_actor = actor; }

 protected:
  anAnimationActor* m_actor;
};
