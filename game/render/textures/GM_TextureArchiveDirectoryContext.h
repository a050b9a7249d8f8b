// Sets the texture archive's model-texture directory for its lifetime and puts the old one back after.
#pragma once
#include "foundation/support/QOR_String.h"

class gmTextureArchiveDirectoryContext {
 public:
  explicit gmTextureArchiveDirectoryContext(const qorString& directory);
  ~gmTextureArchiveDirectoryContext();
  gmTextureArchiveDirectoryContext(const gmTextureArchiveDirectoryContext&) = delete;
  gmTextureArchiveDirectoryContext& operator=(const gmTextureArchiveDirectoryContext&) = delete;

 private:
  qorString m_saved;
};
