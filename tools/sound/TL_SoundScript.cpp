/*
 * Turns sound descriptions into finished library and stream files in two stages. Read splits each
 * line into a statement, checks its form and files it under the bank or stream opened last; it
 * makes no sound. Build walks the stored statements, synthesises their samples and passes them to
 * a ToneBankWriter or MusicStreamWriter for each file. Values are parsed and checked in Build, so
 * each statement carries its source line along for the messages. Read may be called for several
 * texts before Build.
 */
#include "tools/sound/TL_SoundScript.h"

#include "tools/sound/TL_MusicStreamWriter.h"
#include "tools/sound/TL_SoundSynthesis.h"
#include "tools/sound/TL_ToneBankWriter.h"

#include <cmath>
#include <sstream>

namespace tools::sound {
namespace {

constexpr double kStereoDetune = 1.003;  // the second channel of a stream plays slightly sharp, for width

// Cuts a line into words at blanks, dropping a comment. Quotes may open inside a word, and blanks
// and "#" between them are kept: notes="a b" is the one word notes=a b. The "\r" of a Windows line
// end counts as a blank.
std::vector<std::string> Words(const std::string& line, const std::string& where) {
  std::vector<std::string> words;
  std::string word;
  // `any` tells a word that is empty but quoted from no word at all, so "" yields an empty word
  // while a run of blanks yields nothing.
  bool quoted = false, any = false;
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
      any = true;
    } else if (!quoted && (c == ' ' || c == '\t' || c == '\r')) {
      if (any) words.push_back(word);
      word.clear();
      any = false;
    } else if (!quoted && c == '#') {
      break;
    } else {
      word += c;
      any = true;
    }
  }
  if (quoted) throw std::runtime_error(where + ": unclosed quote");
  if (any) words.push_back(word);
  return words;
}

// Gives the fallback only when the key is absent; a value that is present but malformed is an
// error.
double Number(const std::map<std::string, std::string>& values, const std::string& key, double fallback,
              const std::string& where) {
  auto it = values.find(key);
  if (it == values.end()) return fallback;
  try {
    std::size_t used = 0;
    double value = std::stod(it->second, &used);
    // stod stops at the first character it can't use, so the whole text must have been consumed:
    // "1.5x" uses 3 of 4 characters and is refused. stod also accepts "inf" and "nan", which
    // isfinite turns away. Every failure ends at the one throw below, with the line's position.
    if (used == it->second.size() && std::isfinite(value)) return value;
  } catch (const std::exception&) {
  }
  throw std::runtime_error(where + ": " + key + "=" + it->second + " is not a number");
}

// Empty items are dropped, so "60,,64," gives just 60 and 64.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::stringstream in(text);
  std::string part;
  while (std::getline(in, part, separator))
    if (!part.empty()) parts.push_back(part);
  return parts;
}

Synthesis SynthesisOf(const std::map<std::string, std::string>& v, const std::string& where) {
  Synthesis s;
  auto wave = v.find("wave");
  if (wave != v.end()) s.wave = wave->second;
  if (s.wave != "sine" && s.wave != "square" && s.wave != "saw" && s.wave != "triangle" && s.wave != "noise" &&
      s.wave != "step")
    throw std::runtime_error(where + ": unknown wave " + s.wave);
  // freq= and the notes add up to one chord, with freq= first. If both notes= and note= are given,
  // notes= wins.
  if (v.count("freq")) s.frequencies.push_back(Number(v, "freq", 440.0, where));
  auto notes = v.find("notes");
  if (notes == v.end()) notes = v.find("note");
  if (notes != v.end())
    for (const std::string& n : Split(notes->second, ',')) s.frequencies.push_back(NoteFrequency(std::stod(n)));
  // Noise and step are generated without a pitch, so they alone may leave the frequencies empty.
  if (s.frequencies.empty() && s.wave != "noise" && s.wave != "step")
    throw std::runtime_error(where + ": a wave needs note=, notes= or freq=");
  s.seconds = Number(v, "seconds", 1.0, where);
  s.sampleRate = static_cast<int>(Number(v, "rate", 48000, where));
  s.volume = Number(v, "volume", 0.5, where);
  s.attack = Number(v, "attack", 0.0, where);
  s.decay = Number(v, "decay", 0.0, where);
  s.sustain = Number(v, "sustain", 1.0, where);
  s.release = Number(v, "release", 0.0, where);
  // Keeps the rate usable as a divisor and bounds the work: at most 600 s at 96000 Hz, 57.6
  // million samples.
  if (s.seconds <= 0.0 || s.seconds > 600.0 || s.sampleRate < 1000 || s.sampleRate > 96000)
    throw std::runtime_error(where + ": seconds or rate out of range");
  return s;
}

}  // namespace

