// The IOP module manager: finds IRX files along a stack of search directories, copies each into IOP memory
// and starts it there, loading each resident module only once, with IOP memory reserved around the image so
// that the module finds free memory where it expects it.
#pragma once
#include "foundation/support/QOR_String.h"

class pkFile;

class osIRXManager_PS2 {
 public:
  // Bytes of IOP memory held free below and above a module's image while it loads.
  struct AutomaticSettings {
    int lowReservation;
    int highReservation;
  };

  // The largest piece of a module image moved to the IOP by one transfer.
  static constexpr int kTransferChunkSize = 524288;

  // Start-ups nest: a start-up while the manager runs keeps what it holds (search directories, resident
  // modules) and only the matching last shut-down ends it.
  static void Startup();
  static void Shutdown();

  // Stores the directory with a "/" appended unless it ends in "/" or "\", in front of the others.
  static void PushSearchPath(const qorString& directory);
  static void PopSearchPath();
  // A plain name is tried in each search directory in turn; a name with a device, or that begins with "/",
  // "\" or ".", is opened as it is.
  static bool OpenFile(const qorString& name, pkFile& file);
  // Loads and starts the module unless it is resident already; reservations of 0 and 0 take the module's
  // automatic settings. A module that cannot be opened or read, or that the IOP cannot load, is fatal.
  static void LoadModule(const qorString& name, const qorString& arguments, int lowReservation, int highReservation);

 private:
  friend struct osIRXManager_PS2Testing;
  struct StaticData;
  static StaticData* s_data;
  static int s_startups;
};

void osIRXManager_PS2_Startup();
void osIRXManager_PS2_Shutdown();
