// The game's shader manager: thirteen shader groups, and in each the named shader blocks (chains of up to
// four shaders) that materials, display lists and effects look up once and hand to the device when they
// draw. The console form (gmShaderManager_PS2) fills the groups; this base holds the groups, the definitions
// and the lookups. One instance from the systems start-up to its shutdown.
#pragma once
#include "game/render/shaders/GM_ShaderGroup.h"
#include "graphics/device/GX_ShaderGroup.h"

#include <string>

class gxShader;

class gmShaderManager {
 public:
  static constexpr int kDefinitionsPerGroup = 32;

  struct ShaderDefinition {
    // The block's name, and the second pass's name (empty for an ordinary block).
    std::string names[2];
    unsigned int shaderBlock = 0;
  };

  // Makes the console manager (dual-field drawing as `betwixtMode` says), makes it the instance and fills
  // its groups. A second start-up is fatal.
  static void Startup(bool betwixtMode);
  static void Shutdown();
  static gmShaderManager* GetInstance() { return s_instance; }

  virtual ~gmShaderManager();
  gmShaderManager(const gmShaderManager&) = delete;
  gmShaderManager& operator=(const gmShaderManager&) = delete;

  // The eleven group builders in order, the device's loaded group put back at the end.
  virtual void CreateShaders();
  virtual gxShader* CreateManagedShader(gmShaderGroup group, const char* name);
  virtual void CreateShaders_Creatures_Opaque0() {}
  virtual void CreateShaders_Creatures_Opaque1() {}
  virtual void CreateShaders_Creatures_Translucent0() {}
  virtual void CreateShaders_Creatures_Translucent1() {}
  virtual void CreateShaders_StaticScene() {}
  virtual void CreateShaders_Effects() {}
  virtual void CreateShaders_WorldEffects() {}
  virtual void CreateShaders_ScreenEffects() {}
  virtual void CreateShaders_Ecosystem() {}
  virtual void CreateShaders_EcoGlobe() {}
  virtual void CreateShaders_UI() {}
  virtual void CreateStandardShaders(gmShaderGroup) {}
  virtual void CreateShaderBlocks(gmShaderGroup, const std::string&, gxShader**, int, bool) {}

  // The first ordinary definition of that name in the group, or gmDefaultShaderBlock.
  unsigned int GetShaderBlock(gmShaderGroup group, const std::string& name) const;
  void SetVertexFormatShaderBlock(gmShaderGroup group, gxVertexFormat format, const std::string& name);
  // Loads the group into the device and records it as current.
  void LoadShaderGroup(gmShaderGroup group);
  gmShaderGroup GetCurrentShaderGroup() const { return m_currentGroup; }
  void AssertShaderGroupLoaded(gmShaderGroup) const {}

  gxShaderGroup* GetShaderGroup(gmShaderGroup group) const;
  int GetDefinitionCount(gmShaderGroup group) const;
  const ShaderDefinition& GetDefinition(gmShaderGroup group, int index) const;

 protected:
  gmShaderManager();
  // Appends a definition (more than 32 in a group is fatal).
  void AddDefinition(gmShaderGroup group, const std::string& name, const std::string& secondName,
                     unsigned int block);

  static gmShaderManager* s_instance;

 private:
  gxShaderGroup* m_groups[gmShaderGroup_Count] = {};
  ShaderDefinition m_definitions[gmShaderGroup_Count][kDefinitionsPerGroup];
  int m_definitionCounts[gmShaderGroup_Count] = {};
  gxShaderGroup* m_deviceGroupAtConstruction = nullptr;
  gmShaderGroup m_currentGroup = gmShaderGroup_Undefined;
};
