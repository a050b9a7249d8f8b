// The disc's directory database: built once from the ISO-9660 file system through the disc reader, it maps
// a path to a file's first sector and size with one table walk per component and no disc access.
#pragma once
#include <cstdint>

// A directory: its files and subdirectories are consecutive entries of the two tables.
struct pkCDDirectoryEntry {
  std::uint16_t firstFile;
  std::uint16_t firstSubdirectory;
  std::uint8_t fileCount;
  std::uint8_t subdirectoryCount;
  char name[10];  // up to 9 characters and a 0 byte
};

struct pkCDFileEntry {
  std::uint32_t sector;
  std::uint32_t size;
  char name[12];  // without the ";1" version; 0-terminated when shorter than 12
};

static_assert(sizeof(pkCDDirectoryEntry) == 16, "16 bytes per directory");
static_assert(sizeof(pkCDFileEntry) == 20, "20 bytes per file");

// Builds the database (nothing without a disc). A name longer than its field, more than 255 files or
// subdirectories in one directory, and a damaged file system are fatal.
void pkCDReader_InitialiseSearchFile();
// `path`: a device, then components separated by "/" or "\"; the last may carry ";1".
bool pkCDReader_SearchFile(const char* path, int* sector, int* size);

// What the database holds (tests, fuzzing).
int pkCDReader_GetDirectoryCount();
int pkCDReader_GetFileCount();
const pkCDDirectoryEntry* pkCDReader_GetDirectory(int index);
const pkCDFileEntry* pkCDReader_GetFile(int index);
// Frees the database so that it can be built again (tests, fuzzing).
void pkCDReader_ReleaseSearchFile();
