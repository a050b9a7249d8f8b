/*
 * Builds the game's PS2 shaders and shader blocks from tables of steps. CreateShaders makes the
 * standard shaders, registers the game's programs and then runs the base class's sequence, whose
 * builders each hand a table to RunSteps. Steps add shaders to a group, turn chains of shaders
 * into block handles and tie vertex formats to blocks by name. Order matters inside a table: a
 * block must be defined before a step that looks it up. The dual-field flag, set in the
 * constructor, decides which shader forms and chains come out.
 */
#include "game/render/shaders/GM_ShaderManager_PS2.h"

#include "game/render/GM_RenderFatal.h"
#include "game/render/shaders/GM_ShaderMicrocodeImages.h"
#include "game/render/shadows/GM_Shader_BetwixtProjectedShadow.h"
#include "game/render/shaders/GM_Shader_Chrome.h"
#include "game/render/shaders/GM_Shader_ColorTransform.h"
#include "game/render/shaders/GM_Shader_Crystal.h"
#include "game/render/shadows/GM_Shader_EcoShadow.h"
#include "game/render/shaders/GM_Shader_ElectricShock.h"
#include "game/render/shaders/GM_Shader_FlowingWater.h"
#include "game/render/shaders/GM_Shader_Glass.h"
#include "game/render/shaders/GM_Shader_HeatHaze.h"
#include "game/render/shaders/GM_Shader_Ice.h"
#include "game/render/shaders/GM_Shader_Membrane.h"
#include "game/render/shaders/GM_Shader_MonochromeHighlight.h"
#include "game/render/shaders/GM_Shader_MotionBlur.h"
#include "game/render/shaders/GM_Shader_Rain.h"
#include "game/render/shaders/GM_Shader_Reflection.h"
#include "game/render/shaders/GM_Shader_ShieldImpact.h"
#include "game/render/shaders/GM_Shader_TranslucentWater.h"
#include "game/render/shaders/GM_Shader_WarpGate.h"
#include "graphics/device/GX_MicroManager.h"
#include "graphics/device/GX_MicrocodeShaderManager.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_RenderDevicePS2.h"
#include "graphics/device/GX_Shader.h"
#include "graphics/device/GX_Shader_Drift.h"
#include "graphics/device/GX_Shader_DualTextureDualTransform.h"
#include "graphics/device/GX_Shader_DualTextureSplitTransform.h"
#include "graphics/device/GX_Shader_DualTransform.h"
#include "graphics/device/GX_Shader_Grass.h"
#include "graphics/device/GX_Shader_Light.h"
#include "graphics/device/GX_Shader_RectPrism.h"
#include "platform/ee/EE_Memory.h"

#include <cstring>

// Filled by the RectPrism step of the EcoGlobe table; it is 0 until that has run.
unsigned int g_rectPrismShaderBlock = 0;

