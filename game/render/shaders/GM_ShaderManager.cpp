/*
 * Owns one device shader group for each game group and a table of block handles found by name.
 * Startup creates the PS2 manager, whose builders fill the tables through AddDefinition; after
 * that, users look blocks up with GetShaderBlock and switch groups with LoadShaderGroup. The
 * device's earlier group is remembered at construction and loaded again at destruction.
 */
#include "game/render/shaders/GM_ShaderManager.h"

#include "game/render/GM_RenderFatal.h"
#include "game/render/shaders/GM_ShaderManager_PS2.h"
#include "graphics/device/GX_RenderDeviceBase.h"

gmShaderManager* gmShaderManager::s_instance = nullptr;

namespace gmShaderManagerImpl {

gxRenderDeviceBase* ShaderManagerDevice() {
  return gxRenderDeviceBase::GetInstance();
}

}  // namespace gmShaderManagerImpl

using namespace gmShaderManagerImpl;

void gmShaderManager::Startup(bool betwixtMode) {
  if (s_instance != nullptr) gmRenderFatal("gmShaderManager: started twice");
  // The instance is set before the groups are filled, so code run by CreateShaders can already
  // reach it. Filling is a separate call because a virtual call from the base constructor would
  // not reach the PS2 overrides.
  s_instance = new gmShaderManager_PS2(betwixtMode);
  s_instance->CreateShaders();
}

void gmShaderManager::Shutdown() {
  // Deleting null does nothing, so a shutdown without a start-up has no effect.
  delete s_instance;
  s_instance = nullptr;
}

gmShaderManager::gmShaderManager() {
  if (gxRenderDeviceBase* device = ShaderManagerDevice()) m_deviceGroupAtConstruction = device->GetShaderGroup();
  m_currentGroup = gmShaderGroup_Undefined;
  for (int g = 0; g < gmShaderGroup_Count; ++g) {
    m_groups[g] = new gxShaderGroup;
    m_definitionCounts[g] = 0;
  }
}

gmShaderManager::~gmShaderManager() {
  // Must come before the deletions below, or the device could be left with a group that no longer
  // exists.
  if (gxRenderDeviceBase* device = ShaderManagerDevice()) device->LoadShaderGroup(m_deviceGroupAtConstruction);
  for (gxShaderGroup*& group : m_groups) {
    delete group;
    group = nullptr;
  }
  // Covers a manager deleted by some route other than Shutdown.
  if (s_instance == this) s_instance = nullptr;
}

void gmShaderManager::CreateShaders() {
  gxRenderDeviceBase* device = ShaderManagerDevice();
  // Building blocks loads the game's groups into the device, so the group in use is noted first
  // and put back last.
  gxShaderGroup* remembered = device != nullptr ? device->GetShaderGroup() : nullptr;
  CreateShaders_Creatures_Opaque0();
  CreateShaders_Creatures_Opaque1();
  CreateShaders_Creatures_Translucent0();
  CreateShaders_Creatures_Translucent1();
  CreateShaders_StaticScene();
  CreateShaders_Effects();
  CreateShaders_WorldEffects();
  CreateShaders_ScreenEffects();
  // Also fills EcosystemGrass, which has no builder of its own; that is how eleven builders serve
  // twelve groups. Undefined stays without definitions.
  CreateShaders_Ecosystem();
  CreateShaders_EcoGlobe();
  CreateShaders_UI();
  if (device != nullptr) device->LoadShaderGroup(remembered);
}

gxShader* gmShaderManager::CreateManagedShader(gmShaderGroup, const char*) {
  return nullptr;
}

unsigned int gmShaderManager::GetShaderBlock(gmShaderGroup group, const std::string& name) const {
  gmCheckShaderGroup(group, "gmShaderManager::GetShaderBlock");
  for (int i = 0; i < m_definitionCounts[group]; ++i) {
    const ShaderDefinition& d = m_definitions[group][i];
    // The first match wins, so a later block with the same name in the group is not found by name.
    // Blocks with a second name are passed over.
    if (d.names[0] == name && d.names[1].empty()) return d.shaderBlock;
  }
  // An unknown name is no error: the caller gets the default handle, so a misspelt name stops
  // nothing.
  return gmDefaultShaderBlock;
}

void gmShaderManager::SetVertexFormatShaderBlock(gmShaderGroup group, gxVertexFormat format, const std::string& name) {
  // This lookup also checks the group, so it must come before m_groups is indexed.
  const unsigned int block = GetShaderBlock(group, name);
  m_groups[group]->SetVertexFormatShaderBlock(format, block);
}

void gmShaderManager::LoadShaderGroup(gmShaderGroup group) {
  gmCheckShaderGroup(group, "gmShaderManager::LoadShaderGroup");
  if (gxRenderDeviceBase* device = ShaderManagerDevice()) device->LoadShaderGroup(m_groups[group]);
  // Recorded even when there is no device to load into.
  m_currentGroup = group;
}

gxShaderGroup* gmShaderManager::GetShaderGroup(gmShaderGroup group) const {
  gmCheckShaderGroup(group, "gmShaderManager::GetShaderGroup");
  return m_groups[group];
}

int gmShaderManager::GetDefinitionCount(gmShaderGroup group) const {
  gmCheckShaderGroup(group, "gmShaderManager::GetDefinitionCount");
  return m_definitionCounts[group];
}

const gmShaderManager::ShaderDefinition& gmShaderManager::GetDefinition(gmShaderGroup group, int index) const {
  gmCheckShaderGroup(group, "gmShaderManager::GetDefinition");
  if (index < 0 || index >= m_definitionCounts[group]) {
    gmRenderFatal("gmShaderManager::GetDefinition: group %s has no definition %d", gmShaderGroupName(group), index);
  }
  return m_definitions[group][index];
}

void gmShaderManager::AddDefinition(gmShaderGroup group, const std::string& name, const std::string& secondName,
                                    unsigned int block) {
  gmCheckShaderGroup(group, "gmShaderManager::AddDefinition");
  // Tested before the count goes up, so the last usable index is 31.
  if (m_definitionCounts[group] >= kDefinitionsPerGroup) {
    gmRenderFatal("gmShaderManager: group %s holds %d shader blocks already; no room for \"%s\"",
                  gmShaderGroupName(group), kDefinitionsPerGroup, name.c_str());
  }
  ShaderDefinition& d = m_definitions[group][m_definitionCounts[group]++];
  d.names[0] = name;
  d.names[1] = secondName;
  d.shaderBlock = block;
}
