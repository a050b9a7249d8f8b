// A small pool of threads that draw the horizontal bands of one primitive beside the calling thread. Each band
// owns its rows; whichever thread draws a band, the call returns only when every band is done, so primitives
// keep their order and the picture is the one a single thread draws.
#pragma once

namespace platform::gs {

class GS_BandWorkers {
 public:
  using Job = void (*)(void* context, int band);

  // The pool, started on first use.
  static GS_BandWorkers& Instance();

  // Threads that can draw at once, the caller included (1: no helpers).
  int Threads() const;

  // Runs job(context, band) once for each band 0 … bands - 1, on the caller and any helper that is free.
  void Run(int bands, Job job, void* context);

  // Draws with at most `threads` threads (1: everything on the caller); tests compare the two.
  void Limit(int threads);

 private:
  GS_BandWorkers();
  struct Shared;
  Shared* shared_;
};

}  // namespace platform::gs
