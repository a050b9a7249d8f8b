/*
 * Owns the open movie streams through one list: a stream joins it once constructed, is updated
 * through it, and is unlinked before being deleted. Startup must come first, as it initialises the
 * decoder library.
 */
#include "game/movie/FMV_System.h"

#include "files/PK_Directory.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "game/movie/FMV_StreamPS2.h"
#include "platform/ipu/IPU_Mpeg.h"

#include <algorithm>
#include <cstring>

std::list<fmvStream*> fmvSystem::m_Streams;
bool fmvSystem::m_SystemIsStarted = false;
unsigned char* fmvSystem::m_Data = nullptr;
bool fmvSystem::s_decoderInitialised = false;

void fmvSystem::Startup(bool) {
  if (m_Data == nullptr) m_Data = new unsigned char[c_dataBytes];
  std::memset(m_Data, 0, 8);
  // Shutdown leaves this flag set, so a later Startup allocates the data block again but skips
  // sceMpegInit.
  if (!s_decoderInitialised) {
    sceMpegInit();
    s_decoderInitialised = true;
  }
  m_SystemIsStarted = true;
}

void fmvSystem::Shutdown() {
  while (!m_Streams.empty()) {
    fmvStream* stream = m_Streams.front();
    // Unlinked first, so the list holds no dangling pointer while the destructor runs.
    m_Streams.pop_front();
    delete stream;
  }
  delete[] m_Data;
  m_Data = nullptr;
  m_SystemIsStarted = false;
}

void fmvSystem::Update() {
  // A stream's update must not delete that stream: erasing its node would invalidate the loop's
  // iterator.
  for (fmvStream* stream : m_Streams) stream->Update();
}

fmvStream* fmvSystem::CreateStream(const std::string& file, float frameRate, float volume, int ringBufferSize,
                                   int audioStream) {
  // A name that climbs out of the data root is no movie of the disc's.
  if (!pkDirectory::Instance().StaysBelowRoot(qorString(file.c_str()))) {
    qorPlatformOutputDebugString(
        qorInternal::FormatDebugString("fmvSystem: the movie %s lies outside the data root\n", file.c_str()));
    return nullptr;
  }
  fmvStream* stream = new fmvStreamPS2(file, frameRate, volume, ringBufferSize, audioStream);
  m_Streams.push_back(stream);
  return stream;
}

void fmvSystem::DeleteStream(fmvStream* stream) {
  if (stream == nullptr) return;
  const auto found = std::find(m_Streams.begin(), m_Streams.end(), stream);
  // The check is needed because erasing end() is undefined for a stream not listed.
  if (found != m_Streams.end()) m_Streams.erase(found);
  delete stream;
}
