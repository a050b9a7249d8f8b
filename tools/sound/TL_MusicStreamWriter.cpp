/*
 * Collects the parts and tunes of one music stream and lays them out as a single file image.
 * AddPart encodes its samples at once and appends them to a shared data block, noting where they
 * start, while AddTune just records a name and a first part. Build writes the header, both tables
 * and the data from what has been added so far.
 */
#include "tools/sound/TL_MusicStreamWriter.h"

#include "platform/iop/IOP_Adpcm.h"
#include "platform/iop/IOP_MusicStreamFormat.h"
#include "tools/sound/TL_AdpcmEncoder.h"
#include "tools/sound/TL_ToneBankWriter.h"

#include <cstring>

namespace tools::sound {

using namespace platform::iop::sound;

// Stores exactly m_channels channels: missing ones become silence and surplus ones are ignored.
// `next` is kept as given, so it may name a part added later.
int MusicStreamWriter::AddPart(const std::vector<std::vector<std::int16_t>>& channels, int next) {
  std::size_t samples = 0;
  for (const auto& channel : channels) samples = std::max(samples, channel.size());
  std::vector<std::vector<std::uint8_t>> encoded;
  for (int c = 0; c < m_channels; ++c) {
    std::vector<std::int16_t> padded =
        c < static_cast<int>(channels.size()) ? channels[c] : std::vector<std::int16_t>();
    // Equal lengths give the channels equal block counts, which the interleaving below relies on.
    padded.resize(samples, 0);
    std::vector<std::uint8_t> blocks = EncodeAdpcm(padded);
    for (std::size_t b = 0; b < blocks.size(); b += kAdpcmBlockBytes) blocks[b + 1] = 0;  // parts carry no loop flags
    encoded.push_back(std::move(blocks));
  }
  // Blocks per channel, not in all: a two-channel part with 3 here takes 6 blocks of m_data, block
  // 0 of both channels first, then block 1 of both.
  const std::uint32_t blocks = static_cast<std::uint32_t>(encoded[0].size() / kAdpcmBlockBytes);
  m_parts.push_back(PartEntry{static_cast<std::uint32_t>(m_data.size()), blocks, next});
  for (std::uint32_t b = 0; b < blocks; ++b)
    for (int c = 0; c < m_channels; ++c)
      m_data.insert(m_data.end(), encoded[c].begin() + b * kAdpcmBlockBytes,
                    encoded[c].begin() + (b + 1) * kAdpcmBlockBytes);
  return static_cast<int>(m_parts.size()) - 1;
}

void MusicStreamWriter::AddTune(const std::string& name, int firstPart) {
  m_tunes.emplace_back(name, firstPart);
}

std::vector<std::uint8_t> MusicStreamWriter::Build() const {
  const std::size_t partTable = kStreamHeaderBytes;
  const std::size_t tuneTable = partTable + m_parts.size() * kStreamPartBytes;
  // Rounds the end of the tables up to a multiple of 16: 100 becomes 112, 96 stays 96.
  const std::size_t data = (tuneTable + m_tunes.size() * kStreamTuneBytes + 15) / 16 * 16;
  std::vector<std::uint8_t> out(data + m_data.size(), 0);
  std::memcpy(&out[0], kStreamSignature, sizeof kStreamSignature);
  PutU32(out, kStreamHeaderChannels, static_cast<std::uint32_t>(m_channels));
  PutU32(out, kStreamHeaderSampleRate, static_cast<std::uint32_t>(m_rate));
  PutU32(out, kStreamHeaderPartCount, static_cast<std::uint32_t>(m_parts.size()));
  PutU32(out, kStreamHeaderPartTable, static_cast<std::uint32_t>(partTable));
  PutU32(out, kStreamHeaderTuneCount, static_cast<std::uint32_t>(m_tunes.size()));
  PutU32(out, kStreamHeaderTuneTable, static_cast<std::uint32_t>(tuneTable));
  PutU32(out, kStreamHeaderData, static_cast<std::uint32_t>(data));
  for (std::size_t i = 0; i < m_parts.size(); ++i) {
    const std::size_t at = partTable + i * kStreamPartBytes;
    // Counted from the start of the data block, not of the file.
    PutU32(out, at + kStreamPartOffset, m_parts[i].offset);
    PutU32(out, at + kStreamPartBlocks, m_parts[i].blocks);
    PutU32(out, at + kStreamPartNext, static_cast<std::uint32_t>(m_parts[i].next));
  }
  for (std::size_t i = 0; i < m_tunes.size(); ++i) {
    const std::size_t at = tuneTable + i * kStreamTuneBytes;
    PutName(out, at + kStreamTuneName, m_tunes[i].first, kStreamNameBytes);
    PutU32(out, at + kStreamTuneFirstPart, static_cast<std::uint32_t>(m_tunes[i].second));
  }
  // Without data, `data` equals out.size() and out[data] would be out of range.
  if (!m_data.empty()) std::memcpy(&out[data], m_data.data(), m_data.size());
  return out;
}

}  // namespace tools::sound
