#include "platform/ipu/IPU_PssDemux.h"

namespace {

// An MPEG-2 pack header: 14 bytes and its stuffing (the low three bits of byte 13).
constexpr int kPackHeaderBytes = 14;
// A packet: its start code, its stream id and its 16-bit length.
constexpr int kPacketHeadBytes = 6;
// The MPEG-2 packet header's three bytes (flags and the header's own length) before its optional fields.
constexpr int kPesExtensionBytes = 3;

bool StartCodeAt(const std::uint8_t* p) {
  return p[0] == 0x00 && p[1] == 0x00 && p[2] == 0x01;
}

ipuPssDemux::Result Bad(ipuPssDemux::Result result, const char* what, long offset) {
  result.error = what;
  result.errorOffset = offset;
  return result;
}

}  // namespace

ipuPssDemux::Result ipuPssDemux::Demux(const std::uint8_t* data, int size, Receiver receiver, void* user) {
  Result result;
  int at = 0;
  while (at < size) {
    const int left = size - at;
    // A start code split by the end of the bytes waits for the rest.
    if (left < 4) break;
    const std::uint8_t* p = data + at;
    if (!StartCodeAt(p)) return Bad(result, "no start code", at);
    const std::uint8_t id = p[3];
    if (id == c_programEnd) {
      result.ended = true;
      break;
    }
    if (id == c_packStart) {
      if (left < kPackHeaderBytes) break;
      if ((p[4] & 0xC0) != 0x40) return Bad(result, "pack header is not MPEG-2", at);
      const int length = kPackHeaderBytes + (p[13] & 0x07);
      if (left < length) break;
      at += length;
      result.consumed = at;
      continue;
    }
    if (id < c_systemHeader) return Bad(result, "unknown start code", at);
    if (left < kPacketHeadBytes) break;
    const int length = kPacketHeadBytes + (p[4] << 8 | p[5]);
    if (left < length) break;
    if (id == c_videoStream0 || id == c_privateStream1) {
      const int body = length - kPacketHeadBytes;
      if (body < kPesExtensionBytes) return Bad(result, "packet shorter than its header", at);
      if ((p[6] & 0xC0) != 0x80) return Bad(result, "packet header is not MPEG-2", at);
      const int header = kPesExtensionBytes + p[8];
      if (header > body) return Bad(result, "packet header longer than its packet", at);
      const std::uint8_t* payload = p + kPacketHeadBytes + header;
      const std::uint32_t payloadLength = static_cast<std::uint32_t>(body - header);
      bool taken = true;
      if (id == c_videoStream0) {
        taken = receiver(user, Video, 0, payload, payloadLength);
      } else {
        if (payloadLength < static_cast<std::uint32_t>(c_subStreamBytes))
          return Bad(result, "audio packet shorter than its sub-stream bytes", at);
        // Sub-streams 0xA0 to 0xAF are sound; others (subtitles, compressed sound) are skipped.
        const int subStream = (payload[0] & 0xF0) == 0xA0 ? payload[0] & 0x0F : -1;
        if (subStream >= 0) taken = receiver(user, Audio, subStream, payload, payloadLength);
      }
      if (!taken) break;
    }
    at += length;
    result.consumed = at;
  }
  return result;
}
