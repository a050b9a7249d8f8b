/*
 * Cuts a path in one forward walk, each step starting where the last one stopped: the first colon,
 * the last separator after it, then the first dot after that.
 */
#include "foundation/util/UT_Filename.h"

#include <cstring>

namespace {

// Copies `length` characters into a field, cut to what the field holds.
void CopyPart(char (&field)[utFilename::kFieldSize], const char* from, std::size_t length) {
  if (length > utFilename::kFieldSize - 1) length = utFilename::kFieldSize - 1;
  std::memcpy(field, from, length);
  field[length] = '\0';
}

}  // namespace

utFilename::utFilename(const char* path) {
  // Emptied first, so a null path leaves four empty strings.
  m_drive[0] = m_directory[0] = m_name[0] = m_extension[0] = '\0';
  if (path == nullptr) return;
  const char* rest = path;
  if (const char* colon = std::strchr(path, ':')) {
    CopyPart(m_drive, path, static_cast<std::size_t>(colon - path) + 1);
    rest = colon + 1;
  }
  const char* file = rest;
  for (const char* at = rest; *at != '\0'; ++at)
    if (*at == '\\' || *at == '/') file = at + 1;
  CopyPart(m_directory, rest, static_cast<std::size_t>(file - rest));
  // Searching from the file part keeps dots in directories out: "C:\a.b/c.tar.gz" gives "C:",
  // "\a.b/", "c" and ".tar.gz".
  if (const char* dot = std::strchr(file, '.')) {
    CopyPart(m_name, file, static_cast<std::size_t>(dot - file));
    CopyPart(m_extension, dot, std::strlen(dot));
  } else {
    CopyPart(m_name, file, std::strlen(file));
  }
}
