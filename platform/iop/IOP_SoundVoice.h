// A voice the EE created by handle: the tone or sequence it names, the volumes, pitch, priority key and
// effect mix of its last update record, and, while it holds a hardware voice, what it plays. A voice that
// stops or loses its hardware voice leaves a copy of itself that fades out over one 5 ms block.
#pragma once
#include "platform/iop/IOP_SoundSequencer.h"
#include "platform/iop/IOP_TonePlayer.h"

#include <cstdint>
#include <string>

namespace platform::iop::sound {

struct MixBus;

class SoundVoice {
 public:
  explicit SoundVoice(int handle = 0) : m_handle(handle) {}

  int Handle() const { return m_handle; }
  const std::string& ToneName() const { return m_toneName; }
  void SetToneName(const std::string& name) { m_toneName = name; }

  // The update record: 15-bit signed volumes (bit 14 inverts), pitch as a rate factor, the priority key
  // (smaller is more important), the reverb send and the dry gain.
  void Update(std::uint16_t left, std::uint16_t right, float pitch, int key, float send, float dry);
  int Key() const { return m_key; }

  void PlayTone(const Tone* tone);  // null: a silent voice
  void PlaySequence(const Sequence& sequence, const std::vector<Tone>& tones);
  void Rewind();
  bool Finished() const;
  bool PlaysSequence() const { return m_sequence; }

  // The hardware voice it holds, -1 when none.
  int hardware = -1;

  // This voice as a fading copy: one more block, falling to silence.
  SoundVoice FadingCopy() const;
  bool FadeDone() const { return m_fading && m_fadeDone; }

  // Adds one block to the bus.
  void Mix(const SoundMemory& memory, const NoiseClocks& clocks, bool mono, MixBus& bus, int frames);

  // A 15-bit volume as a signed value, -16384 to 16383.
  static int SignedVolume(std::uint16_t volume);

 private:
  int m_handle;
  std::string m_toneName;
  std::uint16_t m_left = 0;
  std::uint16_t m_right = 0;
  float m_pitch = 1.0f;
  int m_key = 0;
  float m_send = 0.0f;
  float m_dry = 1.0f;
  bool m_sequence = false;
  TonePlayer m_tone;
  SoundSequencer m_sequencer;
  bool m_fading = false;
  bool m_fadeDone = false;
};

}  // namespace platform::iop::sound
