// The meshes of the object an effect is placed on that mesh constants may name: proxies in the order the
// meshes were found, owned by the list, found by name without regard to case.
#pragma once
#include "game/effects/datadriven/GM_DDE_MeshProxy.h"

#include <memory>
#include <vector>

class gmDDE_MeshList {
 public:
  void Add(std::unique_ptr<gmDDE_MeshProxy> proxy) { m_meshes.push_back(std::move(proxy)); }
  // The first proxy of that name without regard to case, or null.
  gmDDE_MeshProxy* Find(const char* name) const;
  int GetCount() const { return static_cast<int>(m_meshes.size()); }
  gmDDE_MeshProxy* Get(int index) const { return m_meshes[static_cast<std::size_t>(index)].get(); }

 private:
  std::vector<std::unique_ptr<gmDDE_MeshProxy>> m_meshes;
};
