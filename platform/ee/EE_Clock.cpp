/*
 * Derives a 32-bit cycle count from one of three sources and runs one periodic sampler driven by a
 * signal. ReadCycleCounter prefers a fixed count, then platform time if it is being followed, then
 * the host's monotonic clock; CyclesIn converts the nanoseconds of the last two. The sampler is
 * separate: StartSampler fills g_clockSampler and arms a timer that sends SIGPROF to the calling
 * thread, and the signal handler passes the interrupted address on until StopSampler clears the
 * flag.
 */
#include "platform/ee/EE_Clock.h"

#include "platform/ee/EE_Clock_Testing.h"
#include "platform/ee/EE_Poll.h"

#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

#include <csignal>
#include <ctime>

namespace platform::ee {
namespace {

// Host time since the first reading, in nanoseconds.
std::uint64_t ClockHostNanoseconds() {
  static std::uint64_t origin = 0;
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const std::uint64_t ns =
      static_cast<std::uint64_t>(now.tv_sec) * 1000000000u + static_cast<std::uint64_t>(now.tv_nsec);
  // The first reading becomes the origin and returns 0; later ones count from it.
  if (origin == 0) origin = ns;
  return ns - origin;
}

bool g_cycleCountFixed = false;
bool g_followPlatformTime = false;
// The counter where it stood when it began to follow platform time, and platform time then: it goes on
// from there without a jump.
std::uint64_t g_followBaseCycles = 0;
std::uint64_t g_followBaseTime = 0;

// The product needs 128 bits: in 64 it would overflow after about 62 seconds. One millisecond,
// 1,000,000 ns, gives 294,912 cycles.
std::uint64_t CyclesIn(std::uint64_t ns) {
  return static_cast<std::uint64_t>(static_cast<unsigned __int128>(ns) * kCycleCounterFrequency / 1000000000u);
}
std::uint64_t g_fixedCycleCount = 0;

PerformanceCounterControl g_clockPerformanceControl = {{16, 16}, {false, false}, false};

struct ClockSamplerState {
  volatile sig_atomic_t active;
  int cause;
  SampleHandler handler;
  void* argument;
  timer_t timer;
  bool handlerInstalled;
};
ClockSamplerState g_clockSampler = {0, 0, nullptr, nullptr, timer_t{}, false};
constexpr int kClockSamplerId = 1;

void* ClockInterruptedAddress(void* context) {
  auto* uc = static_cast<ucontext_t*>(context);
#if defined(__x86_64__)
  return reinterpret_cast<void*>(uc->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
  return reinterpret_cast<void*>(uc->uc_mcontext.pc);
#else
  (void)uc;
  return nullptr;
#endif
}

void ClockSamplerSignal(int, siginfo_t*, void* context) {
  if (!g_clockSampler.active) return;
  g_clockSampler.handler(g_clockSampler.cause, g_clockSampler.argument, ClockInterruptedAddress(context));
}

}  // namespace

std::uint32_t ReadCycleCounter() {
  if (g_cycleCountFixed) return static_cast<std::uint32_t>(g_fixedCycleCount);
  if (g_followPlatformTime)
    return static_cast<std::uint32_t>(g_followBaseCycles + CyclesIn(PlatformTime() - g_followBaseTime));
  return static_cast<std::uint32_t>(CyclesIn(ClockHostNanoseconds()));
}

void SetCycleCount(std::uint64_t cycles) {
  g_cycleCountFixed = true;
  g_fixedCycleCount = cycles;
}

void AdvanceCycleCount(std::uint64_t cycles) {
  // A counter that still runs is first frozen at its present 32-bit reading, and the step is added
  // to that.
  if (!g_cycleCountFixed) SetCycleCount(ReadCycleCounter());
  g_fixedCycleCount += cycles;
}

// Drops only the fixed count: while platform time is being followed, the counter goes back to that
// and not to the host clock.
void UseHostCycleCounter() {
  g_cycleCountFixed = false;
}

void FollowPlatformTime(bool follow) {
  // The base is taken only on the change from off to on, so a repeated call with true leaves it
  // alone. A fixed count becomes the base, but it also hides the followed counter until
  // UseHostCycleCounter.
  if (follow && !g_followPlatformTime) {
    g_followBaseCycles = g_cycleCountFixed ? g_fixedCycleCount : CyclesIn(ClockHostNanoseconds());
    g_followBaseTime = PlatformTime();
  }
  g_followPlatformTime = follow;
}

void WritePerformanceCounterControl(const PerformanceCounterControl& control) {
  g_clockPerformanceControl = control;
}

PerformanceCounterControl ReadPerformanceCounterControl() {
  return g_clockPerformanceControl;
}

std::uint32_t ReadPerformanceCounter(int) {
  return 0;
}

int StartSampler(std::uint64_t periodNanoseconds, int cause, SampleHandler handler, void* argument) {
  // A non-null handler marks the sampler as taken. A zero period is refused because a zero
  // it_value would leave the timer disarmed.
  if (g_clockSampler.handler != nullptr || handler == nullptr || periodNanoseconds == 0) return -1;
  if (!g_clockSampler.handlerInstalled) {
    // Installed once and left in place: a signal still in flight after a stop must find a handler, since
    // the default action would end the program.
    struct sigaction action {};
    action.sa_sigaction = ClockSamplerSignal;
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&action.sa_mask);
    if (sigaction(SIGPROF, &action, nullptr) != 0) return -1;
    g_clockSampler.handlerInstalled = true;
  }
  sigevent event{};
  // The signal has to reach the calling thread itself, since the address reported is the one where
  // the receiving thread was interrupted.
  event.sigev_notify = SIGEV_THREAD_ID;
  event.sigev_signo = SIGPROF;
#ifdef sigev_notify_thread_id
  event.sigev_notify_thread_id = static_cast<pid_t>(syscall(SYS_gettid));
#else
  event._sigev_un._tid = static_cast<pid_t>(syscall(SYS_gettid));
#endif
  timer_t timer{};
  if (timer_create(CLOCK_MONOTONIC, &event, &timer) != 0) return -1;
  // The timer is created disarmed, so these fields are complete and the flag is set before the
  // first signal can come.
  g_clockSampler.cause = cause;
  g_clockSampler.handler = handler;
  g_clockSampler.argument = argument;
  g_clockSampler.timer = timer;
  g_clockSampler.active = 1;
  itimerspec period{};
  // The period is split because tv_nsec must stay below one second: 1,500,000,000 ns becomes 1 s
  // and 500,000,000 ns.
  period.it_interval.tv_sec = static_cast<time_t>(periodNanoseconds / 1000000000u);
  period.it_interval.tv_nsec = static_cast<long>(periodNanoseconds % 1000000000u);
  period.it_value = period.it_interval;
  if (timer_settime(timer, 0, &period, nullptr) != 0) {
    g_clockSampler.active = 0;
    timer_delete(timer);
    g_clockSampler.handler = nullptr;
    return -1;
  }
  return kClockSamplerId;
}

void StopSampler(int id) {
  if (id != kClockSamplerId || g_clockSampler.handler == nullptr) return;
  // The signal goes to this thread, so once the flag is clear no handler call can be under way.
  g_clockSampler.active = 0;
  timer_delete(g_clockSampler.timer);
  // A null handler frees the sampler for the next StartSampler.
  g_clockSampler.handler = nullptr;
  g_clockSampler.argument = nullptr;
}

}  // namespace platform::ee
