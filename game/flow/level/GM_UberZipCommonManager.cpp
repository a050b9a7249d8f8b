/*
 * Borrows display-list memory from the render device for a loading screen and reads a zip archive
 * into it. StealDMABuffers asks the device for two blocks and runs empty frames until it lends
 * them; the second block is split into a small arena and a run for archive bytes. LoadMemoryZips
 * fills that run while the allocation hooks point at the arena, and RestoreDMABuffers deletes the
 * archives under the same hooks before handing the memory back. The static pointers and flags
 * carry the loan from one step to the next, so the calls must keep this order.
 */
#include "game/flow/level/GM_UberZipCommonManager.h"

#include "files/PK_EmbeddedZipArchive.h"
#include "files/PK_File.h"
#include "files/PK_ZipArchive.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "foundation/support/QOR_MemoryAlignedBlock.h"
#include "foundation/support/QOR_MemoryManager.h"
#include "game/flow/level/GM_UberZipCommonManager_Testing.h"
#include "graphics/device/GX_PS2DisplayList.h"
#include "graphics/device/GX_PerformanceManager.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "platform/ee/EE_Poll.h"

#include <cstring>

namespace {

constexpr int kFlushWholeFrames = 2;
constexpr int kReturnFrames = 3;

void EmptyFrame(gxRenderDeviceBase& device) {
  device.BeginFrame();
  device.EndFrame();
}

// Empty device frames until `done`; each turn is a poll point. A wait that nothing can end, or that is still
// unmet after 3.0 s of platform time, is fatal and names what it waited for.
template <class Done>
void EmptyFramesUntil(gxRenderDeviceBase& device, const char* what, Done done) {
  const std::uint64_t start = platform::ee::PlatformTime();
  while (!done()) {
    // The condition is tested again straight after the frame, so a frame that meets it ends the
    // wait without idling or checking the time.
    EmptyFrame(device);
    if (done()) return;
    // With no event pending, idling could not change anything, so the wait ends here rather than
    // after the full three seconds.
    if (platform::ee::PendingEvents() == 0) {
      qorPlatformOutputDebugString(
          qorInternal::FormatDebugString("uberZipCommonManager: nothing can come while waiting for %s\n", what));
      qorFatalErrorMinimal();
    }
    platform::ee::Idle();
    if (platform::ee::PlatformTime() - start >= uberZipCommonManager::c_waitNanoseconds) {
      qorPlatformOutputDebugString(
          qorInternal::FormatDebugString("uberZipCommonManager: still waiting for %s after 3.0 s\n", what));
      qorFatalErrorMinimal();
    }
  }
}

// The write pointer inside list 1, past its start: the list being written is list 1.
bool WritingList1() {
  // The start itself does not count and the end does: with a list of 100 words, offsets 1 to 100
  // are inside, while 0 and 101 are not.
  return currentVU1Task != nullptr && g_drawList1 != nullptr && currentVU1Task > g_drawList1 &&
         currentVU1Task <= g_drawList1 + g_drawListSizeInWords;
}

}  // namespace

uberZipCommonManager* uberZipCommonManager::s_instance = nullptr;
bool uberZipCommonManager::s_stolenDMA = false;
bool uberZipCommonManager::s_zipLoaded = false;
// The arena runs from s_basePtr up to s_basePtrEnd, with s_currPtr at its next free byte. All
// three are null while nothing is borrowed.
std::uint8_t* uberZipCommonManager::s_basePtr = nullptr;
std::uint8_t* uberZipCommonManager::s_basePtrEnd = nullptr;
std::uint8_t* uberZipCommonManager::s_currPtr = nullptr;
// The hooks that were installed before the arena's, held so that they can be put back.
void* (*uberZipCommonManager::s_qorAllocate)(unsigned) = nullptr;
void (*uberZipCommonManager::s_qorDeallocate)(void*) = nullptr;

// Forgets any loan, so it must not run between StealDMABuffers and RestoreDMABuffers: with
// s_stolenDMA cleared the latter returns at once.
void uberZipCommonManager::Startup() {
  if (s_instance == nullptr) s_instance = new uberZipCommonManager;
  s_stolenDMA = false;
  s_zipLoaded = false;
  s_basePtr = s_basePtrEnd = s_currPtr = nullptr;
  s_qorAllocate = nullptr;
  s_qorDeallocate = nullptr;
}

