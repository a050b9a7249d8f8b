/*
 * Keeps pending events in a binary heap and runs them on the calling thread, moving a virtual
 * clock forward as it goes. ScheduleEvent stamps an event with its due time and a rising sequence
 * number and sifts it into place; Idle takes due events from the root and calls their handlers.
 * The interrupt flag and the delivering flag both hold delivery back, so handlers never nest. The
 * state is plain globals without locks, so calls must come from one thread.
 */
#include "platform/ee/EE_Poll.h"

#include "platform/ee/EE_Poll_Testing.h"
#include "platform/ee/EE_Process.h"

#include <cstring>

namespace platform::ee {
namespace {

struct Event {
  std::uint64_t due;
  std::uint64_t sequence;  // keeps events raised for the same time in the order they were raised
  EventHandler handler;
  void* context;
  std::size_t size;
  alignas(16) std::uint8_t payload[kEventPayloadSize];
};

// A binary min-heap on (due, sequence): the queue is fixed-size so that raising an event never allocates.
Event g_events[kEventQueueCapacity];
std::size_t g_count = 0;
std::uint64_t g_now = 0;
std::uint64_t g_nextSequence = 0;
bool g_enabled = true;
bool g_delivering = false;
void (*g_idleObserver)() = nullptr;

bool EarlierThan(const Event& a, const Event& b) {
  return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
}

void SwapEvents(std::size_t a, std::size_t b) {
  Event held = g_events[a];
  g_events[a] = g_events[b];
  g_events[b] = held;
}

void SiftUp(std::size_t index) {
  while (index > 0) {
    std::size_t parent = (index - 1) / 2;
    if (!EarlierThan(g_events[index], g_events[parent])) break;
    SwapEvents(index, parent);
    index = parent;
  }
}

void SiftDown(std::size_t index) {
  for (;;) {
    std::size_t smallest = index;
    std::size_t left = 2 * index + 1;
    std::size_t right = left + 1;
    if (left < g_count && EarlierThan(g_events[left], g_events[smallest])) smallest = left;
    if (right < g_count && EarlierThan(g_events[right], g_events[smallest])) smallest = right;
    if (smallest == index) return;
    SwapEvents(index, smallest);
    index = smallest;
  }
}

}  // namespace

void ScheduleEvent(std::uint64_t delay, EventHandler handler, void* context, const void* payload, std::size_t size) {
  if (handler == nullptr) Fail("ee: event without a handler");
  if (size > kEventPayloadSize) Fail("ee: event payload of %zu bytes (at most %zu)", size, kEventPayloadSize);
  if (g_count == kEventQueueCapacity) Fail("ee: more than %zu events pending", kEventQueueCapacity);
  Event& event = g_events[g_count];
  // With the clock at 100, a delay of 0 gives 101, so an event raised by a handler falls outside
  // the batch Idle is delivering.
  event.due = g_now + (delay == 0 ? 1 : delay);
  event.sequence = g_nextSequence++;
  event.handler = handler;
  event.context = context;
  event.size = size;
  if (size > 0) std::memcpy(event.payload, payload, size);
  // SiftUp gets the old count, which is the new event's index.
  SiftUp(g_count++);
}

void SetIdleObserver(void (*observer)()) {
  g_idleObserver = observer;
}

void Idle() {
  if (g_idleObserver && !g_delivering) g_idleObserver();
  if (!g_enabled || g_delivering || g_count == 0) return;
  if (g_events[0].due > g_now) g_now = g_events[0].due;
  g_delivering = true;
  // The flag is tested again each round: a handler that disables interrupts leaves the remaining
  // due events queued.
  while (g_count > 0 && g_events[0].due <= g_now && g_enabled) {
    // The copy is needed because the root is overwritten next, and the handler may queue events
    // that reuse heap slots.
    Event event = g_events[0];
    g_events[0] = g_events[--g_count];
    SiftDown(0);
    event.handler(event.context, event.payload, event.size);
  }
  g_delivering = false;
}

std::uint64_t PlatformTime() {
  return g_now;
}

std::size_t PendingEvents() {
  return g_count;
}

bool InInterrupt() {
  return g_delivering;
}

bool InterruptsEnabled() {
  return g_enabled;
}

// The idle observer stays installed.
void ResetEvents() {
  g_count = 0;
  g_now = 0;
  g_nextSequence = 0;
  g_enabled = true;
  g_delivering = false;
}

}  // namespace platform::ee

int DIntr() {
  bool was = platform::ee::g_enabled;
  platform::ee::g_enabled = false;
  return was ? 1 : 0;
}

// Events held back meanwhile are not delivered here; they wait for the next Idle.
int EIntr() {
  bool was = platform::ee::g_enabled;
  platform::ee::g_enabled = true;
  return was ? 1 : 0;
}

int iWakeupThread(int /*thread*/) {
  return 0;
}
