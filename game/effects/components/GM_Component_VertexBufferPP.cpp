/*
 * Turns the movement of an effect into points written to one vertex buffer effect that all
 * instances of the component share. BeginComponent loads the colours and resets the points for the
 * first running instance. RenderComponent compares this frame's position with the last one and
 * fills in points between them, advancing a shared write index. The fill runs from one end of the
 * buffer to the other without wrapping. EndComponent lowers the running count, and at zero the
 * next run chooses its fill direction afresh.
 */
#include "game/effects/components/GM_Component_VertexBufferPP.h"

#include "foundation/maths/ML_Vector2D.h"
#include "game/effects/components/GM_Component_ParticlePipelineInstance.h"
#include "game/effects/components/GM_Component_VertexBufferPPInstance.h"
#include "game/effects/components/GM_Component_VertexBufferPP_Parameters.h"
#include "game/effects/particles/GM_ParticlePipelineManager.h"
#include "game/render/GM_RenderingInfo.h"
#include "graphics/device/GX_Color.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/effects/GX_ParticleContext_ColorTable.h"
#include "graphics/effects/GX_ParticleEffectContext.h"
#include "graphics/effects/GX_ParticleEffect_VertexBuffer.h"
#include "graphics/scene/GX_VertexIterator.h"
#include "graphics/scene/GX_VertexSet.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// The cast holds because CreateInstance makes no other instance type.
gmComponent_VertexBufferPPInstance* Instance(gmDataDrivenEffectComponentInstance* instance) {
  return static_cast<gmComponent_VertexBufferPPInstance*>(instance);
}

float Clamp01(float v) {
  return std::min(1.0f, std::max(0.0f, v));
}

bool IsOrigin(const mlVector3D& v) {
  return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f;
}

// The points' set: all at the origin, normals (0, 0, 0.1), U 1 and V running down the ring.
gxVertexSet* CreatePoints(int count, unsigned int format) {
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  // A missing device or a failed creation both end in a null set, which is returned before
  // anything is locked.
  gxVertexSet* set = device != nullptr ? device->CreateVertexSet(count, format) : nullptr;
  if (set == nullptr) return nullptr;
  gxVertexIterator<mlVector3D> positions;
  gxVertexIterator<mlVector3D> normals;
  gxVertexIterator<gxVertexSet::TextureCoords> uvs;
  set->LockPosition(gxVertexSet::kAccessWrite, 0, count - 1, positions);
  set->LockNormal(gxVertexSet::kAccessWrite, 0, count - 1, normals);
  set->LockTextureCoords(gxVertexSet::kAccessWrite, 0, count - 1, uvs);
  for (int i = 0; i < count; ++i) {
    // Each stream is tested separately, so one that could not be locked is skipped while the
    // others are still filled.
    if (positions.IsValid()) positions[i] = mlVector3D(0.0f, 0.0f, 0.0f);
    if (normals.IsValid()) normals[i] = mlVector3D(0.0f, 0.0f, 0.1f);
    // V is i / count, so with 1000 points it runs from 0 through 0.5 at point 500 to 0.999 and
    // never reaches 1.
    if (uvs.IsValid()) uvs[i][0] = mlVector2D(1.0f, static_cast<float>(i) / static_cast<float>(count));
  }
  set->Unlock();
  return set;
}

}  // namespace

gmComponent_VertexBufferPP::gmComponent_VertexBufferPP(gmDataDrivenEffectComponentType* type, gmParameterSlot* slots,
                                                       const gmComponent_VertexBufferPP_Parameters* parameters)
    : gmComponent_ParticlePipelineBase(type, slots, parameters) {
  gmParticlePipelineManager& manager = gmParticlePipelineManager::Require(m_pipelineName, "Vertex buffer pipeline");
  // The points come first because the effect is created over them. It then stays hidden until an
  // instance begins.
  m_vertexSet = CreatePoints(m_pointCount, c_vertexFormat);
  m_effect = manager.CreateVertexBufferEffect(m_pipelineName, m_vertexSet);
  gmComponent_ParticlePipelineInstance::SetShown(m_effect, false);
  // Tries stages -1 to 3 and stops at the first context that is a colour table. If none is found
  // the pointer stays null and BeginComponent skips the colours.
  for (int stage = -1; stage < 4 && m_colorTable == nullptr; ++stage)
    m_colorTable = dynamic_cast<gxxParticleContext_ColorTable*>(
        gmComponent_ParticlePipeline_Parameters::GetStageContext(*m_effect, stage));
}

