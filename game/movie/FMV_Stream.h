// One movie being decoded into a texture, as the players see it: started, stopped, updated once a display
// refresh, its current picture's texture and its properties. The platform's stream does the work behind the
// internal operations; the base versions do nothing.
#pragma once

class gxTexture;

// The picture size, the share of its power-of-two texture it covers, and the rate rounded to whole frames.
struct fmvStreamProperties {
  int width = 0;
  int height = 0;
  float uScale = 0.0f;
  float vScale = 0.0f;
  int frameRate = 0;
};

class fmvStream {
 public:
  fmvStream() = default;
  virtual ~fmvStream();
  fmvStream(const fmvStream&) = delete;
  fmvStream& operator=(const fmvStream&) = delete;

  virtual void ChangeVolume(float) {}

  // Looping as asked, frame 0, then the platform's start.
  void Play(bool loop);
  // Frame -1, then the platform's stop.
  void Stop();
  void Update() { UpdateInternal(); }
  // Null while the stream is still filling its buffers.
  gxTexture* GetTexture() const { return GetTextureInternal(); }
  // False while the stream is still filling its buffers.
  bool GetProperties(fmvStreamProperties& properties) const { return GetPropertiesInternal(properties); }
  bool IsLooping() const { return m_looping; }
  // Cleared when the movie ends or is stopped.
  bool IsPlaying() const { return m_playing; }
  int GetFrame() const { return m_frame; }
  int GetAudioStreamIndex() const { return m_audioStream; }

 protected:
  virtual void UpdateInternal() {}
  virtual bool GetPropertiesInternal(fmvStreamProperties&) const { return false; }
  virtual gxTexture* GetTextureInternal() const { return nullptr; }
  virtual void PlayInternal() {}
  virtual void PauseInternal() {}
  virtual void UnpauseInternal() {}
  virtual void StopInternal() {}

  bool m_playing = false;
  bool m_looping = false;
  int m_frame = -1;
  int m_audioStream = 0;
};
