/*
 * Decodes an MPEG stream with libmpeg2, one picture for each successful GetPicture. When the
 * library runs out of input, GetPicture empties the fifo and calls the noData callback; DMA blocks
 * then arrive through Sink and TakeBlock, and the filled fifo is handed to the library. A failure
 * in the stream is remembered, and later calls return it again until Reset.
 */
#include "platform/ipu/IPU_Decoder.h"

#include "platform/dma/DMA_Controller.h"
#include "platform/ee/EE_Process.h"
#include "platform/ipu/IPU_Mpeg.h"

#include <cinttypes>
#include <cstring>

extern "C" {
#include <mpeg2.h>
#include <mpeg2convert.h>
}

ipuDecoder* ipuDecoder::s_current = nullptr;

namespace {

void Sink(const std::uint8_t* data, std::uint32_t bytes) {
  ipuDecoder* decoder = ipuDecoder::Current();
  if (decoder == nullptr) platform::ee::Fail("ipu: a block of %u bytes arrived with no decoder", bytes);
  decoder->TakeBlock(data, bytes);
}

// The unit's alpha for an opaque pixel.
constexpr std::uint32_t kOpaque = 0x80u << 24;

}  // namespace

ipuDecoder::ipuDecoder(sceMpeg* owner, int workArea) : mp(owner), workAreaSize(workArea) {
  // Plain C only, before the first decoder: the same pictures on every host.
  static const bool accelerationOff = (mpeg2_accel(0), true);
  (void)accelerationOff;
  m_decoder = mpeg2_init();
  if (m_decoder == nullptr) platform::ee::Fail("ipu: the decoder could not be made");
  // The newest decoder receives the DMA blocks, because the sink is a plain function that finds
  // its decoder through this pointer.
  s_current = this;
  platform::dma::SetIpuSink(Sink);
}

ipuDecoder::~ipuDecoder() {
  mpeg2_close(m_decoder);
  // Cleared only by the current decoder, so destroying an older one does not cut off its
  // successor.
  if (s_current == this) s_current = nullptr;
}

void ipuDecoder::TakeBlock(const std::uint8_t* data, std::uint32_t bytes) {
  m_fifo.insert(m_fifo.end(), data, data + bytes);
}

void ipuDecoder::Reset() {
  // The full reset makes the library wait for a sequence header again. The picture size is kept,
  // so a sequence of another size is still refused afterwards.
  mpeg2_reset(m_decoder, 1);
  m_fifo.clear();
  m_bytesTaken = 0;
  m_failed = nullptr;
  aborted = false;
  mp->frameCount = 0;
}

int ipuDecoder::Fail(const char* what) {
  // The decoder is past trusting: its buffers may no longer be the pictures it was set up for.
  m_failed = what;
  mp->error = what;
  // The stream offset of the block being read when it went wrong.
  mp->errorOffset = m_bytesTaken;
  return sceMpegErrorBadData;
}

void ipuDecoder::Output(std::uint32_t* rgb32) const {
  const mpeg2_info_t* info = mpeg2_info(m_decoder);
  const std::uint8_t* source = info->display_fbuf->buf[0];
  for (int i = 0; i < m_width * m_height; ++i) {
    std::uint32_t value;
    std::memcpy(&value, source + 4 * i, 4);
    const std::uint32_t r = (value >> 16) & 0xFF;
    const std::uint32_t g = (value >> 8) & 0xFF;
    const std::uint32_t b = value & 0xFF;
    // Swaps red and blue and sets alpha: 0x00112233 becomes 0x80332211.
    rgb32[i] = r | g << 8 | b << 16 | kOpaque;
  }
}

int ipuDecoder::GetPicture(std::uint32_t* rgb32, int macroblocks) {
  mp->error = nullptr;
  mp->errorOffset = -1;
  // Returns before the callbacks and the library are touched.
  if (m_failed != nullptr) {
    mp->error = m_failed;
    mp->errorOffset = m_bytesTaken;
    return sceMpegErrorBadData;
  }
  if (background.callback != nullptr) background.callback(mp, nullptr, background.user);
  for (;;) {
    // This points at the library's own record, which mpeg2_parse updates, so the cases below see
    // the state after the call.
    const mpeg2_info_t* info = mpeg2_info(m_decoder);
    switch (mpeg2_parse(m_decoder)) {
      case STATE_BUFFER: {
        // The library has used up the fifo by now, so its bytes can be counted and dropped.
        // Failing in the third block of 2048 bytes therefore reports offset 4096.
        m_bytesTaken += static_cast<long>(m_fifo.size());
        m_fifo.clear();
        aborted = false;
        const int sent = noData.callback != nullptr ? noData.callback(mp, nullptr, noData.user) : 0;
        // The callback can stop decoding by returning 0, by setting aborted or by delivering
        // nothing. This does not go through Fail, so a later call may ask for data again.
        if (sent == 0 || aborted || m_fifo.empty()) return sceMpegErrorAborted;
        mpeg2_buffer(m_decoder, m_fifo.data(), m_fifo.data() + m_fifo.size());
        break;
      }
      case STATE_SEQUENCE: {
        const int width = static_cast<int>(info->sequence->width);
        const int height = static_cast<int>(info->sequence->height);
        if (width <= 0 || height <= 0 || sceMpegWorkAreaSize(width, height) > workAreaSize)
          return Fail("sequence larger than the work area");
        // The first sequence fixes the size; repeated headers of the same size pass.
        if (m_width != 0 && (width != m_width || height != m_height)) return Fail("sequence of another picture size");
        m_width = width;
        m_height = height;
        mp->width = width;
        mp->height = height;
        // Must be requested while the library reports the sequence, before it sets up its frame
        // buffers. Output relies on the resulting 4 bytes a pixel.
        mpeg2_convert(m_decoder, mpeg2convert_rgb32, nullptr);
        break;
      }
      case STATE_SLICE:
      case STATE_END:
        // Pictures are decoded in another order than they are shown, so a finished one may leave
        // nothing to display yet; parsing then goes on.
        if (info->display_fbuf != nullptr) {
          if (m_width == 0) return Fail("picture before a sequence header");
          if (static_cast<int>(info->sequence->width) != m_width || static_cast<int>(info->sequence->height) != m_height)
            return Fail("sequence of another picture size");
          // A 640 by 480 picture needs 40 * 30 = 1200 macroblocks. Checked before Output, which
          // writes the full picture to the caller's buffer.
          if (macroblocks != (m_width / 16) * (m_height / 16)) return Fail("picture of another size than asked for");
          Output(rgb32);
          ++mp->frameCount;
          return 0;
        }
        break;
      case STATE_INVALID:
      case STATE_INVALID_END:
        return Fail("stream the decoder cannot read");
      default:
        break;
    }
  }
}
