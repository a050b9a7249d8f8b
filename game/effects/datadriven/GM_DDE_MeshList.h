// The meshes of the object an effect is placed on that mesh constants may name. Least form: named proxies,
// found by name without regard to case; the mesh render behaviour fills them.
#pragma once
#include <memory>
#include <string>
#include <vector>

class gmDDE_MeshProxy {
 public:
  explicit gmDDE_MeshProxy(std::string name) : m_name(std::move(name)) {}
  const char* GetName() const { return m_name.c_str(); }

 private:
  std::string m_name;
};

class gmDDE_MeshList {
 public:
  void Add(const std::string& name) { m_meshes.push_back(std::make_unique<gmDDE_MeshProxy>(name)); }
  // The first proxy of that name without regard to case, or null.
  gmDDE_MeshProxy* Find(const char* name) const;
  int GetCount() const { return static_cast<int>(m_meshes.size()); }

 private:
  std::vector<std::unique_ptr<gmDDE_MeshProxy>> m_meshes;
};