// Deletes the instance only. A loan has to be returned first, because RestoreDMABuffers needs the
// instance to find the archives, which the vector holds as plain pointers.
void uberZipCommonManager::Shutdown() {
  delete s_instance;
  s_instance = nullptr;
}

void uberZipCommonManager::StealDMABuffers() {
  uberZipCommonManager* self = s_instance;
  if (self == nullptr || s_stolenDMA) return;
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  if (device == nullptr || !device->IsRunning()) {
    qorPlatformOutputDebugString("uberZipCommonManager: no render device runs; nothing is borrowed\n");
    return;
  }
  if (g_stolenDMABufferMemory != nullptr) {
    qorPlatformOutputDebugString("uberZipCommonManager: the device lends its memory already; nothing is borrowed\n");
    return;
  }
  int partition = qorMemoryManager::GetPartitionSize(qorMemoryManager::MemoryType_Partition1);
  // Before the heap has its layout, the partition the device sized its lists from (8 bytes a list word).
  if (partition <= 0) partition = gxPS2Internal_sizeofStolenDMABuffer() * 8;
  // A partition of 4194304 bytes gives 2097152 - 819200 = 1277952 bytes of loan, of which 1015808
  // remain for archives after the arena.
  const int loan = partition / 2 - c_keptBytes;
  if (loan <= c_arenaBytes) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "uberZipCommonManager: partition 1 (%d bytes) leaves no room to borrow\n", partition));
    return;
  }

  // Waiting is off while the empty frames run, so that they pass as fast as the device can take
  // them; the caller's setting returns once the loan is complete.
  const bool vsyncWait = gxPerformanceManager::GetSwitch(gxPerformanceSwitch_WaitForVerticalBlank);
  gxPerformanceManager::SetSwitch(gxPerformanceSwitch_WaitForVerticalBlank, false);
  device->Flush(kFlushWholeFrames);
  device->Flush(kFlushWholeFrames);
  // Both blocks in one loan: a request the device sees while it lends already would start the return.
  g_dmaBufferMemoryToSteal = 1;
  // This request also serves as the size of the second block when GetAlignedZeroMemory works out
  // what is left there.
  g_dmaBuffer2MemoryToSteal = loan;
  EmptyFramesUntil(*device, "the device to lend its display-list memory",
                   [] { return g_stolenDMABuffer2Memory != nullptr; });
  // A lent pointer alone is not enough: nothing may be written to the loan while the device's own
  // write pointer is still inside list 1.
  EmptyFramesUntil(*device, "the display list to leave list 1", [] { return !WritingList1(); });
  gxPerformanceManager::SetSwitch(gxPerformanceSwitch_WaitForVerticalBlank, vsyncWait);

  s_basePtr = s_currPtr = static_cast<std::uint8_t*>(g_stolenDMABuffer2Memory);
  s_basePtrEnd = s_basePtr + c_arenaBytes;
  // The archives get what the loan has beyond the arena, never more.
  self->m_buffers.push_back({s_basePtrEnd, loan - c_arenaBytes});
  self->m_archiveNames.emplace_back(c_archiveName);
  // One slot per name, null until loaded. LoadMemoryZips indexes both vectors with the same i, so
  // their sizes must agree.
  self->m_archives.assign(self->m_archiveNames.size(), nullptr);
  // Set last, so that each early return above leaves the manager without a loan.
  s_stolenDMA = true;
}