namespace gmShaderManagerPS2Impl {

gxRenderDeviceBase* PS2ShaderDevice() {
  return gxRenderDeviceBase::GetInstance();
}

// Gives each shader class a plain function whose address can stand in the registration table. Each
// call makes a new object.
template <class T>
gxShader* Make() {
  return new T;
}

// One row ties a program image to a shader class and to the standard name that later steps use. A
// class may serve several programs: gmShader_FlowingWater runs both the flowing and the ocean
// water, and gmShader_HeatHaze also runs the shield wobble.
struct Registration {
  const char* program;
  gxShader* (*make)();
  const char* standardName;
};

// The game's shaders and the programs they run, in registration order.
const Registration kRegistrations[] = {
    {"gmShaderMicrocode_HardDiffuse", Make<gxShader_Light>, "gmShader_HardDiffuse"},
    {"gmShaderMicrocode_FirstPassReflection", Make<gmShader_Reflection>, "gmShader_FirstPassReflection"},
    {"gmShaderMicrocode_MonochromeSpecular", Make<gmShader_MonochromeHighlight>, "gmShader_MonochromeSpecular"},
    {"gmShaderMicrocode_ElectricShock", Make<gmShader_ElectricShock>, "gmShader_ElectricShock"},
    {"gmShaderMicrocode_Crystal", Make<gmShader_Crystal>, "gmShader_Crystal"},
    {"gmShaderMicrocode_MotionBlur", Make<gmShader_MotionBlur>, "gmShader_MotionBlur"},
    {"gmShaderMicrocode_FastDualTransform", Make<gxShader_DualTransform>, "gmShader_FastDualTransform"},
    {"gmShaderMicrocode_FastDualTextureTransform", Make<gxShader_DualTextureDualTransform>,
     "gmShader_FastDualTextureTransform"},
    {"gmShaderMicrocode_Chrome", Make<gmShader_Chrome>, "gmShader_Chrome"},
    {"gmShaderMicrocode_EcoShadow", Make<gmShader_EcoShadow>, "gmShader_EcoShadow"},
    {"gmShaderMicrocode_BetwixtProjectedShadow", Make<gmShader_BetwixtProjectedShadow>,
     "gmShader_BetwixtProjectedShadow"},
    {"gxShaderAssembly_DualTextureSplitTransform", Make<gxShader_DualTextureSplitTransform>,
     "ShaderDualTextureSplitTransform"},
    {"gmShaderMicrocode_FlowingWater", Make<gmShader_FlowingWater>, "gmShader_FlowingWater"},
    {"gmShaderMicrocode_OceanWater", Make<gmShader_FlowingWater>, "gmShader_OceanWater"},
    {"gmShaderMicrocode_TranslucentWater", Make<gmShader_TranslucentWater>, "gmShader_TranslucentWater"},
    {"gmShaderMicrocode_Ice", Make<gmShader_Ice>, "gmShader_Ice"},
    {"gmShaderMicrocode_Glass", Make<gmShader_Glass>, "gmShader_Glass"},
    {"gmShaderMicrocode_HeatHaze", Make<gmShader_HeatHaze>, "gmShader_HeatHaze"},
    {"gmShaderMicrocode_Rain", Make<gmShader_Rain>, "RainShader"},
    {"gxShaderAssembly_Grass", Make<gxShader_Grass>, "ShaderGrass"},
    {"gxShaderAssembly_Drift", Make<gxShader_Drift>, "ShaderDrift"},
    {"gmShaderMicrocode_Membrane", Make<gmShader_Membrane>, "gmShader_Membrane"},
    {"gmShaderMicrocode_ShieldImpact", Make<gmShader_ShieldImpact>, "gmShader_ShieldImpact"},
    {"gmShaderMicrocode_ShieldWobble", Make<gmShader_HeatHaze>, "gmShader_ShieldWobble"},
    {"gxShaderAssembly_RectPrism", Make<gxShader_RectPrism>, "ShaderRectPrism"},
    {"gmShaderMicrocode_ColorTransform", Make<gmShader_ColorTransform>, "ColorTransform"},
    {"gmShaderMicrocode_WarpGate", Make<gmShader_WarpGate>, "gmShader_WarpGate"},
};

}  // namespace gmShaderManagerPS2Impl

using namespace gmShaderManagerPS2Impl;

// One step of a group builder. Chains and added shaders name shaders by standard name, or by these tokens:
// "DTC" the standard transform, "SCM" the standard constant material, "DualTex" and "Sprite" the dual-field
// or single-field form, "CMWVC" the device's constant-material-with-vertex-colour shader (not managed).
struct gmShaderManager_PS2::Step {
  // The kind decides which fields count: kAdd reads the name, kBlock the name, chain and dual
  // flag, kFormat the name and format number. The other three read nothing more.
  enum Kind { kStandard, kCreature, kAdd, kBlock, kFormat, kRectPrism };
  Kind kind;
  const char* name;
  // Ends at the first null, or after four names when full.
  const char* chain[4];
  // Permits the dual-field transform to be inserted; whether it is depends on the mode and the
  // chain, as CreateShaderBlocks decides.
  bool dual;
  int format;
};

