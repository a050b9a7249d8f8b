/*
 * Cuts a name at its first colon, the last slash of either kind behind it and the last dot,
 * leaving each separator with its part so that the getters can join parts by plain concatenation.
 */
#include "files/PK_FilenameParser.h"

void pkFilenameParser::SetFilename(const qorString& name) {
  m_device.clear();
  m_path.clear();
  m_basename.clear();
  m_extension.clear();

  std::size_t pathStart = 0;
  std::size_t colon = name.find(':');
  if (colon != qorString::npos) {
    m_device = name.substr(0, colon + 1);
    pathStart = colon + 1;
  }
  std::size_t lastSeparator = name.find_last_of("/\\");
  std::size_t baseStart = pathStart;
  if (lastSeparator != qorString::npos && lastSeparator >= pathStart) {
    m_path = name.substr(pathStart, lastSeparator + 1 - pathStart);
    baseStart = lastSeparator + 1;
  }
  std::size_t dot = name.rfind('.');
  // Without a dot the base name runs to the end.
  std::size_t baseEnd = name.size();
  if (dot != qorString::npos) {
    m_extension = name.substr(dot);
    baseEnd = dot;
  }
  if (baseEnd > baseStart) m_basename = name.substr(baseStart, baseEnd - baseStart);
}
