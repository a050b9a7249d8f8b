// The memory-resident archives of the loading screens: while a loading screen draws almost nothing, the
// render device's idle display-list memory is borrowed, "gmd2.zip" is loaded into it and opened as an archive
// in memory, and the memory is given back afterwards. Movie playback takes zeroed memory from the same loan.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class pkxEmbeddedZipArchive;
class qorMemoryAlignedBlock;

class uberZipCommonManager {
 public:
  // One run of borrowed memory that archives are read into.
  struct bufferDesc {
    std::uint8_t* start;
    int size;
  };

  static constexpr char c_archiveName[] = "gmd2.zip";
  // What the device keeps of partition 1 when it lends: the loan of its second block is half the partition
  // less this.
  static constexpr int c_keptBytes = 0xC8000;
  // The arena for the archives' own bookkeeping, at the start of the second block; the archives' bytes follow.
  static constexpr int c_arenaBytes = 0x40000;
  // Words at the bottom of the first lent block that movie frames use.
  static constexpr int c_movieFrameWords = 0x3C000;
  // Empty frames waiting for the device give up after this much platform time.
  static constexpr std::uint64_t c_waitNanoseconds = 3000000000ull;

  static void Startup();
  static void Shutdown();
  static uberZipCommonManager* GetInstance() { return s_instance; }

  // Around one loading screen, in this order. Borrowing needs a running device that lends to no one else.
  static void StealDMABuffers();
  static void LoadMemoryZips();
  static void RestoreDMABuffers();

  // The allocation hooks while archives are created or deleted: a bump arena, dropped whole on the return.
  static void* AllocateMemory(unsigned int size);
  static void DeallocateMemory(void* pointer);

  // `size` zeroed bytes, 64-byte aligned: from a lent block when one has room, otherwise from `block`.
  static void* GetAlignedZeroMemory(qorMemoryAlignedBlock& block, int size);

  static bool IsBorrowed() { return s_stolenDMA; }
  static bool IsZipLoaded() { return s_zipLoaded; }
  const std::vector<bufferDesc>& GetBuffers() const { return m_buffers; }
  const std::vector<pkxEmbeddedZipArchive*>& GetArchives() const { return m_archives; }

 private:
  friend void uberZipCommonManager_LendBuffer(void* memory, int bytes);
  uberZipCommonManager() = default;
  ~uberZipCommonManager() = default;

  std::vector<bufferDesc> m_buffers;
  std::vector<pkxEmbeddedZipArchive*> m_archives;
  std::vector<std::string> m_archiveNames;

  static uberZipCommonManager* s_instance;
  static bool s_stolenDMA;
  static bool s_zipLoaded;
  static std::uint8_t* s_basePtr;
  static std::uint8_t* s_basePtrEnd;
  static std::uint8_t* s_currPtr;
  static void* (*s_qorAllocate)(unsigned);
  static void (*s_qorDeallocate)(void*);
};