namespace gmShaderManagerPS2Impl {

using Step = gmShaderManager_PS2::Step;

// These helpers just fill in a Step and touch no device or shader. The tables below are built from
// them at static initialisation, so the manager must be started after that.
Step Standard() {
  return {Step::kStandard, nullptr, {}, false, 0};
}
Step Creature() {
  return {Step::kCreature, nullptr, {}, false, 0};
}
Step Add(const char* name) {
  return {Step::kAdd, name, {}, false, 0};
}
// The chain may hold at most four names, the size of Step::chain. Entries not filled stay null and
// mark its end.
Step Block(const char* name, std::initializer_list<const char*> chain, bool dual) {
  Step s{Step::kBlock, name, {}, dual, 0};
  int i = 0;
  for (const char* c : chain) s.chain[i++] = c;
  return s;
}
Step Format(int format, const char* name) {
  return {Step::kFormat, name, {}, false, format};
}
Step RectPrism() {
  return {Step::kRectPrism, nullptr, {}, false, 0};
}

constexpr bool kDual = true;
// Used where a chain must stay as written. Chains with "DualTex" are marked so because that token
// already picks a dual-transform shader when dual-field drawing is on, and a second dual transform
// would be one too many.
constexpr bool kSingle = false;

// Shared by Opaque0, Opaque1 and Translucent0, whose tables start with Creature(). The Format
// steps come last because they look up blocks defined above them or by Standard().
// gmMonochromeHighlightAssignment asks for "gmShader_MonochromeSpecular" in Opaque1 by name, so a
// rename here must be made there too.
const Step kCreatureSteps[] = {
    Standard(),
    Add("gmShader_HardDiffuse"),
    Add("gmShader_FirstPassReflection"),
    Add("gmShader_MonochromeSpecular"),
    Add("gmShader_FastDualTextureTransform"),
    Add("gmShader_Chrome"),
    Block("gmShader_FirstPassReflection",
          {"gmShader_FirstPassReflection", "gmShader_FastDualTextureTransform", "DTC"}, kSingle),
    Block("gmShader_MonochromeSpecular", {"gmShader_MonochromeSpecular", "DTC"}, kDual),
    Block("gmShader_HardDiffuse", {"gmShader_HardDiffuse", "DTC"}, kDual),
    Block("ShaderDualTexture", {"gmShader_FastDualTextureTransform", "DTC"}, kSingle),
    Block("gmShader_Chrome", {"gmShader_Chrome", "DTC"}, kDual),
    Block("gmShader_DualPassConstantMaterial", {"SCM", "gmShader_FastDualTextureTransform", "DTC"}, kSingle),
    Format(7, "DefaultTransformClip"),
    Format(3, "DefaultTransformClip"),
    Format(6, "gmShader_HardDiffuse"),
    Format(2, "gmShader_HardDiffuse"),
    Format(5, "ShaderConstantMaterial"),
    Format(1, "ShaderConstantMaterial"),
};

// The TextureTransform chain has three shaders, and the inserted dual transform brings it to four,
// the most a block can take. ShadowShader has the same chain as ShaderConstantMaterial under a
// separate name.
const Step kOpaque0[] = {
    Creature(),
    Add("TextureTransform"),
    Block("TextureTransform", {"TextureTransform", "SCM", "DTC"}, kDual),
    Block("ShadowShader", {"SCM", "DTC"}, kDual),
};

const Step kOpaque1[] = {
    Creature(),
    Add("gmShader_ElectricShock"),
    Block("gmShader_ElectricShock", {"gmShader_ElectricShock", "DTC"}, kDual),
};

// Here the membrane goes straight to the transform, while the Effects table puts
// gmShader_ShieldImpact between them. A block name has meaning just within its group, so the two
// do not clash.
const Step kTranslucent0[] = {
    Creature(),
    Add("gmShader_Membrane"),
    Block("gmShader_Membrane", {"gmShader_Membrane", "DTC"}, kDual),
};

// Starts from the standard shaders, not the creature set, so creature blocks such as
// gmShader_Chrome are not found in this group. It has no Format step either, so it assigns no
// block to any vertex format.
const Step kTranslucent1[] = {
    Standard(),
    Add("gmShader_ElectricShock"),
    Add("gmShader_Crystal"),
    Add("gmShader_MotionBlur"),
    Add("TextureTransform"),
    Block("gmShader_ElectricShock", {"gmShader_ElectricShock", "DTC"}, kDual),
    Block("gmShader_Crystal", {"gmShader_Crystal", "DTC"}, kDual),
    Block("gmShader_MotionBlur", {"gmShader_MotionBlur", "DTC"}, kDual),
    Block("TextureTransform", {"TextureTransform", "DTC"}, kDual),
};

// Formats 2 and 6 take the constant material here, where the creature and effects tables give them
// gmShader_HardDiffuse. The line and sprite blocks are single shaders that do not end in the
// standard transform, so nothing could be inserted into them.
const Step kStaticScene[] = {
    Standard(),
    Add("TextureTransform"),
    Add("ColorTransform"),
    Add("gmShader_BetwixtProjectedShadow"),
    Add("gmShader_EcoShadow"),
    Add("ShaderDualTextureSplitTransform"),
    Add("ShaderLineClip"),
    Add("ShaderTransformSprite"),
    Add("ShaderAlphaFog"),
    Block("ShaderAlphaFog", {"ShaderAlphaFog", "DTC"}, kDual),
    Block("gmShader_EcoShadow", {"gmShader_EcoShadow", "DTC"}, kDual),
    Block("gmShader_BetwixtProjectedShadow",
          {"gmShader_BetwixtProjectedShadow", "ShaderDualTextureSplitTransform", "DTC"}, kSingle),
    Block("ShaderLineClip", {"ShaderLineClip"}, kSingle),
    Block("ShaderTransformSprite", {"ShaderTransformSprite"}, kSingle),
    Block("gmShaderName_TextureColorTransformPCT", {"TextureTransform", "ColorTransform", "DTC"}, kDual),
    // A lit mesh's colour transform: its material colour first, then the transform (no texture offset, which
    // would leave no room for the dual-field transform).
    Block("gmShaderName_ColorTransformPNT", {"SCM", "ColorTransform", "DTC"}, kDual),
    Block("gmShaderName_TextureTransformPCT", {"TextureTransform", "DTC"}, kDual),
    Block("gmShaderName_TextureTransformPT", {"TextureTransform", "SCM", "DTC"}, kDual),
    Block("gmShaderName_TextureTransformPNT", {"TextureTransform", "SCM", "DTC"}, kDual),
    Format(15, "ShaderLineClip"),
    Format(1, "ShaderConstantMaterial"),
    Format(3, "DefaultTransformClip"),
    Format(5, "ShaderConstantMaterial"),
    Format(7, "DefaultTransformClip"),
    Format(6, "ShaderConstantMaterial"),
    Format(2, "ShaderConstantMaterial"),
    Format(13, "ShaderTransformSprite"),
};

// The sprite block keeps the name "ShaderTransformSprite" whichever shader the "Sprite" token
// stands for, so lookups and the step for format 13 need not know the mode. The PNT texture block
// lights with gmShader_HardDiffuse, where StaticScene uses the constant material.
const Step kEffects[] = {
    Standard(),
    Add("TextureTransform"),
    Add("gmShader_HardDiffuse"),
    Add("gmShader_Membrane"),
    Add("gmShader_ShieldWobble"),
    Add("gmShader_ShieldImpact"),
    Add("Sprite"),
    Block("gmShader_ShieldImpact", {"gmShader_ShieldImpact", "DTC"}, kDual),
    Block("gmShader_Membrane", {"gmShader_Membrane", "gmShader_ShieldImpact", "DTC"}, kDual),
    Block("gmShader_ShieldWobble", {"gmShader_ShieldWobble", "gmShader_ShieldImpact", "DTC"}, kDual),
    Block("ShaderTransformSprite", {"Sprite"}, kSingle),
    Block("gmShader_HardDiffuse", {"gmShader_HardDiffuse", "DTC"}, kDual),
    Block("gmShaderName_TextureTransformPCT", {"TextureTransform", "DTC"}, kDual),
    Block("gmShaderName_TextureTransformPT", {"TextureTransform", "SCM", "DTC"}, kDual),
    Block("gmShaderName_TextureTransformPNT", {"TextureTransform", "gmShader_HardDiffuse", "DTC"}, kDual),
    Format(1, "ShaderConstantMaterial"),
    Format(5, "ShaderConstantMaterial"),
    Format(3, "DefaultTransformClip"),
    Format(7, "DefaultTransformClip"),
    Format(6, "gmShader_HardDiffuse"),
    Format(2, "gmShader_HardDiffuse"),
    Format(13, "ShaderTransformSprite"),
};

// The formats of the world, screen and interface groups (13 finds no block in any of them).
#define GM_EFFECT_FORMATS                                                                               \
  Format(1, "ShaderConstantMaterial"), Format(5, "ShaderConstantMaterial"), Format(3, "DefaultTransformClip"), \
      Format(7, "DefaultTransformClip"), Format(6, "gmShader_HardDiffuse"), Format(2, "gmShader_HardDiffuse")

// "ShaderDualTexture" names the block in both modes, though the shader behind "DualTex" changes,
// so format 11 finds it either way. Format 13 names a block this group does not define and so
// receives gmDefaultShaderBlock.
const Step kWorldEffects[] = {
    Standard(),
    Add("TextureTransform"),
    Add("ColorTransform"),
    Add("gmShader_FlowingWater"),
    Add("gmShader_OceanWater"),
    Add("gmShader_HardDiffuse"),
    Add("gmShader_Glass"),
    Add("ShaderAlphaFog"),
    Add("DualTex"),
    Add("RainShader"),
    Block("ShaderDualTexture", {"DualTex", "DTC"}, kSingle),
    Block("gmShader_FlowingWater", {"gmShader_FlowingWater", "DualTex", "DTC"}, kSingle),
    Block("gmShaderName_TextureColorTransformPCT", {"TextureTransform", "ColorTransform", "DTC"}, kDual),
    // A lit mesh's colour transform: its material colour first, then the transform (no texture offset, which
    // would leave no room for the dual-field transform).
    Block("gmShaderName_ColorTransformPNT", {"SCM", "ColorTransform", "DTC"}, kDual),
    Block("gmShader_OceanWater", {"gmShader_OceanWater", "DualTex", "DTC"}, kSingle),
    Block("RainShader", {"RainShader"}, kSingle),
    Block("gmShader_HardDiffuse", {"gmShader_HardDiffuse", "DTC"}, kDual),
    Block("gmShader_Glass", {"gmShader_Glass", "DTC"}, kDual),
    Block("ShaderAlphaFog", {"ShaderAlphaFog", "DTC"}, kDual),
    GM_EFFECT_FORMATS,
    Format(11, "ShaderDualTexture"),
    Format(13, "ShaderTransformSprite"),
};

// The ice chain is built like the water ones: an effect shader, then "DualTex", then the
// transform, with no insertion allowed. The heat haze has no such shader and takes the dual
// transform by insertion.
const Step kScreenEffects[] = {
    Standard(),
    Add("TextureTransform"),
    Add("gmShader_Ice"),
    Add("gmShader_HeatHaze"),
    Add("gmShader_HardDiffuse"),
    Add("DualTex"),
    Block("ShaderDualTexture", {"DualTex", "DTC"}, kSingle),
    Block("gmShader_HeatHaze", {"gmShader_HeatHaze", "DTC"}, kDual),
    Block("gmShader_Ice", {"gmShader_Ice", "DualTex", "DTC"}, kSingle),
    Block("gmShader_HardDiffuse", {"gmShader_HardDiffuse", "DTC"}, kDual),
    GM_EFFECT_FORMATS,
    Format(11, "ShaderDualTexture"),
    Format(13, "ShaderTransformSprite"),
};

// The ecosystem's formats, given to Ecosystem and (matching nothing there) EcosystemGrass.
#define GM_ECOSYSTEM_FORMATS                                                                                   \
  Format(1, "ShaderConstantMaterial"), Format(5, "ShaderConstantMaterial"), Format(6, "ShaderConstantMaterial"), \
      Format(2, "ShaderConstantMaterial"), Format(3, "ShaderConstantMaterialWithVertexColor"),                  \
      Format(7, "ShaderConstantMaterialWithVertexColor"), Format(13, "ShaderTransformSprite")

// Without a Standard() step the group defines ShaderDrift and ShaderGrass alone, so each of the
// format lookups at the end returns gmDefaultShaderBlock.
const Step kEcosystemGrass[] = {
    Add("ShaderDrift"),
    Add("ShaderGrass"),
    Block("ShaderDrift", {"ShaderDrift"}, kSingle),
    Block("ShaderGrass", {"ShaderGrass"}, kSingle),
    GM_ECOSYSTEM_FORMATS,
};

// Formats 3 and 7 go to the vertex-colour material here and not to DefaultTransformClip, so the
// CMWVC block has to be defined before the format steps.
const Step kEcosystem[] = {
    Standard(),
    Add("CMWVC"),
    Add("Sprite"),
    Block("ShaderConstantMaterialWithVertexColor", {"CMWVC", "DTC"}, kDual),
    Block("ShaderTransformSprite", {"Sprite"}, kSingle),
    GM_ECOSYSTEM_FORMATS,
};

// RectPrism() has to follow the ShaderRectPrism block. It looks the handle up by name, and in the
// other order it would store the default one.
const Step kEcoGlobe[] = {
    Standard(),
    Add("CMWVC"),
    Add("Sprite"),
    Add("ShaderRectPrism"),
    Block("ShaderConstantMaterialWithVertexColor", {"CMWVC", "DTC"}, kDual),
    Block("ShaderTransformSprite", {"Sprite"}, kSingle),
    Block("ShaderRectPrism", {"ShaderRectPrism"}, kSingle),
    RectPrism(),
    GM_ECOSYSTEM_FORMATS,
};

// This group's TextureTransform block begins with gmShader_HardDiffuse, whereas the one in Opaque0
// begins with the texture transform and has the constant material after it.
const Step kUI[] = {
    Standard(),
    Add("TextureTransform"),
    Add("gmShader_FirstPassReflection"),
    Add("gmShader_HardDiffuse"),
    Add("gmShader_WarpGate"),
    Add("DualTex"),
    Block("gmShader_HardDiffuse", {"gmShader_HardDiffuse", "DTC"}, kDual),
    Block("TextureTransform", {"gmShader_HardDiffuse", "TextureTransform", "DTC"}, kDual),
    Block("gmShader_WarpGate", {"gmShader_WarpGate", "DualTex", "DTC"}, kSingle),
    Block("gmShaderName_TextureTransformPT", {"TextureTransform", "SCM", "DTC"}, kDual),
    Block("gmShaderName_TextureTransformPCT", {"TextureTransform", "DTC"}, kDual),
    GM_EFFECT_FORMATS,
    Format(13, "ShaderTransformSprite"),
};

#undef GM_EFFECT_FORMATS
#undef GM_ECOSYSTEM_FORMATS

// Taking the array by reference lets the length be deduced, so a table can grow without a count to
// update. A plain pointer does not compile here.
template <std::size_t N>
constexpr int Count(const Step (&)[N]) {
  return static_cast<int>(N);
}

// The standard name a token stands for.
const char* StandardName(const char* token) {
  // Read at each call, so the flag must have its final value before the tables run. In dual-field
  // mode "Sprite" becomes "ShaderDualTransformSprite", otherwise "ShaderTransformSprite". A name
  // that is no token comes back unchanged, which lets tables mix tokens and real standard names.
  // "DTC" and "SCM" are not translated here; Resolve deals with them first.
  const bool dual = g_gxPS2_easyDualFieldEnabled;
  if (std::strcmp(token, "DualTex") == 0) return dual ? "ShaderDualTextureDualTransform" : "ShaderDualTexture";
  if (std::strcmp(token, "Sprite") == 0) return dual ? "ShaderDualTransformSprite" : "ShaderTransformSprite";
  if (std::strcmp(token, "CMWVC") == 0) return "ShaderConstantMaterialWithVertexColor";
  return token;
}

}  // namespace gmShaderManagerPS2Impl

