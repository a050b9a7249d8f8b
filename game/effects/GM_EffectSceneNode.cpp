/*
 * Keeps running effect instances in a doubly linked list threaded through the instances
 * themselves, and steps and draws them from it. StartEffect puts an instance at the head and turns
 * its components' start and end offsets into times on m_clock. UpdateEffects advances that clock,
 * moves each component through its states and unlinks an instance once no component has work left.
 * EndEffect either stops an instance at once or leaves it in the list while components fade.
 * Drawing walks the same list, and the camera and frustum set by RenderWith are read further down
 * by the per-component culling.
 */
#include "game/effects/GM_EffectSceneNode.h"

#include "foundation/maths/ML_Matrix3x4.h"
#include "foundation/maths/ML_Vector3D.h"
#include "game/effects/datadriven/GM_DataDrivenEffect.h"
#include "game/effects/datadriven/GM_DataDrivenEffectComponent.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/effects/datadriven/GM_DataDrivenEffectSystem.h"
#include "game/render/renderstates/GM_RegulatedRenderStateEnvironment.h"
#include "game/render/GM_RenderingInfo.h"
#include "game/render/scenes/GM_SceneTreeManager.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_TextureGroupRegion.h"
#include "graphics/scene/GX_BoundingVolume.h"
#include "graphics/scene/GX_CameraSpaceFrustum.h"
#include "graphics/scene/GX_SceneNodeMotionInterpolator.h"
#include "graphics/scene/GX_SceneOptimiser.h"

using CI = gmDataDrivenEffectComponentInstance;
using EI = gmDataDrivenEffectInstance;

namespace {
// Callers run this just before handing the component instance to a component call, so that call
// sees values for the given local time.
void Resolve(gmDataDrivenEffectComponent* component, float localTime, CI* instance) {
  if (component->GetNeedsResolve())
    component->ResolveParameters_Internal(ParameterTime_Component, localTime, instance->m_actualParameterValues);
}

// An instance of an effect without an actual list has no position to be drawn at.
bool HasPosition(const EI* instance) {
  if (instance->m_effect == nullptr || instance->m_values == nullptr) return false;
  const gmParameterDescription* actual = instance->m_effect->GetActualParameterList();
  // RenderEffectComponents casts the first value to a vector without a further check, so this test
  // has to come before it.
  return actual != nullptr && actual[0].type == ParameterType_Vector3D && instance->m_values[0].p != nullptr;
}
}  // namespace

gmEffectSceneNode::gmEffectSceneNode(int managedNodeType) : m_managedNodeType(managedNodeType) {
  SetFlags(GetFlags() | 0x1u);
  SetDisplayListIndex(23);
  gxSceneOptimiser::OptimiseTree(this, 0x20000000u);
}

// Each call unlinks the current head, so the loop ends with an empty list. The instances are not
// deleted here.
gmEffectSceneNode::~gmEffectSceneNode() {
  while (m_head != nullptr) NotifyClearInstances(m_head);
}

void gmEffectSceneNode::Optimise(gxSceneOptimiserInfo& info) {
  // The overload takes its argument by reference; the copy keeps info.flags unchanged.
  unsigned int flags = info.flags;
  Optimise(flags);
}

void gmEffectSceneNode::Optimise(unsigned int& flags) {
  // Kept so that RenderComponent can optimise a component later with the same flags.
  m_optimiseFlags = flags;
  gmDataDrivenEffectSystem* system = gmDataDrivenEffectSystem::GetInstance();
  if (system == nullptr) return;
  for (gmDataDrivenEffect* effect : system->GetEffectsList()) effect->Optimise(flags, this);
}

// Clearing both links at the end matters: callers take an instance that is not the head and has no
// previous one to be outside the list.
void gmEffectSceneNode::Unlink(EI* instance) {
  if (instance->m_previous != nullptr) instance->m_previous->m_next = instance->m_next;
  if (instance->m_next != nullptr) instance->m_next->m_previous = instance->m_previous;
  if (m_head == instance) m_head = instance->m_next;
  instance->m_next = nullptr;
  instance->m_previous = nullptr;
}

