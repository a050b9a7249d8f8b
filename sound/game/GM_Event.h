// A named game event: triggering it calls every callback waiting on it. The event store keeps 250 of them
// for the level; a slot is free (0), registered (1) or waited on (2).
#pragma once
#include "foundation/support/QOR_String.h"

class gmEventCallbackBase;

// One callback waiting on one event, from the store's 400 shared entries: in one event's list or in the
// free list, never both.
struct gmEventWaitEntry {
  gmEventWaitEntry* previous = nullptr;
  gmEventWaitEntry* next = nullptr;
  gmEventCallbackBase* callback = nullptr;
};

class gmEvent {
 public:
  enum State { State_Free = 0, State_Registered = 1, State_Waited = 2 };

  gmEvent() = default;
  virtual ~gmEvent() = default;
  gmEvent(const gmEvent&) = delete;
  gmEvent& operator=(const gmEvent&) = delete;

  const qorString& GetName() const { return m_name; }
  int GetState() const { return m_state; }
  // Calls every callback waiting when it starts: the first to wait, then the others from the newest to
  // the oldest. Callbacks may wait or unwait (themselves too) while it runs; the trigger keeps to its copy.
  void Trigger();

 private:
  friend class gmEventSystem;

  gmEventWaitEntry* m_firstWaiter = nullptr;
  qorString m_name;
  int m_state = State_Free;
};
