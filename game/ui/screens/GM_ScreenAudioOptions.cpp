/*
 * Edits the volumes in gmOptions directly, with the sliders as their display. Move-in copies the
 * stored music and effects volumes into members and shows them as notches; Left and Right write
 * the current slider back at once, and Cancel writes the copies back. The base class handles every
 * input first, so the slider values read here are those it leaves behind.
 */
#include "game/ui/screens/GM_ScreenAudioOptions.h"

#include "game/flow/metagame/GM_Options.h"
#include "game/ui/frontend/GM_UIFrontEnd.h"
#include "game/ui/framework/FE_System.h"
#include "sound/game/GM_MusicManager.h"

namespace {

// The music pause of the in-game menus.
constexpr int kMenuMusicPause = 3;

int AudioNotches(float volume) {
  return static_cast<int>(10.0f * volume + 0.5f);
}

float AudioVolume(int notches) {
  return static_cast<float>(notches) / 10.0f;
}

void AudioPauseMusic(bool pause) {
  if (gmMusicManager* music = gmMusicManager::Instance()) music->PauseMusic(pause, kMenuMusicPause, -1);
}

}  // namespace

bool gmScreenAudioOptions::IsInGame() const {
  // The mode hangs on the screen's name alone; an unnamed screen counts as a front-end one.
  return GetName() != nullptr && *GetName() == c_inGameName;
}

void gmScreenAudioOptions::LoadResources() {
  SetTitle("KEY_AUDIO_SET");
  SetRowCount(Row_Count);
  SetSlider(Row_Music, true);
  SetOptionLabel(Row_Music, "KEY_MUSICVOLUME");
  SetSlider(Row_Effects, true);
  SetOptionLabel(Row_Effects, "KEY_FXVOLUME");
  SetCurrentRow(Row_Music);
  gmScreenInGMenu::LoadResources();
}

void gmScreenAudioOptions::ExecTransition_MoveIn() {
  m_musicVolume = gmOptions::GetOptionFloat(gmOptions::NameFloat_MusicVolume);
  m_effectsVolume = gmOptions::GetOptionFloat(gmOptions::NameFloat_EffectsVolume);
  SetSliderValue(Row_Music, AudioNotches(m_musicVolume));
  SetSliderValue(Row_Effects, AudioNotches(m_effectsVolume));
  gmScreenInGMenu::ExecTransition_MoveIn();
  if (IsInGame()) AudioPauseMusic(false);
}

void gmScreenAudioOptions::ExecTransition_MoveOut() {
  gmScreenInGMenu::ExecTransition_MoveOut();
  if (IsInGame()) AudioPauseMusic(true);
}

const char* gmScreenAudioOptions::ProcessInput(feInput input, fePlayer player) {
  const char* response = gmScreenInGMenu::ProcessInput(input, player);
  const bool inGame = IsInGame();
  feSystem* system = GetParentSystem();
  switch (input) {
    case feInput_Select:
      gmOptions::SetOptionFloat(gmOptions::NameFloat_MusicVolume, AudioVolume(GetSliderValue(Row_Music)));
      gmOptions::SetOptionFloat(gmOptions::NameFloat_EffectsVolume, AudioVolume(GetSliderValue(Row_Effects)));
      gmOptions::SetOptionFloat(gmOptions::NameFloat_DialogueVolume, AudioVolume(GetSliderValue(Row_Effects)));
      if (inGame) {
        gmUIFrontEnd::PlaySound(gmSoundID_UI_InGame_Select, true);
        // In game the base's response is dropped for "@pop"; in the front end the parent system is
        // asked to change screen and the base's response goes back.
        return "@pop";
      }
      gmUIFrontEnd::PlaySound(gmSoundID_UI_Select);
      if (system != nullptr) system->GoToScreen("OptionsScreen", true);
      break;
    case feInput_Cancel:
      // The kept floats are written, not the sliders: a volume of 0.76 shows as notch 8 and would
      // come back as 0.8.
      gmOptions::SetOptionFloat(gmOptions::NameFloat_MusicVolume, m_musicVolume);
      gmOptions::SetOptionFloat(gmOptions::NameFloat_EffectsVolume, m_effectsVolume);
      gmOptions::SetOptionFloat(gmOptions::NameFloat_DialogueVolume, m_effectsVolume);
      if (inGame) {
        gmUIFrontEnd::PlaySound(gmSoundID_UI_InGame_Cancel, true);
        return "@pop";
      }
      gmUIFrontEnd::PlaySound(gmSoundID_UI_Cancel);
      if (system != nullptr) system->GoToScreen("OptionsScreen", true);
      break;
    case feInput_Left:
    case feInput_Right: {
      const int row = GetCurrentRow();
      // Only the row's own volume is applied while sliding; the dialogue volume waits for Select
      // or Cancel.
      if (row == Row_Music || row == Row_Effects) {
        gmOptions::SetOptionFloat(
            row == Row_Music ? gmOptions::NameFloat_MusicVolume : gmOptions::NameFloat_EffectsVolume,
            AudioVolume(GetSliderValue(row)));
      }
      if (inGame) {
        gmUIFrontEnd::PlaySound(gmSoundID_UI_InGame_Scroll, true);
      } else {
        gmUIFrontEnd::PlaySound(gmSoundID_UI_Scroll);
      }
      break;
    }
    case feInput_Up:
    case feInput_Down:
      if (!inGame) gmUIFrontEnd::PlaySound(gmSoundID_UI_Scroll);
      break;
    default:
      break;
  }
  return response;
}
