// The statistical profiler: a periodic interrupt records the program address it interrupted, about 9,800
// times a second, into a buffer that goes to a file when profiling stops. One runs at a time.
#pragma once
#include <cstdint>
#include <cstdio>

class qorStatProfiler {
 public:
  // Starts profiling into `fileName` (a leading "host0:" names the working folder). False when a profiler
  // runs already, or the file cannot be opened, or the host has no timer to spare.
  static bool StartProfiler(const char* fileName);
  // Stops the interrupt and writes the samples, one 32-bit little-endian address each (0xFFFFFFFF for an
  // address outside the program's 32-bit space). Returns whether profiling was running.
  static bool StopProfiler();
  static qorStatProfiler* GetInstance();

  static constexpr unsigned kBufferBytes = 24000000;
  static constexpr unsigned kMaxSamples = kBufferBytes / 4;

  qorStatProfiler();
  ~qorStatProfiler();
  qorStatProfiler(const qorStatProfiler&) = delete;
  qorStatProfiler& operator=(const qorStatProfiler&) = delete;

  unsigned GetSampleCount() const { return static_cast<unsigned>(m_writePosition - m_buffer); }
  const std::uint32_t* GetSamples() const { return m_buffer; }

 private:
  friend int qorStatProfilerIntHandler(int cause, void* state, void* address);

  bool m_running;
  std::FILE* m_file;
  int m_handlerId;
  volatile int m_stopRequest;
  std::uint32_t* m_buffer;
  std::uint32_t* volatile m_writePosition;
};

// The timer interrupt's handler: for cause 9 (timer 0) stores the interrupted address unless a stop was
// requested or the buffer is full. Returns 0.
int qorStatProfilerIntHandler(int cause, void* state, void* address);
