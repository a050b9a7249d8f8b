// How one mesh element looks: its material, up to two textures (not owned: the texture archive's), a packed
// render-state group per texture stage and an attribute word, with the "SurfaceProperties" block.
#pragma once
#include "graphics/device/GX_Material.h"
#include "graphics/device/GX_RenderStatePackedGroup.h"

class gxMeshElement;
class gxTexture;
class pkSerialiser;

class gxSurfaceProperties {
 public:
  // Bits of the attribute word; 0x1, 0x4, 0x8 and 0x10 to 0x200 go on to geometry building.
  static constexpr unsigned int kAttributeSecondGroup = 0x400;
  static constexpr int kVersion = 5;

  // No textures, both groups the render-state manager's default, attributes 0, the default material.
  gxSurfaceProperties();
  gxSurfaceProperties(const gxSurfaceProperties& other) = default;
  gxSurfaceProperties& operator=(const gxSurfaceProperties& other);

  // Stage 0 or 1. With g_autoSurfaceBlend on, the stage's pixel blend follows the texture and material.
  void SetTexture(int stage, gxTexture* texture);
  gxTexture* GetTexture(int stage) const { return m_texture[stage]; }
  // With g_autoSurfaceBlend on, group 0's pixel blend follows texture 0 and the new material.
  void SetMaterial(const gxMaterial& material);
  const gxMaterial& GetMaterial() const { return m_material; }
  void SetAttribute(unsigned int attribute, bool on);
  unsigned int GetAttributes() const { return m_attributes; }
  gxRenderStatePackedGroup& GetRenderStateGroup(int stage) { return m_renderStateGroup[stage]; }
  const gxRenderStatePackedGroup& GetRenderStateGroup(int stage) const { return m_renderStateGroup[stage]; }

  // Both textures to the device, then group 0 (and group 1 with attribute 0x400). The material is the
  // caller's to send.
  void Apply() const;
  void Apply(gxMeshElement& element) const;

  void Serialise(pkSerialiser& s);

 private:
  void UpdatePixelBlend(int stage);

  gxTexture* m_texture[2];
  gxRenderStatePackedGroup m_renderStateGroup[2];
  unsigned int m_attributes;
  gxMaterial m_material;
};

// Same textures, equal groups and exactly equal material colours and power; names and attribute words do
// not count. (With the serialisation functions.)
bool operator==(const gxSurfaceProperties& a, const gxSurfaceProperties& b);

extern bool g_autoSurfaceBlend;
extern bool g_gxSurfaceProperties_ignoreTexturesOnLoading;
