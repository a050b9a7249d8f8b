/*
 * Forwards playback calls to one library stream and keeps the game's own record of volume, pitch
 * and stem. The library stream exists only if the sound system was enabled and had a device at
 * construction, so the forwarding calls test LibraryOn first. Each object sits in a shared list
 * from constructor to destructor. Loudness is scaled by the stem's option at the moment it is set,
 * so a later SetStem is heard only after the next loudness call.
 */
#include "sound/game/GM_Stream.h"

#include "foundation/support/QOR_String.h"
#include "sound/game/GM_SoundList.h"
#include "sound/game/GM_SoundSystem3.h"
#include "sound/game/GM_SoundVolume.h"
#include "sound/library/AU_AudioDeviceBase.h"
#include "sound/library/AU_MusicStream.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace gmStreamImpl {

// Streams are created for files the driver reads (attribute word 0).
constexpr unsigned int kStreamAttributes = 0;
constexpr int kInitialStem = gmSoundList::Stem_Effects;
const char* const kKeptExtensions[] = {".alb_t", ".vs", ".ms"};

// A function-local static is built on first use, so the list is ready whenever the first stream is
// constructed.
std::vector<gmStream*>& StreamList() {
  static std::vector<gmStream*> streams;
  return streams;
}

}  // namespace gmStreamImpl

gmStream::gmStream(int bufferSize, int channels)
    : m_emitterVolume(0.0f),
      m_listenerVolume(0.0f),
      m_pitch(1.0f),
      m_stream(nullptr),
      m_stem(gmStreamImpl::kInitialStem) {
  auAudioDeviceBase* device = gmSoundSystem3::GetAudioDevice();
  if (gmSoundSystem3::IsWarblixEnabled() && device) {
    m_stream = device->CreateMusicStream(gmStreamImpl::kStreamAttributes);
    if (m_stream) {
      m_stream->ReserveBufferSpace(bufferSize, channels);
      m_stream->ReserveChannels(channels);
    }
  }
  // Objects without a library stream are listed too, so users of the list must expect
  // GetMusicStream to return null.
  gmStreamImpl::StreamList().push_back(this);
}

gmStream::~gmStream() {
  if (LibraryOn()) gmSoundSystem3::GetAudioDevice()->DeleteMusicStream(m_stream);
  std::vector<gmStream*>& streams = gmStreamImpl::StreamList();
  streams.erase(std::remove(streams.begin(), streams.end(), this), streams.end());
}

bool gmStream::LibraryOn() const {
  return m_stream && gmSoundSystem3::IsWarblixEnabled();
}

float gmStream::VolumeOption() const {
  return gmSoundVolume::ForStem(gmSoundVolume::Rule_Stream, m_stem, "");
}

qorString gmStream::StreamFileName(const char* name, bool inLanguageDirectory) {
  qorString fileName = name ? name : "";
  const std::size_t dot = fileName.rfind('.');
  qorString extension = dot == qorString::npos ? qorString() : fileName.substr(dot);
  // Only the copy is lowered, so "Wind.VS" is kept with its own spelling. The cast matters because
  // tolower is undefined for negative char values.
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const bool kept = std::any_of(std::begin(gmStreamImpl::kKeptExtensions), std::end(gmStreamImpl::kKeptExtensions),
                                [&](const char* known) { return extension == known; });
  // The extension is added, not exchanged: "theme.wav" becomes "theme.wav.ms".
  if (!kept) fileName += c_streamExtension;
  if (inLanguageDirectory) fileName = qorString(gmSoundList::c_englishSoundsDirectory) + fileName;
  return fileName;
}

void gmStream::Open(const char* name, bool inLanguageDirectory) {
  const qorString fileName = StreamFileName(name, inLanguageDirectory);
  if (LibraryOn()) m_stream->Open(fileName);
}

void gmStream::Close() {
  if (!LibraryOn()) return;
  m_stream->SetLoudness(0.0f);
  m_emitterVolume = 0.0f;
  m_listenerVolume = 0.0f;
  m_stream->Close();
}

void gmStream::Play() {
  if (LibraryOn()) m_stream->Play();
}

void gmStream::Stop() {
  if (LibraryOn()) m_stream->Stop();
}

void gmStream::SetLooping(bool looping) {
  if (LibraryOn()) m_stream->SetLooping(looping);
}

bool gmStream::IsFinishedPlaying() const {
  // Without a usable stream the answer is true, so code waiting for the end is not held up.
  return LibraryOn() ? m_stream->IsFinishedPlaying() : true;
}

void gmStream::SetListenerVolume(float volume) {
  const float option = VolumeOption();
  // The unscaled volume is stored: 0.5 with an option of 0.8 sends 0.4, while GetListenerVolume
  // still returns 0.5.
  m_listenerVolume = volume;
  if (LibraryOn()) m_stream->SetLoudness(volume * option);
}

void gmStream::SetChannelLoudness(int channel, float loudness, float pan) {
  const float option = VolumeOption();
  if (LibraryOn()) m_stream->SetChannelLoudness(channel, loudness * option, pan);
}

void gmStream::SetPitchBend(float pitch) {
  m_pitch = pitch;
  if (LibraryOn()) m_stream->SetPitchBend(pitch);
}

const std::vector<gmStream*>& gmStream::GetStreamList() {
  // This is the live list, so creating or destroying a stream while iterating over it invalidates
  // the iterators.
  return gmStreamImpl::StreamList();
}
