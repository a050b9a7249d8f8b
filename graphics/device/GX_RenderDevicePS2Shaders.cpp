// The console device's shaders: the default shaders taken from the registry, the default group with its
// blocks per vertex format, and the device's shader operations over the shader manager.
#include "graphics/device/GX_MicroManager.h"
#include "graphics/device/GX_MicrocodeShaderManager.h"
#include "graphics/device/GX_RenderDevicePS2.h"
#include "graphics/device/GX_Shader.h"
#include "graphics/device/GX_ShaderGroup.h"
#include "graphics/device/GX_ShaderManager.h"

#include <initializer_list>

// Looks up the device's default shaders by name, gathers them in one shader group and builds the
// shader blocks that drawing uses. InitialiseShaderManagement drives this: the shaders are fetched
// first, then the group is filled and loaded, and after that the blocks are made through the
// manager's active slots and stored in the globals and the group. DeleteShaders releases the
// shaders and detaches the group from the shared pointers before deleting it. The remaining
// methods pass slot, block and group requests on to gxShaderManager.
gxShaderGroup* g_defaultShaderGroup = nullptr;
unsigned int g_shadersForPNT = 0;
unsigned int g_shadersForPCT = 0;
unsigned int g_shadersForRenderPrimitiveSprite = 0;
unsigned int g_shadersForDualPCT = 0;
unsigned int g_shadersForDualPNT = 0;
unsigned int g_shadersForMeshEnvelopePNT = 0;
unsigned int g_shadersForMeshVertexTweenPNT = 0;
unsigned int g_shadersForTrackDualPCTT = 0;
unsigned int g_shadersForTrackDualPNTT = 0;

namespace {

// The device's default shaders, in the order CreateShaders takes them.
enum DefaultShader : int {
  kTransformClip,
  kLight,
  kInstanceGroup,
  kLightQuadric,
  kTransformSprite,
  kDualTransformSprite,
  kParticlePhysics,
  kConstantMaterial,
  kConstantMaterialWithVertexColor,
  kMeshEnvelope,
  kMeshVertexTween,
  kTextureTransform,
  kAlphaFog,
  kLineClip,
  kDualTransform,
  kDualTextureDualTransform,
  kDualTexture,
  kDefaultShaderCount
};

// Indexed by DefaultShader, so each name must stand at the position of its enumerator.
const char* const kDefaultShaderNames[kDefaultShaderCount] = {
    "DefaultTransformClip",
    "DefaultLighting",
    "ShaderInstanceGroup",
    "DiffuseLightingQuadric",
    "ShaderTransformSprite",
    "ShaderDualTransformSprite",
    "ShaderParticlePhysics",
    "ShaderConstantMaterial",
    "ShaderConstantMaterialWithVertexColor",
    "ShaderMeshEnvelope",
    "ShaderMeshVertexTween",
    "TextureTransform",
    "ShaderAlphaFog",
    "ShaderLineClip",
    "ShaderDualTransform",
    "ShaderDualTextureDualTransform",
    "ShaderDualTexture",
};

// An entry holds the reference taken by CreateShader, or null when no shader was found under its
// name.
gxShader* s_defaultShaders[kDefaultShaderCount];

}  // namespace

// A shader that is found gains a reference, which the caller owns and gives back through
// DeleteShader; an unknown name returns null.
gxShader* gxRenderDevicePS2::CreateShader(const char* standardName) {
  gxShader* shader = gxxMicrocodeShaderManager::FindShaderByStandardName(standardName);
  if (shader != nullptr) shader->AddReference();
  return shader;
}

void gxRenderDevicePS2::DeleteShader(gxShader* shader) {
  if (shader != nullptr) shader->Release();
}

void gxRenderDevicePS2::CreateShaders() {
  for (int i = 0; i < kDefaultShaderCount; ++i) s_defaultShaders[i] = CreateShader(kDefaultShaderNames[i]);
}

void gxRenderDevicePS2::DeleteShaders() {
  for (gxShader*& shader : s_defaultShaders) {
    DeleteShader(shader);
    shader = nullptr;
  }
  // The shared pointers are compared while the group still exists, and the manager is shut down
  // before the delete, so that neither goes on using a deleted group.
  if (g_shaderGroupForDualTransform == g_defaultShaderGroup) g_shaderGroupForDualTransform = nullptr;
  if (g_currentShaderGroup == g_defaultShaderGroup) gxShaderManager::Shutdown();
  delete g_defaultShaderGroup;
  g_defaultShaderGroup = nullptr;
}

// Works through the manager's active slots, which are left holding this combination afterwards. A
// list may have at most four shaders. For example, {kLight, kTransformClip} fills slots 0 and 1
// and clears 2 and 3, which keeps shaders of the previous block out of this one.
unsigned int gxRenderDevicePS2::MakeShaderBlock(std::initializer_list<int> shaders) {
  int slot = 0;
  for (int shader : shaders) SetShader(slot++, s_defaultShaders[shader]);
  for (; slot < 4; ++slot) SetShader(slot, nullptr);
  return GetShaderBlock();
}

