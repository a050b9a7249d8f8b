/*
 * Finds a mesh by walking the list, so the earliest of equal names wins.
 */
#include "game/effects/datadriven/GM_DDE_MeshList.h"

#include <strings.h>

gmDDE_MeshProxy* gmDDE_MeshList::Find(const char* name) const {
  for (const auto& mesh : m_meshes)
    if (strcasecmp(mesh->GetName(), name) == 0) return mesh.get();
  return nullptr;
}
