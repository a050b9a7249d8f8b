// Builds small ISO-9660 images in memory for the disc tests and the fuzz target (header only): the primary
// volume descriptor, its terminator, a path table, the directories and the files, with level-1 style names
// given as they are.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

// Collects files and directories in a tree of nodes, then lays the tree out as a disc image.
// AddFile and AddDirectory only grow the tree; Build sizes the directories, gives out sectors to
// directories and then to files, and writes the bytes. The order matters, since a directory record
// holds the sector and size of what it points to. SectorOf answers from the map that the last
// Build filled.
class tsIsoImage {
 public:
  // `path` uses "/" between components; directories on the way are made. File names get ";1" on the disc.
  void AddFile(const std::string& path, std::vector<std::uint8_t> data);
  void AddDirectory(const std::string& path);

  std::vector<std::uint8_t> Build();

  // After Build: where a file (path as given to AddFile) landed.
  std::uint32_t SectorOf(const std::string& path) const;

  static constexpr std::uint32_t kSectorSize = 2048;
  // Sectors 16 to 18 hold the volume descriptor, its terminator and the path table; sector 19
  // stays zero, and directories start here.
  static constexpr std::uint32_t kRootSector = 20;

  // Byte offsets of the volume descriptor's root record fields, for tests that damage them.
  static constexpr std::size_t kRootExtentOffset = 16 * kSectorSize + 158;
  // The root record starts at byte 156 of the descriptor and keeps its size 10 bytes in, hence
  // 166.
  static constexpr std::size_t kRootSizeOffset = 16 * kSectorSize + 166;

  // Deterministic contents for a file of `size` bytes (seeded by `seed`).
  static std::vector<std::uint8_t> Pattern(std::size_t size, std::uint32_t seed);

 private:
  // A file uses `data` and a directory uses `children`; `sector` and `size` hold nothing useful
  // until Build sets them. The map keeps children sorted by name, so the layout does not depend on
  // the order in which they were added.
  struct Node {
    bool directory = false;
    std::vector<std::uint8_t> data;
    std::map<std::string, Node> children;
    std::uint32_t sector = 0;
    std::uint32_t size = 0;
  };
  Node m_root{true, {}, {}, 0, 0};
  std::map<std::string, std::uint32_t> m_sectors;

  // Returns the node at the path, making the missing ones on the way.
  Node& Walk(const std::string& path, bool lastIsDirectory);
};

// Writes `bytes` to a fresh file under the test temp folder and returns its path.
std::string tsWriteTempFile(const std::string& name, const std::vector<std::uint8_t>& bytes);

namespace tsIsoImageDetail {

// Stores the value little-endian and then big-endian: 0x1234 becomes 34 12 12 34.
inline void IsoPut16Both(std::vector<std::uint8_t>& image, std::size_t at, std::uint16_t value) {
  image[at] = static_cast<std::uint8_t>(value);
  image[at + 1] = static_cast<std::uint8_t>(value >> 8);
  image[at + 2] = static_cast<std::uint8_t>(value >> 8);
  image[at + 3] = static_cast<std::uint8_t>(value);
}

// The same in eight bytes: 2048 (0x800) becomes 00 08 00 00 00 00 08 00.
inline void IsoPut32Both(std::vector<std::uint8_t>& image, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) {
    image[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    image[at + 7 - i] = static_cast<std::uint8_t>(value >> (8 * i));
  }
}

// A record is 33 fixed bytes plus the name, rounded up to an even length: a one-byte name gives
// 34, a two-byte name 35 and so 36.
inline std::size_t IsoRecordLength(std::size_t nameLength) {
  std::size_t length = 33 + nameLength;
  return length + (length & 1);
}

// Writes one directory record at `at`; returns its length.
inline std::size_t IsoPutRecord(std::vector<std::uint8_t>& image, std::size_t at, std::uint32_t sector,
                                std::uint32_t size, bool directory, const std::string& name) {
  std::size_t length = IsoRecordLength(name.size());
  // The length is kept in a single byte, so a stored name, with any ";1", can have at most 221
  // characters.
  image[at] = static_cast<std::uint8_t>(length);
  IsoPut32Both(image, at + 2, sector);
  IsoPut32Both(image, at + 10, size);
  // The year counts from 1900; the time of day stays zero.
  image[at + 18] = 105;  // 2005
  image[at + 19] = 1;
  image[at + 20] = 1;
  image[at + 25] = directory ? 0x02 : 0x00;
  IsoPut16Both(image, at + 28, 1);
  image[at + 32] = static_cast<std::uint8_t>(name.size());
  for (std::size_t i = 0; i < name.size(); ++i) image[at + 33 + i] = static_cast<std::uint8_t>(name[i]);
  return length;
}

}  // namespace tsIsoImageDetail

