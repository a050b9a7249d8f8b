/*
 * Turns a video elementary stream and PCM sound into a program stream, and takes the video back
 * out of one. Mux closes the video, puts the sound header in front of the samples and then calls
 * Pack until both are used up; each call writes one pack from the stream that is further behind
 * and moves that stream's read position on. DemuxVideo goes the other way through the sceMpeg
 * demultiplexer, whose callbacks collect the video and drop the sound.
 */
#include "tools/movies/TL_PssMux.h"

#include "platform/ipu/IPU_Mpeg.h"

#include <cmath>
#include <cstring>

namespace tl {
namespace {

constexpr int kPackHeaderBytes = 14;
// Packet head (start code, id, length) and the MPEG-2 header's three bytes, no optional fields.
constexpr int kPacketHeaderBytes = 9;
constexpr int kSubStreamBytes = 4;
constexpr int kPaddingHeadBytes = 6;

// Lowest byte first, whatever the host's byte order: 48000 (0xBB80) goes out as 80 BB 00 00.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void PackHeader(std::vector<std::uint8_t>& out) {
  // SCR 0 with its marker bits, mux rate 1 with its markers, no stuffing.
  const std::uint8_t header[kPackHeaderBytes] = {0x00, 0x00, 0x01, 0xBA, 0x44, 0x00, 0x04,
                                                 0x00, 0x04, 0x01, 0x00, 0x00, 0x03, 0xF8};
  out.insert(out.end(), header, header + kPackHeaderBytes);
}

void Packet(std::vector<std::uint8_t>& out, std::uint8_t id, const std::uint8_t* prefix, int prefixBytes,
            const std::uint8_t* data, int bytes) {
  // The length field counts what follows it: three header bytes, the prefix and the data. A full
  // video packet has 3 + 2025 = 2028, well inside the field's 16 bits.
  const int length = 3 + prefixBytes + bytes;
  const std::uint8_t head[kPacketHeaderBytes] = {0x00, 0x00, 0x01, id, static_cast<std::uint8_t>(length >> 8),
                                                 static_cast<std::uint8_t>(length), 0x80, 0x00, 0x00};
  out.insert(out.end(), head, head + kPacketHeaderBytes);
  out.insert(out.end(), prefix, prefix + prefixBytes);
  out.insert(out.end(), data, data + bytes);
}

// `bytes` is the whole packet with its 6-byte head, so it must be 0 or at least 6; Pack sees to
// that.
void Padding(std::vector<std::uint8_t>& out, int bytes) {
  if (bytes == 0) return;
  const int length = bytes - kPaddingHeadBytes;
  const std::uint8_t head[kPaddingHeadBytes] = {0x00, 0x00, 0x01, 0xBE, static_cast<std::uint8_t>(length >> 8),
                                                static_cast<std::uint8_t>(length)};
  out.insert(out.end(), head, head + kPaddingHeadBytes);
  out.insert(out.end(), static_cast<std::size_t>(length), 0xFF);
}

// One pack of the stream's next bytes (at most what fits, leaving room for a padding packet or none).
void Pack(std::vector<std::uint8_t>& out, std::uint8_t id, const std::uint8_t* prefix, int prefixBytes,
          const std::vector<std::uint8_t>& data, std::size_t& at) {
  const int room = PssMux::c_packBytes - kPackHeaderBytes - kPacketHeaderBytes - prefixBytes;
  int bytes = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(room), data.size() - at));
  int padding = room - bytes;
  // A gap of 1 to 5 bytes cannot hold a padding head, so some data is held back to widen it to 6.
  // With 2022 video bytes left and room for 2025 the gap is 3: 2019 bytes go now, 3 wait for the
  // next pack, and this one still has 2048 bytes.
  if (padding > 0 && padding < kPaddingHeadBytes) {
    bytes -= kPaddingHeadBytes - padding;
    padding = kPaddingHeadBytes;
  }
  PackHeader(out);
  Packet(out, id, prefix, prefixBytes, data.data() + at, bytes);
  Padding(out, padding);
  at += static_cast<std::size_t>(bytes);
}

int TakeVideo(sceMpeg*, const sceMpegCbDataStr* packet, void* user) {
  auto& video = *static_cast<std::vector<std::uint8_t>*>(user);
  video.insert(video.end(), packet->data, packet->data + packet->len);
  return 1;
}

int TakeAudio(sceMpeg*, const sceMpegCbDataStr*, void*) {
  return 1;
}

}  // namespace

