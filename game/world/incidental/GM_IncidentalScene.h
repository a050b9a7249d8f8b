// The scene node that owns a level's incidental props: the prototypes read from the episode's prototype file,
// the plain records gathered from the level database or made at run time, the streamlined objects made by
// class name, the logic set and the table of message-type names. The level manager updates it once a frame
// before the creatures; the cull traversal culls it.
#pragma once
#include "game/world/incidental/GM_IncidentalLogicSet.h"
#include "game/world/incidental/GM_IncidentalObject.h"
#include "game/world/incidental/GM_IncidentalPrototype.h"
#include "game/world/incidental/GM_IncidentalRecordArray.h"
#include "graphics/scene/GX_SceneNode.h"

#include <string>
#include <vector>

class dbDatabase;
class dbObject;
class gmIncidentalObjectStreamlined;
class pkSerialiser;
class plCollisionModel;

// A request to reset every streamlined object at the next update (the meta game and the warp-in set it).
extern bool g_gmResetIncidentals;
// The level's portal database while the scene gathers, else null.
extern dbDatabase* g_incidentalPortalDatabase;

class gmIncidentalScene : public gxSceneNode {
 public:
  static constexpr int c_prototypeVersion = 3;
  static constexpr int c_objectVersion = 7;
  static constexpr int c_maxMessageTypes = 64;
  static constexpr int c_maxMessageTypeLength = 63;
  static constexpr const char* c_portalDatabase = "Incidentals/IncidentalPortals";

  explicit gmIncidentalScene(bool createMissingLogics);
  // Decommissions every record, deletes the streamlined objects and the prototypes' models and shapes, then
  // shuts the pool down.
  ~gmIncidentalScene() override;

  void Cull() override;
  // The scene is never serialised or cloned as a node: fatal.
  void SerialiseData(pkSerialiser& s) override;
  void CloneData(gxSceneNode& target) const override;

  virtual void Startup() { m_started = true; }
  // Startup3 of every streamlined object, in order.
  virtual void Startup3();
  virtual void Shutdown() { m_started = false; }
  virtual void UpdateIncidentals(float dt);

  void Gather(dbDatabase& db);
  void GatherIncidentalObject(const dbObject& o, gmIncidentalObject& r);
  // A free or new active record (with a body when asked); null when none is free and growth is off or fails.
  gmIncidentalObject* CreateObject(bool withPhysics, bool allowGrowth);
  void AllocateSpareObjects(int n) { m_spareObjects = n; }
  int SpareObjects() const { return m_spareObjects; }

  int PrototypeIndex(const char* name) const;
  int PrototypeCount() const { return static_cast<int>(m_prototypes.size()); }
  const gmIncidentalPrototype* Prototype(int i) const;
  // Appends a prototype (the scene owns its models and shapes from then on).
  void AddPrototype(const gmIncidentalPrototype& prototype) { m_prototypes.push_back(prototype); }
  int ObjectCount() const { return m_objects.Count(); }
  int ObjectCapacity() const { return m_objects.Capacity(); }
  gmIncidentalObject* Object(int i) const { return m_objects.At(i); }
  int StreamlinedObjectCount() const { return static_cast<int>(m_streamlinedObjects.size()); }
  gmIncidentalObjectStreamlined* StreamlinedObject(int i) const;
  gmIncidentalLogicSet& LogicSet() { return m_logicSet; }
  const gmIncidentalLogicSet& LogicSet() const { return m_logicSet; }

  // The index of the name (ignoring case), registered when new; -1 when the table is full.
  int ReactToMessageType(const char* name);
  int MessageTypeCount() const { return static_cast<int>(m_messageTypes.size()); }
  const char* MessageType(int i) const;

  // The "IncidentalPrototypeSet" block, read or written. Writing with onlyUsed skips prototypes no record names.
  void SerialisePrototypeSet(pkSerialiser& s, bool onlyUsed);
  void SerialiseChild(pkSerialiser& s, gmIncidentalPrototype& p, bool attach);
  void SerialiseChild(pkSerialiser& s, gmIncidentalObject& o, bool attach);
  // One collision-model item ("CollisionModelType:" and the model); nothing for versions below 2.
  void SerialiseCollisionModel(pkSerialiser& s, int version, plCollisionModel** model);

  bool IsStarted() const { return m_started; }

 protected:
  // The prototype being read (named in fatal reports), or empty.
  const std::string& PrototypeBeingRead() const { return m_readingPrototype; }

 private:
  void ReadPrototype(pkSerialiser& s, gmIncidentalPrototype& p, bool attach);
  void WritePrototype(pkSerialiser& s, gmIncidentalPrototype& p, bool attach);
  void ReadObject(pkSerialiser& s, gmIncidentalObject& o, bool attach);
  void WriteObject(pkSerialiser& s, gmIncidentalObject& o);
  [[noreturn]] void BadPrototypeData(pkSerialiser& s, const char* check) const;

  std::vector<gmIncidentalPrototype> m_prototypes;
  gmIncidentalRecordArray m_objects;
  std::vector<gmIncidentalObjectStreamlined*> m_streamlinedObjects;
  gmIncidentalLogicSet m_logicSet;
  int m_spareObjects = 0;
  std::vector<std::string> m_messageTypes;
  std::string m_readingPrototype;
  // The "Mass" of the last record read, and the mass a template record is written with (below 0: its body's).
  float m_lastReadMass = 0.0f;
  float m_writingMass = -1.0f;
  bool m_started = false;
};