inline tsIsoImage::Node& tsIsoImage::Walk(const std::string& path, bool lastIsDirectory) {
  Node* node = &m_root;
  std::size_t start = 0;
  // "A/B.DAT" makes directory A, then file B.DAT in it. Empty components are not skipped, so a
  // path should have no leading, doubled or trailing slash.
  while (start <= path.size()) {
    std::size_t slash = path.find('/', start);
    bool last = slash == std::string::npos;
    std::string component = path.substr(start, last ? std::string::npos : slash - start);
    Node& child = node->children[component];
    // This also sets the kind of a node that exists already, so one path must not be used both as
    // a file and as a directory.
    child.directory = last ? lastIsDirectory : true;
    node = &child;
    if (last) break;
    start = slash + 1;
  }
  return *node;
}

inline void tsIsoImage::AddFile(const std::string& path, std::vector<std::uint8_t> data) {
  // Adding the same path again replaces the earlier contents.
  Walk(path, false).data = std::move(data);
}

inline void tsIsoImage::AddDirectory(const std::string& path) {
  Walk(path, true);
}

inline std::vector<std::uint8_t> tsIsoImage::Pattern(std::size_t size, std::uint32_t seed) {
  std::vector<std::uint8_t> bytes(size);
  std::uint32_t state = seed * 2654435761u + 12345u;
  for (std::size_t i = 0; i < size; ++i) {
    state = state * 1664525u + 1013904223u;
    // The top byte is taken because the low bits of such a generator repeat after short periods.
    // `size` does not enter the state, so a shorter pattern is the beginning of a longer one with
    // the same seed.
    bytes[i] = static_cast<std::uint8_t>(state >> 24);
  }
  return bytes;
}