using namespace gmShaderManagerPS2Impl;

gmShaderManager_PS2::gmShaderManager_PS2(bool betwixtMode) {
  // Set here because CreateShaders and StandardName read it while building. Changing the flag
  // later would not rebuild blocks that are already defined.
  g_gxPS2_easyDualFieldEnabled = betwixtMode;
}

gmShaderManager_PS2::~gmShaderManager_PS2() {
  gxRenderDeviceBase* device = PS2ShaderDevice();
  // Runs before the base destructor deletes the groups. The list has one entry for each successful
  // CreateShader call, so deletions match creations. The vertex-colour shader added through
  // "CMWVC" is not in it and stays with the device.
  for (gxShader* shader : m_managed) {
    if (device != nullptr) device->DeleteShader(shader);
  }
  m_managed.clear();
  m_managed.shrink_to_fit();
}

// Must run before the group builders, since the Add and Block steps find the game's shaders by the
// standard names registered here.
void gmShaderManager_PS2::RegisterShaders() {
  if (vu1MicroManager == nullptr) gmRenderFatal("gmShaderManager_PS2::RegisterShaders: the micro manager is not running");
  for (const Registration& row : kRegistrations) {
    const gxPS2_MicrocodeImage* image = gmShaderMicrocode_FindImage(row.program);
    if (image == nullptr) gmRenderFatal("gmShaderManager_PS2::RegisterShaders: no program image named %s", row.program);
    // The micro manager knows a program by its bus address, so the lookup and the registration
    // have to use this same value.
    const std::uint32_t source = platform::ee::BusAddress(image->image);
    int id = vu1MicroManager->GetIDForEntryPoint(source);
    // An id of -1 means the address is not registered yet. A program that is already known keeps
    // its id and is not registered a second time.
    if (id == -1) {
      id = vu1MicroManager->GetUniqueID();
      vu1MicroManager->Register(source, image->sizeQW, id, 0, image->name);
    }
    // The id tells the new shader object which program to run, which is what separates two rows
    // that share a class.
    gxxMicrocodeShaderManager::RegisterShaderInstance(row.standardName, row.make(), id);
  }
}

