/*
 * Collects DMA words in a vector and copies them to the display list in one go. Each queue call
 * grows the vector by an estimate, lets the texture write in place, then trims to the end it
 * returns. A pointer from Grow holds only until the next Grow, which may move the storage.
 */
#include "graphics/device/GX_TextureUpload.h"

#include "graphics/device/GX_PS2DisplayList.h"
#include "graphics/device/GX_TexturePS2.h"

#include <cstring>

namespace {

constexpr int kUploadQuadwordsPerBand = 8;
constexpr int kFlushQuadwords = 3;

}  // namespace

int gxTextureUploadQuadwords(const gxTexturePS2& texture, const gxTextureNative_Playstation2_ImageData& level) {
  const int column = level.columnWidth > 0 ? level.columnWidth : level.width;
  // Rounds up so a partial strip counts: width 100 in columns of 64 gives 163 / 64 = 2.
  const int columns = (level.width + column - 1) / column;
  return kUploadQuadwordsPerBand * columns * texture.CalculatePacketCount(column, level.height, level.bitsPerPixel);
}

std::uint32_t* gxTextureUploadList::Grow(int quadwords) {
  const std::size_t used = m_words.size();
  m_words.resize(used + static_cast<std::size_t>(quadwords) * 4);
  return m_words.data() + used;
}

void gxTextureUploadList::Trim(const std::uint32_t* end) {
  m_words.resize(static_cast<std::size_t>(end - m_words.data()));
}

void gxTextureUploadList::QueueLevel(const gxTexturePS2& texture, gxTextureNative_Playstation2_ImageData* level,
                                     int block) {
  // The estimate must cover the whole list, as the writer is given no limit.
  std::uint32_t* at = Grow(gxTextureUploadQuadwords(texture, *level));
  Trim(texture.QueueTextureDMA(at, level, block));
}

void gxTextureUploadList::QueueFlush(const gxTexturePS2& texture, bool last) {
  std::uint32_t* at = Grow(kFlushQuadwords);
  Trim(texture.QueueTextureFlush(at, last));
}

void gxTextureUploadList::AppendToDisplayList() {
  if (m_words.empty()) return;
  // Needs whole quadwords: GetQuadwords rounds down, while the copy takes every word.
  std::uint32_t* at = gxPS2Internal_ReserveQuadwords(GetQuadwords());
  std::memcpy(at, m_words.data(), m_words.size() * sizeof(std::uint32_t));
  m_words.clear();
}
