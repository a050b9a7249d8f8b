/*
 * Builds the table of context types and serves it by index and by name. The constructor walks the
 * registration list, makes a record and a sample object for each entry, and lets the sample
 * describe its members through RegisterContextVariable, which finds its target in the shared
 * s_currentContextRecord. The map and the vector hold the same record pointers, the first for
 * lookup by name, the second for lookup by type index. The tables are static, so the readers need
 * no instance, but they find entries only between the manager's construction and destruction.
 */
#include "graphics/effects/GX_ContextManager.h"

#include "foundation/support/QOR_FatalError.h"
#include "graphics/effects/GX_ParticleContext.h"
#include "graphics/effects/GX_ParticleContext_ColorLit.h"
#include "graphics/effects/GX_ParticleContext_ColorSimpleGraph.h"
#include "graphics/effects/GX_ParticleContext_ColorTable.h"
#include "graphics/effects/GX_ParticleContext_FractalRibbon.h"
#include "graphics/effects/GX_ParticleContext_MotionCompensatedTransform.h"
#include "graphics/effects/GX_ParticleContext_PhysicsBuffer.h"
#include "graphics/effects/GX_ParticleContext_PhysicsBufferEmitter.h"
#include "graphics/effects/GX_ParticleContext_PhysicsBufferRandomTime.h"
#include "graphics/effects/GX_ParticleContext_PhysicsCubeEmitter.h"
#include "graphics/effects/GX_ParticleContext_PhysicsField.h"
#include "graphics/effects/GX_ParticleContext_PhysicsPointEmitter.h"
#include "graphics/effects/GX_ParticleContext_PhysicsPointTrailEmitter.h"
#include "graphics/effects/GX_ParticleContext_PhysicsSpiralEmitter.h"
#include "graphics/effects/GX_ParticleContext_PrimitiveLine.h"
#include "graphics/effects/GX_ParticleContext_PrimitiveLineAnimation.h"
#include "graphics/effects/GX_ParticleContext_PrimitiveLineStrip.h"
#include "graphics/effects/GX_ParticleContext_PrimitiveLineTexture.h"
#include "graphics/effects/GX_ParticleContext_PrimitiveQuad.h"
#include "graphics/effects/GX_ParticleContext_PrimitiveQuadBlur.h"
#include "graphics/effects/GX_ParticleContext_PrimitiveQuadTextureAnimation.h"
#include "graphics/effects/GX_ParticleContext_PrimitiveSprite.h"
#include "graphics/effects/GX_ParticleContext_PrimitiveSpriteMotionBlur.h"
#include "graphics/effects/GX_ParticleContext_PrimitiveSpriteTextureAnimation.h"
#include "graphics/effects/GX_ParticleContext_PrimitiveStripBlur.h"
#include "graphics/effects/GX_ParticleContext_Ribbon.h"
#include "graphics/effects/GX_ParticleContext_RibbonEmitter.h"
#include "graphics/effects/GX_ParticleContext_RibbonTrail.h"
#include "graphics/effects/GX_ParticleContext_SplineEmitter.h"
#include "graphics/effects/GX_ParticleContext_SplineMotionCompensatedTransform.h"
#include "graphics/effects/GX_ParticleContext_SplinePointTrailEmitter.h"
#include "graphics/effects/GX_ParticleContext_TrailEmitter.h"
#include "graphics/effects/GX_ParticleContext_Transform.h"
#include "graphics/effects/GX_ParticleEffectContext.h"

#include <strings.h>

#include <cstring>

