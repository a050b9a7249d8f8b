/*
 * Owns a configuration's components and moves them to and from an effect file. Serialise handles
 * the configuration's own items in both directions, then splits: writing walks the list, while
 * reading creates each component through the type registered with the effect system. Optimise and
 * GetChanged pass over the same list, and the destructor deletes what it holds.
 */
#include "game/effects/datadriven/GM_DataDrivenEffectConfig.h"

#include "files/PK_Serialiser.h"
#include "foundation/support/QOR_CurrentDateAndTime.h"
#include "game/effects/components/GM_Component_Null.h"
#include "game/effects/datadriven/GM_DDEFileFX.h"
#include "game/effects/datadriven/GM_DataDrivenEffectComponent.h"
#include "game/effects/datadriven/GM_DataDrivenEffectComponentContext.h"
#include "game/effects/datadriven/GM_DataDrivenEffectComponentType.h"
#include "game/effects/datadriven/GM_DataDrivenEffectSystem.h"

#include <memory>
#include <string>

namespace {
// The year is kept as an offset from 2000 to fit a byte: 2024 is stored as 24.
void StampNow(unsigned char* stamp) {
  const qorCurrentDateAndTime now;
  stamp[0] = static_cast<unsigned char>(now.year - 2000);
  stamp[1] = static_cast<unsigned char>(now.month);
  stamp[2] = static_cast<unsigned char>(now.day);
  stamp[3] = static_cast<unsigned char>(now.hour);
  stamp[4] = static_cast<unsigned char>(now.minute);
  stamp[5] = static_cast<unsigned char>(now.second);
}

void SerialiseStamp(pkSerialiser& s, const char* label, unsigned char* stamp) {
  s.TextLabel(label);
  for (int i = 0; i < 6; ++i) s.Serialise(stamp[i]);
  s.TextNewLine();
}
}  // namespace

gmDataDrivenEffectConfig::gmDataDrivenEffectConfig(gmDataDrivenEffectConfigContext* context, pkSerialiser*)
    : m_context(context) {
  StampNow(m_created);
  StampNow(m_modified);
}

gmDataDrivenEffectConfig::~gmDataDrivenEffectConfig() { ClearComponents(); }

void gmDataDrivenEffectConfig::ClearComponents() {
  for (gmDataDrivenEffectComponent* component : m_components) delete component;
  m_components.clear();
}

// A change in one component is enough, so editing a component need not mark the configuration.
bool gmDataDrivenEffectConfig::GetChanged() const {
  if (m_changed) return true;
  for (const gmDataDrivenEffectComponent* component : m_components)
    if (component->GetChanged()) return true;
  return false;
}

void gmDataDrivenEffectConfig::Optimise(unsigned int& flags) {
  for (gmDataDrivenEffectComponent* component : m_components)
    if (component->m_needsOptimise) component->OptimiseComponent(flags);
}

// Reading appends to the list and does not empty it; call ClearComponents first when replacing the
// contents.
void gmDataDrivenEffectConfig::Serialise(gmDDEFileFX* file, pkSerialiser& s, const gmParameterDescription* actual,
                                         bool keepAll, gmDDE_MeshList* meshes) {
  const bool reading = s.Input();
  // Has to come before the stamps are written; saving an unchanged configuration keeps its old
  // modified date.
  if (!reading && GetChanged()) StampNow(m_modified);
  s.BeginBlock(static_cast<const char*>(nullptr), nullptr);
  // The radius goes in by way of `data` and is copied back, so one call serves both directions.
  gmDDEFileFX_ConfigData data{m_defaultBoundingRadius};
  file->SerialiseConfigStart(&data);
  m_defaultBoundingRadius = data.defaultBoundingRadius;
  s.TextLabel("Name").StringData(m_name).TextNewLine();
  SerialiseStamp(s, "CreatedDateTime", m_created);
  SerialiseStamp(s, "ModifiedDateTime", m_modified);
  s.TextLabel("LifeTime").Serialise(m_lifeTime).TextNewLine();
  int count = static_cast<int>(m_components.size());
  s.TextLabel("ComponentCount").Serialise(count).TextNewLine();
  // Checked before the loop, so a damaged count does not drive the reading.
  if (reading && (count < 0 || count > c_maxDDECount))
    gmDDE_FatalBadData(s, ("ComponentCount " + std::to_string(count) + " is outside 0 to 65536").c_str());

  if (!reading) {
    for (gmDataDrivenEffectComponent* component : m_components) {
      s.BeginBlock(static_cast<const char*>(nullptr), nullptr);
      qorString typeName = component->GetTypeName();
      s.TextLabel("TypeName").StringData(typeName).TextNewLine();
      component->SerialiseVersion(s, file->GetVersion(), actual, meshes);
      s.EndBlock(static_cast<const char*>(nullptr));
    }
    s.EndBlock(static_cast<const char*>(nullptr));
    return;
  }

  gmDataDrivenEffectSystem* system = gmDataDrivenEffectSystem::GetInstance();
  // The stream is tested each time round, so a failed read ends the loop before the stated count.
  for (int i = 0; i < count && s.Good(); ++i) {
    s.BeginBlock(static_cast<const char*>(nullptr), nullptr);
    qorString typeName;
    s.TextLabel("TypeName").StringData(typeName).TextNewLine();
    // An unregistered type name, or no effect system, leaves `component` null; the entry is then
    // skipped and the rest still load.
    gmDataDrivenEffectComponentType* type = system != nullptr ? system->GetComponentType(typeName) : nullptr;
    // Held until it is kept: bad data ends on the fatal path inside its Serialise.
    std::unique_ptr<gmDataDrivenEffectComponent> component(type != nullptr ? type->CreateComponent(m_context, false)
                                                                             : nullptr);
    if (component != nullptr) {
      component->SetContextIndex(i);
      component->SerialiseVersion(s, file->GetVersion(), actual, meshes);
    } else if (system != nullptr) {
      // The shared null component reads the common header in place of the unknown type, and the
      // result is not added to the list.
      system->GetNullComponent()->SerialiseVersion(s, file->GetVersion(), actual, meshes);
    }
    // Done before deciding whether to keep the component, so that dropped and unknown ones also
    // leave their block before the next is begun.
    gmDDE_LeaveBlock(s);
    if (component == nullptr) continue;
    // A dropped component is still held by the unique_ptr, which deletes it here; release() below
    // hands a kept one to the list.
    if (!keepAll && !component->m_enabled) continue;
    m_components.push_back(component.release());
  }
  gmDDE_LeaveBlock(s);
}
