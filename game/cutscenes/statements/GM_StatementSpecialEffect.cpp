/*
 * Runs one screen or camera effect of a cut scene, chosen by a word in script source or a number
 * in a record. Update decides whether this is the last pass, calls Apply and then advances the
 * time, so Apply works with the time before the step and can tell its first and last passes. Some
 * effects act once, others on every pass, and a few end the statement themselves. The source and
 * record formats each have their own field order, which the loading and saving code must share.
 */
#include "game/cutscenes/statements/GM_StatementSpecialEffect.h"

#include "files/PK_Serialiser.h"
#include "game/cutscenes/GM_CutSceneRoutines.h"
#include "game/cutscenes/GM_CutSceneScript.h"
#include "game/cutscenes/GM_CutSceneToken.h"
#include "game/effects/GM_LetterboxBars.h"
#include "game/effects/GM_ScreenFader.h"
#include "game/environment/weather/GM_FullScreenEffectsManager.h"
#include "game/render/cameras/GM_CameraShakeParameters.h"
#include "game/render/cameras/GM_ShakeScript.h"
#include "game/render/cameras/GM_View.h"
#include "game/ui/ingame/GM_HQMessageBrief.h"
#include "graphics/device/GX_SupersamplingRenderScheme.h"

namespace gmStatementSpecialEffectImpl {

// Indexed by the Effect value, so the words must stay in the enum's order. Both StringToEnum and
// the word rebuilt in Serialise depend on it.
constexpr const char* kEffectWords[gmStatementSpecialEffect::Other] = {
    gmCutSceneToken::c_tokenFadeToColor,  gmCutSceneToken::c_tokenFadeFromColor, gmCutSceneToken::c_tokenCropIn,
    gmCutSceneToken::c_tokenCropOut,      gmCutSceneToken::c_tokenCameraShake,   gmCutSceneToken::c_tokenHudOn,
    gmCutSceneToken::c_tokenHudOff,       gmCutSceneToken::c_tokenMotionBlurOn,  gmCutSceneToken::c_tokenMotionBlurOff,
    gmCutSceneToken::c_tokenLensFilterOn, gmCutSceneToken::c_tokenLensFilterOff, gmCutSceneToken::c_tokenHQMessage,
    gmCutSceneToken::c_tokenHQMessageOff,
};

// A missing parameter still gives a word, so the fields after it keep their places in a record or
// source line.
std::string Text(const gmCutSceneParameter* parameter) {
  return parameter != nullptr ? parameter->GetAsOutputString() : std::string("NULL");
}

// The full-screen filter that cut scenes turn on and off, and the draw pass it uses while on.
constexpr int c_lensFilterDisplayList = 17;
// Turning motion blur off sets this weight, not 0; turning it on uses 0.7 unless the line gives
// another.
constexpr float c_motionBlurOffWeight = 0.6f;

gmLensFilter* CutSceneFilter() {
  return gmFullScreenEffectsManager::GetFilter(gmFullScreenEffectsManager::c_cutSceneFilter);
}

// Starts the screen fader towards `target` over `duration`, in `colour` with its alpha set to `start`.
void Fade(gxColor colour, float start, float target, float duration) {
  gmScreenFader* fader = gmScreenFader::GetInstance();
  if (fader == nullptr) return;
  // The starting alpha replaces the colour's own, so a fade to a colour begins clear and a fade
  // from it begins opaque, whatever alpha the script gave.
  colour.a = start;
  fader->m_colour = colour;
  fader->SetFadeTarget(target, duration);
}

}  // namespace gmStatementSpecialEffectImpl

using namespace gmStatementSpecialEffectImpl;

int gmStatementSpecialEffect::StringToEnum(const std::string& word) {
  for (int effect = 0; effect < Other; ++effect) {
    if (word == kEffectWords[effect]) return effect;
  }
  return Other;
}

// Loading, saving and serialising all ask this, so moving an effect in or out of the list changes
// both its source line and its record layout.
bool gmStatementSpecialEffect::TakesNoDuration(int effect) {
  return effect == HudOn || effect == HudOff || effect == MotionBlurOff || effect == LensFilterOff ||
         effect == HQMessageOff;
}

// These are the effects whose case in Apply sets m_finished itself; the two lists must agree.
bool gmStatementSpecialEffect::EndsAtOnce(int effect) {
  return effect == CropIn || effect == CropOut || effect == HudOn || effect == HudOff;
}

