// One decoder of the image-processing unit: the picture stream's bytes arrive in blocks through DMA channel 4
// and are decoded a picture at a time, in display order, into 32-bit texture pixels.
#pragma once
#include <cstdint>
#include <vector>

struct mpeg2dec_s;
struct sceMpeg;
struct sceMpegCbDataStr;

struct ipuDecoder {
  using Callback = int (*)(sceMpeg* mp, const sceMpegCbDataStr* data, void* user);
  struct Hook {
    Callback callback = nullptr;
    void* user = nullptr;
  };

  ipuDecoder(sceMpeg* owner, int workAreaSize);
  ~ipuDecoder();
  ipuDecoder(const ipuDecoder&) = delete;
  ipuDecoder& operator=(const ipuDecoder&) = delete;

  int GetPicture(std::uint32_t* rgb32, int macroblocks);
  void Reset();
  // The decoder that takes channel 4's blocks: the latest made.
  static ipuDecoder* Current() { return s_current; }
  void TakeBlock(const std::uint8_t* data, std::uint32_t bytes);

  sceMpeg* mp;
  int workAreaSize;
  Hook video, audio, noData, background;
  int audioChannel = 0;
  bool aborted = false;

 private:
  int Fail(const char* what);
  void Output(std::uint32_t* rgb32) const;

  mpeg2dec_s* m_decoder = nullptr;
  // The block the unit holds: what channel 4 sent last, read by the decoder until it asks for more.
  std::vector<std::uint8_t> m_fifo;
  // The stream's picture size once its first sequence header is read.
  int m_width = 0;
  int m_height = 0;
  long m_bytesTaken = 0;
  // Set by the first bad data: every later picture is refused until a reset.
  const char* m_failed = nullptr;

  static ipuDecoder* s_current;
};
