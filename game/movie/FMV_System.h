// The movie library: the streams open now (one at a time in practice), updated together once a display
// refresh, and the decoder library's start.
#pragma once
#include <list>
#include <string>

class fmvStream;

class fmvSystem {
 public:
  // Bytes of the platform's own data block; the first 8 are cleared at start.
  static constexpr int c_dataBytes = 12;

  static void Startup(bool preload);
  // Deletes every stream still listed, first to last.
  static void Shutdown();
  static bool IsStarted() { return m_SystemIsStarted; }
  // Every listed stream's update, in creation order.
  static void Update();
  // A new platform stream over `file`, appended to the list; null (one debug line) for a name that leaves the
  // data root. A missing or bad file, a second stream and other kinds than ".pss" and ".m2v" are fatal.
  static fmvStream* CreateStream(const std::string& file, float frameRate, float volume, int ringBufferSize,
                                 int audioStream);
  // Takes the stream off the list when it is there, and deletes it in any case.
  static void DeleteStream(fmvStream* stream);
  static const std::list<fmvStream*>& GetStreams() { return m_Streams; }

 private:
  static std::list<fmvStream*> m_Streams;
  static bool m_SystemIsStarted;
  static unsigned char* m_Data;
  static bool s_decoderInitialised;
};
