/*
 * Keeps a handler table and a latch for each cause and turns a raised cause into handler calls.
 * RaiseIntc sets the latch; if the cause is enabled, IntcDeliver runs either at once, from within
 * another platform event, or as an event queued by IntcQueueDelivery. A disabled cause keeps its
 * latch until EnableIntc queues the delivery. The latch holds no count, so several raises before a
 * delivery give one round of calls.
 */
#include "platform/ee/EE_Interrupts.h"

#include "platform/ee/EE_Poll.h"

#include <cstddef>

namespace platform::ee {
namespace {

constexpr int kHandlersPerCause = 8;

struct IntcHandler {
  int id;
  int (*function)(int);
};

struct IntcCause {
  IntcHandler handlers[kHandlersPerCause];
  int count;
  bool enabled;
  bool latched;
  bool deliveryQueued;
};

IntcCause g_intc[kIntcCauseCount];
int g_intcNextId = 1;
bool g_intcHandling = false;  // a handler runs: what it raises waits, as the kernel keeps interrupts off

bool ValidCause(int cause) {
  return cause >= 0 && cause < kIntcCauseCount;
}

void IntcDeliver(void*, const void* payload, std::size_t) {
  const int cause = *static_cast<const int*>(payload);
  IntcCause& c = g_intc[cause];
  c.deliveryQueued = false;
  // The cause may have been disabled since the event was queued; its latch then stays set for
  // EnableIntc.
  if (!c.latched || !c.enabled) return;
  // Cleared before the handlers run, so a raise by one of them sets it again and is not lost.
  c.latched = false;
  // A handler may remove itself: run from a copy of the table.
  IntcHandler handlers[kHandlersPerCause];
  // A handler added during the round waits for the next one; a handler removed by an earlier one
  // still runs in this round.
  const int count = c.count;
  for (int i = 0; i < count; ++i) handlers[i] = c.handlers[i];
  g_intcHandling = true;
  for (int i = 0; i < count; ++i) handlers[i].function(cause);
  g_intcHandling = false;
}

void IntcQueueDelivery(int cause) {
  IntcCause& c = g_intc[cause];
  if (c.deliveryQueued) return;
  c.deliveryQueued = true;
  ScheduleEvent(0, IntcDeliver, nullptr, &cause, sizeof cause);
}

}  // namespace

void RaiseIntc(int cause) {
  if (!ValidCause(cause)) return;
  g_intc[cause].latched = true;
  if (!g_intc[cause].enabled) return;
  // Raised by another platform event (a refresh): delivered in the same poll point.
  if (InInterrupt() && !g_intcHandling)
    IntcDeliver(nullptr, &cause, sizeof cause);
  else
    IntcQueueDelivery(cause);
}

void ResetIntc() {
  for (IntcCause& c : g_intc) c = IntcCause{};
  g_intcHandling = false;
  g_intcNextId = 1;
}

}  // namespace platform::ee

using platform::ee::g_intc;

int AddIntcHandler(int cause, int (*handler)(int), int) {
  if (!platform::ee::ValidCause(cause) || handler == nullptr) return -1;
  auto& c = g_intc[cause];
  if (c.count == platform::ee::kHandlersPerCause) return -1;
  // Ids come from one counter shared by all causes, which starts again at 1 only in ResetIntc.
  const int id = platform::ee::g_intcNextId++;
  c.handlers[c.count++] = {id, handler};
  return id;
}

int RemoveIntcHandler(int cause, int id) {
  if (!platform::ee::ValidCause(cause)) return 0;
  auto& c = g_intc[cause];
  for (int i = 0; i < c.count; ++i) {
    if (c.handlers[i].id != id) continue;
    // Later handlers move down one place, which keeps their order: removing id 2 from 1, 2, 3
    // leaves 1, 3.
    for (int j = i + 1; j < c.count; ++j) c.handlers[j - 1] = c.handlers[j];
    --c.count;
    return 1;
  }
  return 0;
}

int EnableIntc(int cause) {
  if (!platform::ee::ValidCause(cause)) return -1;
  auto& c = g_intc[cause];
  const int was = c.enabled ? 1 : 0;
  c.enabled = true;
  if (c.latched) platform::ee::IntcQueueDelivery(cause);
  return was;
}

int DisableIntc(int cause) {
  if (!platform::ee::ValidCause(cause)) return -1;
  auto& c = g_intc[cause];
  const int was = c.enabled ? 1 : 0;
  c.enabled = false;
  return was;
}
