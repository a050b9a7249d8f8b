/*
 * Holds the level's props: reads and writes the shared prototypes, fills the scene from a level
 * database, and updates and draws what it holds. Prototypes must be read before Gather, because
 * records and streamlined objects find theirs by name and then keep only its index. Plain records
 * act through shared logics chosen by index, while streamlined objects act through their own
 * virtual methods. The physics pool spans the scene's life: the constructor starts it, and the
 * destructor stops it after the records have been decommissioned. Reading and writing are mirrored
 * by hand, so a change to one side's field order needs the same change on the other.
 */
#include "game/world/incidental/GM_IncidentalScene.h"

#include "collision/PL_CollisionEntity.h"
#include "collision/PL_CollisionModel.h"
#include "collision/PL_CollisionEvent.h"
#include "collision/PL_Physics.h"
#include "files/PK_Serialiser.h"
#include "files/data/DB_Database.h"
#include "files/data/DB_Object.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "foundation/util/UT_Serialise.h"
#include "game/flow/UT_Gather.h"
#include "game/flow/models/GM_ManagedNodeType.h"
#include "game/flow/models/GM_MaterialAssignmentArchive.h"
#include "game/flow/models/GM_ModelArchive.h"
#include "game/render/scenes/GM_SceneNodeUtil.h"
#include "game/world/incidental/GM_IncidentalObjectFactory.h"
#include "game/world/incidental/GM_IncidentalObjectStreamlined.h"
#include "game/world/incidental/GM_IncidentalPhysicsPool.h"
#include "game/world/incidental/GM_IncidentalUtil.h"
#include "graphics/scene/GX_CameraSpaceFrustum.h"
#include "graphics/scene/GX_SceneOptimiser.h"
#include "graphics/scene/GX_SceneTraversalInfo.h"
#include "graphics/scene/GX_VertexSet.h"

#include <strings.h>

#include <cstdio>
#include <memory>

// Borrowed from Gather, which owns the database in a local pointer. It is set for the pass that
// creates the objects, if the load succeeds, and cleared at the end of that pass; keep no copy of
// it beyond then.
dbDatabase* g_incidentalPortalDatabase = nullptr;

namespace {

constexpr const char* kSetBlock = "IncidentalPrototypeSet";
constexpr const char* kPrototypeBlock = "IncidentalPrototype";
constexpr const char* kObjectBlock = "IncidentalObject";
constexpr const char* kNoName = "Default";
constexpr unsigned int kReadOptimisation = 0x20000183;
constexpr unsigned int kWriteOptimisation = 0x184009;
constexpr unsigned int kBuildGeometry = 0x3;
constexpr int kSceneDisplayList = 14;
constexpr unsigned int kSceneNodeFlag = 0x1;

// Restores the vertex sets' normal switch when a prototype has been read.
class DirectNormals {
 public:
  // The earlier value is saved rather than assumed to be false, so these guards can nest, and the
  // destructor puts it back even when a fatal stop unwinds the read.
  DirectNormals() : m_saved(g_gxVertexSetUseDirectNormals) { g_gxVertexSetUseDirectNormals = true; }
  ~DirectNormals() { g_gxVertexSetUseDirectNormals = m_saved; }

