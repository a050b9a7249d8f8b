// Reads the sample disc's sound descriptions (data/sounde/*.txt) and makes the tone libraries and streams
// they describe. One statement per line, words and key=value pairs, "#" starts a comment:
//   bank FILE.tlb                    the tones and sequences below go into this library
//   tone NAME key=value...           wave= sine|square|saw|triangle|noise|step, note= or notes= (MIDI,
//                                    a chord when several) or freq=, seconds=, rate=, volume=, attack=,
//                                    decay=, sustain=, release=, loop=SECONDS (repeats from there)
//   noise NAME clock=0|1             a noise tone on a noise clock
//   sequence NAME length=SECONDS notes=TONE@START+LENGTH:NOTE:VELOCITY,...
//   stream FILE.ms channels=N rate=HZ
//   part key=value... next=INDEX     a part of the stream, synthesised like a tone; layers=WAVE,... gives
//                                    stereo pair k its own wave, k octaves up
//   tune NAME first=INDEX
// Names with spaces go in double quotes. A mistake stops the run with "SOURCE:LINE: message".
#pragma once
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace tools::sound {

class SoundScript {
 public:
  // Reads one description; throws std::runtime_error on a mistake.
  void Read(const std::string& text, const std::string& source);
  // The files made so far, by file name.
  std::map<std::string, std::vector<std::uint8_t>> Build() const;

 private:
  struct Statement {
    std::string keyword;
    std::string name;
    std::map<std::string, std::string> values;
  };
  std::vector<Statement> m_banks;  // keyword "bank" heads a run of statements, in order
  std::vector<std::vector<Statement>> m_bankBodies;
  std::vector<Statement> m_streams;
  std::vector<std::vector<Statement>> m_streamBodies;
};

}  // namespace tools::sound
