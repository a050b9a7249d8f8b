// A named pool of actors of one kind, made on demand up to its capacity and lent to creatures, which give
// them back when they no longer need a body.
#pragma once
#include <memory>
#include <string>
#include <vector>

class gmActorBase;

class gmActorPoolBase {
 public:
  // `suspended`: the pool of placeholders (gmActorSuspended) rather than of bodies.
  gmActorPoolBase(const std::string& name, int capacity, bool suspended);
  ~gmActorPoolBase();
  gmActorPoolBase(const gmActorPoolBase&) = delete;
  gmActorPoolBase& operator=(const gmActorPoolBase&) = delete;

  const std::string& GetName() const { return m_name; }
  // A free actor, a new one while fewer than the capacity exist, else null.
  gmActorBase* GetActor_AsBase();
  // Takes back an actor it lent; any other pointer is ignored.
  void ReturnActor(gmActorBase* actor);
  // No actor can be lent.
  bool IsFull() const;
  int GetCapacity() const { return m_capacity; }
  void SetCapacity(int capacity) { m_capacity = capacity; }
  int GetLentCount() const;
  int GetMadeCount() const { return static_cast<int>(m_actors.size()); }

 private:
  std::string m_name;
  int m_capacity;
  bool m_suspended;
  std::vector<std::unique_ptr<gmActorBase>> m_actors;
  std::vector<gmActorBase*> m_free;
};
