/*
 * Turns the variables of a particle pipeline's contexts into formal parameters and moves values
 * between parameter slots and context memory. Build walks a sample once and records where each
 * variable lives and which slot drives it. SetDefaults follows those records to read a new sample
 * into a component's constants, and UpdateEffect follows them to write slots into an effect. The
 * records hold indices, not pointers, so they fit any effect whose contexts are laid out like the
 * sample's.
 */
#include "game/effects/components/GM_Component_ParticlePipeline_Parameters.h"

#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector2D.h"
#include "foundation/maths/ML_Vector3D.h"
#include "foundation/maths/ML_Vector4D.h"
#include "game/effects/datadriven/GM_DataDrivenEffect.h"
#include "game/effects/datadriven/GM_DataDrivenEffectComponent.h"
#include "game/effects/particles/GM_ParticlePipelineManager.h"
#include "graphics/device/GX_Color.h"
#include "graphics/effects/GX_ContextManager.h"
#include "graphics/effects/GX_ParticleEffect.h"
#include "graphics/effects/GX_ParticleEffectContext.h"

#include <strings.h>

#include <cstdint>
#include <cstring>

namespace {

// Parameters whose value is set once by the data, never resolved over time.
bool IsConstantOnlyName(const char* name) {
  // The lengths 16 and 21 cover the two names in full but not their terminators, so a longer name
  // with the same beginning, such as "Pixel Blend Mode 2", matches too. Case is ignored.
  return strncasecmp(name, "Pixel Blend Mode", 16) == 0 || strncasecmp(name, "Texture Palette Index", 21) == 0;
}

bool AnyContext(const gxxContext&) {
  return true;
}

// The caller owns the copy and must release it with delete[].
char* CopyName(const char* name) {
  const std::size_t length = std::strlen(name);
  char* copy = new char[length + 1];
  std::memcpy(copy, name, length + 1);
  return copy;
}

// A packed colour (alpha in the top byte, then red, green, blue) from four floats of 0..1.
std::int32_t PackColor(const gxColor& colour) {
  // Truncates instead of rounding: 0.5 becomes 127 (0x7F), so opaque red 1, green 0.5, blue 0
  // packs to 0xFFFF7F00. The mask keeps a channel from spilling into its neighbours.
  const auto byte = [](float v) { return static_cast<std::uint32_t>(static_cast<int>(v * 255.0f)) & 0xFFu; };
  return static_cast<std::int32_t>(byte(colour.a) << 24 | byte(colour.r) << 16 | byte(colour.g) << 8 | byte(colour.b));
}

}  // namespace

// For derived classes: the count stays 0 and the formal list null until they call Build.
gmComponent_ParticlePipeline_Parameters::gmComponent_ParticlePipeline_Parameters(const char* pipeline)
    : m_pipeline(pipeline) {}

gmComponent_ParticlePipeline_Parameters::gmComponent_ParticlePipeline_Parameters(const char* pipeline,
                                                                                 gxxParticleEffect* sample)
    : m_pipeline(pipeline) {
  // The order fixes slots 0 to 3. UpdateHead reads slots 0, 1 and 2 by number, so a change here
  // needs the same change there.
  const std::vector<Head> head = {
      {ParameterTime_Component, ParameterType_Vector3D, gmDataDrivenEffect::m_standardParameter_Position},
      {ParameterTime_Component, ParameterType_Quaternion, gmDataDrivenEffect::m_standardParameter_Orientation},
      {ParameterTime_ConstantOnly, ParameterType_Texture, gmParameterReceiver::m_standardParameter_Texture},
      {ParameterTime_Component, ParameterType_Float, "Current Time"},
  };
  Build(sample, head, {}, AnyContext, true);
}

gmComponent_ParticlePipeline_Parameters::~gmComponent_ParticlePipeline_Parameters() {
  // Frees just the copied variable names; the names of head and tail entries are not in m_names
  // and belong to others.
  for (char* name : m_names) delete[] name;
  delete[] m_formal;
}

