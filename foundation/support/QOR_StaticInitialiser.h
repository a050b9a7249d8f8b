// Start-up work of static objects that must wait for the heap. A static qorStaticInitialiser records a
// start-up and a shutdown function when it is constructed (before main, allocating nothing); the run-time
// start-up runs the start-up functions in the order recorded once the memory manager is up, and the
// run-time shutdown runs the shutdown functions in reverse order before the memory manager stops.
#pragma once

class qorStaticInitialiser {
 public:
  using Function = void (*)();

  // Room in the record; one more is a fatal error.
  static constexpr int kCapacity = 1024;

  // Either function may be null. Recorded after the start-up has run, the start-up function runs at once.
  explicit qorStaticInitialiser(Function startup, Function shutdown = nullptr);

  // Runs the start-up functions not yet run, in the order recorded.
  static void RunInitialisers();
  // Runs the shutdown functions of everything started, last started first.
  static void RunDestructors();

  static int GetCount();
  static int GetStartedCount();
};
