// A small pool of threads that draw bands of rows beside the calling thread (the one that drives the synthesiser;
// jobs come from it alone). Each band owns its rows; whichever thread draws a band, a job is done only when every
// band is, so primitives keep their order and the picture is the one a single thread draws.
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

  // The same in two halves: Start hands the bands to the helpers and returns (with no helpers it runs them all
  // first); Wait takes the bands still left on the caller and returns when every band is done. Between the two the
  // caller may do work of its own that touches nothing the job touches; a Start waits for the job before it.
  void Start(int bands, Job job, void* context);
  void Wait();
  // True while bands of the job started last are still being drawn (Wait would have to wait).
  bool Busy() const;

  // Draws with at most `threads` threads (1: everything on the caller); tests compare the two.
  void Limit(int threads);

 private:
  GS_BandWorkers();
  struct Shared;
  Shared* shared_;
};

}  // namespace platform::gs
