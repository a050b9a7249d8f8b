// The motion of the ribbon beams: a chain of up to four curved segments. While it holds no creature, one
// segment reaches out from the muzzle, growing 200 units a second up to 100 and stopping at walls. A segment
// that touches a creature ends on it and the beam locks: the segment follows its creature and a further
// segment leaps on from it to the next creature it touches. Locked segments bend away from geometry they
// graze (the bends fade by 0.3 of themselves a second) and are dropped when their creature dies or leaves,
// lies more than 100 from its anchor, or when a bend grows beyond 140; dropping the first one frees the beam.
// The beam never ends itself: its weapon stops it.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"
#include "foundation/maths/UT_HermiteBase.h"
#include "game/weapons/logic/GM_WeaponLogic2.h"

class gmCreatureBase;
class plCollisionEntity;
class plCollisionMaterial;
class plCollisionSubEntity;

class gmWeaponLogic2_RibbonBeam : public gmWeaponLogic2 {
 public:
  static constexpr int c_segmentCount = 4;
  static constexpr float c_maximumLength = 100.0f;
  static constexpr float c_growthPerSecond = 200.0f;
  static constexpr float c_minimumLength = 1.0f;
  // A bend longer than this detaches its segment.
  static constexpr float c_bendLimit = 140.0f;
  static constexpr float c_bendDecayPerSecond = 0.3f;
  // The sub-steps each segment's curve is tested in (3 inner points: four quarters).
  static constexpr int c_subdivisions = 3;
  // What the beam's lines meet: hit locations (0x20, 0x40), bodies (0x8), mine detectors (0x8000) and
  // reflection shields (0x200000); the level's geometry of every scene type.
  static constexpr int c_entityTypes = 0x208068;
  static constexpr int c_sceneTypes = 0x0f000000;
  static constexpr int c_hitLocationMaterials = 0x60;
  static constexpr int c_bodyMaterial = 0x8;
  static constexpr int c_mineDetectorMaterial = 0x8000;
  static constexpr int c_reflectionShieldMaterial = 0x200000;
  // Set on the scene's ignore mask while the beam tests the world.
  static constexpr int c_geometryIgnoreBit = 0x200;
  // The creature state the chain holds on to: active or suspended.
  static constexpr unsigned int c_heldStatus = 0xc;
  // Bodies one line passes through at most, and how far beyond each it is tested on.
  static constexpr int c_maxPassThroughs = 8;
  static constexpr float c_passThroughStep = 0.01f;

  struct Segment {
    // Cleared: zero positions, bends and hit point, the identity rotation, inactive, length 0, no hit.
    Segment();
    void Clear();

    // Tangents from a third of the chord plus the bends, which first fade by 0.3 x dt.
    void Update(float dt, const mlQuaternion& rotation);
    // The part of the source's curve between the fractions; only the part that runs to 1.0 keeps the
    // source's creature. A part of no length keeps the identity rotation.
    void CopyFrom(const Segment& source, float from, float to);
    // Tests the curve in subdivisions + 1 steps; true (with the creature and the fraction where it was met)
    // when a live creature other than `ignore` and the segment's own is touched (dead ones are passed). World hits push the bends away
    // from the geometry. A segment shorter than 1.0 detects nothing.
    // `owner`, the firer, is passed through.
    bool DetectCollision(int subdivisions, float* fraction, gmCreatureBase* ignore, gmCreatureBase** creature,
                         const gmCreatureBase* owner = nullptr);
    // One line against the beam's entities, then against the level's geometry; true on any hit. A creature
    // is reported only for a material that names one; bodies of no such material and the owner's are passed
    // through.
    static bool LineDetection(const mlVector3D& a, const mlVector3D& b, float* fraction, mlVector3D* point,
                              mlVector3D* normal, const plCollisionMaterial** material, plCollisionEntity** entity,
                              plCollisionSubEntity** subEntity, gmCreatureBase** creature,
                              const gmCreatureBase* owner = nullptr);
    // The fields that move with a segment along the chain (all but the bends and the hit point).
    void CopyChainFields(const Segment& other);

    utHermiteBase::Point start;
    utHermiteBase::Point end;
    mlVector3D startBend;
    mlVector3D endBend;
    mlVector3D hitPoint;
    mlQuaternion rotation;
    bool active;
    float length;
    float hitFraction;
    const plCollisionMaterial* hitMaterial;
    plCollisionEntity* hitEntity;
    plCollisionSubEntity* hitSubEntity;
    gmCreatureBase* lockedCreature;
    int worldHitCount;
  };

  gmWeaponLogic2_RibbonBeam();

  // A new shot: one active, unlocked segment.
  void Init() override;
  void Reset() override;
  void Update(float dt) override;
  // The muzzle, every frame: the first segment starts there.
  void Set(const mlVector3D& position, const mlQuaternion& rotation);

  void InsertSegmentAt(int i);
  void RemoveSegmentAt(int i);
  // From the end of the chain back to segment i: drops the segments whose creature is gone and re-anchors the
  // others; true when segment i was removed.
  bool RecursiveAdjust(int i);
  void RecursiveRemove(int i);

  const Segment& GetSegment(int i) const { return m_segments[i]; }
  Segment& GetSegment(int i) { return m_segments[i]; }
  int GetSegmentsInUse() const { return m_segmentsInUse; }
  // Clamped to 1 to 4.
  void SetSegmentsInUse(int count);
  float GetFreeLength() const { return m_freeLength; }
  float GetMaximumLength() const { return m_maximumLength; }
  const mlVector3D& GetSourcePosition() const { return m_sourcePosition; }
  const mlVector3D& GetSourceDirection() const { return m_sourceDirection; }
  const mlQuaternion& GetSourceRotation() const { return m_sourceRotation; }
  // Whether an active segment ends on the creature.
  bool IsLockedOnto(const gmCreatureBase* creature) const;
  // The creature that fires the beam: its own body never stops or holds it.
  void SetOwner(const gmCreatureBase* owner) { m_owner = owner; }

 private:
  void UpdateFree(float dt);
  void UpdateLocked(float dt);
  // Start and end on the anchors; length and rotation from them.
  void Anchor(int i);
  // Too long, or bent too far.
  bool Overstretched(int i) const;

  mlVector3D m_sourcePosition = mlVector3DZero;
  mlVector3D m_sourceDirection = mlVectorX;
  mlQuaternion m_sourceRotation = mlQuaternionIdentity;
  float m_maximumLength = c_maximumLength;
  Segment m_segments[c_segmentCount];
  float m_freeLength = 0.0f;
  int m_segmentsInUse = c_segmentCount;
  const gmCreatureBase* m_owner = nullptr;
};