inline std::vector<std::uint8_t> tsIsoImage::Build() {
  m_sectors.clear();
  // Directory sizes: records never cross a sector boundary.
  std::function<void(Node&)> sizeDirectories = [&](Node& directory) {
    std::size_t sectors = 1;
    // Every directory begins with the records for itself and its parent, 34 bytes each.
    std::size_t used = 2 * tsIsoImageDetail::IsoRecordLength(1);
    for (auto& [name, child] : directory.children) {
      std::size_t length = tsIsoImageDetail::IsoRecordLength(child.directory ? name.size() : name.size() + 2);
      // After those 68 bytes, 1980 remain in the first sector: room for 45 files with
      // eight-character names (44 bytes each with ";1"), while a 46th opens a second sector.
      // writeDirectory has to break at the same places, or records would run past the space
      // reserved here.
      if (used + length > kSectorSize) {
        ++sectors;
        used = 0;
      }
      used += length;
      if (child.directory) sizeDirectories(child);
    }
    directory.size = static_cast<std::uint32_t>(sectors * kSectorSize);
  };
  sizeDirectories(m_root);

  std::uint32_t next = kRootSector;
  // A directory is placed before its subdirectories, each taking the whole sectors counted above.
  std::function<void(Node&)> placeDirectories = [&](Node& directory) {
    directory.sector = next;
    next += directory.size / kSectorSize;
    for (auto& [name, child] : directory.children)
      if (child.directory) placeDirectories(child);
  };
  placeDirectories(m_root);
  std::function<void(Node&, const std::string&)> placeFiles = [&](Node& directory, const std::string& prefix) {
    for (auto& [name, child] : directory.children) {
      std::string path = prefix.empty() ? name : prefix + "/" + name;
      if (child.directory) {
        placeFiles(child, path);
        continue;
      }
      child.sector = next;
      child.size = static_cast<std::uint32_t>(child.data.size());
      m_sectors[path] = next;
      // Rounds up to whole sectors, so 2049 bytes take two. An empty file would take none, and the
      // next line gives it one so that its sector is not shared with the following file.
      next += (child.size + kSectorSize - 1) / kSectorSize;
      if (child.size == 0) ++next;
    }
  };
  placeFiles(m_root, "");

  // `next` is now the sector count of the whole image; an empty tree gives 21 sectors. Whatever is
  // not written below stays zero.
  std::vector<std::uint8_t> image(std::size_t{next} * kSectorSize, 0);
  std::size_t pvd = 16 * kSectorSize;
  image[pvd] = 1;
  std::memcpy(&image[pvd + 1], "CD001", 5);
  image[pvd + 6] = 1;
  tsIsoImageDetail::IsoPut32Both(image, pvd + 80, next);
  tsIsoImageDetail::IsoPut16Both(image, pvd + 120, 1);
  tsIsoImageDetail::IsoPut16Both(image, pvd + 124, 1);
  tsIsoImageDetail::IsoPut16Both(image, pvd + 128, static_cast<std::uint16_t>(kSectorSize));
  // Eight fixed bytes, the one-byte root name and a padding byte make 10.
  tsIsoImageDetail::IsoPut32Both(image, pvd + 132, 10);  // a one-entry path table
  image[pvd + 140] = 18;                                 // its little-endian copy's sector
  tsIsoImageDetail::IsoPutRecord(image, pvd + 156, m_root.sector, m_root.size, true, std::string(1, '\0'));
  std::size_t terminator = 17 * kSectorSize;
  image[terminator] = 255;
  std::memcpy(&image[terminator + 1], "CD001", 5);
  image[terminator + 6] = 1;
  std::size_t table = 18 * kSectorSize;
  // The entry has a one-byte name, the root's sector and parent number 1, the root itself. The
  // name byte is the zero already there. Subdirectories are not listed and are reached through the
  // directory records.
  image[table] = 1;
  image[table + 2] = static_cast<std::uint8_t>(m_root.sector);
  image[table + 3] = static_cast<std::uint8_t>(m_root.sector >> 8);
  image[table + 6] = 1;

  std::function<void(const Node&, const Node&)> writeDirectory = [&](const Node& directory, const Node& parent) {
    std::size_t base = std::size_t{directory.sector} * kSectorSize;
    std::size_t at = base;
    at += tsIsoImageDetail::IsoPutRecord(image, at, directory.sector, directory.size, true, std::string(1, '\0'));
    at += tsIsoImageDetail::IsoPutRecord(image, at, parent.sector, parent.size, true, std::string(1, '\1'));
    for (const auto& [name, child] : directory.children) {
      std::string stored = child.directory ? name : name + ";1";
      std::size_t length = tsIsoImageDetail::IsoRecordLength(stored.size());
      // A record that would cross the sector's end moves to the next one: at offset 2040 a 44-byte
      // record skips 8 bytes. The zeros left behind read as a record length of 0, which marks the
      // end of that sector's records.
      if ((at - base) % kSectorSize + length > kSectorSize) at += kSectorSize - (at - base) % kSectorSize;
      at += tsIsoImageDetail::IsoPutRecord(image, at, child.sector, child.size, child.directory, stored);
    }
    for (const auto& [name, child] : directory.children) {
      if (child.directory) {
        writeDirectory(child, directory);
      } else if (!child.data.empty()) {
        std::memcpy(&image[std::size_t{child.sector} * kSectorSize], child.data.data(), child.data.size());
      }
    }
  };
  // The root stands as its own parent.
  writeDirectory(m_root, m_root);
  return image;
}

inline std::uint32_t tsIsoImage::SectorOf(const std::string& path) const {
  auto found = m_sectors.find(path);
  // Directories are not in the map, so asking for one throws, as does any path before Build.
  if (found == m_sectors.end()) throw std::out_of_range(path);
  return found->second;
}

inline std::string tsWriteTempFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  const char* folder = std::getenv("TMPDIR");
  // The process id keeps test programs running side by side from writing the same file. Within one
  // process, a repeated name replaces the earlier file.
  std::string path = std::string(folder && *folder ? folder : "/tmp") + "/" + std::to_string(getpid()) + "." + name;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) throw std::runtime_error("cannot write " + path);
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  return path;
}
