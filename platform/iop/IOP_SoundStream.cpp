/*
 * Plays music from a file of ADPCM parts, or PCM pushed in by DataArrived, into the dry half of
 * the mix bus. For a file, Open checks the header and tables, Play enters the tune's first part,
 * and Mix pulls decoded frames through NextFrame, resampling them to 48 kHz. NextFrame reads the
 * file in chunks and, at a part's end, asks FollowingPart where to go and calls EnterPart. m_part
 * is -1 while no part is entered; a pending tune or part override waits for the next part change.
 */
#include "platform/iop/IOP_SoundStream.h"

#include "platform/iop/IOP_ByteReader.h"
#include "platform/iop/IOP_MusicStreamFormat.h"
#include "platform/iop/IOP_SoundFault.h"
#include "platform/iop/IOP_SoundFiles.h"
#include "platform/iop/IOP_SoundMixBus.h"
#include "platform/iop/IOP_SoundProtocol.h"
#include "platform/iop/IOP_ToneBankFormat.h"

#include <cmath>
#include <cstring>

namespace platform::iop::sound {
namespace {

constexpr std::uint32_t kChunkGroups = 64;             // block groups read from the file at a time
constexpr std::size_t kMaxFedSamples = 48000 * 2 * 4;  // four seconds of fed stereo

// Gives a 16.16 gain: full volume, loudness 1 and full channel volume make 65536, and volume 8192
// instead makes 32770. A negative volume inverts the phase. The negated test also turns NaN into
// silence before lround sees it.
std::int32_t StreamGain(int volume, float loudness, int channelVolume) {
  double gain = static_cast<double>(volume) / kVolumeFull * loudness * channelVolume / kVolumeFull;
  if (!(gain > -4.0 && gain < 4.0)) gain = 0.0;
  return static_cast<std::int32_t>(std::lround(gain * 65536.0));
}

int ClampVolume(int volume) {
  return volume < -kVolumeFull ? -kVolumeFull : volume > kVolumeFull ? kVolumeFull : volume;
}

}  // namespace

SoundStream::SoundStream(int handle, bool fed) : m_handle(handle), m_fed(fed) {
  for (int c = 0; c < 8; ++c) {
    // File channels alternate: even ones go left, odd ones right. A fed stream starts with both
    // sides open on every channel, and Mix uses the left of channel 0 and the right of channel 1.
    m_channelLeft[c] = (c % 2 == 0 || fed) ? kVolumeFull : 0;
    m_channelRight[c] = (c % 2 == 1 || fed) ? kVolumeFull : 0;
  }
}

SoundStream::~SoundStream() = default;

// The checks in Open and NextFrame go on to use the value they tested, so they count on Fault not
// returning.
void SoundStream::FileFault(std::size_t offset, const char* check) const {
  Fault("stream \"%s\": offset %zu: %s", m_file ? m_file->Name().c_str() : "", offset, check);
}

void SoundStream::Open(std::unique_ptr<SoundFile> file) {
  Close();
  m_file = std::move(file);
  std::uint8_t header[kStreamHeaderBytes];
  if (m_file->Size() < kStreamHeaderBytes || !m_file->ReadAt(0, header, sizeof header))
    FileFault(0, "shorter than its header");
  if (std::memcmp(header, kStreamSignature, sizeof kStreamSignature) != 0) FileFault(0, "signature");
  ByteReader in(header, sizeof header);
  in.Seek(kStreamHeaderChannels);
  const std::uint32_t channels = in.U32();
  const std::uint32_t rate = in.U32();
  const std::uint32_t partCount = in.U32();
  const std::uint32_t partTable = in.U32();
  const std::uint32_t tuneCount = in.U32();
  const std::uint32_t tuneTable = in.U32();
  const std::uint32_t data = in.U32();
  const std::uint32_t size = m_file->Size();
  if (channels < 1 || channels > kStreamMaxChannels) FileFault(kStreamHeaderChannels, "channel count");
  if (rate < kBankMinSampleRate || rate > kBankMaxSampleRate) FileFault(kStreamHeaderSampleRate, "sample rate");
  if (partCount < 1 || partCount > kStreamMaxParts) FileFault(kStreamHeaderPartCount, "part count");
  if (tuneCount > kStreamMaxTunes) FileFault(kStreamHeaderTuneCount, "tune count");
  // The start is compared with the size first; otherwise size - partTable could wrap round and let
  // a table outside the file through.
  if (partTable > size || std::uint64_t{partCount} * kStreamPartBytes > size - partTable)
    FileFault(partTable, "part table outside the file");
  if (tuneTable > size || std::uint64_t{tuneCount} * kStreamTuneBytes > size - tuneTable)
    FileFault(tuneTable, "tune table outside the file");
  if (data > size) FileFault(kStreamHeaderData, "data outside the file");

  std::vector<std::uint8_t> table(std::size_t{partCount} * kStreamPartBytes);
  if (!m_file->ReadAt(partTable, table.data(), static_cast<std::uint32_t>(table.size())))
    FileFault(partTable, "read failed");
  ByteReader parts(table.data(), table.size());
  std::vector<Part> partList;
  const std::uint64_t groupBytes = std::uint64_t{channels} * kAdpcmBlockBytes;
  for (std::uint32_t i = 0; i < partCount; ++i) {
    const std::size_t at = partTable + std::size_t{i} * kStreamPartBytes;
    Part part{parts.U32(), parts.U32(), parts.I32()};
    parts.Skip(4);
    // An empty part is refused because NextFrame decodes a group straight after entering one.
    if (part.blocks == 0 || part.offset > size - data || part.blocks * groupBytes > size - data - part.offset)
      FileFault(at, "part data outside the file");
    if (part.next < kStreamNoPart || part.next >= static_cast<std::int32_t>(partCount))
      FileFault(at + kStreamPartNext, "next part index");
    partList.push_back(part);
  }
  std::vector<Tune> tuneList;
  if (tuneCount > 0) {
    table.assign(std::size_t{tuneCount} * kStreamTuneBytes, 0);
    if (!m_file->ReadAt(tuneTable, table.data(), static_cast<std::uint32_t>(table.size())))
      FileFault(tuneTable, "read failed");
    ByteReader tunes(table.data(), table.size());
    for (std::uint32_t i = 0; i < tuneCount; ++i) {
      const std::size_t at = tuneTable + std::size_t{i} * kStreamTuneBytes;
      Tune tune;
      tune.name = tunes.Name(kStreamNameBytes);
      tune.first = tunes.U32();
      if (!tunes.Ok()) FileFault(at, "tune name");
      if (tune.first >= partCount) FileFault(at + kStreamTuneFirstPart, "tune's first part");
      tuneList.push_back(tune);
    }
  } else {
    // A file without tunes gets one unnamed tune starting at part 0, so Play and looping need no
    // special case.
    tuneList.push_back(Tune{"", 0});
  }
  m_channels = static_cast<int>(channels);
  m_sampleRate = static_cast<int>(rate);
  m_data = data;
  m_parts = std::move(partList);
  m_tunes = std::move(tuneList);
  m_tune = 0;
  m_part = -1;
}

void SoundStream::Close() {
  m_playing = false;
  m_file.reset();
  m_parts.clear();
  m_tunes.clear();
  m_part = m_override = m_pendingTune = -1;
  m_chunkBlocks = 0;
}

void SoundStream::SwitchTune(const std::string& name, bool now) {
  for (std::size_t i = 0; i < m_tunes.size(); ++i) {
    if (m_tunes[i].name != name) continue;
    m_pendingTune = static_cast<int>(i);
    // EnterPart turns the pending index set above into the current tune. Without `now`, a part
    // already under way plays to its end first.
    if (now || m_part < 0) EnterPart(static_cast<int>(m_tunes[i].first));
    return;
  }
  DebugLine("stream %d has no tune \"%s\"", m_handle, name.c_str());
}

void SoundStream::SetNextPart(int part) {
  if (part < 0 || part >= static_cast<int>(m_parts.size())) {
    DebugLine("stream %d has no part %d", m_handle, part);
    return;
  }
  // Holds for one part change: EnterPart clears it, and a pending tune takes precedence over it.
  m_override = part;
}

void SoundStream::Play() {
  if (m_fed) {
    m_playing = true;
    return;
  }
  if (!m_file) {
    DebugLine("stream %d plays without a file", m_handle);
    return;
  }
  if (m_part < 0) {
    // A file whose header was refused leaves the stream holding it without a tune.
    if (m_tune < 0 || static_cast<std::size_t>(m_tune) >= m_tunes.size())
      Fault("stream %d: play: no tune %d (the stream has %zu)", m_handle, m_tune, m_tunes.size());
    EnterPart(static_cast<int>(m_tunes[m_tune].first));
  }
  m_playing = true;
}

void SoundStream::Stop() {
  m_playing = false;
  if (m_fed) {
    m_pcm.clear();
    m_dataEnded = false;
    return;
  }
  m_part = -1;  // a later play starts the tune again
}

void SoundStream::SetVolume(int volume) {
  m_volume = ClampVolume(volume);
}

void SoundStream::SetPitchAndLoudness(float pitch, float loudness) {
  // Out-of-range values and NaN become 0. Pitch 0 holds Mix at its current position; loudness 0
  // mutes the stream.
  m_pitch = pitch > 0.0f && pitch <= 16.0f ? pitch : 0.0f;
  m_loudness = loudness >= 0.0f && loudness <= 4.0f ? loudness : 0.0f;
}

void SoundStream::SetChannelVolumes(int channel, int left, int right) {
  if (channel < 0 || channel >= kStreamMaxChannels) {
    DebugLine("stream %d has no channel %d", m_handle, channel);
    return;
  }
  m_channelLeft[channel] = ClampVolume(left);
  m_channelRight[channel] = ClampVolume(right);
}

void SoundStream::DataArrived(const std::uint8_t* pcm, std::uint32_t bytes) {
  // Samples are little-endian and interleaved left, right. An odd last byte is dropped, as is
  // whatever comes once the queue holds 384000 samples.
  for (std::uint32_t i = 0; i + 1 < bytes && m_pcm.size() < kMaxFedSamples; i += 2)
    m_pcm.push_back(static_cast<std::int16_t>(pcm[i] | (pcm[i + 1] << 8)));
}

// A pending tune comes first, then the override, then the part's own link; looping counts only
// where that link ends, and a negative result means the stream is over. It changes no state, so
// NextPart can ask at any time while a part is entered.
int SoundStream::FollowingPart() const {
  if (m_pendingTune >= 0) return static_cast<int>(m_tunes[m_pendingTune].first);
  if (m_override >= 0) return m_override;
  const int next = m_parts[m_part].next;
  if (next < 0 && m_looping) return static_cast<int>(m_tunes[m_tune].first);
  return next;
}

int SoundStream::NextPart() const {
  if (m_fed || m_part < 0) return 0;
  const int following = FollowingPart();
  return following >= 0 ? following : m_part;
}

void SoundStream::EnterPart(int part) {
  if (m_pendingTune >= 0) m_tune = m_pendingTune;
  m_pendingTune = -1;
  m_override = -1;
  m_part = part;
  m_block = 0;
  // Marks the decoded group as used up, so the next NextFrame call decodes the part's first one.
  m_index = kAdpcmBlockSamples;
  // An empty chunk makes NextFrame read again, since its block numbers count from the start of a
  // part.
  m_chunkBlocks = 0;
  for (AdpcmHistory& h : m_history) h = AdpcmHistory();
}

bool SoundStream::NextFrame(int* samples) {
  if (m_index == kAdpcmBlockSamples) {
    if (m_block >= m_parts[m_part].blocks) {
      const int following = FollowingPart();
      if (following < 0) return false;
      EnterPart(following);
    }
    const Part& part = m_parts[m_part];
    const std::uint32_t groupBytes = static_cast<std::uint32_t>(m_channels) * kAdpcmBlockBytes;
    if (m_block < m_chunkFirst || m_block >= m_chunkFirst + m_chunkBlocks) {
      m_chunkFirst = m_block;
      // The last read of a part may be shorter: 150 groups come in as 64, 64 and 22.
      m_chunkBlocks = std::min(kChunkGroups, part.blocks - m_block);
      m_chunk.resize(std::size_t{m_chunkBlocks} * groupBytes);
      // Open's range checks keep this within the file's 32-bit size.
      const std::uint32_t at = m_data + part.offset + m_block * groupBytes;
      if (!m_file->ReadAt(at, m_chunk.data(), static_cast<std::uint32_t>(m_chunk.size()))) FileFault(at, "read failed");
    }
    const std::uint8_t* group = m_chunk.data() + std::size_t{m_block - m_chunkFirst} * groupBytes;
    for (int c = 0; c < m_channels; ++c) {
      const std::uint8_t* block = group + c * kAdpcmBlockBytes;
      if (!AdpcmBlockValid(block))
        FileFault(m_data + part.offset + m_block * groupBytes + c * kAdpcmBlockBytes, "ADPCM block header");
      // A block's prediction builds on the one before, so blocks must be decoded in order, each
      // channel with its own history.
      AdpcmDecodeBlock(block, m_decoded[c], m_history[c]);
    }
    ++m_block;
    m_index = 0;
  }
  for (int c = 0; c < m_channels; ++c) samples[c] = m_decoded[c][m_index];
  ++m_index;
  return true;
}

void SoundStream::Mix(MixBus& bus, int frames) {
  if (!m_playing) return;
  std::int32_t left[8], right[8];
  for (int c = 0; c < Channels(); ++c) {
    left[c] = StreamGain(m_volume, m_loudness, m_channelLeft[c]);
    right[c] = StreamGain(m_volume, m_loudness, m_channelRight[c]);
  }
  if (m_fed) {
    for (int f = 0; f < frames; ++f) {
      if (m_pcm.size() < 2) {
        if (m_dataEnded) {
          m_playing = false;
          m_dataEnded = false;
          return;
        }
        continue;  // the EE is late: silence until the next buffer
      }
      // Fed samples are taken one pair for each output frame, without resampling, so m_pitch has
      // no effect here.
      const std::int64_t l = m_pcm.front();
      m_pcm.pop_front();
      const std::int64_t r = m_pcm.front();
      m_pcm.pop_front();
      bus.dryLeft[f] += static_cast<std::int32_t>((l * left[0]) >> 16);
      bus.dryRight[f] += static_cast<std::int32_t>((r * right[1]) >> 16);
    }
    return;
  }
  const double step = static_cast<double>(m_pitch) * m_sampleRate / kSampleRate;
  // Source frames per output frame in 16.16: 44100 Hz at pitch 1 gives 60211, and 24000 Hz gives
  // 32768, so each source frame then lasts two output frames.
  const std::uint32_t increment = static_cast<std::uint32_t>(std::lround(step * 65536.0));
  for (int f = 0; f < frames; ++f) {
    m_fraction += increment;
    while (m_fraction >= 65536) {
      m_fraction -= 65536;
      // The old frame is kept as the starting point of the interpolation, across part changes too,
      // so parts join without a gap.
      std::memcpy(m_previous, m_current, sizeof m_current);
      if (!NextFrame(m_current)) {
        m_playing = false;
        // The next Play starts the tune again; the rest of this block gets nothing from the
        // stream.
        m_part = -1;
        return;
      }
    }
    for (int c = 0; c < m_channels; ++c) {
      const std::int64_t s = m_previous[c] + ((std::int64_t{m_current[c] - m_previous[c]} * m_fraction) >> 16);
      bus.dryLeft[f] += static_cast<std::int32_t>((s * left[c]) >> 16);
      bus.dryRight[f] += static_cast<std::int32_t>((s * right[c]) >> 16);
    }
  }
}

}  // namespace platform::iop::sound
