// The scene node that runs and draws data-driven effect instances with a clock of its own: it starts and
// ends instances, steps their components every frame (begin, update, loop, kill with fade, end) and draws
// them with level of detail and view culling.
#pragma once
#include "graphics/scene/GX_SceneNode.h"

class gmDataDrivenEffectInstance;
class gmDataDrivenEffectComponentInstance;
class gxCameraSpaceFrustum;
class mlMatrix3x4;
class mlVector3D;

class gmEffectSceneNode : public gxSceneNode {
 public:
  static constexpr float c_clockWrap = 1000.0f;
  static constexpr float c_minimumFade = 0.001f;

  explicit gmEffectSceneNode(int managedNodeType);
  ~gmEffectSceneNode() override;

  void Render() override;
  void Optimise(gxSceneOptimiserInfo& info) override;
  void Optimise(unsigned int& flags);

  void StartEffect(gmDataDrivenEffectInstance* instance);
  void EndEffect(gmDataDrivenEffectInstance* instance);
  // Takes the instance off the node with every component finished and nothing told.
  void NotifyClearInstances(gmDataDrivenEffectInstance* instance);
  void UpdateEffects(float frameTime);

  float GetClock() const { return m_clock; }
  void SetClock(float clock) { m_clock = clock; }
  gmDataDrivenEffectInstance* GetRunningHead() const { return m_head; }
  int GetManagedNodeType() const { return m_managedNodeType; }
  unsigned int GetOptimiseFlags() const { return m_optimiseFlags; }
  // Draws with an explicit camera (the render pass passes the rendering information's).
  void RenderWith(const mlMatrix3x4* camera, const gxCameraSpaceFrustum* frustum, const mlVector3D& cameraPosition);

 private:
  void Unlink(gmDataDrivenEffectInstance* instance);
  void UpdateEffectComponents(gmDataDrivenEffectInstance* instance, float frameTime, bool& allDone);
  void RenderEffectComponents(gmDataDrivenEffectInstance* instance, const mlVector3D& cameraPosition);
  void RenderComponent(gmDataDrivenEffectComponentInstance* component, const mlVector3D& position, float d);

  int m_managedNodeType;
  gmDataDrivenEffectInstance* m_head = nullptr;
  unsigned int m_optimiseFlags = 0;
  float m_clock = 0.0f;
  const mlMatrix3x4* m_cameraMatrix = nullptr;
  const gxCameraSpaceFrustum* m_frustum = nullptr;
};