gmComponent_VertexBufferPP::~gmComponent_VertexBufferPP() {
  // The effect was built over the vertex set, so it goes first and the set is released after it.
  delete m_effect;
  if (m_vertexSet != nullptr) m_vertexSet->Release();
}

const gmComponent_VertexBufferPP_Parameters& gmComponent_VertexBufferPP::Parameters() const {
  return static_cast<const gmComponent_VertexBufferPP_Parameters&>(*m_parameters);
}

gmDataDrivenEffectComponentInstance* gmComponent_VertexBufferPP::CreateInstance() {
  return new gmComponent_VertexBufferPPInstance;
}

void gmComponent_VertexBufferPP::BeginComponent(gmDataDrivenEffectComponentInstance* instance) {
  gmComponent_VertexBufferPPInstance* c = Instance(instance);
  // Counted before the test below, so a count of 1 there means that no other instance was running.
  ++m_runningCount;
  // The first active render then only records a position, so no trail is drawn from where an
  // earlier run ended.
  c->m_hasPrevious = false;
  if (m_colorTable != nullptr) {
    const int colorIndex = Parameters().GetColorIndex();
    m_colorTable->SetNumColors(c_colorCount);
    for (int i = 0; i < c_colorCount; ++i) {
      // Samples run from 0 to 1 inclusive: entry 0 is at 0 and entry 31 at 31/31 = 1.
      // ResolveParameter leaves the colour for t in its slot, which is read straight after. The
      // table is shared, so these colours also apply to points laid by other instances.
      const float t = static_cast<float>(i) / static_cast<float>(c_colorCount - 1);
      ResolveParameter(t, instance->m_actualParameterValues, colorIndex);
      m_colorTable->SetColor(i, t, gxColorFromPacked(static_cast<unsigned int>(m_values[colorIndex].i)));
    }
  }
  gmComponent_ParticlePipelineInstance::SetShown(m_effect, true);
  m_effect->Play();
  if (m_runningCount == 1) {
    // Clearing the flag makes the next run pick a fill direction and reset the write index; the
    // loop gives old points life 0 at the origin.
    m_started = false;
    const mlVector3D origin(0.0f, 0.0f, 0.0f);
    for (int i = 0; i < m_pointCount; ++i) m_effect->SetPoint(i, origin, 0.0f, nullptr);
  }
}

void gmComponent_VertexBufferPP::CopyClips() {
  gxxParticleEffectContext* context = m_effect->GetEffectContext();
  context->lodNear = m_LODNearClip;
  context->lodFar = m_LODFarClip;
}

