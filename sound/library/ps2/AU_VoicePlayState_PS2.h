// What a voice of either kind keeps of its caller's requests until the next frame packet: play, stop and
// rewind pending, pause, and the caller's view of whether it plays; and the driver calls both kinds share
// (creation, destruction, tone, MIDI slaves).
#pragma once
#include "foundation/support/QOR_String.h"

class auAudioDevice_PlayStation2;

// Set by the game: tones travel in the frame packet instead of by RPC.
extern bool g_auFastSetToneHack;

struct auVoicePlayState_PS2 {
  bool midiSlave = false;
  bool clientPlaying = false;
  bool paused = false;
  bool playPending = false;
  bool stopPending = false;
  bool rewindPending = false;

  void Play() {
    playPending = true;
    stopPending = false;
    clientPlaying = true;
  }
  void Stop() {
    stopPending = true;
    playPending = false;
    clientPlaying = false;
  }
  // Whether the device works out and sends this voice's volumes.
  bool IsUpdated() const { return clientPlaying || midiSlave; }
  // Rewind first, then stop or play (the later call of the frame wins); the requests are then sent.
  void EnqueuePlayingState(auAudioDevice_PlayStation2& device, int handle);

  // Driver calls by handle (the command names say "VoiceImmediate" for both kinds).
  static void SendCreate(int handle, bool flag);
  static void SendDestroy(int handle);
  // Record 35 in the next packet under g_auFastSetToneHack, else an RPC.
  static void SendTone(auAudioDevice_PlayStation2& device, int handle, const qorString& name);
  static void SendConnectMIDIChannelSlave(int master, int channel, int slave);
};
