// Loading the sound driver module onto the IOP and bringing it up: version check, start-up and options.
// The device holds one for its life; it also owns the life of the RPC client and the SIF handlers.
#pragma once

// The program loads the driver itself (true).
extern bool g_loadIRX;
// The driver's HEAPSIZE argument: 570 at program start; the shell sets 448 before loading it.
extern int g_au3IopHeapSize;
// The module's load sequence has run.
extern bool g_isIrxLoaded;
extern bool g_auUseModHSyn;

// Loads the driver module `name` with "RETAIL=1;HEAPSIZE=<g_au3IopHeapSize>;", searched first in `path`
// when one is given. When the program does not load the driver itself, only raises the RPC time-out.
void auLoadWarblixIRX(const char* name, const char* path);

// Writes the version as major.minor.release.build, "%d.%d.%02d.%04d" (0x3115009B gives "3.1.21.0155");
// `out` holds 32 bytes.
void auIopVersionToString(char* out, unsigned int version);

// The argument string auLoadWarblixIRX passes with the current heap size.
void auFormatWarblixArguments(char* out, int size);

class auIopModule {
 public:
  // Runs the load sequence once per program, then starts the SIF handlers and the RPC client.
  auIopModule();
  ~auIopModule();
  auIopModule(const auIopModule&) = delete;
  auIopModule& operator=(const auIopModule&) = delete;

  static void LoadModule();
  // Version check (a driver older than 3.1.21.0155 is fatal), driver start-up, options.
  static void Startup();
  // Sends the driver's shut-down command and waits for it.
  static void Shutdown();

  // The version the driver reported at start-up (0 before).
  static unsigned int GetDriverVersion();
};
