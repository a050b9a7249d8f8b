/*
 * Holds the values of a formal parameter list, one slot and one record per parameter. The record
 * says where the value comes from: a constant, an actual parameter or a list of behaviours.
 * Setters and Serialise fill the records, RecomputeResolveEnds then notes which part of each time
 * group needs work, and the resolve calls refresh just those slots, so constants cost nothing per
 * frame. Behaviours are receivers too, so resolving, copying, change checks and serialising all
 * recurse through them. Code that changes a record's kind must recompute the resolve ends
 * afterwards, or the new source is not resolved.
 */
#include "game/effects/parameters/GM_ParameterReceiver.h"

#include "files/PK_Serialiser.h"
#include "game/effects/datadriven/GM_DDEFileFX.h"
#include "game/effects/datadriven/GM_DDE_MeshList.h"
#include "game/effects/parameters/GM_ParameterBehavior.h"
#include "game/effects/parameters/GM_ParameterBehaviorSystem.h"
#include "game/flow/models/GM_ModelArchive.h"
#include "game/flow/models/GM_ModelDescription.h"
#include "game/render/textures/GM_TextureArchive.h"
#include "graphics/device/GX_Texture.h"
#include "graphics/scene/GX_SceneNode.h"

#include <cstring>

// When set, this loads the models named by model constants in place of the model archive.
gxSceneNode* (*g_gmModelConstantLoader)(const char* name) = nullptr;
#include <memory>
#include <strings.h>
#include <string>
#include <vector>

const char* const gmParameterReceiver::m_standardParameter_Color = "Color";
const char* const gmParameterReceiver::m_standardParameter_PixelBlendMode = "Pixel Blend Mode";
const char* const gmParameterReceiver::m_standardParameter_ParticleBufferSize = "Particle Buffer Size";
const char* const gmParameterReceiver::m_standardParameter_TextureBlendMode = "Texture Blend Mode";
const char* const gmParameterReceiver::m_standardParameter_TextureClampMode = "Texture Clamp Mode";
const char* const gmParameterReceiver::m_standardParameter_TextureFilterMode = "Texture Filter Mode";
const char* const gmParameterReceiver::m_standardParameter_DepthComparison = "Depth Comparison";
const char* const gmParameterReceiver::m_standardParameter_DepthWrite = "Depth Write";
const char* const gmParameterReceiver::m_standardParameter_Texture = "Texture";
const char* const gmParameterReceiver::m_standardParameter_TexturePaletteIndex = "Texture Palette Index";
const char* const gmParameterReceiver::m_standardParameter_AlphaMin = "Pixel Blend Alpha Min";

// These two are filled from the "Time Width" and "Enable Infinite Loop" records of binary version
// 4 data. Serialise uses them for "Birth Period" and "Loop Count" when the data's version is below
// 5.
float gmParameterReceiver::s_timeWidth = 1.0f;
int gmParameterReceiver::s_infiniteLoop = 1;

