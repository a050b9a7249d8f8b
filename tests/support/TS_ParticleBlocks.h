// Uploading a particle stage's block for a test: the effect being drawn is the test's own, with the time,
// step and state it sets, and the block is read back as quadwords of floats or words. Header-only.
#pragma once
#include "graphics/effects/GX_ParticleContext.h"
#include "graphics/effects/GX_ParticleEffectContext.h"
#include "graphics/effects/GX_ParticleEffect_DataDriven.h"
#include "tests/support/TS_ParticleSystem.h"
#include "tests/support/TS_RecordingDevice.h"
#include "tests/support/TS_TaskBuffer.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace ts {

// A stage's block, each word first set to a marker so that words the stage leaves alone show.
class Block {
 public:
  static constexpr std::uint32_t kUntouched = 0xDEADBEEF;

  explicit Block(gxxParticleContext& context, int quadwords = -1)
      : m_words(static_cast<std::size_t>(4 * (quadwords < 0 ? context.GetContextSize() : quadwords)), kUntouched) {
    context.UploadContext(m_words.data());
  }
  float F(int qw, int word) const {
    float value;
    std::memcpy(&value, &m_words[static_cast<std::size_t>(4 * qw + word)], 4);
    return value;
  }
  std::uint32_t W(int qw, int word) const { return m_words[static_cast<std::size_t>(4 * qw + word)]; }

 private:
  std::vector<std::uint32_t> m_words;
};

// An effect of `pipeline` made current in the particle manager while the object lives, drawn when asked
// through a recording device into a display list of the test's own.
class DrawnEffect {
 public:
  explicit DrawnEffect(const char* pipeline) : effect(std::make_unique<gxxParticleEffect_DataDriven>(pipeline)) {
    device.viewportAnswer = {0, 0, 640, 448, 0, 0, 0.0f, 1.0f};
    effect->SetSelfTimed(false);
    gxxParticleManager::s_instance->SetCurrentEffect(effect.get());
  }
  ~DrawnEffect() { gxxParticleManager::s_instance->SetCurrentEffect(nullptr); }
  DrawnEffect(const DrawnEffect&) = delete;
  DrawnEffect& operator=(const DrawnEffect&) = delete;

  // Playing from time 0, then one update of `step` seconds.
  void PlayFor(float step) {
    effect->Play();
    effect->SetTimeStep(step);
    effect->Update();
  }
  gxxParticleEffectContext& Settings() { return *effect->GetEffectContext(); }
  // Renders the effect into the list (which clears its restart), then makes it current again.
  void Draw() {
    effect->Render();
    gxxParticleManager::s_instance->SetCurrentEffect(effect.get());
  }

  tsRecordingDevice device;
  TaskBuffer list;
  std::unique_ptr<gxxParticleEffect_DataDriven> effect;
};

}  // namespace ts
