// The registry of VU1 microprograms: each is registered once under an id (0-143), copied into VU1 micro
// memory by an MPG transfer in the display list when it is needed, and kept resident until flushed or
// evicted. The manager keeps its own picture of micro memory as a list of segments.
#pragma once
#include <cstdint>

// While set, an upload that finds no free segment may evict the smallest resident program that fits.
extern bool g_gxPS2_allowMicrocodeBlockFlush;

class gxMicroManager {
 public:
  static constexpr int c_idCount = 144;
  static constexpr int c_microMemoryQuadwords = 1024;
  static constexpr int c_segmentPoolSize = 288;

  struct gxMicrocodeBlock;
  struct gxMicroMem {
    gxMicroMem* next;
    int start;  // doublewords
    int size;   // quadwords
    gxMicrocodeBlock* owner;
  };
  struct gxMicrocodeBlock {
    std::uint32_t source;  // bus address of the program's image
    int id;
    int size;  // quadwords
    int priority;
    gxMicrocodeBlock* next;
    gxMicroMem* resident;
    int stamp;
    const char* name;
  };

  gxMicroManager();
  ~gxMicroManager();
  gxMicroManager(const gxMicroManager&) = delete;
  gxMicroManager& operator=(const gxMicroManager&) = delete;

  // False (and nothing changes) when the id is taken; an id outside 0-143 is fatal.
  bool Register(std::uint32_t source, int sizeQW, int id, int priority, const char* name);
  int GetIDForEntryPoint(std::uint32_t source) const;
  int GetUniqueID();
  // The program's start in micro memory (doublewords), uploading it first when not resident.
  int Upload(int id);
  int Upload(gxMicrocodeBlock* block);
  bool Flush(int id);
  void Dump() const;

  const gxMicroMem* GetSegments() const { return m_segments; }
  const gxMicrocodeBlock* GetBlock(int id) const;
  // Segment nodes handed out of the pool and not returned.
  static int GetSegmentNodesInUse();

 private:
  gxMicrocodeBlock* CheckedBlock(int id, const char* operation) const;
  void MergeFreeSegments();

  gxMicroMem* m_segments;
  gxMicrocodeBlock* m_blocks;
  gxMicrocodeBlock** m_ids;
  int m_nextUniqueID;
};

// The one manager while the device runs (null otherwise).
extern gxMicroManager* vu1MicroManager;
