// A mesh reference that is only a name: an effect loaded with it asks its owner's mesh data source for the
// mesh of that name. The name is not owned and must outlive the proxy.
#pragma once
#include "game/effects/datadriven/GM_DDE_MeshProxy.h"

class gmDDE_MeshProxy_NameOnly : public gmDDE_MeshProxy {
 public:
  explicit gmDDE_MeshProxy_NameOnly(const char* name) : m_name(name) {}
  const char* GetName() const override { return m_name; }

 private:
  const char* m_name;
};
