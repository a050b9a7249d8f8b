// Base of every stage of a particle pipeline: the size of the block the stage uploads into VU1 memory for
// each draw, and the property bits the effect tests over its stages. Also the empty stage.
#pragma once
#include "graphics/effects/GX_Context.h"

#include <cstdint>

enum gxxParticleProperty : std::uint32_t {
  gxxParticleProperty_TextureAnimation = 0x01,
  gxxParticleProperty_InputBuffer = 0x02,
  gxxParticleProperty_MotionCompensated = 0x08,
  gxxParticleProperty_Ribbon = 0x10,
  gxxParticleProperty_Trail = 0x20,
};

class gxxParticleContext : public gxxContext {
 public:
  gxxParticleContext();
  ~gxxParticleContext() override;

  // Writes exactly GetContextSize() quadwords of the stage's block at `destination`.
  virtual void UploadContext(void* destination) = 0;

  // Quadwords; bytes are rounded up to whole quadwords.
  void SetContextSizeInBytes(int bytes) { m_contextSize = (bytes + 15) / 16; }
  int GetContextSize() const { return m_contextSize; }
  void SetProperty(std::uint32_t bits, bool on) { m_properties = on ? (m_properties | bits) : (m_properties & ~bits); }
  std::uint32_t GetProperties() const { return m_properties; }
  bool HasProperty(std::uint32_t bits) const { return (m_properties & bits) != 0; }

 private:
  int m_contextSize = 0;
  std::uint32_t m_properties = 0;
};

// GS screen coordinates are centred on this value.
inline constexpr float gxxScreenCentre = 2048.0f;

// Words of a stage's block: quadword `qw` of the destination as four floats or four 32-bit words.
inline float* gxxBlockFloats(void* destination, int qw) {
  return static_cast<float*>(destination) + 4 * qw;
}
inline std::uint32_t* gxxBlockWords(void* destination, int qw) {
  return static_cast<std::uint32_t*>(destination) + 4 * qw;
}
inline void gxxSetBlockWord(void* destination, int qw, int word, std::uint32_t value) {
  gxxBlockWords(destination, qw)[word] = value;
}
inline void gxxSetBlockQuadword(void* destination, int qw, float x, float y, float z, float w) {
  float* q = gxxBlockFloats(destination, qw);
  q[0] = x;
  q[1] = y;
  q[2] = z;
  q[3] = w;
}

// The empty stage: no block, no variables. The manager never creates one for a pipeline.
class gxxParticleContext_NULL : public gxxParticleContext {
 public:
  void UploadContext(void*) override {}
};
