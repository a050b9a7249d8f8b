/*
 * Fronts the driver's tone banks: loading and unloading call RequiresFraming and then the Do
 * operation, while the queries go straight to theirs. The class keeps neither the file name nor
 * the tone lists; the driver class supplies the answers. Construction and destruction maintain the
 * count of existing libraries.
 */
#include "sound/library/AU_ToneLibrary.h"

#include "sound/library/AU_AudioDeviceBase.h"
#include "sound/library/AU_PerformanceManager.h"

auToneLibrary::auToneLibrary(auAudioDeviceBase& device, unsigned int attributes)
    : m_device(device), m_attributes(attributes) {
  auPerformanceManager::IncrementCounterValue(auPerformanceCounter_ToneLibraryCount, 1);
}

// Changes only the count. Unloading is left to the driver class or the caller, as DoUnload would
// no longer reach an override from here.
auToneLibrary::~auToneLibrary() {
  auPerformanceManager::DecrementCounterValue(auPerformanceCounter_ToneLibraryCount, 1);
}

void auToneLibrary::Load(const qorString& fileName) {
  auAudioDeviceBase::RequiresFraming("auToneLibrary::Load");
  DoLoad(fileName);
}

void auToneLibrary::Unload() {
  auAudioDeviceBase::RequiresFraming("auToneLibrary::Unload");
  DoUnload();
}

// Load returns nothing, so this is how a caller learns the state; a driver class that does not
// override the query reports true.
bool auToneLibrary::IsAvailable() const {
  return DoIsAvailable();
}

// Returns the list by value, so the caller may keep or change it; without an override it is empty.
auToneLibrary::NameList auToneLibrary::GetToneNames() const {
  return DoGetToneNames();
}

auToneLibrary::NameList auToneLibrary::GetSequenceNames() const {
  return DoGetSequenceNames();
}