bool PssMux::DemuxVideo(const std::uint8_t* pss, int size, std::vector<std::uint8_t>& video) {
  std::vector<std::uint8_t> work(static_cast<std::size_t>(sceMpegWorkAreaSize(64, 32)));
  sceMpeg mp;
  sceMpegCreate(&mp, work.data(), static_cast<int>(work.size()));
  sceMpegAddStrCallback(&mp, sceMpegStrM2V, 0, TakeVideo, &video);
  sceMpegAddStrCallback(&mp, sceMpegStrPCM, 0, TakeAudio, nullptr);
  bool good = true;
  for (int at = 0; at < size;) {
    const int consumed = sceMpegDemuxPss(&mp, pss + at, size - at);
    // A negative count ends the loop with false, a count of zero ends it without an error. Video
    // collected before bad data stays in `video`.
    good = consumed >= 0;
    if (consumed <= 0) break;
    at += consumed;
  }
  sceMpegDelete(&mp);
  return good;
}

std::vector<std::uint8_t> PssMux::AudioHeader(std::uint32_t soundBytes) {
  std::vector<std::uint8_t> header = {'P', 'S', 'S', 'A'};
  Put32(header, c_sampleRate);
  Put32(header, 2);
  Put32(header, 16);
  Put32(header, soundBytes);
  // The fields take 20 bytes; the resize fills the other 20 with zeros.
  header.resize(c_audioHeaderBytes, 0);
  return header;
}

std::vector<std::uint8_t> PssMux::Tone(double seconds, double hertz) {
  const int samples = static_cast<int>(seconds * c_sampleRate);
  std::vector<std::uint8_t> out;
  out.reserve(static_cast<std::size_t>(samples) * 4);
  const double pi = 3.14159265358979323846;
  for (int i = 0; i < samples; ++i) {
    const auto value = static_cast<std::int16_t>(std::lround(8192.0 * std::sin(2.0 * pi * hertz * i / c_sampleRate)));
    // Unsigned before the shift, so a negative sample splits into its two's complement bytes: -2
    // becomes 0xFFFE, written FE FF.
    const auto bits = static_cast<std::uint16_t>(value);
    for (int channel = 0; channel < 2; ++channel) {
      out.push_back(static_cast<std::uint8_t>(bits));
      out.push_back(static_cast<std::uint8_t>(bits >> 8));
    }
  }
  return out;
}

void PssMux::CloseSequence(std::vector<std::uint8_t>& video) {
  const std::uint8_t end[4] = {0x00, 0x00, 0x01, 0xB7};
  // The size test comes first, so the comparison does not reach back before the start of a short
  // video.
  if (video.size() < 4 || std::memcmp(video.data() + video.size() - 4, end, 4) != 0) video.insert(video.end(), end, end + 4);
}

std::vector<std::uint8_t> PssMux::Mux(const std::vector<std::uint8_t>& videoIn, const std::vector<std::uint8_t>& sound,
                                      int channel) {
  std::vector<std::uint8_t> video = videoIn;
  CloseSequence(video);
  std::vector<std::uint8_t> audio = AudioHeader(static_cast<std::uint32_t>(sound.size()));
  audio.insert(audio.end(), sound.begin(), sound.end());
  const std::uint8_t subStream[kSubStreamBytes] = {static_cast<std::uint8_t>(0xA0 | (channel & 0x0F)), 0x01, 0x00, 0x00};

  std::vector<std::uint8_t> out;
  std::size_t videoAt = 0;
  std::size_t audioAt = 0;
  // The sound keeps a little ahead of the pictures: both share the stream in proportion to their sizes.
  while (videoAt < video.size() || audioAt < audio.size()) {
    const double videoShare = video.empty() ? 1.0 : static_cast<double>(videoAt) / video.size();
    const double audioShare = audio.empty() ? 1.0 : static_cast<double>(audioAt) / audio.size();
    // A tie goes to the sound. Both shares start at 0, so the stream opens with the pack that
    // holds the sound header; once one stream has run out, the other fills the remaining packs.
    const bool soundNext = audioAt < audio.size() && (videoAt >= video.size() || audioShare <= videoShare);
    if (soundNext)
      Pack(out, 0xBD, subStream, kSubStreamBytes, audio, audioAt);
    else
      Pack(out, 0xE0, nullptr, 0, video, videoAt);
  }
  // The end code stands outside the packs, so the result is a multiple of 2048 bytes plus 4.
  const std::uint8_t programEnd[4] = {0x00, 0x00, 0x01, 0xB9};
  out.insert(out.end(), programEnd, programEnd + 4);
  return out;
}

}  // namespace tl
