/*
 * Edits sound mode, widescreen and screen position, and can take changes back. InitOptions keeps
 * the values found on entry; Select on the first two rows writes the choices through SaveOptions,
 * and Cancel puts the kept values back. Select on the position row sets m_adjusting, after which
 * input moves the screen offset until another Select or Cancel ends that mode. Render follows the
 * same flag: stepFade moves m_tint between black and white, and drawImage draws the image with it.
 */
#include "game/ui/screens/GM_ScreenStartOptionsMenu.h"

#include "game/flow/metagame/GM_Options.h"
#include "game/render/textures/GM_TextureArchive.h"
#include "game/ui/items/GM_ItemHelpText.h"
#include "game/ui/frontend/GM_UIFrontEnd.h"
#include "game/ui/frontend/GM_UIIntroBackdropSystem.h"
#include "game/ui/framework/FE_System.h"
#include "graphics/device/GX_Immediate.h"

#include <cmath>

namespace {

constexpr int kImageTextureClass = 4;
constexpr int kSoundModeChoices = 3;
constexpr int kTintSteps = 128;

gxScreenVertex StartOptionsVertex(float x, float y, std::uint32_t colour, float u, float v) {
  return gxScreenVertex{x, y, colour, u, v};
}

}  // namespace

void gmScreenStartOptionsMenu::LoadResources() {
  if (gmTextureArchive* archive = gmTextureArchive::GetInstance()) {
    // The class is a setting of the shared archive. It is put back at once so that textures loaded
    // later, by the base class for instance, do not get the image's class.
    const int previous = archive->GetClassForNewTextures();
    archive->SetClassForNewTextures(kImageTextureClass);
    m_image = archive->GetTexture(c_imageFileName);
    archive->SetClassForNewTextures(previous);
  }
  gmScreenInGMenu::LoadResources();
}

void gmScreenStartOptionsMenu::UnloadResources() {
  // The texture is deleted by name, once per load; the pointer is dropped even if the archive is
  // gone.
  if (m_image != nullptr) {
    if (gmTextureArchive* archive = gmTextureArchive::GetInstance()) archive->DeleteTexture(c_imageFileName);
    m_image = nullptr;
  }
  gmScreenInGMenu::UnloadResources();
}

void gmScreenStartOptionsMenu::fadeHelpText(const char* key) const {
  // A missing item, or one of another type, gives null from the cast and nothing happens.
  if (auto* help = dynamic_cast<gmItemHelpText*>(GetItem(c_helpText))) help->FadeToNewHelpText(key, "");
}

void gmScreenStartOptionsMenu::setBackdropLayers(bool on) const {
  gmUIIntroBackdropSystem* backdrop = gmUIIntroBackdropSystem::GetInstance();
  if (backdrop == nullptr) return;
  for (int layer : {3, 4, 5}) backdrop->SetLayerOn(gmUIIntroBackdropSystem::Backdrop_1, layer, on);
}

void gmScreenStartOptionsMenu::ExecTransition_MoveIn() {
  SetTitle("KEY_STARTMENU_OPTIONS");
  SetRowCount(Row_Count);
  SetChoiceRow(Row_SoundMode, "KEY_STARTOPTS_SOUNDMODE",
               {"KEY_STARTOPTS_SOUNDMODE_MONO", "KEY_STARTOPTS_SOUNDMODE_STEREO", "KEY_STARTOPTS_SOUNDMODE_SURROUND"});
  SetChoiceRow(Row_Widescreen, "KEY_STARTOPTS_WIDESCREEN",
               {"KEY_STARTOPTS_WIDESCREEN_OFF", "KEY_STARTOPTS_WIDESCREEN_ON"});
  SetRowLabel(Row_ScreenPos, "KEY_STARTOPTS_SCREENPOS");
  SetCurrentRow(Row_SoundMode);
  fadeHelpText(c_helpBrowse);
  m_adjusting = false;
  m_tint = c_black;
  m_fade = 0.0f;
  // Selects entries in the choice rows, so it has to follow the SetChoiceRow calls.
  InitOptions();
  gmScreenInGMenu::ExecTransition_MoveIn();
}

