// What positional and non-positional sound nodes do alike with their voices: answer whether they play, and
// pause every node of a kind.
#pragma once
#include "sound/game/GM_SoundNodeState.h"
#include "sound/game/GM_SoundSystem3.h"

#include <vector>

// Unless the voice is asked, states 0 to 3 answer from the state alone; otherwise the voice answers (its
// sequencer or the device), and nothing plays while the library or the sound mode is off.
template <class Voice>
bool gmSoundNodeIsPlaying(SoundNodeState state, bool askVoice, const Voice* voice, bool sequence) {
  if (!askVoice && state <= gmSoundNodeLastSettlingState) return state != 0;
  if (!voice || !gmSoundSystem3::IsWarblixEnabled() || !g_playSounds) return false;
  return sequence ? voice->IsSequencerRunning() : voice->IsDevicePlaying();
}

// Pause: every node in use pauses its voice; unpause: every node unpauses its voice.
template <class Node>
void gmSoundNodesPause(const std::vector<Node*>& nodes, bool pause) {
  if (!gmSoundSystem3::IsWarblixEnabled()) return;
  for (Node* node : nodes) {
    if (!node->GetVoice()) continue;
    if (!pause)
      node->GetVoice()->Unpause();
    else if (node->GetSoundNodeState() != 0)
      node->GetVoice()->Pause();
  }
}
