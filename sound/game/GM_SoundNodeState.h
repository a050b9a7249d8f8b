// The life state of a sound node, shared by positional and non-positional nodes and their players.
#pragma once

// 0 free; 1 started by Play; the one-shot player moves it on through its settling and finishing values.
using SoundNodeState = int;

// The last of the states in which a node counts as playing without asking its voice.
constexpr SoundNodeState gmSoundNodeLastSettlingState = 3;
