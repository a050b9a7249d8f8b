/*
 * Supplies the defaults and shared helpers that the concrete assignment rules build on. The
 * default tests walk a mesh surface's elements and accept it as soon as one element passes the
 * virtual per-element test, so a rule can narrow its choice by overriding that test alone. The
 * helpers match names, load a shader block and set it on the elements, and fetch effect textures.
 * Those that change the current shader group or the archive's texture class restore it before
 * returning.
 */
#include "game/render/shaders/GM_MaterialAssignment.h"

#include "game/render/shaders/GM_ShaderManager.h"
#include "game/render/textures/GM_TextureArchive.h"
#include "graphics/device/GX_Texture.h"
#include "graphics/scene/GX_GeometrySet.h"
#include "graphics/scene/GX_MeshElement.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/scene/GX_SurfaceProperties.h"

#include <cctype>
#include <cstring>

gmMaterialAssignment::~gmMaterialAssignment() = default;

void gmMaterialAssignment::GatherParameters(dbObject&) {}

// Nodes that are not mesh surfaces are refused. With the base SuitsElement a mesh of one or more
// elements passes, and a mesh with none does not.
bool gmMaterialAssignment::Suits(const gxSceneNode& node, const qorString&) {
  gxMeshSurface* mesh = CastToMeshSurface(node);
  if (mesh == nullptr) return false;
  for (int i = 0; i < mesh->GetElementCount(); ++i)
    if (SuitsElement(mesh->GetElement(i))) return true;
  return false;
}

bool gmMaterialAssignment::AssignedToNode(const gxSceneNode& node) {
  gxMeshSurface* mesh = CastToMeshSurface(node);
  if (mesh == nullptr) return false;
  for (int i = 0; i < mesh->GetElementCount(); ++i)
    if (AssignedToElement(mesh->GetElement(i))) return true;
  return false;
}

unsigned int gmMaterialAssignment::RequiredVertexAttributes() {
  return 0;
}

unsigned int gmMaterialAssignment::RequiredSurfacePropertiesAttributes() {
  return 0;
}

bool gmMaterialAssignment::GeneratesDualTextureCoordinates() {
  return false;
}

unsigned int gmMaterialAssignment::ExtraSceneNodeAttributes() {
  return 0;
}

bool gmMaterialAssignment::SuitsElement(gxMeshElement&) {
  return true;
}

bool gmMaterialAssignment::AssignedToElement(gxMeshElement&) {
  return true;
}

bool gmMaterialAssignment::EqualIgnoringCase(const qorString& a, const qorString& b) {
  if (a.size() != b.size()) return false;
  // The cast to unsigned char is needed because tolower is undefined for negative values other
  // than EOF, which a plain char above 127 can be.
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// Cuts the name to the prefix's length and compares that: "Ice_01" against "ice" compares "Ice"
// and matches. An empty prefix matches every name, so rules that give it another meaning must test
// for it first.
bool gmMaterialAssignment::BeginsWithIgnoringCase(const char* name, const qorString& prefix) {
  const std::size_t length = std::strlen(name);
  if (length < prefix.size()) return false;
  return EqualIgnoringCase(qorString(name, prefix.size()), prefix);
}

gxMeshSurface* gmMaterialAssignment::CastToMeshSurface(const gxSceneNode& node) {
  return dynamic_cast<gxMeshSurface*>(const_cast<gxSceneNode*>(&node));
}

qorString gmMaterialAssignment::ElementTextureName(const gxMeshElement& element) {
  const gxSurfaceProperties* surface = element.GetSurfaceProperties();
  if (surface == nullptr || surface->GetTexture(0) == nullptr) return qorString();
  return surface->GetTexture(0)->GetName();
}

unsigned int gmMaterialAssignment::LoadShaderBlock(int shaderGroup, const char* name) {
  gmShaderManager* shaders = gmShaderManager::GetInstance();
  if (shaders == nullptr) return gmDefaultShaderBlock;
  const auto group = static_cast<gmShaderGroup>(shaderGroup);
  // Noted before the load, which replaces the current group. The block is then looked up while its
  // own group is loaded, before the earlier one returns.
  const gmShaderGroup previous = shaders->GetCurrentShaderGroup();
  shaders->LoadShaderGroup(group);
  const unsigned int block = shaders->GetShaderBlock(group, name);
  // Models loaded after this one compile against the group that was in force.
  if (previous != group && previous != gmShaderGroup_Undefined) shaders->LoadShaderGroup(previous);
  return block;
}

void gmMaterialAssignment::SetShaderBlockOnElements(gxMeshSurface& mesh, unsigned int block) {
  for (int i = 0; i < mesh.GetElementCount(); ++i)
    if (gxGeometrySet* set = mesh.GetElement(i).GetGeometrySet()) set->SetShaderBlock(block);
}

gxTexture* gmMaterialAssignment::GetEffectTexture(const qorString& name) {
  gmTextureArchive* archive = gmTextureArchive::GetInstance();
  if (archive == nullptr) return nullptr;
  // The class is state shared by the whole archive, so it is changed only around this one request
  // and textures fetched later keep the caller's class.
  const int saved = archive->GetClassForNewTextures();
  archive->SetClassForNewTextures(gmTextureArchive::FX);
  gxTexture* texture = archive->GetTexture(name.c_str());
  archive->SetClassForNewTextures(saved);
  return texture;
}
