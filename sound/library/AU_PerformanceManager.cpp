/*
 * Holds the counters in a single heap-allocated manager reached through static functions. Writers
 * call these without checking whether the manager exists: a missing manager or an index out of
 * range makes a write do nothing and a read give zero. Startup should come before the objects that
 * count themselves are built, so that their increments are not lost. Names come from a constant
 * table and can be read without a manager.
 */
#include "sound/library/AU_PerformanceManager.h"

namespace auPerformanceManagerImpl {

// Indexed by auPerformanceCounter, so the order must match the enum. A name left out would shift
// the later ones and leave a null pointer at the end.
const char* const kCounterNames[auPerformanceCounter_Count] = {
    "BeginFrameTime",
    "EndFrameTime",
    "ToneLibraryCount",
    "Voice3DCount",
    "Voice3DPlayingCount",
    "VoiceImmediateCount",
    "VoiceImmediatePlayingCount",
    "MusicStreamCount",
    "MusicStreamPlayingCount",
    "IOPBeginFrameTime",
    "IOPEndFrameTime",
    "FramePacketTransmitTime",
    "DeviceStatusRetrievalTime",
    "IOPProcessFramePacketTime",
};

// Guards the array accesses below: 13 is the last index accepted, and auPerformanceCounter_Count
// itself (14) is refused.
bool IsCounter(auPerformanceCounter counter) {
  return counter >= 0 && counter < auPerformanceCounter_Count;
}

}  // namespace auPerformanceManagerImpl

auPerformanceManager* auPerformanceManager::s_instance = nullptr;

// Copies the name pointers, not the text; they stay valid because string literals live as long as
// the program.
auPerformanceManager::auPerformanceManager()
    : m_values(auPerformanceCounter_Count, 0.0f),
      m_names(auPerformanceManagerImpl::kCounterNames,
              auPerformanceManagerImpl::kCounterNames + auPerformanceCounter_Count) {}

void auPerformanceManager::Startup() {
  // A second Startup replaces the manager and so sets the counters back to 0; on the first call
  // the pointer is null and delete does nothing.
  delete s_instance;
  s_instance = new auPerformanceManager();
}

void auPerformanceManager::Shutdown() {
  delete s_instance;
  // Cleared so that later counter calls see no manager instead of a deleted one.
  s_instance = nullptr;
}

void auPerformanceManager::SetCounterValue(auPerformanceCounter counter, float value) {
  if (s_instance && auPerformanceManagerImpl::IsCounter(counter)) s_instance->m_values[counter] = value;
}

// Counts share float storage with the times; whole numbers stay exact up to 16,777,216.
void auPerformanceManager::IncrementCounterValue(auPerformanceCounter counter, int amount) {
  if (s_instance && auPerformanceManagerImpl::IsCounter(counter))
    s_instance->m_values[counter] += static_cast<float>(amount);
}

void auPerformanceManager::DecrementCounterValue(auPerformanceCounter counter, int amount) {
  // Adds the negated amount, so the same checks apply: a count of 3 lowered by 1 becomes 3 + (-1)
  // = 2.
  IncrementCounterValue(counter, -amount);
}

float auPerformanceManager::GetCounterValue(auPerformanceCounter counter) {
  return s_instance && auPerformanceManagerImpl::IsCounter(counter) ? s_instance->m_values[counter] : 0.0f;
}

const char* auPerformanceManager::GetCounterName(auPerformanceCounter counter) {
  return auPerformanceManagerImpl::IsCounter(counter) ? auPerformanceManagerImpl::kCounterNames[counter] : "";
}
