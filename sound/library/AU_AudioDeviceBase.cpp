/*
 * Keeps the shared device pointer and the started and in-frame flags around the derived device's
 * own operations. Startup is meant to come first, then BeginFrame and EndFrame in pairs.
 */
#include "sound/library/AU_AudioDeviceBase.h"

#include "sound/library/AU_AudioDeviceExtension.h"
#include "sound/library/AU_System.h"

auAudioDeviceBase* auAudioDeviceBase::s_instance = nullptr;

auAudioDeviceBase::auAudioDeviceBase() : m_state(new std::uint8_t[2]{0, 0}) {
  s_instance = this;
}

auAudioDeviceBase::~auAudioDeviceBase() {
  // Only Startup connects the device to auSystem, so a device never started has nothing to
  // disconnect.
  if (m_state[0]) {
    m_state[0] = 0;
    // The derived part is gone: this is the base's empty shut-down.
    auAudioDeviceBase::DoShutdown();
    auSystem::DisconnectAudioDevice(this);
  }
  delete[] m_state;
  m_state = nullptr;
  s_instance = nullptr;
}

void auAudioDeviceBase::Startup() {
  auSystem::ConnectAudioDevice(this);
  DoStartup();
  m_state[0] = 1;
}

void auAudioDeviceBase::BeginFrame() {
  m_state[1] = 1;
  DoBeginFrame();
}

void auAudioDeviceBase::EndFrame() {
  DoEndFrame();
  m_state[1] = 0;
}

void auAudioDeviceBase::DeleteOwnedExtension(auAudioDeviceExtension* extension) {
  delete extension;
}
