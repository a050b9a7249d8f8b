// The hit-location layout found for one kind of animated model: which of its nodes carry which hit
// locations.
// Stand-in: it keeps only the name it was found by.
#pragma once
#include <string>

class gmHitLocationDatabaseInfo {
 public:
  explicit gmHitLocationDatabaseInfo(const std::string& name) : m_name(name) {}
  const std::string& GetName() const { return m_name; }

 private:
  std::string m_name;
};
