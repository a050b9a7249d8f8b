/*
 * Stands in for a movie player by counting frames: Play starts at frame 0 and makes the frame
 * texture, and each Advance moves on one frame until the stream loops or stops. Stop destroys the
 * texture, so a pointer from GetTexture must not be kept past it.
 */
#include "game/ui/GM_FmvStream.h"

#include "graphics/device/GX_Texture.h"

namespace {

// The frames' texture: its size only; the stand-in decodes no pictures.
class fmvFrameTexture : public gxTexture {
 public:
  fmvFrameTexture() : gxTexture("FMVFrame", "") {}
  int GetWidth() const override { return fmvStream::c_width; }
  int GetHeight() const override { return fmvStream::c_height; }
};

}  // namespace

fmvStream::fmvStream(const std::string& path, float framesPerSecond, float volume, int readBufferBytes)
    : m_path(path), m_framesPerSecond(framesPerSecond), m_volume(volume), m_readBufferBytes(readBufferBytes) {}

fmvStream::~fmvStream() = default;

void fmvStream::Play(bool loop) {
  m_loop = loop;
  m_frame = 0;
  m_playing = true;
  // Playing again without a Stop keeps the same texture and only restarts the count.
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
  // Frames run from 0 to c_frameCount - 1; the call that reaches c_frameCount wraps or stops.
  if (++m_frame < c_frameCount) return;
  if (m_loop) {
    m_frame = 0;
    return;
  }
  Stop();
}