// Tries each archive not yet loaded in each buffer and packs them one behind the other. Once one
// has loaded, further calls do nothing; if none did, a later call tries again.
void uberZipCommonManager::LoadMemoryZips() {
  uberZipCommonManager* self = s_instance;
  if (self == nullptr || s_zipLoaded) return;
  // The arena's hooks while the archives are made; the previous ones come back however the load ends.
  struct ArenaHooks {
    // False without an arena. The hooks then stay as they were, since AllocateMemory treats a
    // missing arena as a fatal error.
    bool installed;
    explicit ArenaHooks(bool arena) : installed(arena) {
      if (!installed) return;
      s_qorAllocate = qorSetAllocateCallback(&AllocateMemory);
      s_qorDeallocate = qorSetDeallocateCallback(&DeallocateMemory);
    }
    ~ArenaHooks() {
      if (!installed) return;
      qorSetAllocateCallback(s_qorAllocate);
      qorSetDeallocateCallback(s_qorDeallocate);
    }
  };
  const ArenaHooks hooks(s_basePtr != nullptr);
  for (bufferDesc& buffer : self->m_buffers) {
    for (std::size_t i = 0; i < self->m_archiveNames.size(); ++i) {
      if (self->m_archives[i] != nullptr) continue;
      pkFile file;
      if (!file.Open(self->m_archiveNames[i].c_str(), "rb")) continue;
      const long size = file.Size();
      // The size must be strictly below the room left: with 1015808 bytes free, a file of 1015807
      // is taken and one of 1015808 is not. This also keeps the narrowing to int below exact.
      if (size <= 0 || size >= buffer.size) {
        qorPlatformOutputDebugString(qorInternal::FormatDebugString(
            "uberZipCommonManager: %s (%ld bytes) does not fit the %d bytes borrowed; it stays on the disc\n",
            self->m_archiveNames[i].c_str(), size, buffer.size));
        continue;
      }
      const int bytes = static_cast<int>(size);
      // After a short read the buffer's start has not moved, so the next archive simply overwrites
      // the partial bytes.
      if (file.Read(buffer.start, 1, bytes) != bytes) {
        qorPlatformOutputDebugString(
            qorInternal::FormatDebugString("uberZipCommonManager: %s could not be read whole; it stays on the disc\n",
                                           self->m_archiveNames[i].c_str()));
        continue;
      }
      file.Close();
      self->m_archives[i] = new pkxEmbeddedZipArchive(buffer.start, bytes);
      s_zipLoaded = true;
      qorPlatformOutputDebugString(qorInternal::FormatDebugString(
          "Memory-resident archive \"%s\": %d bytes, %d members\n", self->m_archiveNames[i].c_str(), bytes,
          self->m_archives[i]->GetArchive().GetMemberCount()));
      // The run shrinks from the front, which keeps the next archive clear of this one's bytes.
      buffer.start += bytes;
      buffer.size -= bytes;
    }
  }
}

// Builds the same state as StealDMABuffers but asks no device for anything. A block no larger than
// the arena is refused, as it would leave no room for archives.
void uberZipCommonManager_LendBuffer(void* memory, int bytes) {
  using Manager = uberZipCommonManager;
  Manager* self = Manager::s_instance;
  if (self == nullptr || Manager::s_stolenDMA || bytes <= Manager::c_arenaBytes) return;
  Manager::s_basePtr = Manager::s_currPtr = static_cast<std::uint8_t*>(memory);
  Manager::s_basePtrEnd = Manager::s_basePtr + Manager::c_arenaBytes;
  self->m_buffers.push_back({Manager::s_basePtrEnd, bytes - Manager::c_arenaBytes});
  self->m_archiveNames.emplace_back(Manager::c_archiveName);
  self->m_archives.assign(self->m_archiveNames.size(), nullptr);
  Manager::s_stolenDMA = true;
}

