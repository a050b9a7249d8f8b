// One movie being played: its frames' texture, its size, and whether it still plays.
// Stand-in until the movie player is built: a stream plays c_frameCount frames of one black texture of
// c_width by c_height texels, whose picture covers c_shareU by c_shareV of it, at the rate it was made with.
#pragma once
#include <memory>
#include <string>

class gxTexture;

class fmvStream {
 public:
  static constexpr int c_frameCount = 60;
  static constexpr int c_width = 1024;
  static constexpr int c_height = 512;
  static constexpr float c_shareU = 0.625f;
  static constexpr float c_shareV = 0.875f;

  // The frame size and the share of the power-of-two texture the frame covers.
  struct Properties {
    int width = 0;
    int height = 0;
    float shareU = 0.0f;
    float shareV = 0.0f;
  };

  fmvStream(const std::string& path, float framesPerSecond, float volume, int readBufferBytes);
  ~fmvStream();
  fmvStream(const fmvStream&) = delete;
  fmvStream& operator=(const fmvStream&) = delete;

  void Play(bool loop);
  // The stream stops playing; its texture goes.
  void Stop();
  // The current frame's texture; null before playing and once stopped or ended.
  gxTexture* GetTexture() const;
  void GetProperties(Properties& properties) const;
  bool IsPlaying() const { return m_playing; }
  // One step of the movie: the next frame; past the last one it ends, or starts again when looped.
  void Advance();

  const std::string& GetPath() const { return m_path; }
  float GetFramesPerSecond() const { return m_framesPerSecond; }
  float GetVolume() const { return m_volume; }
  int GetReadBufferBytes() const { return m_readBufferBytes; }
  int GetFrame() const { return m_frame; }

 private:
  std::string m_path;
  float m_framesPerSecond;
  float m_volume;
  int m_readBufferBytes;
  int m_frame = 0;
  bool m_playing = false;
  bool m_loop = false;
  std::unique_ptr<gxTexture> m_texture;
};
