/*
 * Keeps the running program's settings in one set of tables and passes a few of them on to the
 * parts that use them. The public getters, setters and Apply calls go through Check first, which
 * stops the program on a bad index or missing tables, so Startup has to run before them. A setter
 * stores its value and then calls the Apply function for its type, which acts on a single option
 * and ignores the others. The sound layer comes in through three hooks, which test IsStarted and
 * so can also be called after Shutdown.
 */
#include "game/flow/metagame/GM_Options.h"

#include "foundation/support/QOR_FatalError.h"
#include "game/flow/input/GM_InputManager.h"
#include "game/flow/metagame/GM_OptionsData.h"
#include "graphics/device/GX_DisplayMode.h"
#include "sound/game/GM_MusicManager.h"
#include "sound/game/GM_SoundSystem3.h"

namespace gmOptionsImpl {

// With a count of 4, indices 0 to 3 pass, while -1 and 4 print the table's name and stop the
// program.
void CheckIndex(const char* table, int index, int count) {
  if (index >= 0 && index < count) return;
  qorPlatformOutputDebugString(
      qorInternal::FormatDebugString("gmOptions: %s option %d outside 0..%d\n", table, index, count - 1));
  qorFatalErrorMinimal();
}

// The index checked against its table, and the tables checked to exist.
void Check(const char* table, int index, int count, const gmOptionsData* data) {
  // The index goes first, so a bad one is reported as such even when the tables do not exist.
  CheckIndex(table, index, count);
  if (data) return;
  qorPlatformOutputDebugString(
      qorInternal::FormatDebugString("gmOptions: %s option %d before start-up\n", table, index));
  qorFatalErrorMinimal();
}

void ApplyBool(gmOptions::NameBool name, bool value) {
  if (name == gmOptions::NameBool_Widescreen) g_isWidescreen = value;
}

void ApplyInt(gmOptions::NameInt name, int value) {
  if (name != gmOptions::NameInt_ControllerConfiguration) return;
  // Without an input manager the value just stays in the table; ApplyOptionInt can hand it over
  // later.
  if (gmInputManager* input = gmInputManager::GetInstance()) input->SetInputConfiguration(0, value);
}

// Takes no value, as the music manager is merely told to apply its volumes; SetOptionFloat
// therefore stores the new one before calling this.
void ApplyFloat(gmOptions::NameFloat name) {
  if (name != gmOptions::NameFloat_MusicVolume) return;
  if (gmMusicManager* music = gmMusicManager::Instance()) music->ApplyMasterVolumeChanges();
}

// The sound layer's volumes (options 0 to 2) and sound mode; full volume while the options are down.
float VolumeOption(int option) {
  if (!gmOptions::IsStarted()) return 1.0f;
  return gmOptions::GetOptionFloat(static_cast<gmOptions::NameFloat>(option));
}

void SetVolumeOption(int option, float value) {
  // A volume set while the options are down is dropped.
  if (gmOptions::IsStarted()) gmOptions::SetOptionFloat(static_cast<gmOptions::NameFloat>(option), value);
}

int SoundMode() {
  return gmOptions::IsStarted() ? gmOptions::GetOptionInt(gmOptions::NameInt_SoundMode) : gmOptions::SoundMode_Stereo;
}

}  // namespace gmOptionsImpl

gmOptionsData* gmOptions::s_optionsData = nullptr;
bool gmOptions::s_started = false;

void gmOptions::Startup() {
  delete s_optionsData;
  s_optionsData = new gmOptionsData();
  // What the reset leaves alone keeps the zero given by the constructor.
  s_optionsData->ResetToDefaults();
  s_started = true;
  gmSoundSystemHooks& hooks = gmSoundSystem3::Hooks();
  hooks.getVolumeOption = &gmOptionsImpl::VolumeOption;
  hooks.setVolumeOption = &gmOptionsImpl::SetVolumeOption;
  hooks.getSoundMode = &gmOptionsImpl::SoundMode;
}

void gmOptions::Shutdown() {
  delete s_optionsData;
  // Cleared so that Check catches later use and another Startup or Shutdown deletes nothing twice.
  s_optionsData = nullptr;
  s_started = false;
}

// Changes the tables alone: no Apply function runs, so g_isWidescreen keeps its value until
// ApplyOptionBool or a setter is called.
void gmOptions::ResetToDefaults() {
  if (s_optionsData) s_optionsData->ResetToDefaults();
}

bool gmOptions::GetOptionBool(NameBool name) {
  gmOptionsImpl::Check("boolean", name, kBoolCount, s_optionsData);
  return s_optionsData->bools[name];
}

int gmOptions::GetOptionInt(NameInt name) {
  gmOptionsImpl::Check("integer", name, kIntCount, s_optionsData);
  return s_optionsData->ints[name];
}

float gmOptions::GetOptionFloat(NameFloat name) {
  gmOptionsImpl::Check("float", name, kFloatCount, s_optionsData);
  return s_optionsData->floats[name];
}

void gmOptions::SetOptionBool(NameBool name, bool value) {
  gmOptionsImpl::Check("boolean", name, kBoolCount, s_optionsData);
  s_optionsData->bools[name] = value;
  gmOptionsImpl::ApplyBool(name, value);
}

void gmOptions::SetOptionInt(NameInt name, int value) {
  gmOptionsImpl::Check("integer", name, kIntCount, s_optionsData);
  s_optionsData->ints[name] = value;
  gmOptionsImpl::ApplyInt(name, value);
}

void gmOptions::SetOptionFloat(NameFloat name, float value) {
  gmOptionsImpl::Check("float", name, kFloatCount, s_optionsData);
  s_optionsData->floats[name] = value;
  gmOptionsImpl::ApplyFloat(name);
}

void gmOptions::ApplyOptionBool(NameBool name) {
  gmOptionsImpl::Check("boolean", name, kBoolCount, s_optionsData);
  gmOptionsImpl::ApplyBool(name, s_optionsData->bools[name]);
}

void gmOptions::ApplyOptionInt(NameInt name) {
  gmOptionsImpl::Check("integer", name, kIntCount, s_optionsData);
  gmOptionsImpl::ApplyInt(name, s_optionsData->ints[name]);
}