void gmShaderManager_PS2::CreateShaders() {
  gxRenderDeviceBase* device = PS2ShaderDevice();
  if (device == nullptr) gmRenderFatal("gmShaderManager_PS2::CreateShaders: no render device");
  m_transform = device->CreateShader("DefaultTransformClip");
  m_constantMaterial = device->CreateShader("ShaderConstantMaterial");
  // Null stands for single-field drawing. Later code tests this pointer, not the flag, before it
  // adds or inserts the dual transform.
  m_dualTransform = nullptr;
  for (gxShader* shader : {m_transform, m_constantMaterial}) {
    if (shader == nullptr) gmRenderFatal("gmShaderManager_PS2: the device has no standard shaders");
    // Being in m_managed means that the destructor hands the shader back to the device.
    m_managed.push_back(shader);
  }
  if (g_gxPS2_easyDualFieldEnabled) {
    m_dualTransform = device->CreateShader("ShaderDualTransform");
    if (m_dualTransform == nullptr) gmRenderFatal("gmShaderManager_PS2: no shader \"ShaderDualTransform\"");
    m_managed.push_back(m_dualTransform);
  }
  RegisterShaders();
  // The qualified call runs the base version, and its virtual builder calls then come back to the
  // overrides at the end of this class.
  gmShaderManager::CreateShaders();
}

