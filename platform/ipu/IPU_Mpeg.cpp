/*
 * Checks the arguments of the MPEG library's calls and passes them to the ipuDecoder that
 * sceMpegCreate puts in mp->sys. Callbacks registered here are stored in that decoder as hooks,
 * and sceMpegDemuxPss sends each payload through Receive, which picks the hook for its kind. With
 * no decoder, the calls that need one return sceMpegErrorBadData, while delete, reset and abort do
 * nothing and return 0.
 */
#include "platform/ipu/IPU_Mpeg.h"

#include "platform/ipu/IPU_Decoder.h"
#include "platform/ipu/IPU_PssDemux.h"

namespace {

// A packet with no callback, or of another audio sub-stream, answers true so that the
// demultiplexer steps over it; false would stop it before that same packet at every retry. Only a
// callback's 0 holds the stream back.
bool Receive(void* user, ipuPssDemux::Kind kind, int subStream, const std::uint8_t* data, std::uint32_t length) {
  ipuDecoder& decoder = *static_cast<ipuDecoder*>(user);
  const ipuDecoder::Hook& hook = kind == ipuPssDemux::Video ? decoder.video : decoder.audio;
  if (hook.callback == nullptr) return true;
  if (kind == ipuPssDemux::Audio && subStream != decoder.audioChannel) return true;
  const sceMpegCbDataStr packet{kind == ipuPssDemux::Video ? sceMpegStrM2V : sceMpegStrPCM, data, length};
  return hook.callback(decoder.mp, &packet, hook.user) != 0;
}

}  // namespace

int sceMpegInit() {
  return 0;
}

int sceMpegCreate(sceMpeg* mp, std::uint8_t* workArea, int workAreaSize) {
  if (mp == nullptr || workArea == nullptr || workAreaSize <= 0) return sceMpegErrorBadData;
  *mp = sceMpeg{};
  mp->sys = new ipuDecoder(mp, workAreaSize);
  return 0;
}

int sceMpegDelete(sceMpeg* mp) {
  if (mp == nullptr || mp->sys == nullptr) return 0;
  delete mp->sys;
  mp->sys = nullptr;
  return 0;
}

int sceMpegReset(sceMpeg* mp) {
  if (mp != nullptr && mp->sys != nullptr) mp->sys->Reset();
  return 0;
}

int sceMpegAddStrCallback(sceMpeg* mp, sceMpegStrType type, int channel, sceMpegCallback callback, void* user) {
  if (mp == nullptr || mp->sys == nullptr) return sceMpegErrorBadData;
  if (type == sceMpegStrM2V) {
    mp->sys->video = {callback, user};
  } else {
    // There is one audio hook and one channel, so registering again replaces both.
    mp->sys->audio = {callback, user};
    mp->sys->audioChannel = channel;
  }
  return 0;
}

int sceMpegAddCallback(sceMpeg* mp, sceMpegCbType type, sceMpegCallback callback, void* user) {
  if (mp == nullptr || mp->sys == nullptr) return sceMpegErrorBadData;
  if (type == sceMpegCbNodata) mp->sys->noData = {callback, user};
  if (type == sceMpegCbBackground) mp->sys->background = {callback, user};
  return 0;
}

int sceMpegDemuxPss(sceMpeg* mp, const std::uint8_t* pss, int size) {
  if (mp == nullptr || mp->sys == nullptr || pss == nullptr || size < 0) return sceMpegErrorBadData;
  // Cleared first, so that a successful call leaves no error from an earlier one behind.
  mp->error = nullptr;
  mp->errorOffset = -1;
  const ipuPssDemux::Result result = ipuPssDemux::Demux(pss, size, Receive, mp->sys);
  if (result.error != nullptr) {
    mp->error = result.error;
    mp->errorOffset = result.errorOffset;
    return sceMpegErrorBadData;
  }
  return result.consumed;
}

int sceMpegGetPicture(sceMpeg* mp, std::uint32_t* rgb32, int macroblocks) {
  if (mp == nullptr || mp->sys == nullptr || rgb32 == nullptr) return sceMpegErrorBadData;
  return mp->sys->GetPicture(rgb32, macroblocks);
}

int sceMpegGetPictureAbort(sceMpeg* mp) {
  if (mp != nullptr && mp->sys != nullptr) mp->sys->aborted = true;
  return 0;
}
