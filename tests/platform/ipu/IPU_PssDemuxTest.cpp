/*
 * Checks how a PSS stream is split into its video and sound packets. A muxer builds the stream
 * from known bytes, sceMpegDemuxPss walks through it, and the callbacks OnVideo and OnAudio
 * collect what they are handed in one Heard object. The return value is the number of bytes taken,
 * and the caller goes on from there with the next call; 0 means that nothing more could be taken.
 * A callback that returns 0 refuses its packet, and the walk stops in front of it.
 */
#include "platform/ipu/IPU_Mpeg.h"
#include "platform/ipu/IPU_PssDemux.h"
#include "tests/support/TS_PlatformReset.h"
#include "tools/movies/TL_PssMux.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// What the callbacks were handed.
struct Heard {
  std::vector<std::uint8_t> video;
  std::vector<std::uint8_t> audio;
  int audioPackets = 0;
  // A negative value, the default, turns refusal off.
  int refuseVideoAfter = -1;  // packets taken before the video callback refuses
  int videoPackets = 0;
};

int OnVideo(sceMpeg*, const sceMpegCbDataStr* packet, void* user) {
  Heard& heard = *static_cast<Heard*>(user);
  // Tested before anything is counted or stored, so a refused packet leaves no trace and is added
  // just once when it is offered again.
  if (heard.refuseVideoAfter >= 0 && heard.videoPackets >= heard.refuseVideoAfter) return 0;
  ++heard.videoPackets;
  heard.video.insert(heard.video.end(), packet->data, packet->data + packet->len);
  return 1;
}

int OnAudio(sceMpeg*, const sceMpegCbDataStr* packet, void* user) {
  Heard& heard = *static_cast<Heard*>(user);
  ++heard.audioPackets;
  // The low four bits are left out of the comparison; the high four mark the packet as this kind
  // of sound.
  EXPECT_EQ(packet->data[0] & 0xF0, 0xA0) << "the sub-stream bytes come with the samples";
  // Skips the four sub-stream bytes, so that the packets join up into the header and samples as
  // they were given to the muxer.
  heard.audio.insert(heard.audio.end(), packet->data + 4, packet->data + packet->len);
  return 1;
}

class Demux : public ::testing::Test {
 protected:
  void SetUp() override {
    tsResetPlatform();
    work.resize(static_cast<std::size_t>(sceMpegWorkAreaSize(64, 32)));
    ASSERT_EQ(sceMpegCreate(&mp, work.data(), static_cast<int>(work.size())), 0);
    sceMpegAddStrCallback(&mp, sceMpegStrM2V, 0, OnVideo, &heard);
    // Listens to sound channel 0. Sound muxed into another channel reaches no callback.
    sceMpegAddStrCallback(&mp, sceMpegStrPCM, 0, OnAudio, &heard);
  }
  void TearDown() override {
    // The decoder was created on the memory in work, so it is deleted while that vector still
    // exists.
    sceMpegDelete(&mp);
    tsResetPlatform();
  }
  // Every byte the demultiplexer takes, calling it as a stream does: again from where it stopped.
  int DemuxAll(const std::vector<std::uint8_t>& pss) {
    int at = 0;
    // The bound keeps the test from running forever. The loop normally ends at the first call that
    // takes nothing or fails, and the return value is the position reached.
    for (int calls = 0; calls < 10000; ++calls) {
      const int consumed = sceMpegDemuxPss(&mp, pss.data() + at, static_cast<int>(pss.size()) - at);
      if (consumed <= 0) break;
      at += consumed;
    }
    return at;
  }

  std::vector<std::uint8_t> work;
  sceMpeg mp;
  Heard heard;
};

// Neighbouring bytes differ by 7, and the pattern repeats after 256 bytes, so lost or shifted
// bytes show up. Two zeros in a row cannot occur, so the payload holds nothing that looks like a
// start code.
std::vector<std::uint8_t> Pattern(std::size_t bytes, std::uint8_t seed) {
  std::vector<std::uint8_t> out(bytes);
  for (std::size_t i = 0; i < bytes; ++i) out[i] = static_cast<std::uint8_t>(seed + i * 7);
  return out;
}

TEST_F(Demux, VideoAndSoundComeBackWholeFromPacksOfTwoKilobytes) {
  const std::vector<std::uint8_t> video = Pattern(10000, 3);
  const std::vector<std::uint8_t> sound = tl::PssMux::Tone(0.05, 440.0);
  const std::vector<std::uint8_t> pss = tl::PssMux::Mux(video, sound, 0);
  ASSERT_EQ((pss.size() - 4) % tl::PssMux::c_packBytes, 0u) << "whole packs and the end code";
  // The condition leaves out the last 4 bytes, which are the end code and not a pack.
  for (std::size_t at = 0; at + 4 < pss.size(); at += tl::PssMux::c_packBytes)
    EXPECT_EQ(std::memcmp(pss.data() + at, "\x00\x00\x01\xBA", 4), 0) << "a pack starts at " << at;

  EXPECT_EQ(DemuxAll(pss), static_cast<int>(pss.size()) - 4) << "stops before the program end code";
  std::vector<std::uint8_t> expectedVideo = video;
  expectedVideo.insert(expectedVideo.end(), {0x00, 0x00, 0x01, 0xB7});
  EXPECT_EQ(heard.video, expectedVideo) << "the sequence end code is appended when missing";
  const std::vector<std::uint8_t> header = tl::PssMux::AudioHeader(static_cast<std::uint32_t>(sound.size()));
  ASSERT_EQ(heard.audio.size(), header.size() + sound.size());
  EXPECT_TRUE(std::equal(header.begin(), header.end(), heard.audio.begin())) << "the 40-byte header first";
  EXPECT_TRUE(std::equal(sound.begin(), sound.end(), heard.audio.begin() + 40));
  EXPECT_EQ(sceMpegDemuxPss(&mp, pss.data() + pss.size() - 4, 4), 0) << "the end code is left to the caller";
}