void gxRenderDevicePS2::InitialiseShaderManagement() {
  InitMicrocodeManager();
  CreateShaders();
  const bool dual = g_gxPS2_easyDualFieldEnabled;
  // The same choice goes into the group and into the sprite block below, so the block uses a
  // sprite shader that the group contains.
  const int sprite = dual ? kDualTransformSprite : kTransformSprite;
  delete g_defaultShaderGroup;
  g_defaultShaderGroup = new gxShaderGroup;
  for (int shader : {static_cast<int>(kTransformClip), static_cast<int>(kLight), static_cast<int>(kInstanceGroup),
                     static_cast<int>(kLightQuadric), sprite, static_cast<int>(kParticlePhysics),
                     static_cast<int>(kConstantMaterial), static_cast<int>(kConstantMaterialWithVertexColor),
                     static_cast<int>(kMeshEnvelope), static_cast<int>(kMeshVertexTween),
                     static_cast<int>(kTextureTransform), static_cast<int>(kAlphaFog), static_cast<int>(kLineClip)}) {
    g_defaultShaderGroup->AddShader(s_defaultShaders[shader]);
  }
  if (dual) {
    g_defaultShaderGroup->AddShader(s_defaultShaders[kDualTransform]);
    g_defaultShaderGroup->AddShader(s_defaultShaders[kDualTextureDualTransform]);
  } else {
    g_defaultShaderGroup->AddShader(s_defaultShaders[kDualTexture]);
  }
  // Loaded before the first MakeShaderBlock, so that the blocks are made with this group loaded in
  // the manager.
  LoadShaderGroup(g_defaultShaderGroup);
  gxShaderGroup& group = *g_defaultShaderGroup;
  const unsigned int constant = MakeShaderBlock({kConstantMaterial, kTransformClip});
  g_shadersForPNT = MakeShaderBlock({kLight, kTransformClip});
  g_shadersForPCT = MakeShaderBlock({kTransformClip});
  g_shadersForRenderPrimitiveSprite = MakeShaderBlock({sprite});
  const unsigned int lines = MakeShaderBlock({kLineClip});
  // Stays zero in dual-field mode, so formats 9, 10 and 11 then get block 0. In the other mode the
  // two g_shadersForDual values are the ones left untouched.
  unsigned int dualTexture[3] = {0, 0, 0};
  if (dual) {
    g_shadersForDualPCT = MakeShaderBlock({kDualTransform, kTransformClip});
    g_shadersForDualPNT = MakeShaderBlock({kLight, kDualTransform, kTransformClip});
  } else {
    dualTexture[0] = MakeShaderBlock({kConstantMaterial, kDualTexture, kTransformClip});
    dualTexture[1] = MakeShaderBlock({kLight, kDualTexture, kTransformClip});
    dualTexture[2] = MakeShaderBlock({kDualTexture, kTransformClip});
  }
  g_shadersForMeshEnvelopePNT = MakeShaderBlock({kMeshEnvelope, kLight, kTransformClip});
  g_shadersForMeshVertexTweenPNT = MakeShaderBlock({kMeshVertexTween, kLight, kTransformClip});
  // Formats 1 and 5, 2 and 6, and 3 and 7 share a block in pairs. RenderPrimitive asks for formats
  // 7, 13 and 15, so these entries must agree with its constants.
  const struct {
    int format;
    unsigned int block;
  } formats[] = {{1, constant},        {5, constant},
                 {2, g_shadersForPNT}, {6, g_shadersForPNT},
                 {3, g_shadersForPCT}, {7, g_shadersForPCT},
                 {9, dualTexture[0]},  {10, dualTexture[1]},
                 {11, dualTexture[2]}, {13, g_shadersForRenderPrimitiveSprite},
                 {15, lines}};
  for (const auto& f : formats) group.SetVertexFormatShaderBlock(static_cast<gxVertexFormat>(f.format), f.block);
  g_shadersForTrackPCT = g_shadersForPCT;
  g_shadersForTrackPNT = g_shadersForPNT;
  g_shadersForTrackDualPCT = g_shadersForDualPCT;
  g_shadersForTrackDualPNT = g_shadersForDualPNT;
  g_shaderGroupForDualTransform = g_defaultShaderGroup;
}

void gxRenderDevicePS2::SetShader(int slot, gxShader* shader) {
  gxShaderManager::SetActiveShader(slot, shader);
}

gxShader* gxRenderDevicePS2::GetShader(int slot) const {
  return gxShaderManager::GetActiveShader(slot);
}

// The last block set is remembered, and asking for it again skips the manager.
void gxRenderDevicePS2::SetShaderBlock(unsigned int block) {
  if (block == g_currentShaderBlock) return;
  gxShaderManager::SetShaderBlock(block);
  g_currentShaderBlock = block;
}

unsigned int gxRenderDevicePS2::GetShaderBlock() const {
  return gxShaderManager::GetShaderBlock();
}

// Null stands for the empty group g_nullShaderGroup, because the manager is handed a group by
// reference.
void gxRenderDevicePS2::LoadShaderGroup(gxShaderGroup* group) {
  gxShaderManager::LoadShaderGroup(group != nullptr ? *group : g_nullShaderGroup);
}

gxShaderGroup* gxRenderDevicePS2::GetShaderGroup() const {
  return g_currentShaderGroup;
}
