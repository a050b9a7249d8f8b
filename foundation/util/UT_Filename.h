// A path split into its drive ("C:"), directory (up to and with the last slash or backslash), name (up to
// the first dot) and extension (from that dot on). Each part is a zero-terminated field of 256 bytes;
// a longer part is cut to the field's 255 characters.
#pragma once

class utFilename {
 public:
  static constexpr int kFieldSize = 256;

  explicit utFilename(const char* path);

  const char* GetDrive() const { return m_drive; }
  const char* GetDirectory() const { return m_directory; }
  const char* GetName() const { return m_name; }
  const char* GetExtension() const { return m_extension; }

 private:
  char m_drive[kFieldSize];
  char m_directory[kFieldSize];
  char m_name[kFieldSize];
  char m_extension[kFieldSize];
};
