// Where the sound driver's mix goes on the host: a WAV file ("--audio-out FILE.wav"), SDL2's audio device
// once a window is open (SDL's video running), or nowhere (headless without the flag).
#pragma once

namespace platform::host {

// Sets the sound driver's output. With a file name every mixed block goes into that WAV file, which is
// whole at any exit; without one the first block opens SDL2's audio device when SDL's video runs, and
// otherwise the mix is dropped. False when the file cannot be created.
bool InstallAudioOutput(const char* wavPath);
// Detaches the output and closes the file or the audio device.
void CloseAudioOutput();

}  // namespace platform::host