 private:
  bool m_saved;
};

// Visits the node and every node below it, depth first, changing nothing: the alternative models' quadric
// lighting set-up.
void SetupQuadricLighting(gxSceneNode& node) {
  for (gxSceneNode* child = node.GetFirstChild(); child != nullptr; child = node.GetNextChild(child))
    SetupQuadricLighting(*child);
}

// The model's material properties (and shaders) from the model archive's static-scene rules, for no model
// name in particular: incidental props draw with the static scene's shaders.
void AssignMaterials(gxSceneNode& model) {
  gmModelArchive* archive = gmModelArchive::GetInstance();
  gmMaterialAssignmentArchive* materials =
      archive != nullptr ? archive->GetMaterialAssignmentArchive(gmManagedNodeType_StaticScene) : nullptr;
  // Without an archive, or without its static-scene rules, the model keeps the materials it was
  // read with.
  if (materials == nullptr) return;
  materials->AssignMaterialProperties(model, qorString());
  materials->ApplyMaterialShaders(model, qorString());
}

// The node goes straight into the caller's slot, so the prototype already owns it if a later step
// stops the read. A null result leaves the slot null and skips the materials and the optimiser.
void ReadModel(pkSerialiser& s, gxSceneNode*& model) {
  model = gmSceneNodeUtil::CreateSceneNodeFromSerialiser(s);
  if (model == nullptr) return;
  AssignMaterials(*model);
  // The geometry is built first, as the model archive builds its models, then the rest of the optimisation.
  gxSceneOptimiser::OptimiseTree(model, kReadOptimisation & kBuildGeometry);
  // The two masks split one set of flags: 0x20000183 gives 0x3 for the pass above and 0x20000180
  // for this one.
  gxSceneOptimiser::OptimiseTree(model, kReadOptimisation & ~kBuildGeometry);
}

// A missing model is written as an empty node, because the reader expects a node at this place.
// The new node stays in the prototype's slot and is deleted with the scene. The optimiser is given
// the prototype's own model, not a copy.
void WriteModel(pkSerialiser& s, gxSceneNode*& model) {
  if (model == nullptr) model = new gxSceneNode;
  gxSceneOptimiser::OptimiseTree(model, kWriteOptimisation);
  model->Serialise(s);
}

qorString LogicName(const gmIncidentalLogic* logic) { return qorString(logic != nullptr ? logic->GetName().c_str() : kNoName); }

}  // namespace

gmIncidentalScene::gmIncidentalScene(bool createMissingLogics) : m_logicSet(createMissingLogics) {
  // Prototype() hands out pointers into this vector. Growing past the reserved 256 moves the
  // prototypes, so do not hold such a pointer across the reading of more of them.
  m_prototypes.reserve(256);
  m_objects.Allocate(32);
  m_streamlinedObjects.reserve(32);
  gmIncidentalPhysicsPool::Startup();
  SetFlags(GetFlags() | kSceneNodeFlag);
  SetDisplayListIndex(kSceneDisplayList);
}

// The order matters. Records and template records are decommissioned first, while the pool they
// borrow from and the prototypes' collision models still exist; the models go next and the pool
// last. The counts bound the loops over the alternative slots, and deleting a slot that was never
// filled does nothing.
gmIncidentalScene::~gmIncidentalScene() {
  for (int i = 0; i < m_objects.Count(); ++i) gmIncidentalUtil::DecommissionObject(*m_objects.At(i), *this);
  for (gmIncidentalObjectStreamlined* object : m_streamlinedObjects) delete object;
  m_streamlinedObjects.clear();
  for (gmIncidentalPrototype& p : m_prototypes) gmIncidentalUtil::DecommissionObject(p.templateObject, *this);
  for (gmIncidentalPrototype& p : m_prototypes) {
    delete p.scene;
    p.scene = nullptr;
    delete p.collisionModel;
    p.collisionModel = nullptr;
    for (int i = 0; i < p.alternativeSceneCount; ++i) {
      delete p.alternativeScenes[i];
      p.alternativeScenes[i] = nullptr;
    }
    for (int i = 0; i < p.alternativeCollisionModelCount; ++i) {
      delete p.alternativeCollisionModels[i];
      p.alternativeCollisionModels[i] = nullptr;
    }
  }
  gmIncidentalPhysicsPool::Shutdown();
}

// A scene node override that this class refuses; the prototypes are written and read through
// SerialisePrototypeSet instead.
void gmIncidentalScene::SerialiseData(pkSerialiser&) {
  qorFatalError("gmIncidentalScene: the incidental scene is never serialised as a scene node");
}

