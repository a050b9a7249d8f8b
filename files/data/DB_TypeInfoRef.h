// A reference to a class's run-time type record, ordered by the record's class name so that the same class
// compares equal across program images.
#pragma once
#include <cstring>
#include <typeinfo>

class dbTypeInfoRef {
 public:
  explicit dbTypeInfoRef(const std::type_info& info) : m_info(&info) {}

  const std::type_info& Get() const { return *m_info; }
  bool operator<(const dbTypeInfoRef& other) const { return std::strcmp(m_info->name(), other.m_info->name()) < 0; }
  bool operator==(const dbTypeInfoRef& other) const { return std::strcmp(m_info->name(), other.m_info->name()) == 0; }

 private:
  const std::type_info* m_info;
};