namespace {

// Case-blind "contains".
bool ContainsNoCase(const char* text, const char* part) {
  const std::size_t length = std::strlen(part);
  for (const char* p = text; *p != 0; ++p)
    if (strncasecmp(p, part, length) == 0) return true;
  return false;
}

// The default of an int parameter follows from its name: the first standard name found anywhere in
// it decides, whatever the case. "Glow color" contains "Color" and gets -1, which is all bits set,
// so opaque white as a packed colour; "Num Frames" matches none and gets 1.
int IntDefault(const char* name) {
  struct Standard {
    const char* name;
    int value;
  };
  static const Standard standards[] = {
      {gmParameterReceiver::m_standardParameter_Color, -1},
      {gmParameterReceiver::m_standardParameter_PixelBlendMode, 0},
      {gmParameterReceiver::m_standardParameter_ParticleBufferSize, 0},
      {gmParameterReceiver::m_standardParameter_TextureBlendMode, 2},
      {gmParameterReceiver::m_standardParameter_TextureClampMode, 0},
      {gmParameterReceiver::m_standardParameter_TextureFilterMode, 1},
      {gmParameterReceiver::m_standardParameter_DepthComparison, 1},
      {gmParameterReceiver::m_standardParameter_DepthWrite, 0},
  };
  for (const Standard& standard : standards)
    if (ContainsNoCase(name, standard.name)) return standard.value;
  return 1;
}

// The label of a constant's value in the data. Null means the type has no constant form, and then
// no value is read or written for it.
const char* ConstantKey(int type) {
  switch (type) {
    case ParameterType_Int: return "IntConstant";
    case ParameterType_Float: return "FloatConstant";
    case ParameterType_Time: return "TimeConstant";
    case ParameterType_Vector2D: return "Vector2DConstant";
    case ParameterType_Vector3D: return "Vector3DConstant";
    case ParameterType_Quaternion: return "QuaternionConstant";
    case ParameterType_Texture: return "TextureConstant";
    case ParameterType_Model: return "ModelConstant";
    case ParameterType_Vector4D: return "Vector4DConstant";
    case ParameterType_Mesh: return "MeshConstant";
    default: return nullptr;
  }
}

// Quaternions and 4-D vectors both take the default of 4.
int VectorFloats(int type) {
  switch (type) {
    case ParameterType_Vector2D: return 2;
    case ParameterType_Vector3D: return 3;
    default: return 4;
  }
}

// Types whose slot holds an address instead of a number. A mapping by number may not join one of
// these to a different type, since the slot would then be followed as the wrong thing.
bool IsPointerType(int type) {
  return gmParameterTypeHasStore(type) || type == ParameterType_Texture || type == ParameterType_Model ||
         type == ParameterType_Mesh;
}

// Acts only while the kind is still MetaType_Behaviors, so it must run before the kind is changed
// or the record is wiped, or the behaviours leak. The pointers are cleared, so a second call does
// nothing.
void DeleteBehaviors(gmParameterMetaType& record) {
  if (record.kind != MetaType_Behaviors) return;
  for (gmParameterBehavior*& behavior : record.behaviors) {
    delete behavior;
    behavior = nullptr;
  }
}

// Stops the walk at the first changed receiver by returning false. GetChanged walks the receiver's
// own behaviours in turn, so nested changes are found at any depth.
class ChangedFinder : public gmParameterReceiverOperator {
 public:
  bool ReceiverOperation(gmParameterReceiver* receiver) override {
    found = receiver->GetChanged();
    return !found;
  }
  bool found = false;
};

// Null for a missing registry, an unknown name or a type that cannot be driven by behaviours; the
// reader then discards that behaviour's data.
gmParameterBehaviorType* FindBehaviorType(int type, const char* name) {
  gmParameterBehaviorSystem* system = gmParameterBehaviorSystem::GetInstance();
  if (system == nullptr) return nullptr;
  switch (type) {
    case ParameterType_Int: return system->GetIntBehaviorType(name);
    case ParameterType_Float: return system->GetFloatBehaviorType(name);
    case ParameterType_Vector2D: return system->GetVector2DBehaviorType(name);
    case ParameterType_Vector3D: return system->GetVector3DBehaviorType(name);
    case ParameterType_Vector4D: return system->GetVector4DBehaviorType(name);
    default: return nullptr;
  }
}

}  // namespace

// The slots belong to the caller and need one entry per formal parameter. The records are
// allocated here once and never moved, because vector slots point into them.
gmParameterReceiver::gmParameterReceiver(gmParameterSlot* slots, const gmParameterDescriptionFormal* formal)
    : m_slots(slots), m_formal(formal), m_count(gmCountParameters(formal)) {
  m_records = new gmParameterMetaType[m_count > 0 ? m_count : 1];
  for (int i = 0; i < m_count; ++i) InitialiseParameterMetaType(i);
  // The setters used for the defaults raised the flag; defaults alone do not count as a change.
  m_changed = false;
  RecomputeResolveEnds();
}

gmParameterReceiver::~gmParameterReceiver() {
  // Behaviours are owned and deleted here; the slots and the objects behind pointer constants are
  // not.
  for (int i = 0; i < m_count; ++i) DeleteBehaviors(m_records[i]);
  delete[] m_records;
}

const char* gmParameterReceiver::GetFormalParameterDisplayName(int index, const gmParameterDescription*) {
  return m_formal[index].name;
}

const char* gmParameterReceiver::GetContextName() { return "Unknown"; }

