// Where the sound driver finds its files: the zip archives the EE opened (stored members only), then the
// IOP's file system below the data root the EE gave, on "cdrom0:" when the program runs from final media
// and "host0:" otherwise. Names that climb out of the root ("..") or are absolute are refused.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::iop::sound {

// A file or stored archive member, open for reads at offsets.
class SoundFile {
 public:
  SoundFile(int descriptor, std::uint32_t base, std::uint32_t size, std::string name);
  ~SoundFile();
  SoundFile(const SoundFile&) = delete;
  SoundFile& operator=(const SoundFile&) = delete;

  std::uint32_t Size() const { return m_size; }
  const std::string& Name() const { return m_name; }
  // Reads `bytes` at `offset`; false when they are not all there.
  bool ReadAt(std::uint32_t offset, void* buffer, std::uint32_t bytes);
  // The whole file (empty when a read fails).
  std::vector<std::uint8_t> ReadAll();

 private:
  int m_descriptor;
  std::uint32_t m_base;
  std::uint32_t m_size;
  std::string m_name;
};

class SoundFiles {
 public:
  struct Member {
    std::string name;  // lower case, '/' separated
    std::uint32_t offset;
    std::uint32_t size;
  };
  struct Archive {
    std::string name;
    std::string path;  // the device path it was opened from
    std::vector<Member> members;
  };

  void SetRoot(const std::string& root) { m_root = root; }
  void SetFinalMedia(bool finalMedia) { m_finalMedia = finalMedia; }

  // Opens the archive `name` (found below the root): a damaged directory or a compressed member is a
  // fault; an archive that is not there is reported on the debug output and left out.
  void OpenArchive(const std::string& name);
  void CloseArchive(const std::string& name);
  const std::vector<Archive>& Archives() const { return m_archives; }

  // The named file, archives first (the last opened first), or null when there is none. A refused name is
  // a fault.
  std::unique_ptr<SoundFile> Open(const std::string& name);

  // Reads a zip directory from `file` (a fault names the archive and the offset that failed).
  static std::vector<Member> ReadDirectory(SoundFile& file);

  void Reset();

 private:
  std::string DevicePath(const std::string& name) const;

  std::string m_root;
  bool m_finalMedia = false;
  std::vector<Archive> m_archives;
};

}  // namespace platform::iop::sound