gxShader* gmShaderManager_PS2::CreateManagedShader(gmShaderGroup group, const char* name) {
  gxRenderDeviceBase* device = PS2ShaderDevice();
  gxShader* shader = device != nullptr ? device->CreateShader(name) : nullptr;
  if (shader == nullptr) {
    gmRenderFatal("gmShaderManager_PS2: no shader is registered as \"%s\" (for group %s)", name,
                  gmShaderGroupName(group));
  }
  GetShaderGroup(group)->AddShader(shader);
  // A shader added to several groups, such as gmShader_HardDiffuse, goes through CreateShader once
  // for each of them and is listed once for each, so each creation gets its own deletion.
  m_managed.push_back(shader);
  return shader;
}

void gmShaderManager_PS2::CreateStandardShaders(gmShaderGroup group) {
  gxShaderGroup* g = GetShaderGroup(group);
  // All groups that run this share the same standard shader objects, which CreateShaders made
  // once.
  g->AddShader(m_transform);
  g->AddShader(m_constantMaterial);
  if (m_dualTransform != nullptr) g->AddShader(m_dualTransform);
  // Sized for four although one is used, because CreateShaderBlocks may lengthen the chain in
  // place: {transform} becomes {dual, transform}.
  gxShader* transformOnly[4] = {m_transform};
  CreateShaderBlocks(group, "DefaultTransformClip", transformOnly, 1, true);
  gxShader* constant[4] = {m_constantMaterial, m_transform};
  CreateShaderBlocks(group, "ShaderConstantMaterial", constant, 2, true);
}

