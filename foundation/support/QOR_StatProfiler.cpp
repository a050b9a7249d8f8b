/*
 * Samples where the program spends its time: a periodic timer calls the handler, which appends the
 * interrupted address to a fixed buffer, and stopping writes that buffer to a file. The handler
 * and the main thread share the write position without a lock, so the buffer is reset before the
 * sampler starts and read only after it stops. The single instance is created on a start and
 * deleted by the stop.
 */
#include "foundation/support/QOR_StatProfiler.h"

#include "platform/ee/EE_Clock.h"

#include <cstring>

namespace {

// Timer 0's interrupt cause.
constexpr int kStatProfilerTimerCause = 9;
// Timer 0 counts the 147,456,000 Hz bus clock divided by 16 and interrupts at the compare value 937:
// about 9,835 samples a second, one every 101,671 ns.
constexpr std::uint64_t kStatProfilerBusClock = 147456000u;
constexpr std::uint64_t kStatProfilerPrescale = 16u;
constexpr std::uint64_t kStatProfilerCompare = 937u;
// Multiplies before dividing, in 64 bits, to keep precision: 937 * 16 * 1000000000 / 147456000
// gives 101671, whereas dividing first would truncate 6.78 to 6 and give 89952.
constexpr std::uint64_t kStatProfilerPeriodNs =
    kStatProfilerCompare * kStatProfilerPrescale * 1000000000u / kStatProfilerBusClock;
// The development host's device prefix; on this host it names the working folder.
constexpr const char kStatProfilerHostPrefix[] = "host0:";

qorStatProfiler* g_qorStatProfiler = nullptr;

// Splits each sample into bytes by hand so the file is little-endian whatever the host's order:
// 0x00401234 becomes 34 12 40 00. The block size is a multiple of 4, so it fills exactly after
// 1,024 samples and none is split.
void StatProfilerWriteSamples(std::FILE* file, const std::uint32_t* samples, unsigned count) {
  unsigned char bytes[4096];
  unsigned used = 0;
  for (unsigned i = 0; i < count; ++i) {
    const std::uint32_t value = samples[i];
    bytes[used++] = static_cast<unsigned char>(value);
    bytes[used++] = static_cast<unsigned char>(value >> 8);
    bytes[used++] = static_cast<unsigned char>(value >> 16);
    bytes[used++] = static_cast<unsigned char>(value >> 24);
    if (used == sizeof bytes) {
      std::fwrite(bytes, 1, used, file);
      used = 0;
    }
  }
  if (used != 0) std::fwrite(bytes, 1, used, file);
}

}  // namespace

qorStatProfiler::qorStatProfiler()
    : m_running(false),
      m_file(nullptr),
      m_handlerId(-1),
      m_stopRequest(0),
      m_buffer(new std::uint32_t[kMaxSamples]),
      m_writePosition(m_buffer) {}

qorStatProfiler::~qorStatProfiler() {
  delete[] m_buffer;
}

// Null before the first start and after a stop. A non-null result does not prove that profiling
// runs, since a start that could not open its file leaves an idle instance here.
qorStatProfiler* qorStatProfiler::GetInstance() {
  return g_qorStatProfiler;
}

bool qorStatProfiler::StartProfiler(const char* fileName) {
  if (g_qorStatProfiler != nullptr && (g_qorStatProfiler->m_running || g_qorStatProfiler->m_file != nullptr)) {
    return false;
  }
  if (fileName == nullptr) return false;
  // An instance left by a failed start is used again rather than leaked with its buffer.
  if (g_qorStatProfiler == nullptr) g_qorStatProfiler = new qorStatProfiler();
  qorStatProfiler* profiler = g_qorStatProfiler;
  profiler->m_writePosition = profiler->m_buffer;
  profiler->m_stopRequest = 0;

  const std::size_t prefixLength = sizeof kStatProfilerHostPrefix - 1;
  // "host0:prof.bin" opens "prof.bin"; the prefix length is 6, without the terminating zero.
  if (std::strncmp(fileName, kStatProfilerHostPrefix, prefixLength) == 0) fileName += prefixLength;
  profiler->m_file = std::fopen(fileName, "wb");
  if (profiler->m_file == nullptr) return false;

  profiler->m_handlerId =
      platform::ee::StartSampler(kStatProfilerPeriodNs, kStatProfilerTimerCause, qorStatProfilerIntHandler, profiler);
  // Closing and clearing the file lets a later start try again, as an open file counts as a
  // profiler in use.
  if (profiler->m_handlerId == -1) {
    std::fclose(profiler->m_file);
    profiler->m_file = nullptr;
    return false;
  }
  profiler->m_running = true;
  return true;
}

bool qorStatProfiler::StopProfiler() {
  qorStatProfiler* profiler = g_qorStatProfiler;
  if (profiler == nullptr) return false;
  const bool wasRunning = profiler->m_running;
  if (profiler->m_running || profiler->m_file != nullptr) {
    if (profiler->m_handlerId != -1) platform::ee::StopSampler(profiler->m_handlerId);
    profiler->m_handlerId = -1;
    profiler->m_running = false;
  }
  // The interrupt is off: the buffer is the main thread's now.
  if (profiler->m_file != nullptr) {
    StatProfilerWriteSamples(profiler->m_file, profiler->m_buffer, profiler->GetSampleCount());
    std::fclose(profiler->m_file);
    profiler->m_file = nullptr;
  }
  // The instance and its buffer end here, so pointers obtained from GetInstance or GetSamples must
  // not be used after a stop.
  g_qorStatProfiler = nullptr;
  delete profiler;
  return wasRunning;
}

int qorStatProfilerIntHandler(int cause, void* state, void* address) {
  if (cause != kStatProfilerTimerCause) return 0;
  auto* profiler = static_cast<qorStatProfiler*>(state);
  // A full buffer keeps its first 6,000,000 samples and drops the rest; at about 9,835 a second
  // that takes some 610 seconds.
  if (profiler->m_stopRequest == 0 && profiler->m_writePosition < profiler->m_buffer + qorStatProfiler::kMaxSamples) {
    const auto value = reinterpret_cast<std::uintptr_t>(address);
    *profiler->m_writePosition = value > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(value);
    profiler->m_writePosition = profiler->m_writePosition + 1;
  }
  // The host sampler needs no acknowledgement and re-arms itself.
  return 0;
}