void gmIncidentalScene::CloneData(gxSceneNode&) const {
  qorFatalError("gmIncidentalScene: the incidental scene is never cloned");
}

void gmIncidentalScene::Startup3() {
  for (gmIncidentalObjectStreamlined* object : m_streamlinedObjects) object->Startup3();
}

const gmIncidentalPrototype* gmIncidentalScene::Prototype(int i) const {
  return i >= 0 && i < PrototypeCount() ? &m_prototypes[static_cast<std::size_t>(i)] : nullptr;
}

gmIncidentalObjectStreamlined* gmIncidentalScene::StreamlinedObject(int i) const {
  return i >= 0 && i < StreamlinedObjectCount() ? m_streamlinedObjects[static_cast<std::size_t>(i)] : nullptr;
}

// Ignores case and returns the first match, so of two prototypes with the same name only the
// earlier can be found by name. An unknown or null name gives -1, which Prototype() turns into
// null.
int gmIncidentalScene::PrototypeIndex(const char* name) const {
  if (name == nullptr) return -1;
  for (std::size_t i = 0; i < m_prototypes.size(); ++i)
    if (strcasecmp(m_prototypes[i].name.c_str(), name) == 0) return static_cast<int>(i);
  return -1;
}

// Turns a message name into a small index that records can store, adding the name on first use.
// Names are cut to c_maxMessageTypeLength first, so two that differ only after that length share
// an index. Once the table is full, known names are still found and new ones give -1. Entries are
// only appended here, which keeps earlier indices valid.
int gmIncidentalScene::ReactToMessageType(const char* name) {
  const std::string wanted = std::string(name != nullptr ? name : "").substr(0, c_maxMessageTypeLength);
  for (std::size_t i = 0; i < m_messageTypes.size(); ++i)
    if (strcasecmp(m_messageTypes[i].c_str(), wanted.c_str()) == 0) return static_cast<int>(i);
  if (MessageTypeCount() >= c_maxMessageTypes) return -1;
  m_messageTypes.push_back(wanted);
  return MessageTypeCount() - 1;
}

const char* gmIncidentalScene::MessageType(int i) const {
  return i >= 0 && i < MessageTypeCount() ? m_messageTypes[static_cast<std::size_t>(i)].c_str() : nullptr;
}

// Works in two passes: the first counts, so that room is made once, and the second creates.
// Objects of other types are all counted as streamlined, although some may be skipped later, so
// that reserve is an upper bound.
void gmIncidentalScene::Gather(dbDatabase& db) {
  int plain = 0;
  int others = 0;
  for (dbObject* o = db.GetFirstObjectNI(); o != nullptr; o = db.GetNextObjectNI(o))
    ++(o->GetTypeName() == kObjectBlock ? plain : others);
  // The spare slots are what CreateObject can still use when growth is not allowed. With 10
  // records present, 8 spare and 30 in the database, room is made for 48; if 32 slots exist
  // already, a block of 16 is added and the old records stay where they are.
  m_objects.Allocate(m_objects.Count() + m_spareObjects + plain);
  m_streamlinedObjects.reserve(m_streamlinedObjects.size() + static_cast<std::size_t>(others));

  auto portals = std::make_unique<dbDatabase>();
  // Loaded before the second pass so that objects can consult it while they are built and
  // initialised. A failed load is not fatal; the global pointer simply stays unset.
  if (utLoadDatabase(portals.get(), c_portalDatabase, false, false)) g_incidentalPortalDatabase = portals.get();

  for (dbObject* o = db.GetFirstObjectNI(); o != nullptr; o = db.GetNextObjectNI(o)) {
    if (o->GetTypeName() == kObjectBlock) {
      GatherIncidentalObject(*o, *m_objects.Add());
      continue;
    }
    // Tested for streamlined objects only; a plain record has been gathered by this point whether
    // or not it carries the key.
    if (utGather(*o, qorString("NonExistant"), false)) continue;
    gmIncidentalObjectStreamlined* object =
        gmIncidentalObjectFactory::CreateInstance(std::string(o->GetTypeName().c_str()), o, *this);
    if (object == nullptr) continue;
    // Held until it is in the list: bad data stops Initialise through the fatal path, and where that path
    // unwinds (a test host), the half-made object must not be lost.
    std::unique_ptr<gmIncidentalObjectStreamlined> owned(object);
    object->Initialise(*o);
    // The reserve above covers each object of this pass, so push_back needs no allocation that
    // could fail after release() has given up ownership.
    m_streamlinedObjects.push_back(owned.release());
  }
  // Cleared before the local database is freed at the end of this function.
  g_incidentalPortalDatabase = nullptr;
  char line[160];
  std::snprintf(line, sizeof line,
                "gmIncidentalScene: %d records and %d streamlined objects from %d prototypes, %d record slots\n",
                m_objects.Count(), StreamlinedObjectCount(), PrototypeCount(), m_objects.Capacity());
  qorPlatformOutputDebugString(line);
}

