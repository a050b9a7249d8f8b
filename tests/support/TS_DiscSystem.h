// The disc reader's surroundings for a test: the engine heap (memory below 4 GiB, as the reader's 32-bit
// packet fields need), a data root holding the IOP folder's placeholder modules, an image in the drive and
// the started reader. The heap starts once per process, so run such tests in a child process
// (testsupport::RunInChildProcess) or a death test.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A placeholder module file: the line that names its host module, padded with filler to `size` bytes.
std::string tsModuleImage(const std::string& name, std::size_t size = 64);

// Starts the engine heap (once per process).
void tsStartEngineHeap();

// Engine memory for a test object whose address must fit in 32 bits.
void* tsAllocateLow(std::size_t size);

class tsDiscSystem {
 public:
  // Resets the platform, starts the heap, and lays out a fresh data root with its IOP folder. The folder
  // belongs to the test process and outlives children that end without cleaning up.
  tsDiscSystem();
  ~tsDiscSystem();
  tsDiscSystem(const tsDiscSystem&) = delete;
  tsDiscSystem& operator=(const tsDiscSystem&) = delete;

  // Writes a file below the data root, creating its folders; `name` uses "/".
  void Write(const std::string& name, const std::string& content) const;
  const std::string& Folder() const;

  // Puts `image` in the drive (the bytes are kept here).
  void Insert(std::vector<std::uint8_t> image);
  // Reboots the IOP, starts the module manager and the disc reader; final media builds the database.
  void StartReader(bool finalMedia = true);

 private:
  std::vector<std::uint8_t> m_image;
};
