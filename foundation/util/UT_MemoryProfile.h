// Measures how much memory a stretch of start-up consumed, from the free bytes of the normal, DMA and
// real-time pools and the texture archive's size before and after.
#pragma once

class utMemoryProfile {
 public:
  utMemoryProfile();

  void BeginProfile(const char* name);
  // Main memory consumed since BeginProfile, in megabytes; also sets the two statics. The argument has no
  // effect.
  float EndProfile(bool report);

  // Main memory (thousandths of a megabyte) and texture memory (kilobytes) the last profile consumed.
  static int s_lastMainMemoryUsed;
  static int s_lastTextureMemoryUsed;

 private:
  struct PoolFigures {
    int freeBytes;
    int largestFree;
  };
  static constexpr int kPoolCount = 3;

  const char* m_name;
  int m_memoryId;
  PoolFigures m_pools[kPoolCount];  // normal, DMA transfer, real-time
  int m_textureMemory;
  int m_startMicros;
};
