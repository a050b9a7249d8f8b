// The movie player: started and stopped with the modes that show movies, it makes the one stream that may
// exist at a time and advances it.
// Stand-in until the movie player is built (see fmvStream): a stream opens when the disc holds its file.
#pragma once
#include <string>

class fmvStream;

class fmvSystem {
 public:
  static void Startup(bool preload);
  // Deletes a stream still open.
  static void Shutdown();
  static bool IsStarted() { return s_started; }
  // Advances the open stream by one frame.
  static void Update();
  // A new stream over the file, or null (one debug line) when the path leaves the data root or the file is
  // missing. A second stream while one exists is fatal.
  static fmvStream* CreateStream(const std::string& path, float framesPerSecond, float volume, int readBufferBytes,
                                 int flags);
  static void DeleteStream(fmvStream* stream);
  static fmvStream* GetStream() { return s_stream; }

 private:
  static bool s_started;
  static fmvStream* s_stream;
};