// The registrations, in the order that gives each type its index.
GXX_CONTEXT_MAKER(gxxParticleContext_NULL);
// A type inserted or moved here shifts the index of the types after it, and a type index kept from
// before would then select another type's variables.
GXX_CONTEXT_MAKER(gxxParticleEffectContext);
GXX_CONTEXT_MAKER(gxxParticleContext_PhysicsBuffer);
GXX_CONTEXT_MAKER(gxxParticleContext_PhysicsPointEmitter);
GXX_CONTEXT_MAKER(gxxParticleContext_PhysicsBufferRandomTime);
GXX_CONTEXT_MAKER(gxxParticleContext_PhysicsBufferEmitter);
GXX_CONTEXT_MAKER(gxxParticleContext_PhysicsCubeEmitter);
GXX_CONTEXT_MAKER(gxxParticleContext_PhysicsPointTrailEmitter);
GXX_CONTEXT_MAKER(gxxParticleContext_PhysicsField);
GXX_CONTEXT_MAKER(gxxParticleContext_SplineEmitter);
GXX_CONTEXT_MAKER(gxxParticleContext_SplinePointTrailEmitter);
GXX_CONTEXT_MAKER(gxxParticleContext_PhysicsSpiralEmitter);
GXX_CONTEXT_MAKER(gxxParticleContext_TrailEmitter);
GXX_CONTEXT_MAKER(gxxParticleContext_RibbonEmitter);
GXX_CONTEXT_MAKER(gxxParticleContext_ColorSimpleGraph);
GXX_CONTEXT_MAKER(gxxParticleContext_ColorTable);
GXX_CONTEXT_MAKER(gxxParticleContext_ColorLit);
GXX_CONTEXT_MAKER(gxxParticleContext_Transform);
GXX_CONTEXT_MAKER(gxxParticleContext_MotionCompensatedTransform);
GXX_CONTEXT_MAKER(gxxParticleContext_SplineMotionCompensatedTransform);
GXX_CONTEXT_MAKER(gxxParticleContext_PrimitiveSprite);
GXX_CONTEXT_MAKER(gxxParticleContext_PrimitiveSpriteTextureAnimation);
GXX_CONTEXT_MAKER(gxxParticleContext_PrimitiveSpriteMotionBlur);
GXX_CONTEXT_MAKER(gxxParticleContext_PrimitiveQuadTextureAnimation);
GXX_CONTEXT_MAKER(gxxParticleContext_PrimitiveQuad);
GXX_CONTEXT_MAKER(gxxParticleContext_PrimitiveLine);
GXX_CONTEXT_MAKER(gxxParticleContext_PrimitiveLineTexture);
GXX_CONTEXT_MAKER(gxxParticleContext_PrimitiveLineAnimation);
GXX_CONTEXT_MAKER(gxxParticleContext_PrimitiveLineStrip);
GXX_CONTEXT_MAKER(gxxParticleContext_PrimitiveQuadBlur);
GXX_CONTEXT_MAKER(gxxParticleContext_PrimitiveStripBlur);
GXX_CONTEXT_MAKER(gxxParticleContext_Ribbon);
GXX_CONTEXT_MAKER(gxxParticleContext_FractalRibbon);
GXX_CONTEXT_MAKER(gxxParticleContext_RibbonTrail);

gxxContextManager* gxxContextManager::s_instance = nullptr;
// The map is the owning side: the destructor frees records through it, and the vector only borrows
// them. Registered names must therefore differ by more than letter case, or two records would
// compete for one key.
std::map<std::string, gxxContextRecord*, gxxCaseInsensitiveLess> gxxContextManager::s_contextMap;
std::vector<gxxContextRecord*> gxxContextManager::s_contextVector;
// Set only while the constructor registers a type; null at other times, which is how
// RegisterContextVariable detects a call made outside registration.
gxxContextRecord* gxxContextManager::s_currentContextRecord = nullptr;

namespace {

constexpr char kNullContextName[] = "gxxParticleContext_NULL";

// Does not return, so GetRecord and GetVariable can index their vectors straight after the check.
[[noreturn]] void IndexFailure(const char* what, int typeIndex, int index) {
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "Context manager: %s of type %d, variable %d, outside the tables\n", what, typeIndex, index));
  qorFatalErrorMinimal();
}

}  // namespace

// Names that differ only in case compare as 0 both ways, so neither is less and the map treats
// them as one key.
bool gxxCaseInsensitiveLess::operator()(const std::string& a, const std::string& b) const {
  return strcasecmp(a.c_str(), b.c_str()) < 0;
}

// Only one manager may exist at a time, since each one appends to the same static tables.
gxxContextManager::gxxContextManager() {
  s_instance = this;
  for (int i = 0; i < gxxContextRegistration::GetRecordCount(); ++i) {
    const gxxContextRegisterRecord& entry = gxxContextRegistration::GetRecord(i);
    auto* record = new gxxContextRecord();
    record->name = entry.name;
    record->creator = entry.creator;
    // The name is copied into the record, but typeName keeps the registration's own pointer, which
    // must outlive the record.
    record->typeName = entry.name;
    s_currentContextRecord = record;
    s_contextMap[record->name] = record;
    // Taken before the push, so the index equals the record's place in the vector: with two
    // records present, the next gets 2.
    record->typeIndex = static_cast<int>(s_contextVector.size());
    s_contextVector.push_back(record);
    // The sample must be stored before its members are registered, because RegisterContextVariable
    // subtracts its address to get each offset.
    record->sample = entry.creator();
    record->sample->DoRegisterMemberVariables();
    s_currentContextRecord = nullptr;
  }
}

