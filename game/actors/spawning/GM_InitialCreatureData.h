// A creature data object's starting values: its placement, whether the creature system generates it and
// whether it is narrative, and integer and boolean values by data element that creature constructors set
// and that the creature data manager consults before the species tables. One per data object, owned by the
// creature data manager and shared by every creature made from that object.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"
#include "game/actors/GM_CreatureDataManager.h"

#include <cstdint>
#include <map>

class dbObject;

class gmInitialCreatureData {
 public:
  static constexpr std::uint32_t c_flagGenerate = 1;
  static constexpr std::uint32_t c_flagNarrative = 2;

  // From the object's "Position", "Orientation" and id; a "CommandNode" carries no flags. Without an
  // object: identity, zero, id -1, no flags.
  explicit gmInitialCreatureData(const dbObject* object);
  ~gmInitialCreatureData();
  gmInitialCreatureData(const gmInitialCreatureData&) = delete;
  gmInitialCreatureData& operator=(const gmInitialCreatureData&) = delete;

  void SetInteger(DataElement element, int value);
  // The object's integer field of the element's name, when present.
  void SetInteger(DataElement element, const dbObject* object);
  // 1 or 0 from the object's boolean field, when present.
  void SetBool(DataElement element, const dbObject* object);
  // The 16-bit id of the object the link field points at, when present and not empty.
  void SetIntegerViaLinkID(DataElement element, const dbObject* object);

  int GetInteger(DataElement element, int defaultValue) const;
  // True only for a stored 1; the default when nothing is stored.
  bool GetBool(DataElement element, bool defaultValue) const;
  bool HasValue(DataElement element) const { return m_values.count(element) != 0; }

  bool Generate() const { return (m_flags & c_flagGenerate) != 0; }
  bool Narrative() const { return (m_flags & c_flagNarrative) != 0; }
  const mlQuaternion& GetOrientation() const { return m_orientation; }
  const mlVector3D& GetPosition() const { return m_position; }
  // Where the creature next comes into the level (a spawner's spawn point).
  void SetPosition(const mlVector3D& position) { m_position = position; }
  void SetOrientation(const mlQuaternion& orientation) { m_orientation = orientation; }
  std::int32_t GetObjectID() const { return m_objectID; }
  std::uint32_t GetFlags() const { return m_flags; }

 private:
  mlQuaternion m_orientation;
  mlVector3D m_position;
  std::int32_t m_objectID;
  std::uint32_t m_flags;
  std::map<DataElement, std::int32_t> m_values;
};
