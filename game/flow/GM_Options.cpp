/*
 * Keeps the game's options in three tables, by type, and runs the function registered for an
 * option when it is set or applied. Reading, setting and applying need Startup first; a bad index
 * or missing tables are reported as a fatal error. Apply actions and the defaults source live
 * outside the tables, so they can be registered before Startup and survive Shutdown.
 */
#include "game/flow/GM_Options.h"

#include "foundation/support/QOR_FatalError.h"
#include "game/flow/GM_OptionsData.h"

namespace gmOptionsImpl {

// A null entry means that the option has no action.
gmOptions::ApplyAction s_boolActions[gmOptions::kBoolCount] = {};
gmOptions::ApplyAction s_intActions[gmOptions::kIntCount] = {};
gmOptions::ApplyAction s_floatActions[gmOptions::kFloatCount] = {};
gmOptions::DefaultsSource s_defaultsSource = nullptr;

void CheckIndex(const char* table, int index, int count) {
  if (index >= 0 && index < count) return;
  qorPlatformOutputDebugString(
      qorInternal::FormatDebugString("gmOptions: %s option %d outside 0..%d\n", table, index, count - 1));
  qorFatalErrorMinimal();
}

// The index checked against its table, and the tables checked to exist.
void Check(const char* table, int index, int count, const gmOptionsData* data) {
  // The index is checked first, so a bad one is reported as such even before start-up.
  CheckIndex(table, index, count);
  if (data) return;
  qorPlatformOutputDebugString(
      qorInternal::FormatDebugString("gmOptions: %s option %d before start-up\n", table, index));
  qorFatalErrorMinimal();
}

void Run(gmOptions::ApplyAction action) {
  if (action) action();
}

}  // namespace gmOptionsImpl

gmOptionsData* gmOptions::s_optionsData = nullptr;
bool gmOptions::s_started = false;

void gmOptions::Startup() {
  // A second Startup throws away the values set so far.
  delete s_optionsData;
  s_optionsData = new gmOptionsData();
  // The tables are new here, so the values that a reset keeps are still zero.
  s_optionsData->ResetToDefaults(gmOptionsImpl::s_defaultsSource);
  s_started = true;
}

void gmOptions::Shutdown() {
  delete s_optionsData;
  // Cleared so that Check catches a use after shutdown.
  s_optionsData = nullptr;
  s_started = false;
}

void gmOptions::ResetToDefaults() {
  // Does nothing before Startup, unlike the getters. The values change without their apply actions
  // being run here.
  if (s_optionsData) s_optionsData->ResetToDefaults(gmOptionsImpl::s_defaultsSource);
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
  // Stored before the action runs, so that the action can read the new value. The action runs even
  // if the value is unchanged.
  s_optionsData->bools[name] = value;
  gmOptionsImpl::Run(gmOptionsImpl::s_boolActions[name]);
}

void gmOptions::SetOptionInt(NameInt name, int value) {
  gmOptionsImpl::Check("integer", name, kIntCount, s_optionsData);
  s_optionsData->ints[name] = value;
  gmOptionsImpl::Run(gmOptionsImpl::s_intActions[name]);
}

void gmOptions::SetOptionFloat(NameFloat name, float value) {
  gmOptionsImpl::Check("float", name, kFloatCount, s_optionsData);
  s_optionsData->floats[name] = value;
  gmOptionsImpl::Run(gmOptionsImpl::s_floatActions[name]);
}

void gmOptions::ApplyOptionBool(NameBool name) {
  // The tables must exist although the value is not read here, since the action may read it.
  gmOptionsImpl::Check("boolean", name, kBoolCount, s_optionsData);
  gmOptionsImpl::Run(gmOptionsImpl::s_boolActions[name]);
}

void gmOptions::ApplyOptionInt(NameInt name) {
  gmOptionsImpl::Check("integer", name, kIntCount, s_optionsData);
  gmOptionsImpl::Run(gmOptionsImpl::s_intActions[name]);
}

void gmOptions::SetApplyAction(NameBool name, ApplyAction action) {
  // Just the index is checked, which allows registration before Startup. The action is not run
  // now, and null removes it.
  gmOptionsImpl::CheckIndex("boolean", name, kBoolCount);
  gmOptionsImpl::s_boolActions[name] = action;
}

void gmOptions::SetApplyAction(NameInt name, ApplyAction action) {
  gmOptionsImpl::CheckIndex("integer", name, kIntCount);
  gmOptionsImpl::s_intActions[name] = action;
}

void gmOptions::SetApplyAction(NameFloat name, ApplyAction action) {
  gmOptionsImpl::CheckIndex("float", name, kFloatCount);
  gmOptionsImpl::s_floatActions[name] = action;
}

void gmOptions::SetDefaultsSource(DefaultsSource source) {
  // Takes effect at the next Startup or reset.
  gmOptionsImpl::s_defaultsSource = source;
}