// For each time group, finds its first parameter and the position just after the last one fed by
// an actual parameter or a behaviour. If a group covers 2 to 6 and only 4 has a behaviour,
// resolveEnd is 5 and the resolve loop visits 2 to 4.
void gmParameterReceiver::RecomputeResolveEnds() {
  m_needsResolve = false;
  for (int group = 0; group < c_parameterTimeGroupCount; ++group) {
    Group g{m_count, m_count, m_count};
    int lastResolved = -1;
    for (int i = 0; i < m_count; ++i) {
      if (m_formal[i].time != group) continue;
      if (g.first == m_count) g.first = i;
      g.end = i + 1;
      const int kind = m_records[i].kind;
      if (kind == MetaType_ActualParameter || kind == MetaType_Behaviors) lastResolved = i;
    }
    // With nothing to resolve, the range is empty. A group without parameters has all its
    // positions at m_count, which is empty as well.
    g.resolveEnd = lastResolved >= 0 ? lastResolved + 1 : g.first;
    if (g.resolveEnd > g.first) m_needsResolve = true;
    m_groups[group] = g;
  }
}

// Gives the parameter its default constant by type. The vector cases pass four floats whatever
// their size, because the shared setter copies the record's whole store. Texture, model, mesh and
// other types start as null pointers.
void gmParameterReceiver::InitialiseParameterMetaType(int index) {
  const int type = m_formal[index].type;
  switch (type) {
    case ParameterType_Int: SetIntConstant(index, IntDefault(m_formal[index].name)); break;
    case ParameterType_Float:
    case ParameterType_Time: SetFloatConstant(index, 1.0f); break;
    case ParameterType_Vector2D: {
      const float v[4] = {1.0f, 0.0f, 0.0f, 0.0f};
      SetVector2DConstant(index, v);
      break;
    }
    case ParameterType_Vector3D: {
      const float v[4] = {1.0f, 0.0f, 0.0f, 0.0f};
      SetVector3DConstant(index, v);
      break;
    }
    case ParameterType_Quaternion: {
      const float v[4] = {1.0f, 0.0f, 0.0f, 0.0f};  // w, x, y, z: identity
      SetVector4DConstant(index, v);
      break;
    }
    case ParameterType_Vector4D: {
      const float v[4] = {1.0f, 0.0f, 0.0f, 1.0f};
      SetVector4DConstant(index, v);
      break;
    }
    default: SetPointerConstant(index, nullptr); break;
  }
}

// Returns the record to no source and frees its behaviours. The slot keeps its old value until the
// caller writes a new one.
void gmParameterReceiver::DeallocateParameterMetaType(int index) {
  gmParameterMetaType& record = m_records[index];
  DeleteBehaviors(record);
  record.kind = MetaType_None;
  record.mapping = 0;
  for (gmParameterBehavior*& behavior : record.behaviors) behavior = nullptr;
  RecomputeResolveEnds();
}

void gmParameterReceiver::SetIntConstant(int index, int value) {
  DeallocateParameterMetaType(index);
  m_records[index].kind = MetaType_Constant;
  m_slots[index] = gmIntSlot(value);
  m_changed = true;
  // Called last, so that the handler already finds the new value in the slot.
  if (m_formal[index].time == ParameterTime_ConstantOnly) ConstantOnlyParameterChanged();
}

void gmParameterReceiver::SetFloatConstant(int index, float value) {
  DeallocateParameterMetaType(index);
  m_records[index].kind = MetaType_Constant;
  m_slots[index] = gmFloatSlot(value);
  m_changed = true;
  if (m_formal[index].time == ParameterTime_ConstantOnly) ConstantOnlyParameterChanged();
}

// The 2-D and 3-D setters share the 4-D one, so their argument must also point to as many floats
// as a record's store holds, not just two or three.
void gmParameterReceiver::SetVector2DConstant(int index, const float* value) { SetVector4DConstant(index, value); }
void gmParameterReceiver::SetVector3DConstant(int index, const float* value) { SetVector4DConstant(index, value); }

void gmParameterReceiver::SetVector4DConstant(int index, const float* value) {
  DeallocateParameterMetaType(index);
  gmParameterMetaType& record = m_records[index];
  record.kind = MetaType_Constant;
  std::memcpy(record.store, value, sizeof record.store);
  // The slot holds the address of this record's own store, so the value lives as long as the
  // receiver and the caller's array may go.
  m_slots[index] = gmPointerSlot(record.store);
  m_changed = true;
  if (m_formal[index].time == ParameterTime_ConstantOnly) ConstantOnlyParameterChanged();
}

