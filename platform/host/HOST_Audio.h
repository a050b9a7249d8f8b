// Where the sound driver's mix goes on the host: a WAV file ("--audio-out FILE.wav"), SDL2's audio device
// once a window is open (SDL's video running), or nowhere (headless without the flag).
#pragma once
#include <cstdint>

namespace platform::host {

// Sets the sound driver's output. With a file name the mixed blocks from the display's first refresh to the
// end of the run go into that WAV file, which is whole at any exit; without one the first block opens SDL2's audio
// device when SDL's video runs, and otherwise the mix is dropped. False when the file cannot be created.
bool InstallAudioOutput(const char* wavPath);
// Detaches the output and closes the file or the audio device.
void CloseAudioOutput();
// The display's first refresh and the refresh that saw the quit (platform times, ns): the file holds the mix
// between the two, silence where the driver had not mixed yet, so that it is as long as the frames shown.
// Without a refresh before the first mixed block, the file starts with that block.
void StartAudioOutput(std::uint64_t platformTime);
void EndAudioOutput(std::uint64_t platformTime);

}  // namespace platform::host
