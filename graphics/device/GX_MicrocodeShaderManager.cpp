/*
 * Builds the table of shaders that drawing code looks up by name and ties each one to a VU1
 * program id. InitMicrocodeManager registers the three fixed-id programs, then walks
 * kEngineShaders in order: a row's program gets its id first, and the shader made for that row is
 * stored under it. Two programs are then uploaded and their addresses kept in the globals below.
 * The registry is one heap vector holding a reference per shader, and Shutdown gives those
 * references back.
 */
#include "graphics/device/GX_MicrocodeShaderManager.h"

#include "foundation/support/QOR_FatalError.h"
#include "graphics/device/GX_MicroManager.h"
#include "graphics/device/GX_MicrocodeImages.h"
#include "graphics/device/GX_PS2ShaderSources.h"
#include "graphics/device/GX_Shader_AlphaFog.h"
#include "graphics/device/GX_Shader_ConstantMaterial.h"
#include "graphics/device/GX_Shader_ConstantMaterialWithVertexColor.h"
#include "graphics/device/GX_Shader_DualTexture.h"
#include "graphics/device/GX_Shader_DualTextureDualTransform.h"
#include "graphics/device/GX_Shader_DualTransform.h"
#include "graphics/device/GX_Shader_DualTransformSprite.h"
#include "graphics/device/GX_Shader_Grass.h"
#include "graphics/device/GX_Shader_Light.h"
#include "graphics/device/GX_Shader_LightQuadric.h"
#include "graphics/device/GX_Shader_LineClip.h"
#include "graphics/device/GX_Shader_MeshEnvelope.h"
#include "graphics/device/GX_Shader_MeshVertexTween.h"
#include "graphics/device/GX_Shader_ParticlePhysics.h"
#include "graphics/device/GX_Shader_TextureTransform.h"
#include "graphics/device/GX_Shader_TransformClip.h"
#include "graphics/device/GX_Shader_TransformSprite.h"
#include "platform/ee/EE_Memory.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <typeinfo>
#include <vector>

int rendererMicrocode = 0;
// Zero until InitMicrocodeManager fills it; a zero word is a VIF NOP, so a context load sent
// before then starts no program.
std::uint32_t contextLoadMicrocodeCall = 0;

namespace {

// The name is copied, so the caller's string need not outlive the registration. The pointer
// carries the reference taken in RegisterShaderInstance.
struct Entry {
  std::string standardName;
  gxShader* shader;
};

// Null before Startup and after Shutdown; the registry functions test for it, so lookups and
// counts are valid in both states.
std::vector<Entry>* s_entries = nullptr;
gxShaderMaker s_instanceGroupMaker = nullptr;

// Program ids the engine fixes.
constexpr int kRendererProgramId = 4;
constexpr int kTransformClipProgramId = 3;
constexpr int kContextLoadProgramId = 1;
// The micro-memory address goes in the low bits: an upload at 0x40 gives the word 0x14000040.
constexpr std::uint32_t kVifMscal = 0x14000000;
// The instance-group shader's context when its class is not linked in.
constexpr int kInstanceGroupContextSize = 30;

// Gives constructors of different classes one function type, so the table can hold them and
// nothing is built until its row is reached.
template <class T>
gxShader* Make() {
  return new T;
}

// The maker is consulted when the table row is built, so one set after InitMicrocodeManager does
// not change the shader already registered.
gxShader* MakeInstanceGroup() {
  if (s_instanceGroupMaker != nullptr) return s_instanceGroupMaker();
  auto* shader = new gxShader;
  shader->SetContextSize(kInstanceGroupContextSize);
  return shader;
}

struct EngineShader {
  const char* standardName;
  gxShader* (*make)();
  const char* program;
};

// In registration order.
const EngineShader kEngineShaders[] = {
    {"DefaultLighting", Make<gxShader_Light>, "gxShaderAssembly_LightDiffuse"},
    {"DiffuseLightingQuadric", Make<gxShader_LightQuadric>, "gxShaderAssembly_LightQuadric"},
    {"ShaderConstantMaterialWithVertexColor", Make<gxShader_ConstantMaterialWithVertexColor>,
     "gxShaderAssembly_MaterialAndVertex"},
    {"ShaderInstanceGroup", MakeInstanceGroup, "gxShaderAssembly_InstanceGroup"},
    {"ShaderTransformSprite", Make<gxShader_TransformSprite>, "gxShaderAssembly_TransformSprite"},
    {"ShaderDualTransformSprite", Make<gxShader_DualTransformSprite>, "gxShaderAssembly_DualTransformSprite"},
    {"ShaderParticlePhysics", Make<gxShader_ParticlePhysics>, "gxShaderAssembly_ParticlePhysics"},
    {"ShaderConstantMaterial", Make<gxShader_ConstantMaterial>, "gxShaderAssembly_ConstantMaterial"},
    {"ShaderMeshEnvelope", Make<gxShader_MeshEnvelope>, "gxShaderAssembly_MeshEnvelope"},
    {"ShaderMeshVertexTween", Make<gxShader_MeshVertexTween>, "gxShaderAssembly_MeshVertexTween"},
    {"TextureTransform", Make<gxShader_TextureTransform>, "gxShaderAssembly_TextureTransform"},
    {"ShaderAlphaFog", Make<gxShader_AlphaFog>, "gxShaderAssembly_AlphaFog"},
    {"ShaderDualTexture", Make<gxShader_DualTexture>, "gxShaderAssembly_DualTexture"},
    {"ShaderLineClip", Make<gxShader_LineClip>, "gxShaderAssembly_LineClip"},
    {"ShaderDualTransform", Make<gxShader_DualTransform>, "gxShaderAssembly_DualTransform"},
    {"ShaderDualTextureDualTransform", Make<gxShader_DualTextureDualTransform>,
     "gxShaderAssembly_DualTextureDualTransform"},
    {"ShaderGrass", Make<gxShader_Grass>, "gxShaderAssembly_Grass"},
};

// A table row naming an absent image is fatal at start-up; the name is printed first because the
// fatal error itself carries no text.
const gxPS2_MicrocodeImage& Image(const char* program) {
  const gxPS2_MicrocodeImage* image = gxPS2_FindMicrocodeImage(program);
  if (image == nullptr) {
    qorPlatformOutputDebugString(
        qorInternal::FormatDebugString("InitMicrocodeManager: no program image named %s\n", program));
    qorFatalErrorMinimal();
  }
  return *image;
}

// The program's id in the micro manager, registered under `id` (or a fresh one when -1) the first time.
int RegisterProgram(const char* program, int id) {
  const gxPS2_MicrocodeImage& image = Image(program);
  const std::uint32_t source = platform::ee::BusAddress(image.image);
  const int known = vu1MicroManager->GetIDForEntryPoint(source);
  // The image's bus address is the key, so rows naming the same image share one id. A known
  // program keeps its first id even when another is asked for: asking for 4 when it is held as 7
  // returns 7.
  if (known != -1) return known;
  if (id == -1) id = vu1MicroManager->GetUniqueID();
  vu1MicroManager->Register(source, image.sizeQW, id, 0, image.name);
  return id;
}

std::string ClassName(const gxShader& shader) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(typeid(shader).name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled != nullptr ? demangled : typeid(shader).name();
  // The demangler allocates its result with malloc, so the text is copied into the string before
  // this free. On failure the mangled name is used, and freeing null does nothing.
  std::free(demangled);
  return name;
}

}  // namespace