// Stores the address as it is; ownership stays outside, and neither DeallocateParameterMetaType
// nor the destructor deletes the object.
void gmParameterReceiver::SetPointerConstant(int index, void* value) {
  DeallocateParameterMetaType(index);
  m_records[index].kind = MetaType_Constant;
  m_slots[index] = gmPointerSlot(value);
}

// The index must be valid for the actual parameter array later given to the resolve calls, as
// ResolveOne uses it without a check.
void gmParameterReceiver::SetParameterMapping(int index, int actual) {
  DeallocateParameterMetaType(index);
  m_records[index].kind = MetaType_ActualParameter;
  m_records[index].mapping = actual;
  // Needed again: the recompute inside DeallocateParameterMetaType ran while the kind was still
  // none.
  RecomputeResolveEnds();
  m_changed = true;
}

bool gmParameterReceiver::GetChanged() const {
  if (m_changed) return true;
  ChangedFinder finder;
  gmForEachReceiver(m_records, m_count, &finder);
  return finder.found;
}

// Calls the operator on the direct behaviours of the records, skipping null entries. The first
// false ends the whole walk, not just the current record.
void gmParameterReceiver::gmForEachReceiver(gmParameterMetaType* records, int count, gmParameterReceiverOperator* op) {
  for (int i = 0; i < count; ++i) {
    if (records[i].kind != MetaType_Behaviors) continue;
    // In a behaviour record, mapping is the number of behaviours, not an actual parameter's index.
    for (int b = 0; b < records[i].mapping && b < c_maxBehaviorsPerParameter; ++b)
      if (records[i].behaviors[b] != nullptr && !op->ReceiverOperation(records[i].behaviors[b])) return;
  }
}

// Makes a deep copy, with new behaviours. Both receivers should have the same formal list, because
// types are taken from this one and the group ranges are copied unchanged.
void gmParameterReceiver::CopyParameterReciever(const gmParameterReceiver* source) {
  for (int i = 0; i < m_count && i < source->m_count; ++i) {
    DeleteBehaviors(m_records[i]);
    gmParameterMetaType& to = m_records[i];
    const gmParameterMetaType& from = source->m_records[i];
    to = gmParameterMetaType{};
    to.kind = from.kind;
    to.mapping = from.mapping;
    std::memcpy(to.store, from.store, sizeof to.store);
    // A slot pointing into the source's store must point into the copy's own store instead, or it
    // would follow the source's later changes and dangle once the source is gone. An address from
    // elsewhere, such as a mapped vector's, is copied as it is.
    if (gmParameterTypeHasStore(m_formal[i].type) && source->m_slots[i].p == from.store) {
      m_slots[i] = gmPointerSlot(to.store);
    } else {
      m_slots[i] = source->m_slots[i];
    }
    if (from.kind == MetaType_Behaviors)
      for (int b = 0; b < c_maxBehaviorsPerParameter; ++b)
        to.behaviors[b] = from.behaviors[b] != nullptr ? from.behaviors[b]->CopyParameterBehavior() : nullptr;
  }
  m_needsResolve = source->m_needsResolve;
  for (int g = 0; g < c_parameterTimeGroupCount; ++g) m_groups[g] = source->m_groups[g];
}

// Refreshes one slot from its source. Constants return untouched, since their value is already in
// the slot.
void gmParameterReceiver::ResolveOne(int index, float time, const gmParameterSlot* actual) {
  gmParameterMetaType& record = m_records[index];
  if (record.kind == MetaType_ActualParameter) {
    // For a vector this copies the address, so the slot then reads the actual parameter's own
    // storage. Without actual parameters the slot keeps its last value.
    if (actual != nullptr) m_slots[index] = actual[record.mapping];
    return;
  }
  if (record.kind != MetaType_Behaviors) return;
  const int type = m_formal[index].type;
  if (type != ParameterType_Int && type != ParameterType_Float && type != ParameterType_Vector2D &&
      type != ParameterType_Vector3D && type != ParameterType_Vector4D)
    return;
  // Searches from the end, so the last listed behaviour that has started wins. With start times 0
  // and 2, time 1 runs the first at local time 1, and time 3 runs the second, also at local time
  // 1. Before any has started, the slot keeps its value. The list should therefore be in order of
  // start time.
  for (int b = record.mapping - 1; b >= 0; --b) {
    gmParameterBehavior* behavior = record.behaviors[b];
    if (behavior == nullptr || behavior->StartTime > time) continue;
    const float local = time - behavior->StartTime;
    // The behaviour's own inputs must be current before Evaluate reads them. They are resolved at
    // the behaviour's local time, but against the same actual parameters.
    if (behavior->GetNeedsResolve()) behavior->ResolveParameters_Internal(ParameterTime_Component, local, actual);
    behavior->Evaluate(local, m_slots[index], record.store);
    // Vector behaviours write to the store, not the slot, so the slot has to point there.
    if (gmParameterTypeHasStore(type)) m_slots[index] = gmPointerSlot(record.store);
    return;
  }
}

