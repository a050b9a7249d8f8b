// The game's collision materials: 64 named materials made once a level, in the order of the table, that
// every collider of the game takes. "EnemyHitLocation_Small" and "EnemyHitLocation_Large" share one pointer,
// which holds the large one; the small one is found by its name.
#pragma once

// Only pointers to the type are used here, so this header does not need the library's definition.
class plCollisionMaterial;

// Holds the materials as static pointers, so colliders can share them without an instance of this
// class. The table drives their creation: a new material needs a row, a pointer with its
// definition, and a higher c_count.
class gmCollisionMaterial {
 public:
  // One row of the table; where a row gives no value the library's default stands.
  struct Row {
    const char* name;
    // The address of the static pointer to fill, not its value, so the constant table can be set
    // up while the pointers are still null.
    plCollisionMaterial** material;
    // What the material is. Several bits may be set, and one bit in common with a mask is enough
    // to match.
    unsigned int typeAttributes;
    // Types this material looks for. Zero means it looks for none, though other rows may still
    // look for it.
    unsigned int testTypeMask;
    // May be narrower than the test mask: the enemy jet tests 0x1000 but leaves it out here.
    unsigned int normaliseTypeMask;
    unsigned int reactTypeMask;
    float suggestedMass;
    float suggestedMaxVelocity;
    float friction;
    float rebound;
    // Surface bits, the kind that height queries report and filter by, not type bits.
    unsigned int surfaceType;
    unsigned int sceneIgnoreMask;
    unsigned int flags;
  };
  // One more than the number of pointers, because the two hit location rows share one. It has to
  // equal the rows written: surplus rows do not compile, and a shortfall leaves zeroed rows whose
  // null material address CreateAll would write through.
  static constexpr int c_count = 65;
  static const Row c_table[c_count];

  // Creates the materials in table order through the collision manager and fills the pointers.
  static void CreateAll();

  static plCollisionMaterial* s_cmPlayerVSWorld;
  static plCollisionMaterial* s_cmGlidingPlayerVSWorld;
  static plCollisionMaterial* s_cmPlayerHitLocationContainer;
  static plCollisionMaterial* s_cmPlayerHitLocation;
  static plCollisionMaterial* s_cmSideKickVSWorld;
  static plCollisionMaterial* s_cmEnemy;
  static plCollisionMaterial* s_cmEnemyHitLocationContainer;
  static plCollisionMaterial* s_cmNormalisingEnemyHitLocationContainer;
  // Holds the material of type 0x40 once CreateAll is done.
  static plCollisionMaterial* s_cmEnemyHitLocation;
  static plCollisionMaterial* s_cmEnemyLightGrunt;
  static plCollisionMaterial* s_cmEnemyMediumGrunt;
  static plCollisionMaterial* s_cmEnemyShieldArm;
  static plCollisionMaterial* s_cmEnemyHeavyGrunt;
  static plCollisionMaterial* s_cmEnemyArtilleryGuy;
  static plCollisionMaterial* s_cmEnemyJetBike;
  static plCollisionMaterial* s_cmEnemyJetSniper;
  static plCollisionMaterial* s_cmEnemySarge;
  static plCollisionMaterial* s_cmEnemySpiderTank;
  static plCollisionMaterial* s_cmEnemySentryDrone;
  static plCollisionMaterial* s_cmEnemyGuerrilla;
  static plCollisionMaterial* s_cmEnemyTurret;
  static plCollisionMaterial* s_cmEnemyTurretHulloxGuns;
  static plCollisionMaterial* s_cmEnemyDropshipBody;
  static plCollisionMaterial* s_cmEnemyDropshipVsWorld;
  static plCollisionMaterial* s_cmWarpGate;
  static plCollisionMaterial* s_cmWorldNormaliser;
  static plCollisionMaterial* s_cmSceneCollidableEnemy;
  static plCollisionMaterial* s_cmEnemyBoss;
  static plCollisionMaterial* s_cmEnemyJet;
  static plCollisionMaterial* s_cmEnemyCulvrin;
  static plCollisionMaterial* s_cmLimb;
  static plCollisionMaterial* s_cmCarPhysicsPlayer;
  static plCollisionMaterial* s_cmJetBikePhysicsPlayer;
  static plCollisionMaterial* s_cmGenericWeapon;
  static plCollisionMaterial* s_cmPlayerVitrionWeapon;
  static plCollisionMaterial* s_cmPlayerMissileWeapon;
  static plCollisionMaterial* s_cmPlayerMeleeWeapon;
  static plCollisionMaterial* s_cmPlayerAreaWeapon;
  static plCollisionMaterial* s_cmEnemyVitrionWeapon;
  static plCollisionMaterial* s_cmEnemyMissileWeapon;
  static plCollisionMaterial* s_cmEnemyMeleeWeapon;
  static plCollisionMaterial* s_cmEnemyAreaWeapon;
  static plCollisionMaterial* s_cmEMPWeapon;
  static plCollisionMaterial* s_cmBurningBeamPathWeapon;
  static plCollisionMaterial* s_cmEnemyEMPWeapon;
  static plCollisionMaterial* s_cmCreatureDetector;
  static plCollisionMaterial* s_cmWeaponDetector;
  static plCollisionMaterial* s_cmIncidentalBackground;
  // Filled by the last row of the table, although it is declared among the background materials.
  static plCollisionMaterial* s_cmDestructableBarrier;
  static plCollisionMaterial* s_cmIncidentalBackgroundPillar;
  static plCollisionMaterial* s_cmIncidentalBackgroundWoodHut;
  static plCollisionMaterial* s_cmIncidentalBackgroundMetalHut;
  static plCollisionMaterial* s_cmIncidentalBackgroundBunker;
  static plCollisionMaterial* s_cmIncidentalBox;
  static plCollisionMaterial* s_cmIncidentalDebris;
  static plCollisionMaterial* s_cmIncidentalDebrisInitial;
  static plCollisionMaterial* s_cmMovingPlatform;
  static plCollisionMaterial* s_cmMovingPlatformBridge;
  static plCollisionMaterial* s_cmShieldNonMissile;
  static plCollisionMaterial* s_cmShieldAll;
  static plCollisionMaterial* s_cmReflectionShield;
  static plCollisionMaterial* s_cmNormalisingReflectionShieldEnemyHitLocation;
  static plCollisionMaterial* s_cmReflectionShield_Player;
  static plCollisionMaterial* s_cmEcoTree;
};