// The transform and prototype are filled in before the logics are applied. Keep that order: a
// collision entity takes its shape from the prototype and, without a body, its place from the
// record's transform.
void gmIncidentalScene::GatherIncidentalObject(const dbObject& o, gmIncidentalObject& r) {
  r.state = gmIncidentalObject::c_stateActive;
  r.transform = utGatherLocalToWorld(o);
  r.prototypeIndex = PrototypeIndex(utGather(o, qorString("Prototype"), qorString()).c_str());
  gmIncidentalUtil::ApplyCullLogic(r, *this, utGather(o, qorString("Culler"), qorString()).c_str(), true);
  gmIncidentalUtil::ApplyUpdateLogic(r, *this, utGather(o, qorString("Updater"), qorString()).c_str(), true);
  for (int e = 0; e < gmIncidentalEvent_Count; ++e) {
    const qorString name = utGather(o, qorString(gmEventName[e]), qorString());
    gmIncidentalUtil::ApplyReactionLogic(r, *this, static_cast<gmIncidentalEvent>(e), name.c_str(), true);
  }
  r.lodIndex = utGather(o, qorString("LodIndex"), 0);
  r.className = utGather(o, qorString("ClassName"), qorString()).c_str();
  r.priority = utGather(o, qorString("Priority"), 0);
}

// Reuses the first free slot and only then appends. The slot is overwritten with a default record,
// pointers included, so a record may be marked free only after its body, models and entity have
// been given back. The result has no prototype and no logics; the caller sets them. Null means
// that no slot was free and growth was not allowed. With physics asked for, an empty body pool is
// fatal.
gmIncidentalObject* gmIncidentalScene::CreateObject(bool withPhysics, bool allowGrowth) {
  gmIncidentalObject* record = nullptr;
  for (int i = 0; i < m_objects.Count() && record == nullptr; ++i)
    if (m_objects.At(i)->state == gmIncidentalObject::c_stateFree) record = m_objects.At(i);
  if (record == nullptr) record = allowGrowth ? m_objects.Add() : m_objects.AddNoAllocation();
  if (record == nullptr) return nullptr;
  *record = gmIncidentalObject();
  record->state = gmIncidentalObject::c_stateActive;
  if (withPhysics) record->AttachPhysicsObject();
  return record;
}