float gmStatementSpecialEffect::Update(float timeStep) {
  if (m_finished) return timeStep;
  // The test comes before Apply and uses the time before this step, so even an effect of no
  // duration is applied once. With a duration of 1.0 and steps of 0.5, the passes see 0, 0.5 and
  // 1.0, and the third is the last.
  if (!(m_elapsed < m_duration) || gmCutSceneScript::m_hqCommEarlyOut) m_finished = true;
  gmView* view = gmCutSceneRoutines::ViewZero();
  // With no HUD on screen the effect just counts down its time.
  if (view != nullptr && view->GetHUD() != nullptr) Apply(*view);
  // Set only after Apply, which reads it to recognise the first pass. It is set even when Apply
  // was skipped, so once-only work is not made up later.
  m_started = true;
  m_elapsed += timeStep;
  return timeStep;
}

void gmStatementSpecialEffect::Apply(gmView& view) {
  const bool first = !m_started;
  switch (m_effect) {
    case FadeToColor:
      // Started on the first pass only: the fader is given the whole duration, and a repeated call
      // would set the alpha back to its start.
      if (first) Fade(m_color, 0.0f, 1.0f, m_duration);
      break;
    case FadeFromColor:
      if (first) Fade(m_color, 1.0f, 0.0f, m_duration);
      break;
    case CropIn:
    case CropOut:
      if (gmLetterboxBars* bars = gmLetterboxBars::GetInstance()) bars->SetLetterbox(m_effect == CropIn, m_duration, false);
      // The bars are given the duration, but the statement does not wait for it and the script can
      // move on while they change.
      m_finished = true;
      break;
    case CameraShake:
      if (first && view.GetShakeScript() != nullptr)
        view.GetShakeScript()->AddShake(m_shake, gmCameraShakeParameters_LowFrequencyShake);
      break;
    case HudOn:
    case HudOff:
      view.ShowHUD(m_effect == HudOn, true);
      m_finished = true;
      break;
    case MotionBlurOn:
      // The weight is global and is not put back when this effect ends; it stays until something
      // else sets it, such as the effect that turns blur off.
      g_gxMotionBlurDebugWeight = m_blurWeight;
      break;
    case MotionBlurOff:
      g_gxMotionBlurDebugWeight = c_motionBlurOffWeight;
      break;
    case LensFilterOn:
      if (gmLensFilter* filter = CutSceneFilter()) {
        if (first) {
          filter->SetDisplayListIndex(c_lensFilterDisplayList);
          filter->SetColor(m_color);
          filter->SetLevel(1.0f, 0.0f);
        }
        // Update has already set m_finished on the last pass, so the filter is switched off here
        // when its time runs out, without needing a separate line to turn it off.
        if (m_finished)
          filter->SetLevel(0.0f, 0.0f);
        else
          filter->SetLevel(m_elapsed < m_amount ? m_elapsed / m_amount : 1.0f, 0.0f);
      }
      break;
    case LensFilterOff:
      if (gmLensFilter* filter = CutSceneFilter()) filter->SetLevel(0.0f, 0.0f);
      break;
    case HQMessage:
      // Reported once through the parent script; without a parent script the statement only counts
      // down its time.
      if (first && GetParentScript() != nullptr) GetParentScript()->ReportMessageBrief(m_textKey, m_commands, m_color);
      break;
    case HQMessageOff:
      gmHQMessageBrief::ShowMessageBriefs(false);
      break;
    default:
      break;
  }
}

// Clearing m_started makes the once-only effects run again on the next pass. The settings read
// from the script are kept.
void gmStatementSpecialEffect::Reset() {
  m_finished = false;
  m_started = false;
  m_elapsed = 0.0f;
}

void gmStatementSpecialEffect::Serialise(pkSerialiser& serialiser) {
  gmCutSceneRoutines::SerialiseInt(serialiser, m_effect, nullptr);
  if (serialiser.Input()) {
    // The number comes from a file and is used as an index into kEffectWords, so a value outside 0
    // to 13 becomes Other, which has no word of its own.
    if (m_effect < 0 || m_effect > Other) m_effect = Other;
    m_word = m_effect < Other ? kEffectWords[m_effect] : "";
  }
  // Reading and writing both stop here for these effects, so their record is the effect number
  // alone.
  if (TakesNoDuration(m_effect)) return;
  gmCutSceneRoutines::SerialiseFloat(serialiser, m_duration, nullptr);
  // When writing, this is the parameter's text; when reading, the calls below replace it with the
  // text from the record.
  std::string text = Text(m_parameter.get());
  switch (m_effect) {
    case FadeToColor:
    case FadeFromColor:
      gmCutSceneRoutines::SerialiseCharP(serialiser, text, nullptr);
      break;
    case CameraShake:
      gmCutSceneRoutines::SerialiseFloat(serialiser, m_amount, nullptr);
      gmCutSceneRoutines::SerialiseCharP(serialiser, text, nullptr);
      gmCutSceneRoutines::SerialiseFloat(serialiser, m_secondAmount, nullptr);
      break;
    case LensFilterOn:
      gmCutSceneRoutines::SerialiseCharP(serialiser, text, nullptr);
      gmCutSceneRoutines::SerialiseFloat(serialiser, m_amount, nullptr);
      break;
    default:
      // The remaining effects end their record with the duration and have no text to turn into a
      // colour or vector.
      return;
  }
  if (!serialiser.Input()) return;
  // On load, the text read from the file gives the colour of a fade or the vector of a shake.
  m_parameter = std::make_unique<gmCutSceneParameter>(text);
  if (m_effect == CameraShake) {
    m_shake = m_parameter->GetVector3D();
  } else {
    m_color = m_parameter->GetColor();
  }
}

