// One running copy of a data-driven effect on an effect scene node: a component instance per component of
// the effect's current configuration, and the caller's block of actual parameter values (its first slot
// points at the instance's position). The block belongs to the caller and must outlive the instance.
#pragma once
#include "game/effects/parameters/GM_ParameterSender.h"

class gmDataDrivenEffect;
class gmDataDrivenEffectHandle;
class gmDataDrivenEffectComponentInstance;
class gmEffectSceneNode;
class gxSceneNodeMotionInterpolator;

// Creation context: set around the creation of instances, put back whenever an instance rebuilds its
// component instances.
extern void* g_DDE_CurrentMeshDataSource;
extern bool g_DDE_allocPermanentBuffers;

class gmDataDrivenEffectInstance : public gmParameterSender {
 public:
  enum State { State_Running = 0, State_Ending = 1, State_Stopped = 2 };

  // `effect` may be null (an inert instance); `host` null is the default effect scene node.
  gmDataDrivenEffectInstance(gmDataDrivenEffect* effect, gmParameterSlot* values, gmEffectSceneNode* host);
  // The instance of a handle's effect (inert for an empty handle) on the default node, for callers whose
  // block is not laid out as slots yet: the block is kept but neither filled nor read, so the instance runs
  // its components' times and is never drawn.
  gmDataDrivenEffectInstance(const gmDataDrivenEffectHandle* handle, void* parameters);
  // The instance of a handle's effect on the default node over a caller's block that is already bound: laid
  // out as the slots of `actual`, its vector slots pointing at the caller's own stores. The block is read as
  // it stands, never filled. The instance takes the effect only when the effect was loaded with a list of the
  // same types; otherwise (or for an empty handle) it is inert.
  gmDataDrivenEffectInstance(const gmDataDrivenEffectHandle* handle, gmParameterSlot* block,
                             const gmParameterDescription* actual);
  template <typename Block>
  gmDataDrivenEffectInstance(const gmDataDrivenEffectHandle* handle, Block& block, const gmParameterDescription* actual)
      : gmDataDrivenEffectInstance(handle, reinterpret_cast<gmParameterSlot*>(&block), actual) {}
  // Whether two actual lists hold the same types in the same order.
  static bool SameTypes(const gmParameterDescription* a, const gmParameterDescription* b);
  ~gmDataDrivenEffectInstance() override;

  void AddInstances(gmDataDrivenEffect* effect);
  void DeleteComponentInstances();
  void StartEffect();
  void EndEffect();
  void SetVisible(bool visible);
  void SetComponentsVisible();
  void SetMotionInterpolator(gxSceneNodeMotionInterpolator* interpolator) { m_motionInterpolator = interpolator; }

  // Whether the owner asked it to run (StartEffect since the last EndEffect).
  bool IsStarted() const { return m_started; }
  int GetState() const { return m_state; }
  gmDataDrivenEffect* GetEffect() const { return m_effect; }
  void* GetParameters() const { return m_callerBlock; }
  gmParameterSlot* GetValues() const { return m_values; }
  bool IsPermanent() const { return m_permanentBuffers; }
  int GetComponentInstanceCount() const { return m_componentCount; }
  gmDataDrivenEffectComponentInstance* GetComponentInstance(int i) const { return m_components[i]; }
  gmEffectSceneNode* GetHost() const { return m_host; }
  bool GetInstancesRebuilt() const { return m_instancesRebuilt; }
  void ClearInstancesRebuilt() { m_instancesRebuilt = false; }
  bool IsVisible() const { return m_visible; }
  bool WasVisible() const { return m_previousVisible; }
  // The next live instance of the same effect, made after this one.
  gmDataDrivenEffectInstance* GetNextInstanceOfEffect() const { return m_nextOfEffect; }

  // The host's running list and the effect's bookkeeping.
  gmDataDrivenEffectInstance* m_next = nullptr;
  gmDataDrivenEffectInstance* m_previous = nullptr;
  // The effect's list of its live instances (gmDataDrivenEffect links and unlinks them).
  gmDataDrivenEffect* m_linkedTo = nullptr;
  gmDataDrivenEffectInstance* m_nextOfEffect = nullptr;
  gmDataDrivenEffectInstance* m_previousOfEffect = nullptr;
  gmEffectSceneNode* m_host;
  gmParameterSlot* m_values;
  int m_componentCount = 0;
  gmDataDrivenEffectComponentInstance** m_components = nullptr;
  gmDataDrivenEffect* m_effect;
  gxSceneNodeMotionInterpolator* m_motionInterpolator = nullptr;
  int m_state = State_Stopped;
  bool m_instancesRebuilt = true;
  bool m_visible = true;
  bool m_previousVisible = true;
  void* m_meshDataSource;
  bool m_permanentBuffers;
  bool m_started = false;
  void* m_callerBlock;
};