void gmComponent_VertexBufferPP::RenderComponent(float localTime, gmDataDrivenEffectComponentInstance* instance,
                                                 gmEffectSceneNode*) {
  gmComponent_VertexBufferPPInstance* c = Instance(instance);
  c->m_currentLocalTime = localTime;
  CopyClips();
  // Points are laid only while the instance is active, but the effect is still updated below, so
  // points already laid go on being processed.
  if (c->m_state == gmDataDrivenEffectComponentInstance::State_Active) {
    const gmParameterSlot* actual = instance->m_actualParameterValues;
    const mlVector3D p =
        m_values[0].p != nullptr ? *static_cast<const mlVector3D*>(m_values[0].p) : mlVector3D(0.0f, 0.0f, 0.0f);
    ResolveParameter(localTime, actual, 3);
    // A component without a span lays its points at life 0.
    const float duration = GetDuration();
    // Life falls from 1 to 0 over the first half of the duration and stays there: with a duration
    // of 4, time 1 gives 0.5 and times from 2 on give 0.
    const float life = duration > 0.0f ? Clamp01(1.0f - 2.0f * localTime / duration) : 0.0f;
    if (!c->m_hasPrevious) {
      c->m_hasPrevious = true;
      c->m_previousPosition = p;
      c->m_previousLife = life;
      c->m_previousLocalTime = localTime;
    } else {
      // Choosing a direction needs two positions, so it waits for an instance's second active
      // render and then holds for all instances until the flag is cleared.
      if (!m_started) {
        gmRenderingInfo* info = gmRenderingInfo::GetInstance();
        const mlVector3D origin(0.0f, 0.0f, 0.0f);
        const mlVector3D before = info != nullptr ? info->WorldToScreenSpace(c->m_previousPosition) : origin;
        const mlVector3D now = info != nullptr ? info->WorldToScreenSpace(p) : origin;
        // Filling runs backward when the earlier point projects to exactly the origin, which
        // includes having no rendering info, or when both project elsewhere and z has dropped. A z
        // going from 10 to 8 starts at index 999; from 8 to 10 starts at 0.
        m_fillForward = !(IsOrigin(before) || (!IsOrigin(now) && before.z > now.z));
        m_writeIndex = m_fillForward ? 0 : m_pointCount - 1;
        m_started = true;
      }
      const mlVector3D step = p - c->m_previousPosition;
      const float distance = std::sqrt(step.x * step.x + step.y * step.y + step.z * step.z);
      const float density = m_values[Parameters().GetParticlesPerMeterIndex()].f;
      const float wanted = distance * density;
      // Points past either end of the ring are dropped, so the walk stops there; the count is bounded
      // before it becomes an integer.
      const int n = wanted > 0.0f ? static_cast<int>(std::min(wanted, 1.0e9f)) : 0;
      const int driftIndex = Parameters().GetDriftIndex();
      for (int s = 0; s < n && (m_fillForward ? m_writeIndex < m_pointCount : m_writeIndex >= 0); ++s) {
        // f starts at 0 and stops short of 1, so the current position is left for the next step to
        // lay as its first point and is not laid twice.
        const float f = static_cast<float>(s) / static_cast<float>(n);
        const float t = c->m_previousLocalTime + f * (localTime - c->m_previousLocalTime);
        // Drift is resolved at the point's own interpolated time, so its pointer has to be read
        // after this call, inside the loop.
        ResolveParameter(t, actual, driftIndex);
        const mlVector3D* drift = static_cast<const mlVector3D*>(m_values[driftIndex].p);
        const mlVector3D point = c->m_previousPosition + step * f;
        const float pointLife = Clamp01(c->m_previousLife + f * (life - c->m_previousLife));
        // When the buffer is full the index rests at m_pointCount or -1, and no more points are
        // laid until a new start resets it.
        m_effect->SetPoint(m_fillForward ? m_writeIndex++ : m_writeIndex--, point, pointLife, drift);
      }
      // Updated even when no point was laid, so the next step is measured from this frame's
      // position.
      c->m_previousPosition = p;
      c->m_previousLife = life;
      c->m_previousLocalTime = localTime;
    }
  }
  Parameters().UpdateEffect(m_effect, m_values);
  m_effect->Update();
}

void gmComponent_VertexBufferPP::ClipComponent(gmDataDrivenEffectComponentInstance*) {
  CopyClips();
}

// Gives the time left, capped at 1: with a duration of 3, time 1 gives 1, time 2.5 gives 0.5 and
// time 3 gives 0. A looping component has no end to measure against and gets the full 1.
float gmComponent_VertexBufferPP::KillComponent(float localTime, gmDataDrivenEffectComponentInstance*) {
  if (m_looping) return 1.0f;
  const float left = GetDuration() - localTime;
  if (left <= 0.0f) return 0.0f;
  return left > 1.0f ? 1.0f : left;
}

void gmComponent_VertexBufferPP::EndComponent(gmDataDrivenEffectComponentInstance*) {
  gmComponent_ParticlePipelineInstance::SetShown(m_effect, false);
  m_effect->Stop();
  // Pairs with the increment in BeginComponent, so each begin needs exactly one end for the count
  // to return to 0.
  if (--m_runningCount == 0) m_started = false;
}