void gmParameterReceiver::ResolveParameters_Internal(gmParameterTimeType group, float time,
                                                     const gmParameterSlot* actual) {
  const Group& g = m_groups[group];
  // The range may also contain parameters of other groups, hence the test for each one.
  for (int i = g.first; i < g.resolveEnd; ++i)
    if (m_formal[i].time == group) ResolveOne(i, time, actual);
}

void gmParameterReceiver::ResolveParameter(float time, const gmParameterSlot* actual, int index) {
  if (index < 0 || index >= m_count) return;
  const Group& g = m_groups[m_formal[index].time & 3];
  // Anything outside the range is not fed by an actual parameter or a behaviour, so its slot is
  // already right.
  if (index >= g.first && index < g.resolveEnd) ResolveOne(index, time, actual);
}

// The match is exact, including case. The first of equal names wins, and -1 means none.
int gmParameterReceiver::FindFormalIndex(const char* name) const {
  for (int i = 0; i < m_count; ++i)
    if (std::strcmp(m_formal[i].name, name) == 0) return i;
  return -1;
}

// Reads or writes the part of a record that depends on its kind. When reading, the result says
// whether the value can be used; after a refusal the remaining data is still consumed, so that the
// caller can go on with the next record.
bool gmParameterReceiver::SerialiseRecordValue(pkSerialiser& s, int version, int kind, int type, const char* name,
                                               const gmParameterDescription* actual, gmDDE_MeshList* meshes,
                                               gmParameterMetaType& record, gmParameterSlot& slot) {
  const bool reading = s.Input();
  bool accepted = true;
  switch (kind) {
    case MetaType_ActualParameter: {
      const int actualCount = gmCountParameters(actual);
      // Version 1, and binary data below version 4, store the position of the actual parameter;
      // other data stores its name.
      if (version == 1 || (s.Binary() && version < 4)) {
        int number = record.mapping;
        s.TextLabel("ActualParameterNum").Serialise(number).TextNewLine();
        if (reading) {
          // Outside the list, or a pointer on one side only: the slot would be read as something it is not.
          if (number < 0 || number >= actualCount ||
              (actual[number].type != type && (IsPointerType(actual[number].type) || IsPointerType(type)))) {
            accepted = false;
          } else {
            record.mapping = number;
          }
        }
      } else {
        qorString actualName;
        if (!reading && record.mapping >= 0 && record.mapping < actualCount) actualName = actual[record.mapping].name;
        s.TextLabel("ActualParameterName").StringData(actualName).TextNewLine();
        if (reading) {
          // The name must be found with the same type, so a mapping survives a reordered actual
          // list but not a renamed or retyped entry.
          accepted = false;
          for (int i = 0; i < actualCount; ++i) {
            if (actual[i].type == type && std::strcmp(actual[i].name, actualName.c_str()) == 0) {
              record.mapping = i;
              accepted = true;
              break;
            }
          }
        }
      }
      break;
    }
    case MetaType_Constant: {
      const char* key = ConstantKey(type);
      if (key == nullptr) break;
      s.TextLabel(key);
      switch (type) {
        case ParameterType_Int: s.Serialise(slot.i).TextNewLine(); break;
        case ParameterType_Float:
        case ParameterType_Time: s.Serialise(slot.f).TextNewLine(); break;
        case ParameterType_Vector2D:
        case ParameterType_Vector3D:
        case ParameterType_Quaternion:
        case ParameterType_Vector4D:
          // The slot may point to a vector held elsewhere. Its 16 bytes are brought into the store
          // first, because the store is what gets written.
          if (!reading && slot.p != nullptr && slot.p != record.store) std::memcpy(record.store, slot.p, 16);
          gmSerialiseFloats(s, record.store, VectorFloats(type));
          slot = gmPointerSlot(record.store);
          break;
        case ParameterType_Texture: {
          qorString textureName;
          if (!reading && slot.p != nullptr) {
            const qorString& full = static_cast<gxTexture*>(slot.p)->GetName();
            // The name is stored without its first three characters. A name of three or fewer is
            // stored empty, and an empty name reads back as a null texture.
            textureName = full.size() > 3 ? full.substr(3) : qorString();
          }
          s.StringData(textureName).TextNewLine();
          if (reading) {
            gmTextureArchive* textures = gmTextureArchive::GetInstance();
            slot = gmPointerSlot(textureName.empty() || textures == nullptr
                                     ? nullptr
                                     : textures->GetTextureInClassDir(textureName.c_str(), 1));
          }
          break;
        }
        case ParameterType_Model: {
          qorString modelName;
          if (!reading && slot.p != nullptr) modelName = static_cast<gxSceneNode*>(slot.p)->GetName();
          s.StringData(modelName).TextNewLine();
          if (reading) {
            gxSceneNode* model = nullptr;
            gmModelArchive* models = gmModelArchive::GetInstance();
            gmTextureArchive* textures = gmTextureArchive::GetInstance();
            // A name that would leave "/FXModels/" names no model.
            const bool leaves = std::strchr(modelName.c_str(), '/') != nullptr ||
                                std::strchr(modelName.c_str(), '\\') != nullptr ||
                                std::strstr(modelName.c_str(), "..") != nullptr;
            if (!modelName.empty() && !leaves && g_gmModelConstantLoader != nullptr) {
              model = g_gmModelConstantLoader(modelName.c_str());
            } else if (!modelName.empty() && models != nullptr && !leaves) {
              // The class for new textures is a setting of the whole archive, so it is switched to
              // 1 just for this load and then put back.
              const int oldClass = textures != nullptr ? textures->GetClassForNewTextures() : 0;
              if (textures != nullptr) textures->SetClassForNewTextures(1);
              model = models->Load(gmModelDescription(modelName, "/FXModels/", 148, static_cast<gmManagedNodeType>(14),
                                                      1, -1, 30));
              if (textures != nullptr) textures->SetClassForNewTextures(oldClass);
            }
            slot = gmPointerSlot(model);
          }
          break;
        }
        case ParameterType_Mesh: {
          qorString meshName;
          if (!reading && slot.p != nullptr) meshName = static_cast<gmDDE_MeshProxy*>(slot.p)->GetName();
          s.StringData(meshName).TextNewLine();
          // The mesh is looked up by name in the caller's list. Behaviours are serialised without
          // a list, so a mesh constant inside one reads as null.
          if (reading) slot = gmPointerSlot(meshes != nullptr ? meshes->Find(meshName.c_str()) : nullptr);
          break;
        }
        default: break;
      }
      break;
    }
    case MetaType_Behaviors: {
      s.BeginBlock(static_cast<const char*>(nullptr), nullptr);
      int count = record.mapping;
      s.TextLabel("BehaviorCount").Serialise(count).TextNewLine();
      // Checked before use, because the count indexes the fixed array of behaviours below.
      if (reading && (count < 0 || count > c_maxBehaviorsPerParameter))
        gmDDE_FatalBadData(s, ("BehaviorCount " + std::to_string(count) + " of parameter \"" + name +
                               "\" is outside 0 to 6")
                                  .c_str());
      if (reading) record.mapping = count;
      for (int b = 0; b < count; ++b) {
        s.BeginBlock(static_cast<const char*>(nullptr), nullptr);
        qorString typeName;
        if (!reading && record.behaviors[b] != nullptr) typeName = record.behaviors[b]->GetTypeName();
        s.TextLabel("TypeName").StringData(typeName).TextNewLine();
        if (reading) {
          // Once something in this record has been refused, the behaviours that follow are not
          // made either, but their data is still read through the null behaviour.
          gmParameterBehaviorType* behaviorType = accepted ? FindBehaviorType(type, typeName.c_str()) : nullptr;
          // Held until it is read: bad data ends on the fatal path inside its Serialise.
          std::unique_ptr<gmParameterBehavior> behavior(behaviorType != nullptr ? behaviorType->CreateBehavior()
                                                                                : nullptr);
          if (behavior != nullptr) {
            behavior->Serialise(s, actual, nullptr);
            record.behaviors[b] = behavior.release();
          } else {
            accepted = false;
            gmParameterBehaviorSystem* system = gmParameterBehaviorSystem::GetInstance();
            // The null behaviour reads the same layout: two times, then records. Records whose
            // names it does not know go to a scratch record and are dropped.
            if (system != nullptr) system->GetNullBehavior()->Serialise(s, actual, nullptr);
          }
          gmDDE_LeaveBlock(s);
        } else {
          if (record.behaviors[b] != nullptr) record.behaviors[b]->Serialise(s, actual, nullptr);
          s.EndBlock(static_cast<const char*>(nullptr));
        }
      }
      if (reading)
        gmDDE_LeaveBlock(s);
      else
        s.EndBlock(static_cast<const char*>(nullptr));
      break;
    }
    case MetaType_GraphConstant:
      if (version >= 3) {
        s.TextLabel("PPPSimpleGraphConstant");
        gmSerialiseFloats(s, record.store, 4);
      }
      if (reading) {
        // A graph constant turns into an ordinary constant on reading, with its floats in the
        // store. Data below version 3 carries no floats for it.
        record.kind = MetaType_Constant;
        slot = gmPointerSlot(record.store);
      }
      break;
    default: break;
  }
  return accepted;
}

