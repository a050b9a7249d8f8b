// The platform's interrupts: hardware events (SIF command replies, DMA ends, disc reads) wait in one queue
// ordered by platform time and are delivered on the game's thread at poll points, never asynchronously.
#pragma once
#include <cstddef>
#include <cstdint>

namespace platform::ee {

// The work of one event. It runs in interrupt context at a poll point; `payload` is the event's own copy.
using EventHandler = void (*)(void* context, const void* payload, std::size_t size);

constexpr std::size_t kEventPayloadSize = 256;
constexpr std::size_t kEventQueueCapacity = 512;

// Queues an event due `delay` nanoseconds of platform time from now. A delay of 0 counts as 1, so an event
// never runs inside the call that raised it. Up to kEventPayloadSize bytes of payload are copied.
void ScheduleEvent(std::uint64_t delay, EventHandler handler, void* context, const void* payload = nullptr,
                   std::size_t size = 0);

// A poll point: every platform call that waits or polls a status, and the body of every busy-wait loop.
// Delivers, in time order, each event that is due; when none is, platform time first jumps to the earliest
// queued event, so a wait ends as soon as anything can happen and runs repeat bit for bit. Does nothing
// while interrupts are disabled or from inside an event.
void Idle();

// Platform time in nanoseconds; it moves only when a poll point jumps to an event.
std::uint64_t PlatformTime();

std::size_t PendingEvents();
bool InInterrupt();
bool InterruptsEnabled();

}  // namespace platform::ee

// Kernel interrupt control: DIntr disables delivery, EIntr enables it. Each returns 1 when interrupts were
// enabled before the call and 0 when they were not.
int DIntr();
int EIntr();

// Wakes a sleeping thread. The game runs on one thread, so there is never one to wake: a no-op.
int iWakeupThread(int thread);