void gmScreenStartOptionsMenu::InitOptions() {
  m_soundMode = gmOptions::GetOptionInt(gmOptions::NameInt_SoundMode);
  const int mode = m_soundMode;
  // Choices count from 0, the option from SoundMode_Mono. An unknown mode shows the first choice,
  // but m_soundMode keeps the raw value, which Cancel writes back.
  SetCurrentChoice(Row_SoundMode, mode >= gmOptions::SoundMode_Mono && mode <= gmOptions::SoundMode_Surround
                                      ? mode - gmOptions::SoundMode_Mono
                                      : 0);
  m_widescreen = gmOptions::GetOptionBool(gmOptions::NameBool_Widescreen);
  SetCurrentChoice(Row_Widescreen, m_widescreen ? 1 : 0);
  m_savedOffset = gmUIFrontEnd::GetPlayerOffset();
}

void gmScreenStartOptionsMenu::SaveOptions() {
  const int choice = GetCurrentChoice(Row_SoundMode);
  if (choice >= 0 && choice < kSoundModeChoices) {
    gmOptions::SetOptionInt(gmOptions::NameInt_SoundMode, choice + gmOptions::SoundMode_Mono);
    gmOptions::ApplyOptionInt(gmOptions::NameInt_SoundMode);
  }
  // Written once: setting the option applies it.
  gmUIFrontEnd::SetWidescreen(GetCurrentChoice(Row_Widescreen) == 1);
  const mlVector2D offset = gmUIFrontEnd::GetPlayerOffset();
  gmOptions::SetOptionFloat(gmOptions::NameFloat_ScreenOffsetX, offset.x);
  gmOptions::SetOptionFloat(gmOptions::NameFloat_ScreenOffsetY, offset.y);
  gmUIFrontEnd::ApplyDisplayMode();
}

void gmScreenStartOptionsMenu::ProcessInputForScreenMode(feInput input) {
  mlVector2D offset = gmUIFrontEnd::GetPlayerOffset();
  bool moved = false;
  switch (input) {
    case feInput_Up:
      // The limit is tested before the step, so the last move can end less than one step past it:
      // a limit of 10 with steps of 4 would let 8 become 12. The comma keeps both assignments
      // under the if.
      if (offset.y > -c_limitY) offset.y -= c_stepY, moved = true;
      break;
    case feInput_Down:
      if (offset.y < c_limitY) offset.y += c_stepY, moved = true;
      break;
    case feInput_Left:
      if (offset.x > -c_limitX) offset.x -= c_stepX, moved = true;
      break;
    case feInput_Right:
      if (offset.x < c_limitX) offset.x += c_stepX, moved = true;
      break;
    default:
      break;
  }
  if (moved) gmUIFrontEnd::PlaySound(gmSoundID_UI_Intro_Scroll);
  gmUIFrontEnd::SetPlayerOffset(offset);
}

const char* gmScreenStartOptionsMenu::ProcessInput(feInput input, fePlayer player) {
  // While adjusting, input ends here and the base class does not see it, so the row stays on
  // ScreenPos.
  if (m_adjusting) {
    switch (input) {
      case feInput_Select:
        m_adjusting = false;
        fadeHelpText(c_helpScreenPos);
        setBackdropLayers(true);
        // The confirmed offset becomes the new fallback, so a later Cancel from the menu keeps it.
        m_savedOffset = gmUIFrontEnd::GetPlayerOffset();
        gmOptions::SetOptionFloat(gmOptions::NameFloat_ScreenOffsetX, m_savedOffset.x);
        gmOptions::SetOptionFloat(gmOptions::NameFloat_ScreenOffsetY, m_savedOffset.y);
        gmUIFrontEnd::PlaySound(gmSoundID_UI_Intro_Select);
        break;
      case feInput_Cancel:
        m_adjusting = false;
        fadeHelpText(c_helpScreenPos);
        setBackdropLayers(true);
        // Moves take effect as they are made, so giving up means setting the last kept offset
        // again.
        gmUIFrontEnd::SetPlayerOffset(m_savedOffset);
        gmUIFrontEnd::PlaySound(gmSoundID_UI_Intro_Cancel);
        break;
      default:
        ProcessInputForScreenMode(input);
        break;
    }
    return "";
  }
  const int row = GetCurrentRow();
  switch (input) {
    case feInput_Select:
      if (row == Row_SoundMode || row == Row_Widescreen) {
        SaveOptions();
        if (feSystem* system = GetParentSystem()) system->GoToScreen("StartMenu", true);
        gmUIFrontEnd::PlaySound(gmSoundID_UI_Intro_Select);
      } else if (row == Row_ScreenPos) {
        m_adjusting = true;
        fadeHelpText(c_helpAdjusting);
        setBackdropLayers(false);
        gmUIFrontEnd::PlaySound(gmSoundID_UI_Intro_Select);
      }
      break;
    case feInput_Cancel:
      // The row choices are not consulted here: the values kept by InitOptions are applied again,
      // with the offset as last confirmed.
      gmUIFrontEnd::SetWidescreen(m_widescreen);
      gmUIFrontEnd::ApplyDisplayMode();
      gmUIFrontEnd::SetPlayerOffset(m_savedOffset);
      gmOptions::SetOptionInt(gmOptions::NameInt_SoundMode, m_soundMode);
      gmOptions::ApplyOptionInt(gmOptions::NameInt_SoundMode);
      if (feSystem* system = GetParentSystem()) system->GoToScreen("StartMenu", true);
      gmUIFrontEnd::PlaySound(gmSoundID_UI_Intro_Cancel);
      break;
    case feInput_Up:
    case feInput_Down:
      // The base class gets the input only at the end, so row is still the one being left. Up from
      // SoundMode is taken to wrap round to ScreenPos, and Down from Widescreen to reach it; both
      // bring up that row's help.
      if ((input == feInput_Up && row == Row_SoundMode) || (input == feInput_Down && row == Row_Widescreen)) {
        fadeHelpText(c_helpScreenPos);
      } else if (row == Row_ScreenPos) {
        fadeHelpText(c_helpBrowse);
      }
      gmUIFrontEnd::PlaySound(gmSoundID_UI_Intro_Scroll);
      break;
    case feInput_Left:
    case feInput_Right:
      if (row == Row_SoundMode || row == Row_Widescreen) gmUIFrontEnd::PlaySound(gmSoundID_UI_Intro_Scroll);
      break;
    default:
      break;
  }
  return gmScreenInGMenu::ProcessInput(input, player);
}

