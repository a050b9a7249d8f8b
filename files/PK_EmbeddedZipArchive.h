// A zip archive held in a block of memory that stays the caller's; its members are registered like those
// of any other open archive.
#pragma once

class pkZipArchive;

class pkxEmbeddedZipArchive {
 public:
  pkxEmbeddedZipArchive(const void* data, int size);
  ~pkxEmbeddedZipArchive();
  pkxEmbeddedZipArchive(const pkxEmbeddedZipArchive&) = delete;
  pkxEmbeddedZipArchive& operator=(const pkxEmbeddedZipArchive&) = delete;

  pkZipArchive& GetArchive() { return *m_archive; }

 private:
  pkZipArchive* m_archive;
};
