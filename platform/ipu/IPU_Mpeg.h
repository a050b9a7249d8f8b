// The MPEG decoder library of the image-processing unit, as the movie streams call it: a decoder made over a
// work area, callbacks for the video and audio packets the program-stream demultiplexer finds, for the
// decoder's need of more picture data (the caller answers by sending a block to the unit by DMA channel 4) and
// for its waiting time; one picture at a time decoded into 32-bit texture pixels (red in the low byte, alpha
// 0x80). The pictures are decoded in plain C (no processor extensions), so they are the same on every host.
// Bad data never stops the program here: a call returns an error and the decoder names what was wrong and at
// which offset of the bytes it was given, for the caller to report with its file.
#pragma once
#include <cstdint>

struct ipuDecoder;

enum sceMpegCbType : int {
  sceMpegCbError = 0,
  sceMpegCbNodata = 1,
  sceMpegCbBackground = 4,
};

enum sceMpegStrType : int {
  sceMpegStrM2V = 0,
  sceMpegStrPCM = 2,
};

struct sceMpeg {
  // The picture size of the sequence being decoded; 0 until its header is read.
  int width = 0;
  int height = 0;
  // Pictures decoded since the decoder was made or reset.
  int frameCount = 0;
  // What the last failing call found wrong, and where in the bytes it was given (-1 when no offset applies).
  const char* error = nullptr;
  long errorOffset = -1;
  ipuDecoder* sys = nullptr;
};

// A packet the demultiplexer hands on: its stream and payload (for audio the four sub-stream bytes first).
struct sceMpegCbDataStr {
  int type;
  const std::uint8_t* data;
  std::uint32_t len;
};

// A callback returns 1 when it took the packet (or, for the no-data event, sent a block), 0 when not.
using sceMpegCallback = int (*)(sceMpeg* mp, const sceMpegCbDataStr* data, void* user);

constexpr int sceMpegErrorBadData = -1;
constexpr int sceMpegErrorAborted = -2;

// The library's start; a second call does nothing.
int sceMpegInit();
// The work area must hold (width x height x 9) / 2 + 10240 bytes for the largest picture it will decode.
int sceMpegCreate(sceMpeg* mp, std::uint8_t* workArea, int workAreaSize);
int sceMpegDelete(sceMpeg* mp);
// Forgets the stream read so far: the next picture starts from a new sequence header.
int sceMpegReset(sceMpeg* mp);
// Video stream 0 (sceMpegStrM2V) or the audio sub-stream `channel` (sceMpegStrPCM).
int sceMpegAddStrCallback(sceMpeg* mp, sceMpegStrType type, int channel, sceMpegCallback callback, void* user);
int sceMpegAddCallback(sceMpeg* mp, sceMpegCbType type, sceMpegCallback callback, void* user);
// Demultiplexes whole units (pack headers and packets) from the bytes: video packets (stream 0xE0) to the video
// callback, audio packets (private stream 0xBD, the sub-stream of the registered channel) to the audio callback,
// others skipped. Stops before the program end code 00 00 01 B9, before the first unit that does not fit in
// the bytes given (a partial unit at the end waits for the rest) and before a packet a callback refused.
// Returns the bytes consumed, or sceMpegErrorBadData for a unit no program stream holds.
int sceMpegDemuxPss(sceMpeg* mp, const std::uint8_t* pss, int size);
// Decodes the next picture in display order into `rgb32` (width x height pixels); `macroblocks` must be the
// picture's (width / 16) x (height / 16). Asks the no-data callback for each further block of the stream.
// 0 for a picture; sceMpegErrorAborted when the no-data callback had nothing more (the end of the video);
// sceMpegErrorBadData for a stream the decoder cannot read, a picture larger than the work area, or a size
// other than the first sequence's or the macroblocks asked for.
int sceMpegGetPicture(sceMpeg* mp, std::uint32_t* rgb32, int macroblocks);
// Ends the picture being decoded: the no-data callback has nothing to send.
int sceMpegGetPictureAbort(sceMpeg* mp);

// The work area a picture of this size needs.
constexpr int sceMpegWorkAreaSize(int width, int height) {
  return (width * height * 9) / 2 + 10240;
}