void gmShaderManager_PS2::CreateStandardCreatureShaders(gmShaderGroup group) {
  RunSteps(group, kCreatureSteps, Count(kCreatureSteps));
}

// Changes the caller's array, which must have room for four entries whatever the count.
void gmShaderManager_PS2::CreateShaderBlocks(gmShaderGroup group, const std::string& name, gxShader** shaders,
                                             int count, bool allowDualTransform) {
  // Insertion needs dual-field mode, the step's permission, a free slot and the standard transform
  // at the end. A chain that fails one of these is defined as it was given, with no error.
  if (m_dualTransform != nullptr && allowDualTransform && count > 0 && count < 4 && shaders[count - 1] == m_transform) {
    // The transform moves up one place and the dual transform takes its old one, so the transform
    // stays last: {constant material, transform} with count 2 becomes {constant material, dual,
    // transform} with count 3.
    shaders[count] = shaders[count - 1];
    shaders[count - 1] = m_dualTransform;
    ++count;
  }
  DefineBlock(group, name, "", shaders, count);
}

// Inserts no dual transform. A second name that is not empty hides the block from GetShaderBlock,
// so it has to be reached through GetDefinition.
void gmShaderManager_PS2::CreateDualPassShaderBlocks(gmShaderGroup group, const std::string& name,
                                                     const std::string& secondName, gxShader** shaders, int count) {
  DefineBlock(group, name, secondName, shaders, count);
}

// Gets a handle by setting the chain up on the device as if to draw with it, reading the handle
// and then undoing the setup.
void gmShaderManager_PS2::DefineBlock(gmShaderGroup group, const std::string& name, const std::string& secondName,
                                      gxShader** shaders, int count) {
  if (count < 1 || count > 4) {
    gmRenderFatal("gmShaderManager_PS2: block \"%s\" of group %s has %d shaders (1 to 4)", name.c_str(),
                  gmShaderGroupName(group), count);
  }
  gxRenderDeviceBase* device = PS2ShaderDevice();
  gxShaderGroup* remembered = device->GetShaderGroup();
  // The group must be loaded first, because the handle is read from the device with this group in
  // place.
  device->LoadShaderGroup(GetShaderGroup(group));
  for (int i = 0; i < count; ++i) device->SetShader(i, shaders[i]);
  // A null after the last shader ends the chain, so a shader left in that slot by earlier use does
  // not join it. A chain of four has no slot left to clear.
  if (count < 4) device->SetShader(count, nullptr);
  AddDefinition(group, name, secondName, device->GetShaderBlock());
  // Clears the first slot so that this chain is not still set when the earlier group returns.
  device->SetShader(0, nullptr);
  device->LoadShaderGroup(remembered);
}

