/*
 * Forwards description and shader block requests to a list of per-key geometry sets, holding one
 * reference on each non-null set from construction to destruction.
 */
#include "graphics/scene/GX_GeometrySetTweenProxy.h"

#include "graphics/scene/GX_GeometryDescription.h"

gxGeometrySetTweenProxy::gxGeometrySetTweenProxy(int keyCount, gxGeometrySet* const* keySets)
    : m_keySets(keySets, keySets + keyCount) {
  for (gxGeometrySet* set : m_keySets) {
    if (set) set->AddReference();
  }
  // Key 0 speaks for all keys; without it the count stays 0 and the base defaults remain.
  if (keyCount > 0 && m_keySets[0]) {
    m_vertexCount = m_keySets[0]->GetVertexCount();
    SetVertexFormat(m_keySets[0]->GetVertexFormat());
    SetVertexAttributeGroup(m_keySets[0]->GetVertexAttributeGroup());
  }
}

gxGeometrySetTweenProxy::~gxGeometrySetTweenProxy() {
  for (gxGeometrySet* set : m_keySets) {
    if (set) set->Release();
  }
}

void gxGeometrySetTweenProxy::GetDescription(gxGeometryDescription& description) {
  if (!m_keySets.empty() && m_keySets[0]) {
    m_keySets[0]->GetDescription(description);
  } else {
    // Without a key-0 set the caller still gets defined values, both words 0.
    gxGeometryDescriptionReset(description);
  }
}

void gxGeometrySetTweenProxy::SetShaderBlock(unsigned int block) {
  for (gxGeometrySet* set : m_keySets) {
    if (set) set->SetShaderBlock(block);
  }
}
