// Points the game texture archive's model-texture folder somewhere else while textures load. It saves the
// folder in force and sets the new one; it puts nothing back itself: its user writes GetSavedDirectory()
// back once its textures are fetched.
#pragma once
#include "foundation/support/QOR_String.h"

class gmTextureArchiveDirectoryContext {
 public:
  explicit gmTextureArchiveDirectoryContext(const char* directory);

  const qorString& GetSavedDirectory() const { return m_savedDirectory; }

 private:
  qorString m_savedDirectory;
};
