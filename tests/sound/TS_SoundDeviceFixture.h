// A started PS2 audio device over the fake driver, with one listener at the origin facing +X (up +Z, so
// its right is -Y), for the tests of voices, listeners and effects. Objects made through `device` are
// deleted with it.
#pragma once
#include "sound/library/AU_AudioDeviceExtension_DolbySurroundController.h"
#include "sound/library/ps2/AU_AudioDevice_PlayStation2.h"
#include "sound/library/ps2/AU_Microphone3D_PlayStation2.h"
#include "sound/library/ps2/AU_Voice3D_PlayStation2.h"
#include "sound/library/ps2/AU_VoiceImmediate_PlayStation2.h"
#include "sound/library/ps2/AU_VoicePlayState_PS2.h"
#include "tests/sound/TS_FakeSoundRpc.h"
#include "tests/sound/TS_SoundSystem.h"

#include <gtest/gtest.h>

#include <memory>

class tsSoundDeviceFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    g_auForceMonoPan = false;
    g_auUsePanningAttenuation = false;
    g_auPanningAttenuationCoefficient = 1.0f;
    g_auFastSetToneHack = false;
    g_auEnableDoppler = true;
    auAudioDeviceExtension_DolbySurroundController::s_isProLogicIIEnabled = false;
    device.reset(sound.StartDevice());
  }
  void TearDown() override {
    for (auto* voice : std::vector<auVoice3D_PlayStation2*>(device->GetVoices3D())) device->DeleteVoice3D(voice);
    for (auto* voice : std::vector<auVoiceImmediate_PlayStation2*>(device->GetVoicesImmediate()))
      device->DeleteVoiceImmediate(voice);
    if (listener) device->DeleteMicrophone3D(listener);
    auAudioDeviceExtension_DolbySurroundController::s_isProLogicIIEnabled = false;
    g_auForceMonoPan = false;
    device.reset();
  }

  void Frame() {
    device->BeginFrame();
    device->EndFrame();
  }
  auMicrophone3D_PlayStation2* AddListener() {
    listener = static_cast<auMicrophone3D_PlayStation2*>(device->CreateMicrophone3D(60));
    listener->SetOrientation(mlVectorX, mlVectorZ);
    return listener;
  }
  auVoice3D_PlayStation2* Voice3D(const mlVector3D& position = mlVector3DZero) {
    auto* voice = static_cast<auVoice3D_PlayStation2*>(device->CreateVoice3D(188));
    voice->SetPosition(position);
    return voice;
  }
  auVoiceImmediate_PlayStation2* VoiceImmediate() {
    return static_cast<auVoiceImmediate_PlayStation2*>(device->CreateVoiceImmediate(0));
  }
  // The voice's update record in the last packet (tag 0 when it sent none).
  tsSoundRecord UpdateOf(int handle) const {
    for (const tsSoundRecord& record : driver.LastRecords(34))
      if (record.handle == handle) return record;
    return tsSoundRecord();
  }

  tsSoundSystem sound;
  tsFakeSoundDriver& driver = tsFakeSoundDriver::Instance();
  std::unique_ptr<auAudioDevice_PlayStation2> device;
  auMicrophone3D_PlayStation2* listener = nullptr;
};
