// A data directory pushed for the time of a load: the constructor pushes it onto the file layer's directory
// stack, the destructor pops it. Platform-specific contexts read from the platform's own sub-directory.
#pragma once
#include "foundation/support/QOR_String.h"

class utDirectoryContext {
 public:
  // Context 2 holds platform-specific data (the front end's); context 4 is an episode's data directory.
  enum Context {
    Context_0 = 0,
    Context_1 = 1,
    Context_Platform = 2,
    Context_3 = 3,
    Context_Episode = 4,
    Context_Count = 5,
  };

  static constexpr const char* s_platformSubDir = "PS2/";

  // Pushes ResolveDirectory(context, directory). A directory that leaves the data root stops the program.
  utDirectoryContext(Context context, const qorString& directory);
  ~utDirectoryContext();
  utDirectoryContext(const utDirectoryContext&) = delete;
  utDirectoryContext& operator=(const utDirectoryContext&) = delete;

  // The directory, with the platform sub-directory appended for a platform-specific context.
  static qorString ResolveDirectory(Context context, const qorString& directory);
  static bool IsPlatformSpecific(Context context) { return context == Context_Platform; }

  // A directory read from data under `key` ("levelDirectory", "DirectoryName"): returned as it is when it
  // stays below the data root (against the current directory); otherwise the program stops with a report
  // that names the key.
  static const qorString& ConfineDataDirectory(const char* key, const qorString& directory);
};