void gmIncidentalScene::UpdateIncidentals(float dt) {
  // A one-shot request: every streamlined object is reset whatever its activity, plain records are
  // left alone, and the flag is cleared so the next update does not repeat it.
  if (g_gmResetIncidentals) {
    for (gmIncidentalObjectStreamlined* object : m_streamlinedObjects) object->Reset();
    g_gmResetIncidentals = false;
  }
  // The count is taken once, so records appended by a logic wait for the next update, while one
  // placed in a free slot further on is still reached in this one. Growth during the loop leaves
  // the reference to the current record valid, because record blocks never move.
  const int count = m_objects.Count();
  for (int i = 0; i < count; ++i) {
    gmIncidentalObject& r = *m_objects.At(i);
    if (r.state != gmIncidentalObject::c_stateActive) continue;
    if (r.collisionEntity != nullptr) {
      // Only the first event is passed on, so a record reacts to at most one collision per update.
      const plCollisionEvent* event = r.collisionEntity->GetFirstEvent(-1);
      const gmIncidentalCollisionLogic* logic = m_logicSet.CollisionLogic(r.reactionLogic[gmIncidentalEvent_Collision]);
      if (event != nullptr && logic != nullptr) logic->Execute(r, *this, *event);
    }
    // Tested again because the collision logic may have freed the record; an update logic must not
    // run on one that is no longer active.
    if (r.state != gmIncidentalObject::c_stateActive) continue;
    if (const gmIncidentalUpdateLogic* logic = m_logicSet.UpdateLogic(r.updateLogic)) logic->Execute(r, *this);
    ++r.updateCount;
  }
  // Update must not add or remove streamlined objects, since changing the vector during this loop
  // would invalidate its iterators. An object starts with activity 0 and is passed over until
  // something sets it to 2.
  for (gmIncidentalObjectStreamlined* object : m_streamlinedObjects)
    if (object->activity == gmIncidentalObjectStreamlined::c_activityActive) object->Update(dt);
}

// Saves the far clip and the all-in-view flag, lets the props draw with the flag cleared, then
// restores both before the base class culls. Cull logics get the saved far clip as an argument, so
// a change one of them makes to the frustum does not alter what the next receives. Without
// traversal info that argument is 0.
void gmIncidentalScene::Cull() {
  gxSceneTraversalInfo* info = gxSceneTraversalInfo::s_current_traversal_info;
  float nearClip = 0.0f;
  float farClip = 0.0f;
  if (info != nullptr) info->GetFrustum().GetClipRange(nearClip, farClip);
  const bool allInView = gxCullTraversalInternal::g_allInView;
  gxCullTraversalInternal::g_allInView = false;
  // Each cull logic is told of the new pass before the first record is culled, including those
  // that no record uses.
  for (int i = 0; i < m_logicSet.CullLogicCount(); ++i) m_logicSet.CullLogic(i)->BeginFrame();
  for (int i = 0; i < m_objects.Count(); ++i) {
    gmIncidentalObject& r = *m_objects.At(i);
    if (r.state != gmIncidentalObject::c_stateActive) continue;
    if (const gmIncidentalCullLogic* logic = m_logicSet.CullLogic(r.cullLogic)) logic->Execute(r, *this, farClip);
  }
  for (gmIncidentalObjectStreamlined* object : m_streamlinedObjects)
    if (object->activity == gmIncidentalObjectStreamlined::c_activityActive) object->Cull();
  if (info != nullptr) info->GetFrustum().SetFarClip(farClip);
  gxCullTraversalInternal::g_allInView = allInView;
  gxSceneNode::Cull();
}

// The prototype file.

void gmIncidentalScene::BadPrototypeData(pkSerialiser& s, const char* check) const {
  // Callers carry on without a return after this call, so their range checks hold only because the
  // fatal path does not come back. The count check, for one, guards loops over arrays of eight
  // slots.
  char text[256];
  std::snprintf(text, sizeof text, "incidental prototype \"%s\": %s", m_readingPrototype.c_str(), check);
  qorFatalBadData(s.FileName().c_str(), s.Tell(), text);
}

