/*
 * Writes a voice's pending requests into the frame packet as a tag followed by the handle, and
 * sends the driver calls that both kinds of voice share. Each flag is cleared as its record is
 * written, so a request goes out once.
 */
#include "sound/library/ps2/AU_VoicePlayState_PS2.h"

#include "sound/library/ps2/AU_AudioDevice_PlayStation2.h"
#include "sound/library/ps2/AU_SIFTransport_PS2.h"

bool g_auFastSetToneHack = false;

void auVoicePlayState_PS2::EnqueuePlayingState(auAudioDevice_PlayStation2& device, int handle) {
  if (rewindPending) {
    device.EnqueueTag(auDriverFormat::Tag_RewindVoice);
    device.EnqueueVoiceHandle(handle);
    rewindPending = false;
  }
  // Play and Stop clear each other's flag, so at most one is set: Play followed by Stop within a
  // frame sends only the stop.
  if (stopPending || playPending) {
    device.EnqueueTag(stopPending ? auDriverFormat::Tag_StopVoice : auDriverFormat::Tag_PlayVoice);
    device.EnqueueVoiceHandle(handle);
    stopPending = false;
    playPending = false;
  }
}

void auVoicePlayState_PS2::SendCreate(int handle, bool flag) {
  auSIFTransport_PS2 transport(auSIFTransportMode_Immediate);
  transport.BeginCommand(auSIFCommand_VoiceImmediate_Create);
  transport << handle << flag;
  transport.ExecuteCommand();
}

void auVoicePlayState_PS2::SendDestroy(int handle) {
  auSIFTransport_PS2 transport(auSIFTransportMode_Immediate);
  transport.BeginCommand(auSIFCommand_VoiceImmediate_Destroy);
  transport << handle;
  transport.ExecuteCommand();
}

void auVoicePlayState_PS2::SendTone(auAudioDevice_PlayStation2& device, int handle, const qorString& name) {
  if (g_auFastSetToneHack) {
    // The record is enqueued during the setter call, ahead of the play record that
    // EnqueuePlayingState adds later.
    device.EnqueueTag(auDriverFormat::Tag_SetVoiceTone);
    device.EnqueueVoiceHandle(handle);
    device.EnqueueString(name);
    return;
  }
  auSIFTransport_PS2 transport(auSIFTransportMode_Immediate);
  transport.BeginCommand(auSIFCommand_VoiceImmediate_SetTone);
  transport << handle << name;
  transport.ExecuteCommand();
}

void auVoicePlayState_PS2::SendConnectMIDIChannelSlave(int master, int channel, int slave) {
  auSIFTransport_PS2 transport(auSIFTransportMode_Immediate);
  transport.BeginCommand(auSIFCommand_VoiceImmediate_ConnectMIDIChannelSlave);
  // The master comes first and the slave last; swapping them would reverse the link.
  transport << master << channel << slave;
  transport.ExecuteCommand();
}