gmParameterType gmComponent_ParticlePipeline_Parameters::MapMemberType(int memberType) {
  switch (memberType) {
    case gxxContextMemberType_Float:
      return ParameterType_Float;
    case gxxContextMemberType_Vector2D:
      return ParameterType_Vector2D;
    case gxxContextMemberType_Vector3D:
      return ParameterType_Vector3D;
    case gxxContextMemberType_Vector4D:
    case gxxContextMemberType_GraphControl:
      return ParameterType_Vector4D;
    default:
      // Bools and colours travel as an int too; SetDefaults and UpdateEffect convert them on the
      // way in and out.
      return ParameterType_Int;  // flags, ints, 4-byte values and colours
  }
}

gxxContext* gmComponent_ParticlePipeline_Parameters::GetStageContext(const gxxParticleEffect& effect, int stage) {
  // Building, reading defaults and updating all look contexts up here, so a recorded stage number
  // means the same place in each effect.
  if (stage < 0) return effect.GetEffectContext();
  return effect.GetContext(static_cast<gxxParticleEffect::PipelineStage>(stage));
}

// Meant to run once per object, because m_formal is assigned without releasing an earlier array.
void gmComponent_ParticlePipeline_Parameters::Build(gxxParticleEffect* sample, const std::vector<Head>& head,
                                                    const std::vector<Head>& tail, bool (*include)(const gxxContext&),
                                                    bool groupByName) {
  std::vector<gmParameterDescriptionFormal> list;
  for (const Head& h : head) list.push_back({h.time, h.type, h.name});
  // Takes the effect's own context first, then stages 0 to 3. A null sample skips the loop and
  // leaves only head and tail.
  for (int stage = -1; stage < 4 && sample != nullptr; ++stage) {
    const gxxContext* context = GetStageContext(*sample, stage);
    if (context == nullptr || !include(*context)) continue;
    const int typeIndex = context->GetTypeIndex();
    for (int i = 0; i < gxxContextManager::GetVariableCount(typeIndex); ++i) {
      // The formal list stores bare pointers, so the text needs an owner that lasts as long as the
      // list. Growth of m_names moves the pointers, not the characters.
      char* name = CopyName(gxxContextManager::GetVariableName(typeIndex, i).c_str());
      m_names.push_back(name);
      const gxxContextMemberType memberType = gxxContextManager::GetVariableType(typeIndex, i);
      const gmParameterTimeType time =
          groupByName && IsConstantOnlyName(name) ? ParameterTime_ConstantOnly : ParameterTime_Component;
      // Must precede the push into the list: its size is then the index the new parameter will
      // take. After a head of four, the first variable gets 4.
      m_variables.push_back({static_cast<int>(list.size()), stage, i, memberType});
      list.push_back({time, MapMemberType(memberType), name});
    }
  }
  for (const Head& h : tail) list.push_back({h.time, h.type, h.name});
  m_count = static_cast<int>(list.size());
  // The extra entry is the terminator, marked by ParameterType_None; m_count excludes it.
  m_formal = new gmParameterDescriptionFormal[list.size() + 1];
  for (std::size_t i = 0; i < list.size(); ++i) m_formal[i] = list[i];
  m_formal[list.size()] = {ParameterTime_Component, ParameterType_None, nullptr};
}

// The caller owns the returned effect.
gxxParticleEffect* gmComponent_ParticlePipeline_Parameters::CreateSample() const {
  return gmParticlePipelineManager::Require(m_pipeline, "Particle pipeline parameters").CreateEffect(m_pipeline);
}