void gmIncidentalScene::SerialisePrototypeSet(pkSerialiser& s, bool onlyUsed) {
  s.BeginBlock(kSetBlock, nullptr);
  if (s.Input()) {
    while (s.Good() && !s.BlockEnded()) {
      // Read in place: the scene owns what the prototype holds even when a fatal stop cuts the read short.
      m_prototypes.emplace_back();
      SerialiseChild(s, m_prototypes.back(), false);
    }
    if (!s.Good()) {
      // The failure belongs to the set as a whole, so the message must not carry a prototype's
      // name.
      m_readingPrototype.clear();
      BadPrototypeData(s, "the prototype set is cut short");
    }
  } else {
    for (int i = 0; i < PrototypeCount(); ++i) {
      // A prototype counts as used when any record slot holds its index, whatever that slot's
      // state. Leaving some out shifts the rest: if 1 of 0, 1 and 2 is unused, an empty scene
      // reads 2 back as 1. The files survive this because records name their prototype instead of
      // storing the index.
      if (onlyUsed) {
        bool used = false;
        for (int j = 0; j < m_objects.Count() && !used; ++j) used = m_objects.At(j)->prototypeIndex == i;
        if (!used) continue;
      }
      SerialiseChild(s, m_prototypes[static_cast<std::size_t>(i)], false);
    }
  }
  s.EndBlock(pkSerialiser::c_defaultComment);
}

void gmIncidentalScene::SerialiseChild(pkSerialiser& s, gmIncidentalPrototype& p, bool attach) {
  if (s.Input()) {
    ReadPrototype(s, p, attach);
  } else {
    WritePrototype(s, p, attach);
  }
}

void gmIncidentalScene::ReadPrototype(pkSerialiser& s, gmIncidentalPrototype& p, bool attach) {
  // Cleared first, so that a failure in this header is not reported under the name of the
  // prototype read before it.
  m_readingPrototype.clear();
  s.BeginBlock(kPrototypeBlock, nullptr);
  int version = 0;
  utSerialise(s, version, "Version");
  qorString name;
  s.StringData(name);
  s.TextNewLine();
  if (!s.Good()) BadPrototypeData(s, "the prototype's header is cut short");
  // The name must be in place before the template record is read: that record names its prototype,
  // and PrototypeIndex can find this one only by the name stored here.
  p.name = name.c_str();
  m_readingPrototype = p.name;
  {
    const DirectNormals normals;
    ReadModel(s, p.scene);
    int count = 0;
    utSerialise(s, count, "AlternativeSceneCount");
    if (!s.Good()) BadPrototypeData(s, "the alternative scene count is cut short");
    if (count < 0 || count > gmIncidentalPrototype::c_maxAlternatives) {
      char check[96];
      std::snprintf(check, sizeof check, "AlternativeSceneCount %d is outside 0..8", count);
      BadPrototypeData(s, check);
    }
    // Stored after the range check but before the models are read, so the scene's destructor also
    // frees the ones already read if a later one stops the read.
    p.alternativeSceneCount = count;
    for (int i = 0; i < count; ++i) {
      ReadModel(s, p.alternativeScenes[i]);
      if (p.alternativeScenes[i] != nullptr) SetupQuadricLighting(*p.alternativeScenes[i]);
    }
    p.collisionModel = nullptr;
    SerialiseCollisionModel(s, version, &p.collisionModel);
    if (version >= 3) {
      // The file holds no count of its own for these: from version 3 on there is one collision
      // model entry per alternative scene. A new prototype from an older file keeps a count of 0.
      p.alternativeCollisionModelCount = p.alternativeSceneCount;
      for (int i = 0; i < p.alternativeCollisionModelCount; ++i)
        SerialiseCollisionModel(s, version, &p.alternativeCollisionModels[i]);
    }
    SerialiseChild(s, p.templateObject, attach);
    // A record keeps its mass only in its body, so ReadObject also leaves the value in
    // m_lastReadMass for a template that has none. Copy it before another record is read.
    p.mass = m_lastReadMass;
    utSerialise(s, p.bounds);
  }
  if (!s.Good()) BadPrototypeData(s, "the prototype is cut short");
  s.EndBlock(kPrototypeBlock);
  if (!s.Good()) BadPrototypeData(s, "the prototype is cut short");
  m_readingPrototype.clear();
}