TEST_F(Demux, AnotherSoundChannelIsSkippedAndARefusedPacketIsOfferedAgain) {
  const std::vector<std::uint8_t> video = Pattern(6000, 9);
  // The sound goes into channel 1, while the fixture listens to channel 0.
  std::vector<std::uint8_t> pss = tl::PssMux::Mux(video, tl::PssMux::Tone(0.02, 440.0), 1);
  // 6000 bytes of video do not fit into one pack of 2048, so there is a second video packet to
  // refuse.
  heard.refuseVideoAfter = 1;
  const int first = sceMpegDemuxPss(&mp, pss.data(), static_cast<int>(pss.size()));
  EXPECT_GT(first, 0);
  EXPECT_LT(first, static_cast<int>(pss.size()) - 4) << "stopped before the refused packet";
  EXPECT_EQ(heard.videoPackets, 1);
  heard.refuseVideoAfter = -1;
  // Goes on exactly where the first call stopped, so the refused packet is the first video
  // offered.
  const int rest = DemuxAll(std::vector<std::uint8_t>(pss.begin() + first, pss.end()));
  EXPECT_EQ(first + rest, static_cast<int>(pss.size()) - 4);
  std::vector<std::uint8_t> expectedVideo = video;
  expectedVideo.insert(expectedVideo.end(), {0x00, 0x00, 0x01, 0xB7});
  EXPECT_EQ(heard.video, expectedVideo) << "nothing lost or doubled";
  EXPECT_EQ(heard.audioPackets, 0) << "channel 1's sound is not channel 0's";
}

TEST_F(Demux, APartialUnitWaitsAndBadBytesAreNamedWithTheirOffset) {
  // The first pack opens with a 14-byte pack header, a 9-byte packet header, 4 sub-stream bytes
  // and the 40-byte sound header, 67 bytes together. With 2047 of its 2048 bytes present the
  // padding is incomplete, so 67 is what gets taken.
  const std::vector<std::uint8_t> pss = tl::PssMux::Mux(Pattern(3000, 1), {}, 0);
  // The first pack: its header, the sound packet with the sound header, and padding.
  EXPECT_EQ(sceMpegDemuxPss(&mp, pss.data(), 2047), 14 + 9 + 4 + tl::PssMux::c_audioHeaderBytes)
      << "what it holds whole, not the padding it cannot";
  // Three bytes cannot hold a start code. That counts as waiting for more, not as an error.
  EXPECT_EQ(sceMpegDemuxPss(&mp, pss.data(), 3), 0);

  // Each row spoils one byte of a good stream. The offset expected is where the faulty unit
  // starts, not the byte itself: the sound packet starts at 14, its flags lie at 14 + 6 = 20 and
  // its header length at 14 + 8 = 22. The value 0xF0 claims 240 header bytes, more than that
  // packet has.
  const struct {
    const char* name;
    std::size_t at;
    std::uint8_t value;
    long offset;
    const char* error;
  } cases[] = {
      {"no start code", 2048, 0x07, 2048, "no start code"},
      {"an unknown start code", 2051, 0x42, 2048, "unknown start code"},
      {"an MPEG-1 pack", 4, 0x21, 0, "pack header is not MPEG-2"},
      {"a packet header longer than its packet", 22, 0xF0, 14, "packet header longer than its packet"},
      {"an MPEG-1 packet", 20, 0x0F, 14, "packet header is not MPEG-2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint8_t> bad = pss;
    bad[c.at] = c.value;
    // The bad data is reported even where a whole good pack comes before it. All rows share one
    // mp, so a failure must not block the calls after it.
    EXPECT_EQ(sceMpegDemuxPss(&mp, bad.data(), static_cast<int>(bad.size())), sceMpegErrorBadData);
    ASSERT_NE(mp.error, nullptr);
    EXPECT_STREQ(mp.error, c.error);
    EXPECT_EQ(mp.errorOffset, c.offset);
  }
  // A sound packet too short for its sub-stream bytes.
  std::vector<std::uint8_t> shortSound = {0x00, 0x00, 0x01, 0xBD, 0x00, 0x05, 0x80, 0x00, 0x00, 0xA0, 0x00};
  // The length field says 5: three header bytes and two of the four sub-stream bytes.
  EXPECT_EQ(sceMpegDemuxPss(&mp, shortSound.data(), static_cast<int>(shortSound.size())), sceMpegErrorBadData);
  EXPECT_STREQ(mp.error, "audio packet shorter than its sub-stream bytes");
}

}  // namespace