// Takes the loan apart in reverse: first the archives, then the hooks, then the device's memory,
// and the arena pointers last.
void uberZipCommonManager::RestoreDMABuffers() {
  uberZipCommonManager* self = s_instance;
  if (self == nullptr || !s_stolenDMA) return;
  self->m_buffers.clear();
  self->m_archiveNames.clear();
  s_zipLoaded = false;
  std::vector<pkxEmbeddedZipArchive*> archives;
  // The member is empty before the first delete, so GetArchives no longer shows an archive that is
  // going away.
  archives.swap(self->m_archives);
  if (s_basePtr != nullptr) {
    // What the archives allocated came from the arena, so their frees must reach DeallocateMemory
    // and not the regular heap, which never handed out those addresses.
    s_qorAllocate = qorSetAllocateCallback(&AllocateMemory);
    s_qorDeallocate = qorSetDeallocateCallback(&DeallocateMemory);
  }
  // Slots whose archive never loaded are null, and deleting null does nothing.
  for (pkxEmbeddedZipArchive* archive : archives) delete archive;
  if (s_basePtr != nullptr) {
    qorSetAllocateCallback(s_qorAllocate);
    qorSetDeallocateCallback(s_qorDeallocate);
  }
  if (gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance(); device != nullptr && device->IsRunning()) {
    // The same request that started the loan: made while the device is lending, it starts the
    // return. The empty frames below give the device time to carry it out.
    g_dmaBufferMemoryToSteal = 1;
    device->Flush(kFlushWholeFrames);
    const bool vsyncWait = gxPerformanceManager::GetSwitch(gxPerformanceSwitch_WaitForVerticalBlank);
    gxPerformanceManager::SetSwitch(gxPerformanceSwitch_WaitForVerticalBlank, false);
    for (int i = 0; i < kReturnFrames; ++i) EmptyFrame(*device);
    gxPerformanceManager::SetSwitch(gxPerformanceSwitch_WaitForVerticalBlank, vsyncWait);
  }
  s_stolenDMA = false;
  s_basePtr = s_basePtrEnd = s_currPtr = nullptr;
}

// Hands out consecutive pieces rounded up to 16 bytes, so 20 bytes take 32 and each piece is as
// well aligned as the start of the arena, up to 16. A request for 0 bytes does not advance, so the
// next one gets the same address.
void* uberZipCommonManager::AllocateMemory(unsigned int size) {
  std::uint8_t* result = s_currPtr;
  const std::size_t step = (static_cast<std::size_t>(size) + 15) & ~std::size_t{15};
  // A piece that would fill the arena exactly is refused as well: with 32 bytes left, 16 fit but
  // 20, rounded to 32, do not.
  if (result == nullptr || step >= static_cast<std::size_t>(s_basePtrEnd - result)) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "uberZipCommonManager: the archives' %d-byte arena has no room for %u bytes\n", c_arenaBytes, size));
    qorFatalErrorMinimal();
  }
  s_currPtr = result + step;
  return result;
}

// Freed pieces are not reused, so the arena must hold the sum of all requests made during a loan,
// not just the peak.
void uberZipCommonManager::DeallocateMemory(void*) {}

void* uberZipCommonManager::GetAlignedZeroMemory(qorMemoryAlignedBlock& block, int size) {
  // Rounded up to whole 64-byte units, so 100 bytes count as 128.
  const int aligned = (size + 63) & ~63;
  std::uint8_t* memory = nullptr;
  if (g_stolenDMABufferMemory != nullptr) {
    const int blockBytes = gxPS2Internal_sizeofStolenDMABuffer() * 4;
    // Sizes are in 4-byte words, usage in bytes. A block of 524288 words is 2097152 bytes, of
    // which 983040 are kept for movie frames, leaving 1114112. The first 128-byte request then
    // lands at offset 2097024 and the second at 2096896.
    const int room = (gxPS2Internal_sizeofStolenDMABuffer() - c_movieFrameWords) * 4 - g_stolenDMABufferMemoryUsage;
    if (room >= aligned) {
      // From the top of the first block downward, above the movie frames at its bottom.
      memory = static_cast<std::uint8_t*>(g_stolenDMABufferMemory) +
               ((blockBytes - g_stolenDMABufferMemoryUsage - aligned) & ~3);
      g_stolenDMABufferMemoryUsage += aligned;
    } else if (g_dmaBuffer2MemoryToSteal - g_stolenDMABuffer2MemoryUsage >= aligned) {
      memory = static_cast<std::uint8_t*>(g_stolenDMABuffer2Memory) + (g_stolenDMABuffer2MemoryUsage & ~3);
      g_stolenDMABuffer2MemoryUsage += aligned;
    }
  }
  // Reached when nothing is lent or neither block has room; the memory then belongs to the
  // caller's `block`.
  if (memory == nullptr) {
    memory = static_cast<std::uint8_t*>(block.Allocate(size, 64));
    block.Validate();
  }
  // Clears the requested size only; the padding up to the next 64 bytes keeps its old contents.
  std::memset(memory, 0, static_cast<std::size_t>(size));
  return memory;
}