void gmIncidentalScene::WritePrototype(pkSerialiser& s, gmIncidentalPrototype& p, bool) {
  s.BeginBlock(kPrototypeBlock, nullptr);
  int version = c_prototypeVersion;
  utSerialise(s, version, "Version");
  qorString name(p.name.c_str());
  s.StringData(name);
  s.TextNewLine();
  WriteModel(s, p.scene);
  int count = p.alternativeSceneCount;
  utSerialise(s, count, "AlternativeSceneCount");
  for (int i = 0; i < count; ++i) WriteModel(s, p.alternativeScenes[i]);
  SerialiseCollisionModel(s, version, &p.collisionModel);
  // Pads to the number of alternative scenes, which is how many entries the reader takes. Three
  // scenes with two collision models give two shapes and then a type of -1 for the third.
  for (int i = 0; i < count; ++i) {
    plCollisionModel* none = nullptr;
    SerialiseCollisionModel(s, version, i < p.alternativeCollisionModelCount ? &p.alternativeCollisionModels[i] : &none);
  }
  // Hands the prototype's mass to WriteObject, which otherwise finds one only in a body. The -1
  // afterwards marks it as absent, so a record written outside a prototype does not inherit it.
  m_writingMass = p.mass;
  SerialiseChild(s, p.templateObject, false);
  m_writingMass = -1.0f;
  utSerialise(s, p.bounds);
  s.EndBlock(kPrototypeBlock);
}

// Files before version 2 have no entry here, and the slot is left as it was. A type of -1 stands
// for no model, and the type comes before the shape so that the reader knows what to create.
// Reading overwrites the slot without freeing it, so pass one that owns nothing.
void gmIncidentalScene::SerialiseCollisionModel(pkSerialiser& s, int version, plCollisionModel** model) {
  if (version < 2) return;
  if (s.Input()) {
    int type = -1;
    utSerialise(s, type, "CollisionModelType:");
    if (!s.Good()) BadPrototypeData(s, "the collision model type is cut short");
    if (type < -1 || type > plCollisionModel::kTypeBoxAA) {
      char check[96];
      std::snprintf(check, sizeof check, "collision model type %d is outside -1..4", type);
      BadPrototypeData(s, check);
    }
    *model = type >= 0 ? gmIncidentalUtil::CreateCollisionModelFromSerialiser(type, s) : nullptr;
    if (!s.Good()) BadPrototypeData(s, "the collision model is cut short");
    return;
  }
  int type = *model != nullptr ? (*model)->GetType() : -1;
  utSerialise(s, type, "CollisionModelType:");
  if (*model != nullptr) (*model)->Serialise(s);
}

void gmIncidentalScene::SerialiseChild(pkSerialiser& s, gmIncidentalObject& o, bool attach) {
  if (s.Input()) {
    ReadObject(s, o, attach);
  } else {
    WriteObject(s, o);
  }
}

