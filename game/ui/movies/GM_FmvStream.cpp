#include "game/ui/movies/GM_FmvStream.h"

#include "graphics/device/GX_TexturePS2.h"

#include <algorithm>

namespace {

// The frames' texture: a device texture of the movie's size, whose every texel is opaque black until a frame is
// decoded into it (the stand-in decodes none), so that a screen showing the movie shows black, never an empty
// texture.
class fmvFrameTexture : public gxTexturePS2 {
 public:
  static constexpr int c_depth = 4;
  static constexpr unsigned int c_black = 0xFF000000u;
  fmvFrameTexture() : gxTexturePS2(fmvStream::c_width, fmvStream::c_height, c_depth) {
    SetName("FMVFrame");
    unsigned int palette[1 << c_depth];
    std::fill_n(palette, 1 << c_depth, c_black);
    SetPaletteEntryArray(palette);
  }
};

}  // namespace

fmvStream::fmvStream(const std::string& path, float framesPerSecond, float volume, int readBufferBytes)
    : m_path(path), m_framesPerSecond(framesPerSecond), m_volume(volume), m_readBufferBytes(readBufferBytes) {}

fmvStream::~fmvStream() = default;

void fmvStream::Play(bool loop) {
  m_loop = loop;
  m_frame = 0;
  m_playing = true;
  if (m_texture == nullptr) m_texture = std::make_unique<fmvFrameTexture>();
}

void fmvStream::Stop() {
  m_playing = false;
  m_texture.reset();
}

gxTexture* fmvStream::GetTexture() const {
  return m_playing ? m_texture.get() : nullptr;
}

void fmvStream::GetProperties(Properties& properties) const {
  properties.width = c_width;
  properties.height = c_height;
  properties.shareU = c_shareU;
  properties.shareV = c_shareV;
}

void fmvStream::Advance() {
  if (!m_playing) return;
  if (++m_frame < c_frameCount) return;
  if (m_loop) {
    m_frame = 0;
    return;
  }
  Stop();
}