void gmEffectSceneNode::StartEffect(EI* instance) {
  if (instance->m_componentCount == 0) return;
  instance->m_state = EI::State_Running;
  // A restarted instance may still be linked. Without this step a head instance would become its
  // own next one and the list would never end.
  if (m_head == instance || instance->m_previous != nullptr) Unlink(instance);
  instance->m_next = m_head;
  instance->m_previous = nullptr;
  if (m_head != nullptr) m_head->m_previous = instance;
  m_head = instance;
  for (int i = 0; i < instance->m_componentCount; ++i) {
    CI* c = instance->m_components[i];
    gmDataDrivenEffectComponent* component = c->m_component;
    if (!component->m_enabled) continue;
    // On a restart, components that have not finished are ended first if the effect asks for it.
    if (component->DoUpdate() && c->m_state != CI::State_Finished && instance->m_effect != nullptr &&
        instance->m_effect->GetRestartEndsComponents()) {
      // The local time still uses the previous run's start time, so this has to happen before
      // m_startTime is overwritten below.
      Resolve(component, m_clock - c->m_startTime, c);
      component->EndComponent(c);
    }
    // Makes the next update that reaches the start time call BeginComponent again.
    c->m_begun = false;
    c->m_state = CI::State_Active;
    c->m_actualParameterValues = instance->m_values;
    // Offsets become clock times: at clock 40, a component with start 0.5 and end 2 runs from 40.5
    // to 42.
    c->m_startTime = m_clock + component->m_startTime;
    c->m_endTime = m_clock + component->m_endTime;
  }
}

// Asks every unfinished component to stop. If one needs time to fade, the instance stays linked as
// State_Ending and UpdateEffects finishes the job; a second call in that state returns at once.
void gmEffectSceneNode::EndEffect(EI* instance) {
  if (instance->m_state != EI::State_Running) return;
  bool killing = false;
  for (int i = 0; i < instance->m_componentCount; ++i) {
    CI* c = instance->m_components[i];
    gmDataDrivenEffectComponent* component = c->m_component;
    if (c->m_state == CI::State_Finished) continue;
    if (!component->DoUpdate()) {
      c->m_state = CI::State_Finished;
      continue;
    }
    // A component already fading keeps the end time it has.
    if (c->m_state == CI::State_Killing) {
      killing = true;
      continue;
    }
    const float local = m_clock - c->m_startTime;
    Resolve(component, local, c);
    const float fade = component->KillComponent(local, c);
    // A fade of 0.5 asked for at clock 40 moves the end to 40.5, where the update calls
    // EndComponent. A fade of 0.001 or less ends the component here.
    if (fade > c_minimumFade) {
      c->m_state = CI::State_Killing;
      c->m_endTime = m_clock + fade;
      killing = true;
    } else {
      component->EndComponent(c);
      c->m_state = CI::State_Finished;
    }
  }
  if (killing) {
    instance->m_state = EI::State_Ending;
  } else {
    instance->m_state = EI::State_Stopped;
    Unlink(instance);
  }
}

void gmEffectSceneNode::NotifyClearInstances(EI* instance) {
  for (int i = 0; i < instance->m_componentCount; ++i) instance->m_components[i]->m_state = CI::State_Finished;
  instance->m_state = EI::State_Stopped;
  // The head is tested by itself because its m_previous is null, just like that of an instance
  // outside the list.
  if (m_head == instance || instance->m_previous != nullptr) Unlink(instance);
}

void gmEffectSceneNode::UpdateEffects(float frameTime) {
  m_clock += frameTime;
  for (EI* instance = m_head; instance != nullptr;) {
    // Read before the step, since Unlink clears m_next.
    EI* next = instance->m_next;
    // Starts true and is cleared by any component with work left, so an instance whose components
    // are all finished or disabled is removed this frame.
    bool allDone = true;
    UpdateEffectComponents(instance, frameTime, allDone);
    if (allDone) {
      instance->m_state = EI::State_Stopped;
      Unlink(instance);
    }
    instance = next;
  }
  // Floats get coarser as they grow, so the clock is pulled back and the linked components' times
  // move with it. Clock 1000.5 and start 998 become 0.5 and -2, and the local time is still 2.5.
  if (m_clock > c_clockWrap) {
    m_clock -= c_clockWrap;
    for (EI* instance = m_head; instance != nullptr; instance = instance->m_next) {
      for (int i = 0; i < instance->m_componentCount; ++i) {
        instance->m_components[i]->m_startTime -= c_clockWrap;
        instance->m_components[i]->m_endTime -= c_clockWrap;
      }
    }
  }
}