void gxxMicrocodeShaderManager::Startup() {
  if (s_entries == nullptr) s_entries = new std::vector<Entry>;
  s_entries->reserve(kReservedEntries);
}

// Takes over the shader: the caller must not use its pointer afterwards without a fresh lookup,
// since a taken name means the object is gone.
void gxxMicrocodeShaderManager::RegisterShaderInstance(const char* standardName, gxShader* shader, int programId) {
  if (s_entries == nullptr) Startup();
  if (FindShaderByStandardName(standardName) != nullptr) {
    delete shader;
    return;
  }
  if (shader == nullptr) return;
  // Sixteen bytes hold any int in brackets. Id 7 gives "(07)" and 123 gives "(123)", as the width
  // is a minimum.
  char id[16];
  std::snprintf(id, sizeof id, "(%02d)", programId);
  shader->SetName((ClassName(*shader) + id).c_str());
  shader->SetID(programId);
  shader->SetProgramAddress(0);
  shader->AddReference();
  s_entries->push_back({standardName, shader});
}

gxShader* gxxMicrocodeShaderManager::FindShaderByStandardName(const char* standardName) {
  if (s_entries == nullptr || standardName == nullptr) return nullptr;
  for (const Entry& entry : *s_entries) {
    // Compares characters, not pointers. At most one entry can match because registration refuses
    // a repeated name.
    if (entry.standardName == standardName) return entry.shader;
  }
  return nullptr;
}

int gxxMicrocodeShaderManager::GetShaderCount() {
  return s_entries == nullptr ? 0 : static_cast<int>(s_entries->size());
}

void gxxMicrocodeShaderManager::Shutdown() {
  if (s_entries == nullptr) return;
  for (Entry& entry : *s_entries) entry.shader->Release();
  delete s_entries;
  s_entries = nullptr;
}

// Passing null brings back the plain shader for later calls of InitMicrocodeManager.
void gxPS2Internal_SetInstanceGroupShaderMaker(gxShaderMaker maker) {
  s_instanceGroupMaker = maker;
}

void InitMicrocodeManager() {
  gxxMicrocodeShaderManager::Startup();
  // A repeated call starts with an empty micro manager, but the registry keeps its earlier shaders
  // and the newly made ones are deleted as duplicates.
  delete vu1MicroManager;
  vu1MicroManager = new gxMicroManager;
  RegisterProgram("gxShaderAssembly_ShaderManager", kRendererProgramId);
  RegisterProgram("gxShaderAssembly_TransformClip_PCT", kTransformClipProgramId);
  RegisterProgram("gxShaderAssembly_TransformClip_PCT_LoadContext", kContextLoadProgramId);
  for (const EngineShader& row : kEngineShaders) {
    const int id = RegisterProgram(row.program, -1);
    gxxMicrocodeShaderManager::RegisterShaderInstance(row.standardName, row.make(), id);
  }
  // Uploads go by id, so they come after the registrations that tie those ids to images.
  rendererMicrocode = vu1MicroManager->Upload(kRendererProgramId);
  contextLoadMicrocodeCall = kVifMscal | static_cast<std::uint32_t>(vu1MicroManager->Upload(kContextLoadProgramId));
  gxxMicrocodeShaderManager::RegisterShaderInstance("DefaultTransformClip", new gxShader_TransformClip,
                                                    kTransformClipProgramId);
  g_transformStateSource_clipStatus.MarkChanged();
  g_clipStatus = 0;
}
