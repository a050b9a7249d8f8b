// The sample disc's sounds are made, not recorded: waveforms and chords under an attack-decay-sustain-
// release envelope, noise from a fixed generator, and a footstep (a noise burst over a low thump).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace tools::sound {

struct Synthesis {
  std::string wave = "sine";        // sine, square, saw, triangle, noise, step
  std::vector<double> frequencies;  // Hz; several make a chord
  double seconds = 1.0;
  int sampleRate = 48000;
  double volume = 0.5;                                             // peak, 0..1 of full scale
  double attack = 0.0, decay = 0.0, sustain = 1.0, release = 0.0;  // seconds, seconds, level, seconds
};

std::vector<std::int16_t> Synthesize(const Synthesis& synthesis);

// The frequency of a MIDI note (69 is 440 Hz).
double NoteFrequency(double note);

}  // namespace tools::sound
