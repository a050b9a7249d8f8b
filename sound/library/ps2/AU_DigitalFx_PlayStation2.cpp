/*
 * Turns effects settings into a tag followed by its value, queued through the device in the order
 * the setters run. Destruction does not use that queue: it issues an immediate string command
 * through a transport of its own.
 */
#include "sound/library/ps2/AU_DigitalFx_PlayStation2.h"

#include "sound/library/ps2/AU_AudioDevice_PlayStation2.h"
#include "sound/library/ps2/AU_SIFTransport_PS2.h"

namespace auDigitalFxPS2Impl {

// The string command that tells the driver the unit is gone.
const char kDestructorCommand[] = "~dtor";

}  // namespace auDigitalFxPS2Impl

auDigitalFx_PlayStation2::auDigitalFx_PlayStation2(auAudioDevice_PlayStation2& device, unsigned int attributes)
    : auDigitalFx(device, attributes) {}

auDigitalFx_PlayStation2::~auDigitalFx_PlayStation2() {
  // The command id comes first, then the arguments, and ExecuteCommand last, once the command is
  // fully assembled.
  auSIFTransport_PS2 transport(auSIFTransportMode_Immediate);
  transport.BeginCommand(auSIFCommand_DigitalFX_StringCommand);
  transport << 0 << qorString(auDigitalFxPS2Impl::kDestructorCommand);
  transport.ExecuteCommand();
}

auAudioDevice_PlayStation2& auDigitalFx_PlayStation2::Device() const {
  // The downcast holds because the constructor accepts no other device type.
  return static_cast<auAudioDevice_PlayStation2&>(GetDevice());
}

void auDigitalFx_PlayStation2::EnqueueFloatRecord(int tag, float value) {
  // Tag before value: the tag tells the reader how to take the word after it.
  Device().EnqueueTag(tag);
  Device().EnqueueFloat(value);
}

void auDigitalFx_PlayStation2::DoSelectEffect(const qorString& name) {
  Device().EnqueueTag(auDriverFormat::Tag_SelectEffect);
  Device().EnqueueString(name);
}

void auDigitalFx_PlayStation2::DoSetReturnLevel(float level) {
  EnqueueFloatRecord(auDriverFormat::Tag_EffectsReturnLevel, level);
}

void auDigitalFx_PlayStation2::DoSetDelay(float delay) {
  EnqueueFloatRecord(auDriverFormat::Tag_EffectsDelay, delay);
}

void auDigitalFx_PlayStation2::DoSetFeedback(float feedback) {
  EnqueueFloatRecord(auDriverFormat::Tag_EffectsFeedback, feedback);
}