gxShader* gmShaderManager_PS2::Resolve(const char* token) const {
  // The two standard shaders come from members, because these are the objects
  // CreateStandardShaders put in the groups. CreateShaderBlocks also compares pointers with
  // m_transform, so "DTC" must give exactly that object.
  if (std::strcmp(token, "DTC") == 0) return m_transform;
  if (std::strcmp(token, "SCM") == 0) return m_constantMaterial;
  // Finds a shader by its registered name, whether or not the group holds it. The tables therefore
  // add each shader of a chain before the block that uses it.
  gxShader* shader = gxxMicrocodeShaderManager::FindShaderByStandardName(StandardName(token));
  if (shader == nullptr) gmRenderFatal("gmShaderManager_PS2: no shader is registered as \"%s\"", StandardName(token));
  return shader;
}

// Runs the steps strictly in table order, and their effects build on each other: shaders first,
// then blocks, then the lookups of those blocks.
void gmShaderManager_PS2::RunSteps(gmShaderGroup group, const Step* steps, int count) {
  for (int i = 0; i < count; ++i) {
    const Step& step = steps[i];
    switch (step.kind) {
      case Step::kStandard:
        CreateStandardShaders(group);
        break;
      case Step::kCreature:
        CreateStandardCreatureShaders(group);
        break;
      case Step::kAdd:
        // This shader already exists in the device, so it is added to the group without being
        // created or listed in m_managed, and the destructor leaves it alone.
        if (std::strcmp(step.name, "CMWVC") == 0) {
          GetShaderGroup(group)->AddShader(Resolve(step.name));
        } else {
          CreateManagedShader(group, StandardName(step.name));
        }
        break;
      case Step::kBlock: {
        // Four null slots, of which the loop fills the front ones. The spare room is what
        // CreateShaderBlocks needs to insert the dual transform.
        gxShader* chain[4] = {};
        int n = 0;
        while (n < 4 && step.chain[n] != nullptr) {
          chain[n] = Resolve(step.chain[n]);
          ++n;
        }
        CreateShaderBlocks(group, step.name, chain, n, step.dual);
        break;
      }
      case Step::kFormat:
        // The name is turned into a handle at once, so a block defined by a later step would not
        // be found and the format would get the default handle.
        SetVertexFormatShaderBlock(group, static_cast<gxVertexFormat>(step.format), step.name);
        break;
      case Step::kRectPrism:
        g_rectPrismShaderBlock = GetShaderBlock(group, "ShaderRectPrism");
        break;
    }
  }
}

// Pairs a group with its table, as the other builders do. The steps append, so running a builder
// twice would define its blocks again and use up more of the group's 32 places.
void gmShaderManager_PS2::CreateShaders_Creatures_Opaque0() {
  RunSteps(gmShaderGroup_Creatures_Opaque0, kOpaque0, Count(kOpaque0));
}
void gmShaderManager_PS2::CreateShaders_Creatures_Opaque1() {
  RunSteps(gmShaderGroup_Creatures_Opaque1, kOpaque1, Count(kOpaque1));
}
void gmShaderManager_PS2::CreateShaders_Creatures_Translucent0() {
  RunSteps(gmShaderGroup_Creatures_Translucent0, kTranslucent0, Count(kTranslucent0));
}
void gmShaderManager_PS2::CreateShaders_Creatures_Translucent1() {
  RunSteps(gmShaderGroup_Creatures_Translucent1, kTranslucent1, Count(kTranslucent1));
}
void gmShaderManager_PS2::CreateShaders_StaticScene() {
  RunSteps(gmShaderGroup_StaticScene, kStaticScene, Count(kStaticScene));
}
void gmShaderManager_PS2::CreateShaders_Effects() {
  RunSteps(gmShaderGroup_Effects, kEffects, Count(kEffects));
}
void gmShaderManager_PS2::CreateShaders_WorldEffects() {
  RunSteps(gmShaderGroup_WorldEffects, kWorldEffects, Count(kWorldEffects));
}
void gmShaderManager_PS2::CreateShaders_ScreenEffects() {
  RunSteps(gmShaderGroup_ScreenEffects, kScreenEffects, Count(kScreenEffects));
}
void gmShaderManager_PS2::CreateShaders_Ecosystem() {
  RunSteps(gmShaderGroup_Ecosystem, kEcosystem, Count(kEcosystem));
  // The grass group is filled here because the base sequence has no separate call for it.
  RunSteps(gmShaderGroup_EcosystemGrass, kEcosystemGrass, Count(kEcosystemGrass));
}
void gmShaderManager_PS2::CreateShaders_EcoGlobe() {
  RunSteps(gmShaderGroup_EcoGlobe, kEcoGlobe, Count(kEcoGlobe));
}
void gmShaderManager_PS2::CreateShaders_UI() {
  RunSteps(gmShaderGroup_UI, kUI, Count(kUI));
}
