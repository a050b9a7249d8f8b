/*
 * Takes one reading of free pool bytes and texture memory in BeginProfile, a second in EndProfile,
 * and reports the difference. The first reading is kept in the object, so each EndProfile needs
 * its own BeginProfile before it. The results in the two statics are shared by all profiles, and
 * the last one to end overwrites them.
 */
#include "foundation/util/UT_MemoryProfile.h"

#include "foundation/support/QOR_MemoryAllocator.h"
#include "foundation/support/QOR_MemoryManager.h"
#include "foundation/support/QOR_Profiler.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_TextureArchive.h"

namespace {

// The pools measured, in the order of the record.
constexpr qorMemoryPool kMemoryProfilePools[] = {qorMemoryPool_Normal, qorMemoryPool_DmaTransfer,
                                                 qorMemoryPool_RealTime};
// Asks the device to finish all its pending work.
constexpr unsigned kMemoryProfileFlushFlags = 4;
constexpr float kMemoryProfileBytesPerMegabyte = 1048576.0f;

void MemoryProfileFlushDevice() {
  gxRenderDeviceBase* device = gxRenderDeviceBase::s_instance;
  // Both readings flush first, so that work still pending in the device does not blur the
  // comparison; without a running device there is nothing to flush.
  if (device != nullptr && device->IsRunning()) device->Flush(kMemoryProfileFlushFlags);
}

int MemoryProfileFreeBytes(qorMemoryPool pool) {
  qorMemoryAllocator* allocator = qorMemoryManager::GetAllocatorForPool(pool);
  // A pool with no allocator reads as 0 at both ends and so adds nothing to the total.
  return allocator ? static_cast<int>(allocator->GetFreeBytes()) : 0;
}

int MemoryProfileTextureMemory() {
  gxTextureArchive* archive = gxTextureArchive::GetInstance();
  return archive ? archive->GetTotalMemorySize() : 0;
}

}  // namespace

int utMemoryProfile::s_lastMainMemoryUsed = 0;
int utMemoryProfile::s_lastTextureMemoryUsed = 0;

utMemoryProfile::utMemoryProfile() : m_name(nullptr), m_memoryId(-1), m_pools{}, m_textureMemory(0), m_startMicros(0) {}

void utMemoryProfile::BeginProfile(const char* name) {
  MemoryProfileFlushDevice();
  m_memoryId = qorMemoryManager::GetCurrentID();
  for (int i = 0; i < kPoolCount; ++i) {
    qorMemoryAllocator* allocator = qorMemoryManager::GetAllocatorForPool(kMemoryProfilePools[i]);
    m_pools[i].freeBytes = allocator ? static_cast<int>(allocator->GetFreeBytes()) : 0;
    m_pools[i].largestFree = allocator ? static_cast<int>(allocator->GetPoolLargestFree()) : 0;
  }
  m_textureMemory = MemoryProfileTextureMemory();
  m_name = name;
  m_startMicros = qorProfiler::GetCurrentMicros();
}

float utMemoryProfile::EndProfile(bool) {
  MemoryProfileFlushDevice();
  float used = 0.0f;
  for (int i = 0; i < kPoolCount; ++i) {
    // Free bytes before minus free bytes now: 3145728 fewer free bytes count as 3.0, and a stretch
    // that released memory gives a negative figure.
    used += static_cast<float>(m_pools[i].freeBytes - MemoryProfileFreeBytes(kMemoryProfilePools[i])) /
            kMemoryProfileBytesPerMegabyte;
  }
  const int textureUsed = MemoryProfileTextureMemory() - m_textureMemory;
  // The cast drops the fraction: 1.5 megabytes are stored as 1500.
  s_lastMainMemoryUsed = static_cast<int>(used * 1000.0f);
  s_lastTextureMemoryUsed = textureUsed / 1024;
  m_memoryId = -1;
  m_name = nullptr;
  return used;
}
