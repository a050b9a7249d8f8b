// A stream of the sound driver: either a ".ms" file it reads itself (ADPCM, 1 to 8 channels, tunes of
// linked parts) or 16-bit stereo PCM at 48 kHz that the EE feeds into its DMA buffer, one buffer per
// "stream data arrived" record. While it plays it shows in the status as {handle, next tune part}: the part
// that follows the current one, or the current one when it is the last (so it does not read as finished
// before its end).
#pragma once
#include "platform/iop/IOP_Adpcm.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace platform::iop::sound {

class SoundFile;
struct MixBus;

class SoundStream {
 public:
  SoundStream(int handle, bool fed);
  ~SoundStream();

  int Handle() const { return m_handle; }
  bool Fed() const { return m_fed; }
  int Channels() const { return m_fed ? 2 : m_channels; }

  // File streams. Open reads the header (a damaged one is a fault naming the file) and selects the first
  // tune; a missing file leaves the stream closed, with a debug line.
  void Open(std::unique_ptr<SoundFile> file);
  void Close();
  void SwitchTune(const std::string& name, bool now);
  void SetNextPart(int part);
  void SetLooping(bool looping) { m_looping = looping; }

  // A file stream starts its tune (a stream whose file was refused has none: a fault); without a file, a
  // debug line.
  void Play();
  void Stop();
  bool Playing() const { return m_playing; }

  void SetVolume(int volume);  // 0..16383
  void SetPitchAndLoudness(float pitch, float loudness);
  void SetChannelVolumes(int channel, int left, int right);

  // Fed streams: the DMA buffer (allocated by the driver), a buffer's worth arriving, the end of the data.
  std::uint32_t buffer = 0;
  std::uint32_t bufferBytes = 0;
  void DataArrived(const std::uint8_t* pcm, std::uint32_t bytes);
  void DataEnd() { m_dataEnded = true; }

  // In the status pairs, and the index it reports.
  bool InStatus() const { return m_playing; }
  int NextPart() const;

  void Mix(MixBus& bus, int frames);

 private:
  struct Part {
    std::uint32_t offset;
    std::uint32_t blocks;
    std::int32_t next;
  };
  struct Tune {
    std::string name;
    std::uint32_t first;
  };
  int FollowingPart() const;
  void EnterPart(int part);
  bool NextFrame(int* samples);  // one source frame, all channels; false at the end
  void FileFault(std::size_t offset, const char* check) const;

  int m_handle;
  bool m_fed;
  bool m_playing = false;
  bool m_looping = false;
  int m_volume = 16383;
  float m_pitch = 1.0f;
  float m_loudness = 1.0f;
  int m_channelLeft[8];
  int m_channelRight[8];

  std::unique_ptr<SoundFile> m_file;
  int m_channels = 0;
  int m_sampleRate = 0;
  std::uint32_t m_data = 0;
  std::vector<Part> m_parts;
  std::vector<Tune> m_tunes;
  int m_tune = 0;
  int m_part = -1;
  int m_override = -1;     // set by SetNextPart
  int m_pendingTune = -1;  // a tune switch waiting for the part's end
  std::uint32_t m_block = 0;
  int m_index = kAdpcmBlockSamples;
  std::vector<std::uint8_t> m_chunk;
  std::uint32_t m_chunkFirst = 0;
  std::uint32_t m_chunkBlocks = 0;
  AdpcmHistory m_history[8];
  std::int16_t m_decoded[8][kAdpcmBlockSamples];
  int m_previous[8] = {};
  int m_current[8] = {};
  std::uint32_t m_fraction = 0;

  std::deque<std::int16_t> m_pcm;
  bool m_dataEnded = false;
};

}  // namespace platform::iop::sound