void gmComponent_ParticlePipeline_Parameters::SetDefaults(gmDataDrivenEffectComponent* component) const {
  gxxParticleEffect* sample = CreateSample();
  for (const Variable& v : m_variables) {
    const gxxContext* context = GetStageContext(*sample, v.stage);
    const int offset = gxxContextManager::GetVariableByteOffset(context->GetTypeIndex(), v.variableIndex);
    // The variable is read straight from the context's memory at its byte offset. The memcpy calls
    // below avoid reading it through a pointer of another type.
    const auto* data = reinterpret_cast<const std::uint8_t*>(context) + offset;
    float floats[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    switch (v.memberType) {
      case gxxContextMemberType_Bool:
        // A flag takes one byte, so only that byte is read and widened; a four-byte read would
        // pull in its neighbours.
        component->SetIntConstant(v.formalIndex, *data);
        break;
      case gxxContextMemberType_Color: {
        gxColor colour;
        std::memcpy(&colour, data, sizeof colour);
        // The context holds four floats, but the parameter is one packed int; UpdateEffect unpacks
        // it again.
        component->SetIntConstant(v.formalIndex, PackColor(colour));
        break;
      }
      case gxxContextMemberType_Float: {
        float value;
        std::memcpy(&value, data, sizeof value);
        component->SetFloatConstant(v.formalIndex, value);
        break;
      }
      case gxxContextMemberType_Vector2D:
        // Copies two floats only; the other two stay zero.
        std::memcpy(floats, data, 2 * sizeof(float));
        component->SetVector2DConstant(v.formalIndex, floats);
        break;
      case gxxContextMemberType_Vector3D:
        std::memcpy(floats, data, 3 * sizeof(float));
        component->SetVector3DConstant(v.formalIndex, floats);
        break;
      case gxxContextMemberType_Vector4D:
      case gxxContextMemberType_GraphControl:
        // A graph control's variable is its own four coefficients.
        std::memcpy(floats, data, 4 * sizeof(float));
        component->SetVector4DConstant(v.formalIndex, floats);
        break;
      default: {
        std::int32_t value;
        std::memcpy(&value, data, sizeof value);
        component->SetIntConstant(v.formalIndex, value);
        break;
      }
    }
  }
  delete sample;
}

void gmComponent_ParticlePipeline_Parameters::UpdateHead(gxxParticleEffect* effect,
                                                         const gmParameterSlot* values) const {
  // An unset position or orientation leaves the effect's own value in place, whereas the texture
  // is passed on even when null.
  if (values[0].p != nullptr) effect->SetPosition(*static_cast<const mlVector3D*>(values[0].p));
  if (values[1].p != nullptr) effect->SetOrientation(*static_cast<const mlQuaternion*>(values[1].p));
  effect->SetTexture(static_cast<gxTexture*>(values[2].p));
}

void gmComponent_ParticlePipeline_Parameters::UpdateEffect(gxxParticleEffect* effect,
                                                           const gmParameterSlot* values) const {
  UpdateHead(effect, values);
  for (const Variable& v : m_variables) {
    gxxContext* context = GetStageContext(*effect, v.stage);
    if (context == nullptr) continue;
    const gmParameterSlot& slot = values[v.formalIndex];
    switch (v.memberType) {
      case gxxContextMemberType_Bool: {
        // Narrowed into a one-byte local first, so that the address handed over points at data of
        // the flag's own size.
        const std::uint8_t flag = static_cast<std::uint8_t>(slot.i);
        context->SetVariableData(v.variableIndex, &flag, v.memberType);
        break;
      }
      case gxxContextMemberType_Color: {
        const gxColor colour = gxColorFromPacked(static_cast<unsigned int>(slot.i));
        context->SetVariableData(v.variableIndex, &colour, v.memberType);
        break;
      }
      case gxxContextMemberType_Float:
        context->SetVariableData(v.variableIndex, &slot.f, v.memberType);
        break;
      case gxxContextMemberType_Vector2D:
      case gxxContextMemberType_Vector3D:
      case gxxContextMemberType_Vector4D:
      case gxxContextMemberType_GraphControl: {
        // A vector 3-D store holds four floats, so a 16-byte copy stays inside it.
        if (slot.p != nullptr) context->SetVariableData(v.variableIndex, slot.p, v.memberType);
        break;
      }
      default:
        context->SetVariableData(v.variableIndex, &slot.i, v.memberType);
        break;
    }
  }
}