// Appends to what earlier calls read. A mistake throws at its line, and the statements before it
// stay stored.
void SoundScript::Read(const std::string& text, const std::string& source) {
  std::stringstream in(text);
  std::string line;
  int number = 0;
  // Null until this text opens a bank or stream, so statements can't spill over from the previous
  // text. Growing either list of bodies may move its vectors, which is why the pointer is set anew
  // right after each growth.
  std::vector<Statement>* body = nullptr;
  while (std::getline(in, line)) {
    ++number;
    const std::string where = source + ":" + std::to_string(number);
    std::vector<std::string> words = Words(line, where);
    if (words.empty()) continue;
    Statement s;
    s.keyword = words[0];
    std::size_t first = 1;
    // A part has no name, so its key=value words already start at index 1.
    if (s.keyword != "part") {
      if (words.size() < 2) throw std::runtime_error(where + ": " + s.keyword + " needs a name");
      s.name = words[1];
      first = 2;
    }
    for (std::size_t i = first; i < words.size(); ++i) {
      std::size_t equals = words[i].find('=');
      if (equals == std::string::npos) throw std::runtime_error(where + ": expected key=value, got " + words[i]);
      // Splits at the first "=", so a value may itself contain one. A repeated key keeps its last
      // value.
      s.values[words[i].substr(0, equals)] = words[i].substr(equals + 1);
    }
    // Build looks this entry up in each statement to say where a mistake lies.
    s.values["@where"] = where;
    if (s.keyword == "bank") {
      m_banks.push_back(s);
      m_bankBodies.emplace_back();
      body = &m_bankBodies.back();
    } else if (s.keyword == "stream") {
      m_streams.push_back(s);
      m_streamBodies.emplace_back();
      body = &m_streamBodies.back();
    } else if (s.keyword == "tone" || s.keyword == "noise" || s.keyword == "sequence" || s.keyword == "part" ||
               s.keyword == "tune") {
      if (body == nullptr) throw std::runtime_error(where + ": " + s.keyword + " outside a bank or stream");
      body->push_back(s);
    } else {
      throw std::runtime_error(where + ": unknown statement " + s.keyword);
    }
  }
}