void gmEffectSceneNode::UpdateEffectComponents(EI* instance, float frameTime, bool& allDone) {
  for (int i = 0; i < instance->m_componentCount; ++i) {
    CI* c = instance->m_components[i];
    gmDataDrivenEffectComponent* component = c->m_component;
    if (!component->m_enabled || c->m_state == CI::State_Finished) continue;
    const float duration = component->GetDuration();
    // Components without an update only have their time window tracked; none of their begin,
    // update or end calls are made here.
    if (!component->DoUpdate()) {
      if (m_clock < c->m_endTime) {
        allDone = false;
      } else if (component->m_looping) {
        // The new round counts from now, not from the old end, so any overshoot is dropped.
        c->m_startTime = m_clock;
        c->m_endTime = m_clock + duration;
        allDone = false;
      } else {
        c->m_state = CI::State_Finished;
      }
      continue;
    }
    // A delayed component has not begun yet, but it must keep the instance in the list.
    if (m_clock < c->m_startTime) {
      allDone = false;
      continue;
    }
    float local = m_clock - c->m_startTime;
    // Resolved before BeginComponent, so that call already sees the current values.
    Resolve(component, local, c);
    if (!c->m_begun) {
      component->BeginComponent(c);
      c->m_begun = true;
    }
    if (m_clock < c->m_endTime) {
      if (c->m_state == CI::State_Killing && local >= duration && component->m_looping) {
        c->m_startTime = m_clock;
        c->m_endTime -= duration;
        local = 0.0f;
      }
      component->UpdateComponent(frameTime, local, c);
      allDone = false;
    } else if (c->m_state == CI::State_Killing) {
      // Tested before the looping case, so a killed looping component ends here instead of
      // starting another round.
      component->EndComponent(c);
      c->m_state = CI::State_Finished;
    } else if (component->m_looping) {
      c->m_startTime = m_clock;
      c->m_endTime = m_clock + duration;
      component->UpdateComponent(frameTime, 0.0f, c);
      allDone = false;
    } else {
      float fade = 0.0f;
      // Reaching the natural end can start a fade as EndEffect does: ending at clock 42 with a
      // fade of 0.5, the component stays in State_Killing until 42.5.
      if (component->GetFadesOnKill()) fade = component->KillComponent(local, c);
      if (fade > c_minimumFade) {
        c->m_endTime = m_clock + fade;
        c->m_state = CI::State_Killing;
        allDone = false;
      } else {
        component->EndComponent(c);
        c->m_state = CI::State_Finished;
      }
    }
  }
}

void gmEffectSceneNode::Render() {
  // With nothing running the device is left as it is.
  if (m_head == nullptr) return;
  gmRenderingInfo* info = gmRenderingInfo::GetInstance();
  if (info == nullptr) {
    // Without a matrix and frustum there is no view culling, and distances are measured from the
    // origin.
    RenderWith(nullptr, nullptr, mlVector3D(0.0f, 0.0f, 0.0f));
    return;
  }
  RenderWith(&info->GetWorldToCameraFrustumSpace(), &info->GetCameraSpaceFrustum(),
             info->GetCameraToWorld().GetTranslation());
}

void gmEffectSceneNode::RenderWith(const mlMatrix3x4* camera, const gxCameraSpaceFrustum* frustum,
                                   const mlVector3D& cameraPosition) {
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  struct Saved {
    gxRenderState state;
    int wanted;
    int old;
    bool changed;
  } saved[3] = {{gxRenderState_TextureFilter, 1, 0, false},
                {gxRenderState_TextureBlend, 2, 0, false},
                {gxRenderState_TextureClamp, 3, 0, false}};
  if (device != nullptr) {
    for (Saved& s : saved) {
      // The old value is read first and only real changes are marked, so the restore at the end
      // touches nothing else.
      s.old = device->GetRenderState(s.state);
      if (s.old != s.wanted) {
        device->SetRenderState(s.state, s.wanted);
        s.changed = true;
      }
    }
    // Effects are hidden by nearer geometry but leave the depth buffer as it was.
    device->SetRenderOption(gxRenderOption_DepthTestEnable, true);
    device->SetRenderOption(gxRenderOption_DepthWriteEnable, false);
  }
  // Borrowed from the caller and not cleared afterwards, so they may be relied on only during this
  // call.
  m_cameraMatrix = camera;
  m_frustum = frustum;
  for (EI* instance = m_head; instance != nullptr; instance = instance->m_next)
    if (instance->m_visible) RenderEffectComponents(instance, cameraPosition);
  if (gmRegulatedRenderStateEnvironment* env = gmRegulatedRenderStateEnvironment::GetInstance()) {
    // Depth writing is handed back to the regulated environment if there is one; otherwise it is
    // switched on, whatever it was before.
    env->ResetRenderOption(gmRegulatedRenderOption_DepthWrite);
  } else if (device != nullptr) {
    device->SetRenderOption(gxRenderOption_DepthWriteEnable, true);
  }
  if (device != nullptr) {
    for (int i : {2, 1, 0})
      if (saved[i].changed) device->SetRenderState(saved[i].state, saved[i].old);
  }
}

