// Time per task per sampling period: each task's last, minimum, maximum, average and smoothed time in
// seconds, with an optional callback when a period's time exceeds a threshold.
#pragma once

class qorProfiler {
 public:
  enum ProfileType {
    ProfileType_Last = 0,
    ProfileType_Minimum = 1,
    ProfileType_Maximum = 2,
    ProfileType_Average = 3,
    ProfileType_Smoothed = 4,
  };
  using ThresholdCallback = void (*)(qorProfiler* profiler, int task);

  explicit qorProfiler(int taskCount);
  ~qorProfiler();
  qorProfiler(const qorProfiler&) = delete;
  qorProfiler& operator=(const qorProfiler&) = delete;

  void Reset();
  // Charges the running task and starts timing `task` (-1: none).
  void SwitchToTask(int task);
  // Closes the period: every task's accumulated time becomes its last value and feeds its figures.
  void StartSamplingPeriod();
  float GetTaskProfile(int task, ProfileType type) const;
  // Calls `callback` at the end of each period whose time for `task` exceeds `threshold` seconds; cleared
  // by Reset.
  void SetTaskThreshold(int task, ThresholdCallback callback, float threshold);

  int GetTaskCount() const { return m_taskCount; }
  int GetCurrentTask() const { return m_currentTask; }

  // Seconds and microseconds (modulo 2^32) of the extended cycle count.
  static float GetCurrentTime();
  static int GetCurrentMicros();

 private:
  struct TaskRecord {
    float last;
    float minimum;
    float maximum;
    float average;
    float smoothed;
    int periods;
    float total;
    float startTime;
    float accumulated;
    ThresholdCallback callback;
    float threshold;
  };
  static constexpr int kInlineTasks = 4;

  TaskRecord m_inlineTasks[kInlineTasks];
  TaskRecord* m_tasks;
  int m_taskCount;
  int m_currentTask;
  float m_smoothingWeight;
};
