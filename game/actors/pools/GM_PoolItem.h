// One slot of an actor pool: the actor it holds (null when empty), its state and the private memory block the
// actor was built in (null for slot 0 and empty slots).
#pragma once

class gmActorBase;
class gmActorPoolBase;

struct gmPoolItem {
  // Permanent slot: free and built. Dynamic slot: empty.
  static constexpr int c_free = -1;
  static constexpr int c_lent = 0;

  gmActorPoolBase* owner = nullptr;
  gmActorBase* actor = nullptr;
  // -1 free/empty, 0 lent; a dynamic slot's other values are the simulation frame its actor was returned in.
  int state = c_free;
  void* block = nullptr;
};
