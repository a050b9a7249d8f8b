// The sound library's fourteen named performance counters, kept up to date by the device and the library
// objects; and the diagnostic hook the device calls with its function names.
#pragma once
#include <vector>

enum auPerformanceCounter {
  auPerformanceCounter_BeginFrameTime = 0,
  auPerformanceCounter_EndFrameTime = 1,
  auPerformanceCounter_ToneLibraryCount = 2,
  auPerformanceCounter_Voice3DCount = 3,
  auPerformanceCounter_Voice3DPlayingCount = 4,
  auPerformanceCounter_VoiceImmediateCount = 5,
  auPerformanceCounter_VoiceImmediatePlayingCount = 6,
  auPerformanceCounter_MusicStreamCount = 7,
  auPerformanceCounter_MusicStreamPlayingCount = 8,
  auPerformanceCounter_IOPBeginFrameTime = 9,
  auPerformanceCounter_IOPEndFrameTime = 10,
  auPerformanceCounter_FramePacketTransmitTime = 11,
  auPerformanceCounter_DeviceStatusRetrievalTime = 12,
  auPerformanceCounter_IOPProcessFramePacketTime = 13,
  auPerformanceCounter_Count = 14,
};

class auPerformanceManager {
 public:
  // Creates the one manager with every counter 0. Shutdown destroys it; counter writes without a manager
  // are dropped.
  static void Startup();
  static void Shutdown();
  static auPerformanceManager* GetInstance() { return s_instance; }

  static void SetCounterValue(auPerformanceCounter counter, float value);
  static void IncrementCounterValue(auPerformanceCounter counter, int amount);
  static void DecrementCounterValue(auPerformanceCounter counter, int amount);
  static float GetCounterValue(auPerformanceCounter counter);
  static const char* GetCounterName(auPerformanceCounter counter);

 private:
  auPerformanceManager();

  static auPerformanceManager* s_instance;
  std::vector<float> m_values;
  std::vector<const char*> m_names;
};

// Called with the calling function's name at device construction, start-up and many device operations;
// does nothing in this build.
inline void auPerformanceManagerWarning(const char*) {}