// Each version test matches a field that came or went. Version 4 has FarClipScale, a class and an
// identifier; version 6 has LodIndex, a class, an identifier and a priority; version 7 drops the
// identifier. The record's state is not in the file and stays as it was.
void gmIncidentalScene::ReadObject(pkSerialiser& s, gmIncidentalObject& o, bool attach) {
  s.BeginBlock(kObjectBlock, nullptr);
  int version = 0;
  utSerialise(s, version, "Version");
  utSerialise(s, o.transform);
  // A body holds its own position and orientation, so the ones just read have to be copied to it.
  if (o.physics != nullptr) {
    o.physics->SetPosition(o.transform.GetTranslation());
    o.physics->SetOrientation(o.transform.GetRotation());
  }
  qorString name;
  utSerialise(s, name, "Prototype");
  o.prototypeIndex = PrototypeIndex(name.c_str());
  utSerialise(s, name, "Culler");
  gmIncidentalUtil::ApplyCullLogic(o, *this, name.c_str(), attach);
  utSerialise(s, name, "Updater");
  gmIncidentalUtil::ApplyUpdateLogic(o, *this, name.c_str(), attach);
  // The enum value 2 serves as a count here: version 1 files hold just the collision and
  // combustion names.
  const int reactions = version >= 2 ? gmIncidentalEvent_Count : gmIncidentalEvent_MessageHandler;
  for (int e = 0; e < reactions; ++e) {
    utSerialise(s, name, gmEventName[e]);
    gmIncidentalUtil::ApplyReactionLogic(o, *this, static_cast<gmIncidentalEvent>(e), name.c_str(), attach);
  }
  if (version >= 5) {
    utSerialise(s, o.lodIndex, "LodIndex");
  } else {
    // Older files have this float where LodIndex now is. It is read only to move past it, and
    // lodIndex keeps its value.
    float farClipScale = 0.0f;
    utSerialise(s, farClipScale, "FarClipScale");
  }
  float mass = 0.0f;
  utSerialise(s, mass, "Mass");
  m_lastReadMass = mass;
  if (o.physics != nullptr) o.physics->SetMass(mass);
  if (version >= 3) {
    utSerialise(s, name, "StreamlinedClass");
    o.className = name.c_str();
  }
  // Read and dropped, to keep the stream in step with the fields that follow.
  if (version >= 4 && version <= 6) {
    int identifier = 0;
    utSerialise(s, identifier, "PrototypeIdentifier");
  }
  if (version >= 6) utSerialise(s, o.priority, "Priority");
  if (!s.Good()) BadPrototypeData(s, "the object record is cut short");
  s.EndBlock(kObjectBlock);
  if (!s.Good()) BadPrototypeData(s, "the object record is cut short");
}

// Writes LodIndex and Priority but no PrototypeIdentifier, a layout that ReadObject accepts only
// from version 7 on, so c_objectVersion must not be lower. Prototype and logics go out by name,
// with "Default" for none, because indices may differ in the scene that reads them.
void gmIncidentalScene::WriteObject(pkSerialiser& s, gmIncidentalObject& o) {
  s.BeginBlock(kObjectBlock, nullptr);
  int version = c_objectVersion;
  utSerialise(s, version, "Version");
  utSerialise(s, o.transform);
  const gmIncidentalPrototype* prototype = Prototype(o.prototypeIndex);
  qorString name(prototype != nullptr ? prototype->name.c_str() : kNoName);
  utSerialise(s, name, "Prototype");
  name = LogicName(m_logicSet.CullLogic(o.cullLogic));
  utSerialise(s, name, "Culler");
  name = LogicName(m_logicSet.UpdateLogic(o.updateLogic));
  utSerialise(s, name, "Updater");
  for (int e = 0; e < gmIncidentalEvent_Count; ++e) {
    const gmIncidentalLogic* logic = m_logicSet.ReactionLogic(static_cast<gmIncidentalEvent>(e), o.reactionLogic[e]);
    name = LogicName(logic);
    // The message type shares the handler's field: a logic "Open" with the type "Lift" is written
    // as "Open Lift". Without a valid type the logic's name stands alone.
    if (e == gmIncidentalEvent_MessageHandler && logic != nullptr && MessageType(o.messageType) != nullptr)
      name = qorString((std::string(name.c_str()) + " " + MessageType(o.messageType)).c_str());
    utSerialise(s, name, gmEventName[e]);
  }
  utSerialise(s, o.lodIndex, "LodIndex");
  // The body's mass comes first, then the one WritePrototype set, then 0. With no body and a
  // prototype mass of 12.5, 12.5 is written.
  float mass = o.physics != nullptr ? o.physics->GetMass() : (m_writingMass >= 0.0f ? m_writingMass : 0.0f);
  utSerialise(s, mass, "Mass");
  name = qorString(o.className.c_str());
  utSerialise(s, name, "StreamlinedClass");
  utSerialise(s, o.priority, "Priority");
  s.EndBlock(kObjectBlock);
}
