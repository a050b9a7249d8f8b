// A named game event: triggering it calls every callback waiting on it.
#pragma once
#include "foundation/support/QOR_String.h"

#include <vector>

class gmEventCallbackBase;

class gmEvent {
 public:
  explicit gmEvent(const qorString& name) : m_name(name) {}

  const qorString& GetName() const { return m_name; }
  // Calls every callback that waits on the event, in the order they began waiting.
  void Trigger();

  void AddWaiting(gmEventCallbackBase* callback);
  void RemoveWaiting(gmEventCallbackBase* callback);
  bool IsWaiting(const gmEventCallbackBase* callback) const;

 private:
  qorString m_name;
  std::vector<gmEventCallbackBase*> m_waiting;
};