// The instance pointer is cleared first, so a sample's destructor sees no manager. Emptying both
// tables afterwards makes any later index lookup fatal instead of reaching a freed record, and
// lets a new manager number its types from 0 again.
gxxContextManager::~gxxContextManager() {
  s_instance = nullptr;
  for (auto& [name, record] : s_contextMap) {
    delete record->sample;
    delete record;
  }
  s_contextMap.clear();
  s_contextVector.clear();
}

// Appends to the current record, so the order of a type's registration calls gives its variable
// indexes; reordering them changes which member an index reaches.
void gxxContextManager::RegisterContextVariable(const char* name, const void* address, int size, const char* typeName,
                                                const void* defaultValue, const void* low, const void* high,
                                                gxxContextMemberType kind) {
  gxxContextRecord* record = s_currentContextRecord;
  if (record == nullptr) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "Context manager: variable \"%s\" registered outside a type's registration\n", name));
    qorFatalErrorMinimal();
  }
  auto variable = std::make_unique<gxxContextVariable>();
  variable->name = name;
  // The offset counts from the gxxContext part of the sample, the same base SetVariableData adds
  // it to. A member at 0x1030 in a sample at 0x1000 gets offset 48.
  variable->byteOffset = static_cast<int>(static_cast<const std::uint8_t*>(address) -
                                          reinterpret_cast<const std::uint8_t*>(record->sample));
  variable->size = size;
  // Only the pointer is kept, so the type name must outlive the record, as a string literal does.
  variable->typeName = typeName;
  variable->memberType = kind;
  // The bytes are copied because callers pass temporaries and locals that are gone after the call.
  // The values must therefore be meaningful as plain bytes.
  const auto copy = [size](std::vector<std::uint8_t>& buffer, const void* from) {
    buffer.resize(static_cast<std::size_t>(size));
    std::memcpy(buffer.data(), from, static_cast<std::size_t>(size));
  };
  copy(variable->defaultValue, defaultValue);
  copy(variable->low, low);
  copy(variable->high, high);
  record->variables.push_back(std::move(variable));
}

int gxxContextManager::GetTypeCount() {
  return static_cast<int>(s_contextVector.size());
}

const gxxContextRecord& gxxContextManager::GetRecord(int typeIndex) {
  // The variable number in this message is only a filler 0; no variable is involved yet.
  if (typeIndex < 0 || typeIndex >= GetTypeCount()) IndexFailure("record", typeIndex, 0);
  return *s_contextVector[static_cast<std::size_t>(typeIndex)];
}

int gxxContextManager::GetVariableCount(int typeIndex) {
  return static_cast<int>(GetRecord(typeIndex).variables.size());
}

// A bad type index fails in GetRecord, before the variable index is looked at.
const gxxContextVariable& gxxContextManager::GetVariable(int typeIndex, int i) {
  const gxxContextRecord& record = GetRecord(typeIndex);
  if (i < 0 || i >= static_cast<int>(record.variables.size())) IndexFailure("variable", typeIndex, i);
  return *record.variables[static_cast<std::size_t>(i)];
}

const std::string& gxxContextManager::GetVariableName(int typeIndex, int i) {
  return GetVariable(typeIndex, i).name;
}

gxxContextMemberType gxxContextManager::GetVariableType(int typeIndex, int i) {
  return GetVariable(typeIndex, i).memberType;
}

int gxxContextManager::GetVariableByteOffset(int typeIndex, int i) {
  return GetVariable(typeIndex, i).byteOffset;
}

// The null type is recognised by its record's registered spelling, not the caller's, so asking for
// it in other letter case is refused too. Its record can still be read by type index.
const gxxContextRecord* gxxContextManager::Find(const std::string& name) {
  const auto found = s_contextMap.find(name);
  if (found == s_contextMap.end() || found->second->name == kNullContextName) return nullptr;
  return found->second;
}

gxxContextCreator gxxContextManager::GetContextCreator(const std::string& name) {
  const gxxContextRecord* record = Find(name);
  return record ? record->creator : nullptr;
}

// Each call makes a new object that the caller owns and gives back through DeleteContext. An
// unknown name gives null, so the result needs a check.
gxxContext* gxxContextManager::CreateContext(const std::string& name) {
  const gxxContextRecord* record = Find(name);
  return record ? record->creator() : nullptr;
}

// The virtual destructor runs the concrete class's cleanup, and null is harmless. A record's
// sample must not be passed here, since the manager's destructor deletes it.
void gxxContextManager::DeleteContext(gxxContext* context) {
  delete context;
}
