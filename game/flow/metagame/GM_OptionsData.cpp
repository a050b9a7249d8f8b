/*
 * Fills the option tables from the game configuration, where each label is first turned into the
 * index that the typed getters take. The constructor zeroes the tables, which matters because the
 * reset passes over the controller configuration and the screen offsets: new tables have 0 there,
 * later resets keep what was set.
 */
#include "game/flow/metagame/GM_OptionsData.h"

#include "foundation/util/UT_Localisation.h"
#include "game/flow/UT_GameConfig.h"

namespace gmOptionsDataImpl {

// The region's default aspect that means widescreen.
constexpr int kWidescreenAspect = 2;

bool Boolean(const char* label) {
  return utGameConfig::GetBoolean(utGameConfig::GetIndexForLabel(label));
}
int Enumeration(const char* label) {
  return utGameConfig::GetEnum(utGameConfig::GetIndexForLabel(label));
}
float Float(const char* label) {
  return utGameConfig::GetFloat(utGameConfig::GetIndexForLabel(label));
}

}  // namespace gmOptionsDataImpl

gmOptionsData::gmOptionsData() : bools{}, ints{}, floats{} {}

void gmOptionsData::ResetToDefaults() {
  using namespace gmOptionsDataImpl;
  bools[gmOptions::NameBool_Vibration] = Boolean("vibrationEnabled");
  bools[gmOptions::NameBool_InvertYAxis] = Boolean("invertYAxis");
  bools[gmOptions::NameBool_LookSpring] = true;
  // Either source is enough: with the label false, a default aspect of 2 still gives true. The
  // aspect is asked for just when the label gives false.
  bools[gmOptions::NameBool_Widescreen] =
      Boolean("widescreenEnabled") || utLocalisation::GetDefaultAspect() == kWidescreenAspect;
  ints[gmOptions::NameInt_Difficulty] = Enumeration("difficulty");
  ints[gmOptions::NameInt_SoundMode] = Enumeration("soundMode");
  ints[gmOptions::NameInt_Unused] = 0;
  floats[gmOptions::NameFloat_DialogueVolume] = Float("soundVolumeDialogue");
  floats[gmOptions::NameFloat_EffectsVolume] = Float("soundVolumeEffects");
  floats[gmOptions::NameFloat_MusicVolume] = Float("soundVolumeMusic");
}
