/*
 * Keeps the refreshes going as a chain of platform events: each DisplayRefresh counts itself, does
 * its work and schedules the next. Due times come from the start time and the count, not from the
 * previous event. Starting or stopping raises the generation in the shared g_display, and an event
 * carrying another generation is dropped.
 */
#include "platform/ee/EE_DisplayClock.h"

#include "platform/ee/EE_Interrupts.h"
#include "platform/ee/EE_Poll.h"
#include "platform/gs/GS_Synthesiser.h"

#include <cstddef>

namespace platform::ee {
namespace {

// One NTSC field lasts 1001/60000 s; refresh times are computed from the start so that they never drift.
constexpr std::uint64_t kNtscNumerator = 1001ull * 1000000000ull;
constexpr std::uint64_t kNtscDenominator = 60000;
constexpr std::uint64_t kPalPeriod = 20000000;

struct DisplayClock {
  bool running = false;
  bool pal = false;
  std::uint64_t start = 0;
  std::uint64_t count = 0;
  std::uint64_t generation = 0;  // a restart leaves the refreshes already queued without effect
  RefreshHook hook = nullptr;
};
DisplayClock g_display;

void DisplayScheduleNext();

void DisplayRefresh(void*, const void* payload, std::size_t) {
  if (*static_cast<const std::uint64_t*>(payload) != g_display.generation || !g_display.running) return;
  // Counted first, so the hook already sees this refresh in RefreshCount and DisplayScheduleNext
  // aims at the one after it.
  ++g_display.count;
  platform::gs::VSync();
  if (g_display.hook) g_display.hook(g_display.pal);
  RaiseIntc(kIntcVBlankStart);
  DisplayScheduleNext();
}

void DisplayScheduleNext() {
  const std::uint64_t due = g_display.start + RefreshTime(g_display.count + 1, g_display.pal);
  const std::uint64_t now = PlatformTime();
  // An overdue refresh gets delay 0; the unsigned subtraction would otherwise wrap to a huge wait.
  ScheduleEvent(due > now ? due - now : 0, DisplayRefresh, nullptr, &g_display.generation, sizeof g_display.generation);
}

}  // namespace

std::uint64_t RefreshTime(std::uint64_t index, bool pal) {
  // Multiplying before dividing keeps the error below 1 ns: NTSC refresh 3 falls at 50,050,000 ns,
  // where three rounded periods of 16,683,333 ns would give 50,049,999.
  return pal ? index * kPalPeriod : index * kNtscNumerator / kNtscDenominator;
}

void StartDisplayClock(bool pal) {
  ++g_display.generation;
  g_display.running = true;
  g_display.pal = pal;
  g_display.start = PlatformTime();
  g_display.count = 0;
  DisplayScheduleNext();
}

void StopDisplayClock() {
  ++g_display.generation;
  g_display.running = false;
  g_display.count = 0;
}

bool DisplayClockRunning() {
  return g_display.running;
}

bool DisplayIsPal() {
  return g_display.pal;
}

std::uint64_t RefreshCount() {
  return g_display.count;
}

void SetRefreshHook(RefreshHook hook) {
  g_display.hook = hook;
}

}  // namespace platform::ee
