// Splits a file name into device ("cdrom0:"), path ("/DIR/"), base name ("FILE") and extension (".ZIP;1").
#pragma once
#include "foundation/support/QOR_String.h"

class pkFilenameParser {
 public:
  pkFilenameParser() = default;
  explicit pkFilenameParser(const qorString& name) { SetFilename(name); }

  void SetFilename(const qorString& name);

  qorString Device() const { return m_device; }
  qorString Path() const { return m_path; }
  qorString Basename() const { return m_basename; }
  qorString Extension() const { return m_extension; }
  qorString Filename() const { return m_basename + m_extension; }
  qorString FullFilename() const { return m_device + m_path + m_basename + m_extension; }

 private:
  qorString m_device;
  qorString m_path;
  qorString m_basename;
  qorString m_extension;
};
