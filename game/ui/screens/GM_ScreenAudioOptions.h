// The music and effects volumes as two sliders of 0 to 10, applied as they move. Select keeps them (the
// dialogue volume follows the effects), Cancel puts back what was in force at move-in. Also pushed from
// the pause menu as "InGAudioSettings", where it answers "@pop" and plays the in-game sounds.
#pragma once
#include "game/ui/ingame/GM_ScreenInGMenu.h"

class gmScreenAudioOptions : public gmScreenInGMenu {
 public:
  static constexpr char Type[] = "GMScreenOptionsAudio";
  static constexpr char c_inGameName[] = "InGAudioSettings";
  enum Row { Row_Music = 0, Row_Effects = 1, Row_Count = 2 };

  const char* GetType() const override { return Type; }
  void LoadResources() override;
  // The volumes remembered and shown; in game the music paused for the menu plays again.
  void ExecTransition_MoveIn() override;
  // In game the music pauses again.
  void ExecTransition_MoveOut() override;
  const char* ProcessInput(feInput input, fePlayer player) override;
  void Render() override { RenderAsInGame(); }

  bool IsInGame() const;
  float GetStoredMusicVolume() const { return m_musicVolume; }
  float GetStoredEffectsVolume() const { return m_effectsVolume; }

 private:
  float m_musicVolume = 1.0f;
  float m_effectsVolume = 1.0f;
};

using gmScreenAudioOptionsFactoryMethod = feFactoryMethod<gmScreenAudioOptions, feScreen>;
