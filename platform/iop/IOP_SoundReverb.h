// The sound driver's one effects unit: the reverb send of every voice goes through the selected preset (a
// small comb and all-pass reverb, or a delay line for "Echo" and "Delay") and returns at the return level.
// "Off" returns nothing, so the dry mix is left alone.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace platform::iop::sound {

class SoundReverb {
 public:
  static constexpr int kCombs = 4;
  static constexpr int kAllPasses = 2;

  SoundReverb();

  // Selects a preset by name; false (and no change) for a name the unit does not know.
  bool Select(const std::string& name);
  const std::string& Selected() const;
  bool IsOff() const { return m_preset == 0; }
  void SetReturnLevel(float level);
  // For "Echo" and "Delay": the delay as a fraction of the longest (0.5 s) and the feedback (0 to 0.95).
  void SetDelay(float delay);
  void SetFeedback(float feedback);
  void Clear();

  // Adds the effect of `frames` samples of send to the output.
  void Process(const std::int32_t* sendLeft, const std::int32_t* sendRight, std::int32_t* outLeft,
               std::int32_t* outRight, int frames);

 private:
  struct Line {
    std::vector<std::int32_t> samples;
    std::size_t at = 0;
  };
  void Build();
  std::int32_t ProcessChannel(int channel, std::int32_t in);

  int m_preset = 0;
  std::int32_t m_returnLevel = 0;  // 1.15
  float m_delay = 0.0f;
  float m_feedback = 0.0f;
  Line m_combs[2][kCombs];
  Line m_allPasses[2][kAllPasses];
  Line m_delays[2];
};

}  // namespace platform::iop::sound