void gmScreenStartOptionsMenu::stepFade() {
  // m_tint doubles as the finished flag: passing the end sets the exact end colour, which stops
  // the steps. A change of mode midway carries on from the current m_fade. Steps are per Render
  // call, not per second.
  if (m_adjusting && m_tint != c_white) {
    m_fade += c_fadeStep;
    if (m_fade > 1.0f) {
      m_fade = 1.0f;
      m_tint = c_white;
      return;
    }
  } else if (!m_adjusting && m_tint != c_black) {
    m_fade -= c_fadeStep;
    if (m_fade < 0.0f) {
      m_fade = 0.0f;
      m_tint = c_black;
      return;
    }
  } else {
    return;
  }
  // Cuts the fade to whole steps: m_fade 0.5 gives 64 and 0.999 gives 127.
  const int k = static_cast<int>(std::trunc(static_cast<float>(kTintSteps) * m_fade));
  m_tint = gmUIIntroBackdropSystem::Blend(c_black, c_white, k);
}

void gmScreenStartOptionsMenu::drawImage() const {
  if (gxImmediate::GetDevice() == nullptr) return;
  const float w = GetScreenWidth();
  const float h = GetScreenHeight();
  const float top = h - c_imageHeight;
  // Two quads meet here: on a 640-wide screen they cover 0 to 320 and 320 to 640. Both have v = 1
  // at the seam, so the halves join up.
  const float mid = w / 2.0f;
  gxImmediate::SetCoordinateRange(gxImmediate::Pixels, gxImmediate::Display);
  gxImmediate::SetTexture(m_image);
  gxImmediate::SetBlendMode(gxImmediate::Add);
  // The image lies on its side: u runs down the screen, v from each edge to the middle, mirrored.
  const gxScreenVertex left[4] = {StartOptionsVertex(0.0f, top, m_tint, 0.0f, 0.0f), StartOptionsVertex(mid, top, m_tint, 0.0f, 1.0f),
                                  StartOptionsVertex(mid, h, m_tint, 1.0f, 1.0f), StartOptionsVertex(0.0f, h, m_tint, 1.0f, 0.0f)};
  const gxScreenVertex right[4] = {StartOptionsVertex(mid, top, m_tint, 0.0f, 1.0f), StartOptionsVertex(w, top, m_tint, 0.0f, 0.0f),
                                   StartOptionsVertex(w, h, m_tint, 1.0f, 0.0f), StartOptionsVertex(mid, h, m_tint, 1.0f, 1.0f)};
  gxImmediate::RenderPolygon(left, 4);
  gxImmediate::RenderPolygon(right, 4);
}

void gmScreenStartOptionsMenu::Render() {
  // The normal menu returns only once the tint is back to black. stepFade runs after this test, so
  // that happens in the frame after the last step.
  if (!m_adjusting && m_tint == c_black) {
    RenderAsPreHQ();
  } else {
    gmScreen::Render();
  }
  stepFade();
  drawImage();
}
