// The console form of the game shader manager: registers the game's VU1 programs and their shaders, then
// fills the thirteen groups with their shaders, named blocks and per-vertex-format default blocks.
#pragma once
#include "game/render/shaders/GM_ShaderManager.h"

#include <vector>

// The ecosystem globe's block of rectangular prisms ("ShaderRectPrism" of EcoGlobe).
extern unsigned int g_rectPrismShaderBlock;

class gmShaderManager_PS2 : public gmShaderManager {
 public:
  // Dual-field drawing (g_gxPS2_easyDualFieldEnabled) follows `betwixtMode`.
  explicit gmShaderManager_PS2(bool betwixtMode);
  // Releases every managed shader, then the base destruction.
  ~gmShaderManager_PS2() override;

  void CreateShaders() override;
  // The registered shader of that name, added to the group and managed. A name nobody registered is fatal.
  gxShader* CreateManagedShader(gmShaderGroup group, const char* name) override;
  void CreateShaders_Creatures_Opaque0() override;
  void CreateShaders_Creatures_Opaque1() override;
  void CreateShaders_Creatures_Translucent0() override;
  void CreateShaders_Creatures_Translucent1() override;
  void CreateShaders_StaticScene() override;
  void CreateShaders_Effects() override;
  void CreateShaders_WorldEffects() override;
  void CreateShaders_ScreenEffects() override;
  void CreateShaders_Ecosystem() override;
  void CreateShaders_EcoGlobe() override;
  void CreateShaders_UI() override;
  void CreateStandardShaders(gmShaderGroup group) override;
  // One ordinary block; with `allowDualTransform` and dual-field drawing, a chain of fewer than four ending in
  // the standard transform gets the dual-transform shader before it (the array has room for four).
  void CreateShaderBlocks(gmShaderGroup group, const std::string& name, gxShader** shaders, int count,
                          bool allowDualTransform) override;
  virtual void CreateStandardCreatureShaders(gmShaderGroup group);
  virtual void CreateDualPassShaderBlocks(gmShaderGroup group, const std::string& name, const std::string& secondName,
                                          gxShader** shaders, int count);

  // Registers the game's programs with the micro manager and their shaders with the registry (once per
  // name: a later registration under a taken name is dropped by the registry).
  static void RegisterShaders();

  const std::vector<gxShader*>& GetManagedShaders() const { return m_managed; }

  // One step of a group builder (the builders are tables of them).
  struct Step;
  gxShader* GetDualTransformShader() const { return m_dualTransform; }

 private:
  void RunSteps(gmShaderGroup group, const Step* steps, int count);
  void DefineBlock(gmShaderGroup group, const std::string& name, const std::string& secondName, gxShader** shaders,
                   int count);
  gxShader* Resolve(const char* token) const;

  std::vector<gxShader*> m_managed;
  gxShader* m_transform = nullptr;
  gxShader* m_constantMaterial = nullptr;
  gxShader* m_dualTransform = nullptr;
};
