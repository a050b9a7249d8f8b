// Stands in a tween mesh element's place for the device tween geometry of all its keys: what is asked of the
// element's geometry set (its description, its shader block) goes to the key sets. It holds a reference on
// each key set, so that it stays sound for as long as an element holds it.
#pragma once
#include "graphics/scene/GX_GeometrySet.h"

#include <vector>

class gxGeometrySetTweenProxy : public gxGeometrySet {
 public:
  // One set per key (null where the device made none); vertex count, format and attribute group come from
  // the key-0 set.
  gxGeometrySetTweenProxy(int keyCount, gxGeometrySet* const* keySets);
  ~gxGeometrySetTweenProxy() override;

  // The key-0 set's.
  void GetDescription(gxGeometryDescription& description) override;
  // Passed to every key's set.
  void SetShaderBlock(unsigned int block) override;
  int GetVertexCount() const override { return m_vertexCount; }

  int GetKeyCount() const { return static_cast<int>(m_keySets.size()); }
  gxGeometrySet* GetKeySet(int key) const { return m_keySets[static_cast<std::size_t>(key)]; }

 private:
  std::vector<gxGeometrySet*> m_keySets;
  int m_vertexCount = 0;
};
