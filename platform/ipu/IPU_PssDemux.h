// The program-stream demultiplexer: walks whole units of a ".pss" file's bytes (pack headers, packets, the end
// code) and hands the payload of each video and audio packet to a receiver. Every length is checked against
// the bytes left before anything is read by it.
#pragma once
#include <cstdint>

class ipuPssDemux {
 public:
  // Start codes of the units.
  static constexpr std::uint8_t c_packStart = 0xBA;
  static constexpr std::uint8_t c_programEnd = 0xB9;
  static constexpr std::uint8_t c_systemHeader = 0xBB;
  static constexpr std::uint8_t c_privateStream1 = 0xBD;
  static constexpr std::uint8_t c_paddingStream = 0xBE;
  static constexpr std::uint8_t c_privateStream2 = 0xBF;
  static constexpr std::uint8_t c_videoStream0 = 0xE0;
  // The four bytes before an audio packet's samples: its sub-stream id first.
  static constexpr int c_subStreamBytes = 4;

  enum Kind { Video, Audio };
  // Takes one payload; false refuses it (the demultiplexer stops before its packet, to retry later).
  using Receiver = bool (*)(void* user, Kind kind, int subStream, const std::uint8_t* data, std::uint32_t length);

  struct Result {
    int consumed = 0;
    bool ended = false;    // stopped at the program end code
    const char* error = nullptr;  // bad data: what, at `errorOffset`
    long errorOffset = -1;
  };

  static Result Demux(const std::uint8_t* data, int size, Receiver receiver, void* user);
};
