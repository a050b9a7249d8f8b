/*
 * Shares out time among numbered tasks and keeps statistics per sampling period. SwitchToTask
 * charges the elapsed time to the running task and starts the next; StartSamplingPeriod closes the
 * period by folding each task's accumulated time into its figures and clearing it. Times are in
 * seconds, from a cycle timer that all profilers share.
 */
#include "foundation/support/QOR_Profiler.h"

#include "foundation/support/QOR_PS2TimerInternal.h"
#include "foundation/support/QOR_Processor.h"

#include <cfloat>
#include <cmath>
#include <cstdint>

namespace {

// The smoothed value is an exponential average over about this many periods.
constexpr int kProfilerSmoothingPeriods = 20;
// (count * 14,563,555) >> 32 divides a cycle count by 294.912, giving microseconds.
constexpr std::uint64_t kProfilerMicrosScale = 14563555u;

// Only the first profiler restarts the shared timer; a later restart would move time backwards for
// profilers already measuring.
bool g_profilerTimerStarted = false;
int g_profilerSmoothingPeriods = 0;
float g_profilerSmoothingWeight = 0.0f;

}  // namespace

qorProfiler::qorProfiler(int taskCount)
    : m_inlineTasks{}, m_tasks(m_inlineTasks), m_taskCount(taskCount < 0 ? 0 : taskCount), m_currentTask(-1) {
  if (!g_profilerTimerStarted) {
    qorPS2TimerInternal::Restart();
    g_profilerTimerStarted = true;
  }
  // Small task counts use the array inside the object; the destructor compares the pointers to
  // know whether there is anything to delete.
  if (m_taskCount > kInlineTasks) m_tasks = new TaskRecord[m_taskCount];
  if (g_profilerSmoothingPeriods != kProfilerSmoothingPeriods) {
    g_profilerSmoothingPeriods = kProfilerSmoothingPeriods;
    // 1 - e^(-1/20) is about 0.0488, so a task going from 0 to 10 ms shows about 0.49 ms after one
    // period.
    g_profilerSmoothingWeight = 1.0f - std::exp(-1.0f / static_cast<float>(kProfilerSmoothingPeriods));
  }
  m_smoothingWeight = g_profilerSmoothingWeight;
  Reset();
}

qorProfiler::~qorProfiler() {
  if (m_tasks != m_inlineTasks) delete[] m_tasks;
}

void qorProfiler::Reset() {
  for (int i = 0; i < m_taskCount; ++i) {
    TaskRecord& task = m_tasks[i];
    task.last = 0.0f;
    // Starts at the top of the range so that the first period's time replaces it.
    task.minimum = FLT_MAX;
    task.maximum = 0.0f;
    task.average = 0.0f;
    task.smoothed = 0.0f;
    task.periods = 0;
    task.total = 0.0f;
    task.accumulated = 0.0f;
    // Thresholds are dropped too and must be set again after a reset.
    task.callback = nullptr;
    task.threshold = 0.0f;
  }
}

void qorProfiler::SwitchToTask(int task) {
  // One reading ends the old task and starts the new one, so no time is lost between them.
  const float now = GetCurrentTime();
  if (m_currentTask >= 0 && m_currentTask < m_taskCount) {
    m_tasks[m_currentTask].accumulated += now - m_tasks[m_currentTask].startTime;
  }
  if (task >= 0 && task < m_taskCount) {
    m_tasks[task].startTime = now;
    m_currentTask = task;
  } else {
    m_currentTask = -1;
  }
}

void qorProfiler::StartSamplingPeriod() {
  // Charges the running task's time to the period being closed. No task runs afterwards until the
  // next SwitchToTask.
  if (m_currentTask != -1) SwitchToTask(-1);
  for (int i = 0; i < m_taskCount; ++i) {
    TaskRecord& task = m_tasks[i];
    task.last = task.accumulated;
    task.total += task.last;
    task.periods += 1;
    task.average = task.total / static_cast<float>(task.periods);
    task.smoothed += m_smoothingWeight * (task.last - task.smoothed);
    if (task.last < task.minimum) task.minimum = task.last;
    if (task.last > task.maximum) task.maximum = task.last;
    // Runs after this task's figures are updated, so the callback can read them; a time equal to
    // the threshold does not trigger it.
    if (task.callback != nullptr && task.last > task.threshold) task.callback(this, i);
    task.accumulated = 0.0f;
  }
}

float qorProfiler::GetTaskProfile(int task, ProfileType type) const {
  if (task < 0 || task >= m_taskCount) return 0.0f;
  const TaskRecord& record = m_tasks[task];
  switch (type) {
    case ProfileType_Last:
      return record.last;
    case ProfileType_Minimum:
      return record.minimum;
    case ProfileType_Maximum:
      return record.maximum;
    case ProfileType_Average:
      return record.average;
    case ProfileType_Smoothed:
      return record.smoothed;
  }
  return 0.0f;
}

void qorProfiler::SetTaskThreshold(int task, ThresholdCallback callback, float threshold) {
  if (task < 0 || task >= m_taskCount) return;
  m_tasks[task].callback = callback;
  m_tasks[task].threshold = threshold;
}

float qorProfiler::GetCurrentTime() {
  return static_cast<float>(PS2ReadTimer()) * qorProcessor::GetClockPeriod();
}

// The scale is rounded down, so one second of 294,912,000 cycles gives 999,999.
int qorProfiler::GetCurrentMicros() {
  // The product wraps modulo 2^64, which leaves the microseconds modulo 2^32.
  return static_cast<int>(static_cast<std::uint32_t>((PS2ReadTimer() * kProfilerMicrosScale) >> 32));
}
