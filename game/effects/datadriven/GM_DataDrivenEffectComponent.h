// The base of every effect component: a parameter receiver with a span in the effect's time, a looping and
// an enabled flag and a distance window for level of detail. The effect scene node begins, updates, kills,
// ends, clips and draws it per component instance.
#pragma once
#include "foundation/support/QOR_String.h"
#include "game/effects/datadriven/GM_DataDrivenEffectComponentInstance.h"
#include "game/effects/parameters/GM_ParameterReceiver.h"

class gmDataDrivenEffectComponentContext;
class gmDataDrivenEffectComponentType;
class gmEffectSceneNode;
class gxSceneNode;
class gxMaterial;
class gxTexture;

class gmDataDrivenEffectComponent : public gmParameterReceiver {
 public:
  gmDataDrivenEffectComponent(gmDataDrivenEffectComponentType* type, gmParameterSlot* slots,
                              const gmParameterDescriptionFormal* formal);

  void ConstantOnlyParameterChanged() override { m_needsOptimise = true; }
  const char* GetContextName() override;

  // Whether the component needs begin, update, kill and end calls; a pure function of time answers false.
  virtual bool DoUpdate() { return false; }
  virtual void BeginComponent(gmDataDrivenEffectComponentInstance*) {}
  virtual void EndComponent(gmDataDrivenEffectComponentInstance*) {}
  virtual void UpdateComponent(float /*frameTime*/, float /*localTime*/, gmDataDrivenEffectComponentInstance*) {}
  // The fade period in seconds; 0 ends now.
  virtual float KillComponent(float /*localTime*/, gmDataDrivenEffectComponentInstance*) { return 0.0f; }
  virtual void RenderComponent(float localTime, gmDataDrivenEffectComponentInstance* instance,
                               gmEffectSceneNode* node) = 0;
  // Outside the level-of-detail window or the view this frame.
  virtual void ClipComponent(gmDataDrivenEffectComponentInstance*) {}
  // A sphere radius for view culling; -1 never culls.
  virtual float GetCullRadius(float /*localTime*/, gmDataDrivenEffectComponentInstance*) { return -1.0f; }
  virtual void OptimiseComponent(unsigned int& flags);
  virtual void InitialiseParameters() {}
  virtual void SetLooping(bool looping);
  // Null makes the effect instance use a plain component instance.
  virtual gmDataDrivenEffectComponentInstance* CreateInstance() { return nullptr; }

  const char* GetTypeName() const;
  // The component's own items for a file of the version, then its records.
  void SerialiseVersion(pkSerialiser& s, int version, const gmParameterDescription* actual, gmDDE_MeshList* meshes);
  void SetContextIndex(int) {}
  bool FindFormalParameter(const char* name, gmParameterType type, int& index) const;
  bool FindActualParameter(const char* name, gmParameterType type, int& index) const;
  void SetPositionMapping(int formalIndex);
  bool FadingOut(const gmDataDrivenEffectComponentInstance* instance, float localTime, float fadeTime) const;
  float GetKillTime(float localTime, float fadeTime) const;
  static void* RenderStateBlockCreate();
  static void RenderStateBlockBuild(void* block, const gxMaterial& material, int pixelBlend, bool depthComparison,
                                    gxTexture* texture, int paletteIndex, int textureBlend, int textureClamp);

  void SetContext(gmDataDrivenEffectComponentContext* context) { m_context = context; }
  gmDataDrivenEffectComponentContext* GetContext() const { return m_context; }
  gmDataDrivenEffectComponentType* GetType() const { return m_type; }
  float GetDuration() const { return m_endTime - m_startTime; }
  bool GetFadesOnKill() const { return m_fadesOnKill == 1; }
  void SetFadesOnKill(bool fades) { m_fadesOnKill = fades ? 1 : 0; }

  gmDataDrivenEffectComponentContext* m_context = nullptr;
  float m_LODNearClip = 0.0f;
  float m_LODFarClip = 1000.0f;
  bool m_enabled = true;
  bool m_needsOptimise = true;
  qorString m_name;
  float m_startTime = 0.0f;
  float m_endTime = 0.0f;
  gmDataDrivenEffectComponentType* m_type;
  bool m_looping = false;
};
