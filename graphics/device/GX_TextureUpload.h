// Upload lists of texture levels built in main memory and then appended, exactly as long as they came out,
// to the device's current display list.
#pragma once
#include <cstdint>
#include <vector>

class gxTexturePS2;
class gxTextureNative_Playstation2_ImageData;

// Quadwords the upload of one level takes: eight per band of rows and column of the level's strips.
int gxTextureUploadQuadwords(const gxTexturePS2& texture, const gxTextureNative_Playstation2_ImageData& level);

class gxTextureUploadList {
 public:
  void QueueLevel(const gxTexturePS2& texture, gxTextureNative_Playstation2_ImageData* level, int block);
  void QueueFlush(const gxTexturePS2& texture, bool last);
  // Copies the list to the display list's write pointer and empties it.
  void AppendToDisplayList();
  int GetQuadwords() const { return static_cast<int>(m_words.size() / 4); }

 private:
  std::uint32_t* Grow(int quadwords);
  void Trim(const std::uint32_t* end);

  std::vector<std::uint32_t> m_words;
};
