/*
 * Holds the look of a mesh element and moves it to the render device or through a serialiser. A
 * new texture or material goes through UpdatePixelBlend, which rewrites the pixel blend inside the
 * packed state group while g_autoSurfaceBlend is on, so a blend set by hand can be replaced by a
 * later change. Serialise runs one sequence for reading and writing, with later fields guarded by
 * the block's version. Textures are stored by name, so the texture archive must exist before a
 * surface is read if its textures are to be found.
 */
#include "graphics/scene/GX_SurfaceProperties.h"

#include "files/PK_Serialiser.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_RenderStateManager.h"
#include "graphics/device/GX_Texture.h"
#include "graphics/device/GX_TextureArchive.h"
#include "graphics/scene/GX_Serialise.h"
#include "graphics/scene/GX_ValidationUtility.h"

namespace {

constexpr const char* kSurfaceBlock = "SurfaceProperties";
// What each version added: texture 1's name (2), group 1 (3), the attribute word (4), a versioned material
// block (5).
constexpr int kVersionTexture1 = 2;
constexpr int kVersionGroup1 = 3;
constexpr int kVersionAttributes = 4;
constexpr int kVersionMaterialVersion = 5;

gxTexture* FindSurfaceTexture(const qorString& name) {
  if (name.empty()) return nullptr;
  gxTextureArchive* archive = gxTextureArchive::GetInstance();
  return archive ? archive->GetTexture(name.c_str()) : nullptr;
}

}  // namespace

bool g_autoSurfaceBlend = true;
bool g_gxSurfaceProperties_ignoreTexturesOnLoading = false;

void gxMaterial::Validate() const {
  gxValidationUtility::ValidateFraction(GetOpacity(), "material opacity");
  gxColor opaqueDiffuse = diffuse;
  // Opacity has its own check above, so the copy's alpha is set to 1 and only red, green and blue
  // can be out of range here.
  opaqueDiffuse.a = 1.0f;
  gxValidationUtility::ValidateColor(opaqueDiffuse, "material diffuse");
  gxValidationUtility::ValidateColor(specular, "material specular");
  gxValidationUtility::ValidateColor(ambient, "material ambient");
}

gxSurfaceProperties::gxSurfaceProperties()
    : m_texture{nullptr, nullptr},
      m_renderStateGroup{gxRenderStateManager::s_defaultRenderState, gxRenderStateManager::s_defaultRenderState},
      m_attributes(0),
      m_material(gxMaterialDefault) {}

gxSurfaceProperties& gxSurfaceProperties::operator=(const gxSurfaceProperties& other) {
  if (this == &other) return *this;
  m_texture[0] = other.m_texture[0];
  m_texture[1] = other.m_texture[1];
  m_renderStateGroup[0] = other.m_renderStateGroup[0];
  m_renderStateGroup[1] = other.m_renderStateGroup[1];
  m_attributes = other.m_attributes;
  m_material = other.m_material;
  return *this;
}

void gxSurfaceProperties::UpdatePixelBlend(int stage) {
  if (!g_autoSurfaceBlend) return;
  // Only the low five bits of the default blend are passed on: 0x25 would become 0x05.
  m_renderStateGroup[stage].SetPixelBlend(gxRenderStateManager::GetDefaultPixelBlend(m_texture[stage], &m_material) &
                                          0x1F);
}

void gxSurfaceProperties::SetTexture(int stage, gxTexture* texture) {
  m_texture[stage] = texture;
  UpdatePixelBlend(stage);
}

void gxSurfaceProperties::SetMaterial(const gxMaterial& material) {
  m_material.ambient = material.ambient;
  m_material.diffuse = material.diffuse;
  m_material.specular = material.specular;
  m_material.specularPower = material.specularPower;
  m_material.name = material.name;
  // Only stage 0 follows the material; stage 1's blend is left as it was.
  UpdatePixelBlend(0);
}

void gxSurfaceProperties::SetAttribute(unsigned int attribute, bool on) {
  m_attributes = on ? (m_attributes | attribute) : (m_attributes & ~attribute);
}

void gxSurfaceProperties::Apply() const {
  gxRenderDeviceBase& device = gxInternal_GetRenderDevice("gxSurfaceProperties::Apply");
  device.SetTexture(0, m_texture[0]);
  device.SetTexture(1, m_texture[1]);
  gxRenderStateManager::ApplyStateGroup(m_renderStateGroup[0], 0);
  if (m_attributes & kAttributeSecondGroup) gxRenderStateManager::ApplyStateGroup(m_renderStateGroup[1], 1);
}

void gxSurfaceProperties::Apply(gxMeshElement&) const {
  Apply();
}

void gxSurfaceProperties::Serialise(pkSerialiser& s) {
  s.BeginBlock(kSurfaceBlock, nullptr);
  const int version = gxSerialiseVersion(s, kVersion, kVersionAtMost);
  qorString names[2];
  for (int stage = 0; stage < 2; ++stage) {
    if (m_texture[stage] != nullptr) names[stage] = m_texture[stage]->GetName();
  }
  s.TextFormatting("Texture\t");
  s.StringData(names[0]);
  s.TextNewLine();
  if (version >= kVersionTexture1) {
    s.TextFormatting("Texture1\t");
    s.StringData(names[1]);
    s.TextNewLine();
  }
  if (s.Input()) {
    // The names were still taken from the stream, so the fields after them line up; clearing them
    // only makes both lookups give null.
    if (g_gxSurfaceProperties_ignoreTexturesOnLoading) {
      names[0].clear();
      names[1].clear();
    }
    m_texture[0] = FindSurfaceTexture(names[0]);
    m_texture[1] = FindSurfaceTexture(names[1]);
  }
  // g_materialHasVersion is shared, so it is raised only around this material and then put back;
  // below version 5 it keeps the value it had on entry.
  const bool savedMaterialHasVersion = g_materialHasVersion;
  if (version >= kVersionMaterialVersion) g_materialHasVersion = true;
  gxMaterial material = m_material;
  gxSerialise(s, material);
  m_material = material;
  g_materialHasVersion = savedMaterialHasVersion;
  // The blend is derived before group 0 is serialised, so with g_autoSurfaceBlend on a written
  // group carries the derived blend.
  UpdatePixelBlend(0);
  m_renderStateGroup[0].Serialise(s);
  // A version 2 block holds neither group 1 nor the attribute word, so both keep their present
  // values when it is read.
  if (version >= kVersionGroup1) m_renderStateGroup[1].Serialise(s);
  if (version >= kVersionAttributes) gxSerialiseUnsignedInt(s, m_attributes, "attributes");
  s.EndBlock(pkSerialiser::c_defaultComment);
}