// Writes the version, the count and one block per parameter, or reads them back and matches each
// block to a formal parameter. A block without a match is skipped, and a parameter without a
// usable block falls back to its default or keeps what it had.
void gmParameterReceiver::Serialise(pkSerialiser& s, const gmParameterDescription* actual, gmDDE_MeshList* meshes) {
  m_changed = false;
  const bool reading = s.Input();
  const bool binary = s.Binary();
  int version = 5;
  s.TextLabel("Version").Serialise(version).TextNewLine();
  if (reading && version >= 6)
    gmDDE_FatalBadData(s, ("parameter record version " + std::to_string(version) + " is above 5").c_str());

  // Binary data below version 4 has no count, so it is taken to have one record per formal
  // parameter.
  int count = m_count;
  if (!binary || version >= 4) s.TextLabel("ParameterCount").Serialise(count).TextNewLine();
  // Each record takes bytes of its own: more records than the file has bytes is damage.
  if (reading && (count < 0 || count > c_maxDDECount))
    gmDDE_FatalBadData(s, ("ParameterCount " + std::to_string(count) + " is outside 0 to 65536").c_str());

  std::vector<qorString> names;
  // Binary data from version 4 on lists all names ahead of the records, while text data has the
  // name inside each block.
  if (binary && version >= 4) {
    names.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
      if (!reading) names[i] = m_formal[i].name;
      s.StringData(names[i]);
    }
  }
  if (binary) {
    // When reading, these values only move the stream on; the ends are worked out anew from the
    // records once all are read.
    int ends[c_parameterTimeGroupCount];
    for (int g = 0; g < c_parameterTimeGroupCount; ++g) ends[g] = m_groups[g].resolveEnd;
    s.TextLabel("ResolveEnd");
    for (int& end : ends) s.Serialise(end);
    s.TextNewLine();
  }

  if (!reading) {
    for (int i = 0; i < m_count; ++i) {
      s.BeginBlock(static_cast<const char*>(nullptr), nullptr);
      qorString name = m_formal[i].name;
      if (!binary) s.TextLabel("ParameterName").StringData(name).TextNewLine();
      int kind = m_records[i].kind;
      int type = m_formal[i].type;
      s.TextLabel("MetaType").Serialise(kind).TextNewLine();
      s.TextLabel("Type").Serialise(type).TextNewLine();
      SerialiseRecordValue(s, version, kind, type, m_formal[i].name, actual, meshes, m_records[i], m_slots[i]);
      s.EndBlock(static_cast<const char*>(nullptr));
    }
    return;
  }

  // Marks the parameters that got a usable record; the rest decide the changed flag at the end.
  std::vector<bool> received(static_cast<std::size_t>(m_count), false);
  int previous = -1;
  for (int r = 0; r < count && s.Good(); ++r) {
    s.BeginBlock(static_cast<const char*>(nullptr), nullptr);
    qorString name;
    if (!binary) {
      s.TextLabel("ParameterName").StringData(name).TextNewLine();
    } else if (version >= 4) {
      name = names[r];
    }

    // In binary version 4 these two records set shared values and not a parameter of this
    // receiver, so they are taken out before the name matching.
    if (binary && version == 4 && (name == "Time Width" || name == "Enable Infinite Loop")) {
      int kind = 0, type = 0;
      s.TextLabel("MetaType").Serialise(kind).TextNewLine();
      s.TextLabel("Type").Serialise(type).TextNewLine();
      if (name == "Time Width") {
        s.TextLabel("FloatConstant").Serialise(s_timeWidth).TextNewLine();
      } else {
        s.TextLabel("IntConstant").Serialise(s_infiniteLoop).TextNewLine();
      }
      gmDDE_LeaveBlock(s);
      continue;
    }

    int index = -1;
    // Old binary records go by position. Otherwise the parameter after the last match is tried
    // first, which saves a search when the order is unchanged and lets neighbours with equal names
    // each get their own record. Only then is the whole list searched.
    if (binary && version < 4) {
      index = r < m_count ? r : -1;
    } else if (previous + 1 < m_count && name == m_formal[previous + 1].name) {
      index = previous + 1;
    } else {
      index = FindFormalIndex(name.c_str());
    }
    if (index >= 0) previous = index;

    int kind = 0;
    s.TextLabel("MetaType").Serialise(kind).TextNewLine();
    // Where the data has no type of its own, the formal one is assumed.
    int type = index >= 0 ? m_formal[index].type : ParameterType_None;
    if (!binary || version >= 4) s.TextLabel("Type").Serialise(type).TextNewLine();

    const bool matches = index >= 0 && type == m_formal[index].type;
    // Takes the value of a record that matches no parameter, so its bytes are consumed without
    // touching the receiver.
    gmParameterMetaType scratch;
    // The behaviours read into the scratch record go with it, also when bad data ends on the fatal path.
    struct ScratchBehaviors {
      gmParameterMetaType& record;
      ~ScratchBehaviors() { DeleteBehaviors(record); }
    } scratchBehaviors{scratch};
    gmParameterSlot scratchSlot = gmPointerSlot(nullptr);
    // Frees the old behaviours while the record still has its old kind; the kind is overwritten
    // just below.
    if (matches) DeallocateParameterMetaType(index);
    gmParameterMetaType& record = matches ? m_records[index] : scratch;
    gmParameterSlot& slot = matches ? m_slots[index] : scratchSlot;
    record.kind = kind;
    record.mapping = 0;
    // The read stands first in the condition, so it happens even when the record does not match or
    // its kind is out of range.
    bool accepted = SerialiseRecordValue(s, version, kind, type, name.c_str(), actual, meshes, record, slot) &&
                    matches && kind >= MetaType_None && kind <= MetaType_GraphConstant;
    gmDDE_LeaveBlock(s);
    if (!matches) {
      DeleteBehaviors(scratch);
      continue;
    }
    if (!accepted) {
      // The behaviours read so far must go before the record is wiped, since wiping loses their
      // addresses. The parameter then gets its default and stays marked as not received.
      DeleteBehaviors(record);
      record = gmParameterMetaType{};
      InitialiseParameterMetaType(index);
      continue;
    }
    if (record.kind == MetaType_Constant && gmParameterTypeHasStore(type)) slot = gmPointerSlot(record.store);
    received[index] = true;
  }

  // Records were filled directly, without the setters, so the ranges have to be brought up to date
  // here.
  RecomputeResolveEnds();
  bool changed = false;
  // One parameter without a usable record is enough to mark the receiver changed. Extra records in
  // the data do not count.
  for (int i = 0; i < m_count; ++i) changed = changed || !received[i];

  // Older data takes these two from the shared values, replacing whatever was read for them. A
  // non-zero infinite loop setting gives a "Loop Count" of 0, and zero gives 2.
  if (version < 5) {
    for (int i = 0; i < m_count; ++i) {
      if (std::strcmp(m_formal[i].name, "Birth Period") == 0) m_slots[i] = gmFloatSlot(s_timeWidth);
      if (std::strcmp(m_formal[i].name, "Loop Count") == 0) m_slots[i] = gmIntSlot(s_infiniteLoop != 0 ? 0 : 2);
    }
  }
  // Set last, because falling back to a default goes through setters that raise the flag
  // themselves.
  m_changed = changed;
}