void gmEffectSceneNode::RenderEffectComponents(EI* instance, const mlVector3D& cameraPosition) {
  if (!HasPosition(instance)) return;
  const mlVector3D& position = *static_cast<const mlVector3D*>(instance->m_values[0].p);
  const float dx = position.x - cameraPosition.x, dy = position.y - cameraPosition.y,
              dz = position.z - cameraPosition.z;
  // The squared distance saves a square root; RenderComponent squares its limits to match.
  float d = dx * dx + dy * dy + dz * dz;
  // The sign marks a position behind the camera: 3 units straight behind gives -9.
  if (m_cameraMatrix != nullptr && m_cameraMatrix->TransformPoint(position).z < 0.0f) d = -d;
  // Must be paired with PostRenderTree below, so nothing between the two may return early.
  if (instance->m_motionInterpolator != nullptr) instance->m_motionInterpolator->PreRenderTree();
  for (int i = 0; i < instance->m_componentCount; ++i) {
    CI* c = instance->m_components[i];
    // Components in State_Killing pass this test and are drawn while they fade.
    if (!c->m_component->m_enabled || c->m_state == CI::State_Finished || m_clock < c->m_startTime) continue;
    RenderComponent(c, position, d);
  }
  if (instance->m_motionInterpolator != nullptr) instance->m_motionInterpolator->PostRenderTree();
}

void gmEffectSceneNode::RenderComponent(CI* c, const mlVector3D& position, float d) {
  gmDataDrivenEffectComponent* component = c->m_component;
  if (component->m_needsOptimise) {
    unsigned int flags = m_optimiseFlags;
    gmSceneTreeManager* trees = gmSceneTreeManager::GetInstance();
    gxTextureGroupRegion* region = trees != nullptr ? trees->GetTextureRegion(m_managedNodeType) : nullptr;
    gxTextureGroup* group = trees != nullptr ? trees->GetTextureGroup(m_managedNodeType) : nullptr;
    // Decided once, before OptimiseComponent runs, so the begin and end calls stay paired.
    const bool compile = (flags & 0x200u) != 0 && region != nullptr && group != nullptr;
    if (compile) region->BeginStateBlockCompile(group);
    component->OptimiseComponent(flags);
    if (compile) region->EndStateBlockCompile(group);
  }
  // Squaring loses the sign, so it is put back to compare with d. A near clip of -5 becomes -25,
  // and an effect 4 units behind the camera (-16) is still drawn.
  float nearClip = component->m_LODNearClip * component->m_LODNearClip;
  float farClip = component->m_LODFarClip * component->m_LODFarClip;
  if (component->m_LODNearClip < 0.0f) nearClip = -nearClip;
  if (component->m_LODFarClip < 0.0f) farClip = -farClip;
  if (d < nearClip || d > farClip) {
    component->ClipComponent(c);
    // A component that fades on kill is told it is clipped but goes on to be drawn; others stop
    // here.
    if (!component->GetFadesOnKill()) return;
  }
  const float local = m_clock - c->m_startTime;
  Resolve(component, local, c);
  const float radius = component->GetCullRadius(local, c);
  // A radius of zero or less opts out of view culling.
  if (radius > 0.0f && m_frustum != nullptr && m_cameraMatrix != nullptr) {
    const unsigned int test = m_frustum->TestBoundingSphereInternal(gxBoundingVolume(position, radius), *m_cameraMatrix);
    if ((test & gxCameraSpaceFrustum::kOutsideMask) != 0) {
      component->ClipComponent(c);
      if (!component->GetFadesOnKill()) return;
    }
  }
  component->RenderComponent(local, c, this);
}
