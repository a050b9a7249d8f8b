/*
 * Binds the factory to the PlayStation 2 device behind the base-class pointer.
 */
#include "sound/library/AU_AudioDeviceManager.h"

#include "sound/library/ps2/AU_AudioDevice_PlayStation2.h"

auAudioDeviceBase* auAudioDeviceManager::CreateDevice() {
  return new auAudioDevice_PlayStation2();
}