// Can be called repeatedly, as it changes no stored statement. Files share one map, so of two with
// the same name the later one built stays, and streams are built after banks.
std::map<std::string, std::vector<std::uint8_t>> SoundScript::Build() const {
  std::map<std::string, std::vector<std::uint8_t>> files;
  for (std::size_t b = 0; b < m_banks.size(); ++b) {
    ToneBankWriter bank;
    // Tone names to indices, for this bank alone. Sequences look names up here, so a tone must
    // stand above the sequence that uses it.
    std::map<std::string, int> tones;
    std::map<std::string, int> roots;
    for (const Statement& s : m_bankBodies[b]) {
      const std::string& where = s.values.at("@where");
      // Refused here with a position, because PutName silently shortens a name too long for its
      // field.
      if (s.name.size() > 31) throw std::runtime_error(where + ": names have at most 31 characters");
      if (s.keyword == "tone") {
        const Synthesis synthesis = SynthesisOf(s.values, where);
        AdpcmLoop loop;
        if (s.values.count("loop")) {
          loop.repeat = true;
          // From seconds to a sample index: loop=0.5 at 48000 Hz starts the repeat at sample
          // 24000, and loop=0 repeats the whole tone.
          loop.start =
              static_cast<std::size_t>(std::lround(Number(s.values, "loop", 0.0, where) * synthesis.sampleRate));
        }
        // root= comes first, then the tone's own note=, then 60. With note=69 the root is 69, so a
        // sequence playing note 69 gets the samples at their own rate. A chord given by notes=
        // doesn't set it.
        const int root = static_cast<int>(
            Number(s.values, "root", s.values.count("note") ? std::stod(s.values.at("note")) : 60, where));
        tones[s.name] = bank.AddTone(s.name, Synthesize(synthesis), synthesis.sampleRate, loop, root);
        roots[s.name] = root;
      } else if (s.keyword == "noise") {
        tones[s.name] = bank.AddNoiseTone(s.name, static_cast<int>(Number(s.values, "clock", 0, where)));
      } else if (s.keyword == "sequence") {
        std::vector<ToneBankWriter::Note> notes;
        auto list = s.values.find("notes");
        if (list != s.values.end())
          for (const std::string& item : Split(list->second, ',')) {
            // TONE@START+LENGTH:NOTE:VELOCITY
            const std::size_t at = item.find('@'), plus = item.find('+', at), colon = item.find(':', plus),
                              colon2 = item.find(':', colon == std::string::npos ? colon : colon + 1);
            if (at == std::string::npos || plus == std::string::npos || colon == std::string::npos ||
                colon2 == std::string::npos)
              throw std::runtime_error(where + ": a note is TONE@START+LENGTH:NOTE:VELOCITY, got " + item);
            const std::string tone = item.substr(0, at);
            // Needed before tones[tone] below, which would add an unknown name with index 0 and so
            // play the first tone.
            if (!tones.count(tone)) throw std::runtime_error(where + ": no tone " + tone + " above");
            notes.push_back(ToneBankWriter::Note{std::stod(item.substr(at + 1, plus - at - 1)),
                                                 std::stod(item.substr(plus + 1, colon - plus - 1)), tones[tone],
                                                 std::stoi(item.substr(colon + 1, colon2 - colon - 1)),
                                                 std::stoi(item.substr(colon2 + 1))});
          }
        bank.AddSequence(s.name, notes, Number(s.values, "length", 1.0, where));
      } else {
        throw std::runtime_error(where + ": " + s.keyword + " belongs in a stream");
      }
    }
    files[m_banks[b].name] = bank.Build();
  }
  for (std::size_t i = 0; i < m_streams.size(); ++i) {
    const std::string& where = m_streams[i].values.at("@where");
    const int channels = static_cast<int>(Number(m_streams[i].values, "channels", 2, where));
    const int rate = static_cast<int>(Number(m_streams[i].values, "rate", 48000, where));
    if (channels < 1 || channels > 8) throw std::runtime_error(where + ": 1 to 8 channels");
    MusicStreamWriter stream(channels, rate);
    for (const Statement& s : m_streamBodies[i]) {
      const std::string& at = s.values.at("@where");
      if (s.keyword == "part") {
        Synthesis synthesis = SynthesisOf(s.values, at);
        // The stream's header holds a single rate, so it replaces any rate= of the part.
        synthesis.sampleRate = rate;
        // layers=WAVE,WAVE,...: stereo pair k plays the k-th wave, k octaves up (an interactive track's
        // layers of rising intensity).
        std::vector<std::string> layers;
        if (auto it = s.values.find("layers"); it != s.values.end()) layers = Split(it->second, ',');
        // An odd last channel counts as a pair: 3 channels allow 2 layers.
        if (layers.size() > static_cast<std::size_t>((channels + 1) / 2))
          throw std::runtime_error(at + ": more layers than stereo pairs");
        std::vector<std::vector<std::int16_t>> samples;
        for (int c = 0; c < channels; ++c) {
          Synthesis channel = synthesis;
          const std::size_t layer = static_cast<std::size_t>(c / 2);
          // Channels past the last layer keep the part's own wave and pitch. Layer 2 is raised by
          // a factor of 4, two octaves.
          if (layer < layers.size()) {
            channel.wave = layers[layer];
            if (channel.wave != "sine" && channel.wave != "square" && channel.wave != "saw" &&
                channel.wave != "triangle")
              throw std::runtime_error(at + ": layer wave " + channel.wave + " is not a tone");
            for (double& f : channel.frequencies) f *= std::ldexp(1.0, static_cast<int>(layer));
          }
          samples.push_back(Synthesize(channel));
          // Changes the shared base after the channel's copy was used, so the detune builds up:
          // from 440 Hz, channel 1 gets 441.32 Hz and channel 2 about 442.64 Hz, before any octave
          // shift.
          for (double& f : synthesis.frequencies) f *= kStereoDetune;
        }
        // Parts are numbered from 0 in the order they stand in the stream, which is what next= and
        // first= refer to.
        stream.AddPart(samples, static_cast<int>(Number(s.values, "next", -1, at)));
      } else if (s.keyword == "tune") {
        stream.AddTune(s.name, static_cast<int>(Number(s.values, "first", 0, at)));
      } else {
        throw std::runtime_error(at + ": " + s.keyword + " belongs in a bank");
      }
    }
    files[m_streams[i].name] = stream.Build();
  }
  return files;
}

}  // namespace tools::sound
