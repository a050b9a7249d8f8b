/*
 * Holds the open movie stream in one static pointer. Creation checks the path and then the file
 * before it fills the pointer, each update steps the stream, and deletion clears the pointer
 * again. Callers get a raw pointer, so a kept one must be dropped after deletion or shutdown.
 */
#include "game/ui/movies/GM_FmvSystem.h"

#include "files/PK_Directory.h"
#include "files/PK_File.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/ui/movies/GM_FmvStream.h"

bool fmvSystem::s_started = false;
fmvStream* fmvSystem::s_stream = nullptr;

void fmvSystem::Startup(bool) {
  s_started = true;
}

void fmvSystem::Shutdown() {
  DeleteStream(s_stream);
  s_started = false;
}

void fmvSystem::Update() {
  if (s_stream != nullptr) s_stream->Advance();
}

fmvStream* fmvSystem::CreateStream(const std::string& path, float framesPerSecond, float volume,
                                   int readBufferBytes, int) {
  if (s_stream != nullptr) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "fmvSystem: a stream for %s while %s is open\n", path.c_str(), s_stream->GetPath().c_str()));
    qorFatalErrorMinimal();
  }
  if (!pkDirectory::Instance().StaysBelowRoot(qorString(path.c_str()))) {
    qorPlatformOutputDebugString(
        qorInternal::FormatDebugString("fmvSystem: the movie %s lies outside the data root\n", path.c_str()));
    return nullptr;
  }
  {
    // The file is opened only to test that it is there; the stream itself is given just the path.
    pkFile file;
    if (!file.Open(path.c_str(), "rb")) {
      qorPlatformOutputDebugString(qorInternal::FormatDebugString("fmvSystem: no movie %s\n", path.c_str()));
      return nullptr;
    }
  }
  s_stream = new fmvStream(path, framesPerSecond, volume, readBufferBytes);
  return s_stream;
}

void fmvSystem::DeleteStream(fmvStream* stream) {
  if (stream == nullptr) return;
  // Cleared before the delete so that Update cannot reach a freed stream and CreateStream may make
  // another.
  if (stream == s_stream) s_stream = nullptr;
  delete stream;
}
