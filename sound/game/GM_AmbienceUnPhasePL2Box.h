// A sound that fills a placed box ("Orientation", "Position", "BoxRadii"), played as a left and a right
// voice detuned against each other so that the pair does not phase in surround decoding.
#pragma once
#include "sound/game/GM_Ambience.h"

#include <memory>

class auBoxPositionBehaviour;
class auSpreadPositionBehaviour;

class gmAmbienceUnPhasePL2Box : public gmAmbience {
 public:
  static constexpr float kSpreadWidth = 1.0f;
  // The first voice's detuning without the pitch flag.
  static constexpr float kDetune = 0.05f;

  explicit gmAmbienceUnPhasePL2Box(bool pitchFlag);
  ~gmAmbienceUnPhasePL2Box() override;

  void Initialise(const dbObject* object, void* parameter) override;
  void Update(float dt) override;
  void Start() override;
  void Stop() override;
  void UpdateMasterVolume(float master) override;

  bool GetPitchFlag() const { return m_pitchFlag; }
  unsigned int GetVoice(int i) const { return m_voices[i]; }

 private:
  unsigned int m_voices[2] = {0, 0};
  std::unique_ptr<auBoxPositionBehaviour> m_box;
  std::unique_ptr<auSpreadPositionBehaviour> m_spread[2];
  bool m_pitchFlag;
};
