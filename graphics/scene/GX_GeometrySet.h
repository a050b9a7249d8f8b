// The render device's compiled, shareable form of a vertex set drawn through a face set. This base holds
// the shader block and vertex format the device fills in; the device's own class does the rest.
#pragma once
#include "graphics/device/GX_GeometryVertexIterator.h"
#include "graphics/device/GX_SharedObject.h"

struct gxGeometryDescription;
class pkSerialiser;

// What geometry building is told: the geometry flags from the surface, then the attribute mask.
struct gxGeometrySetInfo {
  unsigned int flags;
  unsigned int attributeMask;
};

class gxGeometrySet : public gxSharedResource<7> {
 public:
  // No shader block chosen yet.
  static constexpr unsigned int kNoShaderBlock = 0x80000001;

  using VertexIterator = gxGeometryVertexIterator;

  gxGeometrySet() = default;
  ~gxGeometrySet() override;

  virtual void GetDescription(gxGeometryDescription& description) = 0;
  virtual void SetShaderBlock(unsigned int block) { m_shaderBlock = block; }
  virtual VertexIterator begin() { return {}; }
  virtual VertexIterator end() { return {}; }
  virtual VertexIterator GetVertex(int) { return {}; }
  virtual int GetVertexCount() const { return 0; }
  virtual void Serialise(pkSerialiser&) {}

  unsigned int GetShaderBlock() const { return m_shaderBlock; }
  int GetVertexFormat() const { return m_vertexFormat; }
  void SetVertexFormat(int format) { m_vertexFormat = format; }
  unsigned int GetVertexAttributeGroup() const { return m_vertexAttributeGroup; }
  void SetVertexAttributeGroup(unsigned int group) { m_vertexAttributeGroup = group; }
  // Drops one reference: at 0 the set destroys itself; at exactly 1 the device drops its own reference
  // (DeleteGeometrySet).
  void Release();

 private:
  unsigned int m_shaderBlock = kNoShaderBlock;
  int m_vertexFormat = 0;
  unsigned int m_vertexAttributeGroup = 0;
};

// The device's geometry set from the "GeometrySet" block at the serialiser's position (reference count 1),
// or null, the block skipped, from a device that keeps none.
gxGeometrySet* gxInternal_CreateGeometrySetFromSerialiser(pkSerialiser& s);