bool gmStatementSpecialEffect::LoadSource(const std::vector<std::string>& words) {
  if (words.size() < 2) return TooFewWords(words);
  m_word = words[1];
  // An unknown word is not an error: it becomes Other, which still needs a duration and simply
  // lets that time pass.
  m_effect = StringToEnum(words[1]);
  if (TakesNoDuration(m_effect)) return true;
  if (words.size() < 3) return TooFewWords(words);
  gmCutSceneRoutines::SetFloat(words[2], m_duration);
  switch (m_effect) {
    case FadeToColor:
    case FadeFromColor:
      if (words.size() < 4) return TooFewWords(words);
      m_parameter = std::make_unique<gmCutSceneParameter>(words[3]);
      break;
    case CameraShake:
      // A shake line has six words: the keyword, the effect, the seconds, an amount, the vector
      // and a second amount.
      if (words.size() < 6) return TooFewWords(words);
      gmCutSceneRoutines::SetFloat(words[3], m_amount);
      m_parameter = std::make_unique<gmCutSceneParameter>(words[4]);
      m_shake = m_parameter->GetVector3D();
      gmCutSceneRoutines::SetFloat(words[5], m_secondAmount);
      break;
    case MotionBlurOn:
      if (words.size() < 4) return TooFewWords(words);
      gmCutSceneRoutines::SetFloat(words[3], m_blurWeight);
      break;
    case LensFilterOn:
      if (words.size() < 5) return TooFewWords(words);
      m_parameter = std::make_unique<gmCutSceneParameter>(words[3]);
      gmCutSceneRoutines::SetFloat(words[4], m_amount);
      break;
    case HQMessage:
      if (words.size() < 4) return TooFewWords(words);
      m_textKey = words[3];
      // Words five to eight fill the four commands and further words are ignored. A line of seven
      // words sets the first three and leaves the last at its default of 90.
      for (std::size_t i = 4; i < words.size() && i < 8; ++i) gmCutSceneRoutines::SetInt(words[i], m_commands[i - 4]);
      break;
    default:
      break;
  }
  // A shake's parameter is a vector and was read above; for the other effects that have a
  // parameter, it is a colour.
  if (m_parameter != nullptr && m_effect != CameraShake) m_color = m_parameter->GetColor();
  return true;
}

void gmStatementSpecialEffect::SaveSource(pkSerialiser& serialiser) {
  SaveWord(serialiser, gmCutSceneToken::c_tokenEffect);
  // An effect read from a record as Other has an empty word, so "Wait" is written to keep the
  // duration in third place.
  SaveWord(serialiser, m_word.empty() ? std::string("Wait") : m_word);
  if (!TakesNoDuration(m_effect)) {
    SaveWord(serialiser, std::to_string(m_duration));
    switch (m_effect) {
      case FadeToColor:
      case FadeFromColor:
        SaveWord(serialiser, Text(m_parameter.get()));
        break;
      case CameraShake:
        SaveWord(serialiser, std::to_string(m_amount));
        SaveWord(serialiser, Text(m_parameter.get()));
        SaveWord(serialiser, std::to_string(m_secondAmount));
        break;
      case MotionBlurOn:
        SaveWord(serialiser, std::to_string(m_blurWeight));
        break;
      case LensFilterOn:
        SaveWord(serialiser, Text(m_parameter.get()));
        SaveWord(serialiser, std::to_string(m_amount));
        break;
      case HQMessage:
        SaveWord(serialiser, m_textKey);
        // All four commands are written, defaults included, so loading the line gives the same
        // values without relying on the defaults.
        for (int command : m_commands) SaveWord(serialiser, std::to_string(command));
        break;
      default:
        break;
    }
  }
  serialiser.TextNewLine();
}
