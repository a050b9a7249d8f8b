/*
 * Builds the game's named collision materials from one constant table. Each row joins a name, the
 * material's own type bits, masks of other types, physical values and the address of a static
 * pointer. CreateAll walks the rows in order, creates a material for each, stores it through that
 * address and copies the row's values into it. The pointers are null until then, so code that
 * takes a material by pointer has to run after CreateAll. A mask gets its meaning from the type
 * bits of other rows, so changing a type bit calls for a check of the masks throughout the table.
 */
#include "game/flow/collision/GM_CollisionMaterial.h"

#include "collision/PL_CollisionManager.h"
#include "collision/PL_CollisionMaterial.h"
#include "game/flow/collision/GM_CollisionEntityName.h"

// The test mask 0x9011058 is 0x8000000 (warp gate), 0x1000000 (tree), 0x10000 (platforms), 0x1000
// (background), 0x40, 0x10 and 0x8. The react mask 0x1018 keeps only background, 0x10 and 0x8 of
// these, so a platform is tested and normalised against without being in the react mask.
plCollisionMaterial* gmCollisionMaterial::s_cmPlayerVSWorld = nullptr;
// Equals the s_cmPlayerVSWorld row but for the geometry ignore mask: 0x2C0400 is 0xC0400 plus
// 0x200000. That extra bit belongs to the ignore mask and has nothing to do with type bit 0x200000
// of the reflection shield.
plCollisionMaterial* gmCollisionMaterial::s_cmGlidingPlayerVSWorld = nullptr;
// Tests nothing itself, and no row's test mask holds its type bit 0x2.
plCollisionMaterial* gmCollisionMaterial::s_cmPlayerHitLocationContainer = nullptr;
// Tests 0x1008, which is background (0x1000) and bodies with 0x8. A light grunt (0x20010) shares
// no bit with that mask, so this row does not select it.
plCollisionMaterial* gmCollisionMaterial::s_cmPlayerHitLocation = nullptr;
// The mask 0x9011000 is the player's 0x9011058 without 0x58, so the world types stay and the
// creature bits 0x40, 0x10 and 0x8 drop out. Its react mask is empty.
plCollisionMaterial* gmCollisionMaterial::s_cmSideKickVSWorld = nullptr;
plCollisionMaterial* gmCollisionMaterial::s_cmEnemy = nullptr;
// Its type 0x200060 unites 0x200000, 0x40 and 0x20, so a mask that asks for the reflection shield,
// the large or the small hit location selects it.
plCollisionMaterial* gmCollisionMaterial::s_cmEnemyHitLocationContainer = nullptr;
// Carries 0x8 instead of the hit location bits and itself tests 0x200, the type of the player's
// weapons. It is the one row whose flags are 0, and its name string has no "Enemy" in it although
// the pointer does.
plCollisionMaterial* gmCollisionMaterial::s_cmNormalisingEnemyHitLocationContainer = nullptr;
// The two rows that write here differ in type: 0x20 for the small one, 0x40 for the large one. The
// weapon masks ask for both (0x60), while the player's 0x9011058 holds 0x40 only, so the player's
// row tests large locations and leaves out small ones.
plCollisionMaterial* gmCollisionMaterial::s_cmEnemyHitLocation = nullptr;
// Bodies of type 0x20010 are selected through 0x10. No weapon row has 0x10 in its test mask, so a
// shot does not select such a body directly; it finds the hit locations through 0x20 and 0x40.
// Adding 0x10 to a weapon mask would make it select the body as well.
plCollisionMaterial* gmCollisionMaterial::s_cmEnemyLightGrunt = nullptr;
// Light, medium, shield arm and heavy rows are alike except for name and mass: 500, 750, 1000 and
// 1600.
plCollisionMaterial* gmCollisionMaterial::s_cmEnemyMediumGrunt = nullptr;
plCollisionMaterial* gmCollisionMaterial::s_cmEnemyShieldArm = nullptr;
plCollisionMaterial* gmCollisionMaterial::s_cmEnemyHeavyGrunt = nullptr;
// Has 0x8 where the grunts have 0x10, so weapon masks ending in 0x68 or 0x6D select the body
// itself.
plCollisionMaterial* gmCollisionMaterial::s_cmEnemyArtilleryGuy = nullptr;
plCollisionMaterial* gmCollisionMaterial::s_cmEnemyJetBike = nullptr;
// Grouped with the grunts by its type 0x20010, unlike s_cmEnemyJetBike and s_cmEnemyJet, which
// carry 0x20008.
plCollisionMaterial* gmCollisionMaterial::s_cmEnemyJetSniper = nullptr;
plCollisionMaterial* gmCollisionMaterial::s_cmEnemySarge = nullptr;
plCollisionMaterial* gmCollisionMaterial::s_cmEnemySpiderTank = nullptr;
plCollisionMaterial* gmCollisionMaterial::s_cmEnemySentryDrone = nullptr;
plCollisionMaterial* gmCollisionMaterial::s_cmEnemyGuerrilla = nullptr;
// Holds the same values as s_cmEnemyTurretHulloxGuns; the two are separate materials told apart by
// name and pointer.
plCollisionMaterial* gmCollisionMaterial::s_cmEnemyTurret = nullptr;
plCollisionMaterial* gmCollisionMaterial::s_cmEnemyTurretHulloxGuns = nullptr;
// Within this table the body is selected by 0x8 alone, since no row tests for 0x20000 or 0x40000.
plCollisionMaterial* gmCollisionMaterial::s_cmEnemyDropshipBody = nullptr;
// Tests 0x5000000, so trees (0x1000000) are in while background (0x1000) and platforms (0x10000)
// are out. Its own type 0x800000 is in no row's test mask, so the other materials here do not
// select it.
plCollisionMaterial* gmCollisionMaterial::s_cmEnemyDropshipVsWorld = nullptr;
plCollisionMaterial* gmCollisionMaterial::s_cmWarpGate = nullptr;
// The one row with a suggested mass of 0. It tests and normalises against 0xD011000 but has an
// empty react mask.
plCollisionMaterial* gmCollisionMaterial::s_cmWorldNormaliser = nullptr;
// Unlike s_cmEnemy, which tests nothing, this row tests and normalises against the world types in
// 0xD011000. The bit 0x4000000 in that mask is the type of no row here; the other four are
// background, platforms, tree and warp gate.
plCollisionMaterial* gmCollisionMaterial::s_cmSceneCollidableEnemy = nullptr;
plCollisionMaterial* gmCollisionMaterial::s_cmEnemyBoss = nullptr;
// Tests 0xD011000 but normalises with 0xD010000. The difference is 0x1000, so background props are
// tested without being normalised against.
plCollisionMaterial* gmCollisionMaterial::s_cmEnemyJet = nullptr;
// Tests 0x1 alone, the player on foot; the player's vehicle materials have type 0x100 and are not
// selected.
plCollisionMaterial* gmCollisionMaterial::s_cmEnemyCulvrin = nullptr;
// No row tests for its type 0x80. The limb itself tests the world types and uses the same mask for
// normalising and reacting.
plCollisionMaterial* gmCollisionMaterial::s_cmLimb = nullptr;
// Replaces the player's 0x1 with 0x100, so a mask meant to find the player in a vehicle too needs
// both bits, as 0x16D has. Friction and rebound are 0 here; the jet bike row differs only in
// having 0.05 and 0.2.
plCollisionMaterial* gmCollisionMaterial::s_cmCarPhysicsPlayer = nullptr;
plCollisionMaterial* gmCollisionMaterial::s_cmJetBikePhysicsPlayer = nullptr;
plCollisionMaterial* gmCollisionMaterial::s_cmGenericWeapon = nullptr;
// The mask 0xD211068 has none of 0x1, 0x4 and 0x100, so it leaves out the player, the sidekick and
// the player's vehicles. The missile row is the same except for its maximum velocity, 400 instead
// of 1000.
plCollisionMaterial* gmCollisionMaterial::s_cmPlayerVitrionWeapon = nullptr;
plCollisionMaterial* gmCollisionMaterial::s_cmPlayerMissileWeapon = nullptr;
// Drops 0x5010000 from the missile's mask, so trees and moving platforms are not tested.
plCollisionMaterial* gmCollisionMaterial::s_cmPlayerMeleeWeapon = nullptr;
// Uses the generic weapon's mask 0x820116D, which does include 0x1, 0x4 and 0x100: unlike the
// other player weapons, it tests the player's own types.
plCollisionMaterial* gmCollisionMaterial::s_cmPlayerAreaWeapon = nullptr;
// The 0x780000 part of 0xD79116D selects all four shield types: 0x400000, 0x200000, 0x100000 and
// 0x80000. Only this row and the enemy missile row test for the player's reflection shield,
// 0x400000.
plCollisionMaterial* gmCollisionMaterial::s_cmEnemyVitrionWeapon = nullptr;
plCollisionMaterial* gmCollisionMaterial::s_cmEnemyMissileWeapon = nullptr;
// Of the shield types its mask 0x810116D keeps 0x100000 only; the area weapon's 0x800116D keeps
// none.
plCollisionMaterial* gmCollisionMaterial::s_cmEnemyMeleeWeapon = nullptr;
plCollisionMaterial* gmCollisionMaterial::s_cmEnemyAreaWeapon = nullptr;
// The mask 0x68 covers enemy bodies with 0x8 and both hit location sizes, and no world type. The
// suggested maximum velocity is 0.
plCollisionMaterial* gmCollisionMaterial::s_cmEMPWeapon = nullptr;
plCollisionMaterial* gmCollisionMaterial::s_cmBurningBeamPathWeapon = nullptr;
plCollisionMaterial* gmCollisionMaterial::s_cmEnemyEMPWeapon = nullptr;
plCollisionMaterial* gmCollisionMaterial::s_cmCreatureDetector = nullptr;
// Takes in the weapon types 0x200, 0x400 and 0x800, and also 0x100, 0x10, 0x8, 0x4 and 0x1. Hit
// locations (0x60) stay out.
plCollisionMaterial* gmCollisionMaterial::s_cmWeaponDetector = nullptr;
plCollisionMaterial* gmCollisionMaterial::s_cmIncidentalBackground = nullptr;
plCollisionMaterial* gmCollisionMaterial::s_cmDestructableBarrier = nullptr;
// The pillar, hut and bunker rows have empty test masks and differ from one another in surface
// type only.
plCollisionMaterial* gmCollisionMaterial::s_cmIncidentalBackgroundPillar = nullptr;
plCollisionMaterial* gmCollisionMaterial::s_cmIncidentalBackgroundWoodHut = nullptr;
plCollisionMaterial* gmCollisionMaterial::s_cmIncidentalBackgroundMetalHut = nullptr;
// Surface type 0x8000820 includes the moving surface bit 0x8000000, so a height query that hits
// this material also reports the object hit.
plCollisionMaterial* gmCollisionMaterial::s_cmIncidentalBackgroundBunker = nullptr;
// Tests 0x600 on top of the world types, so shots of types 0x200 and 0x400 are selected, but
// leaves 0x600 out of the normalise and react masks.
plCollisionMaterial* gmCollisionMaterial::s_cmIncidentalBox = nullptr;
plCollisionMaterial* gmCollisionMaterial::s_cmIncidentalDebris = nullptr;
// Tests 0x5010000, which is the later debris mask 0xD011000 without background (0x1000) and warp
// gate (0x8000000).
plCollisionMaterial* gmCollisionMaterial::s_cmIncidentalDebrisInitial = nullptr;
plCollisionMaterial* gmCollisionMaterial::s_cmMovingPlatform = nullptr;
plCollisionMaterial* gmCollisionMaterial::s_cmMovingPlatformBridge = nullptr;
plCollisionMaterial* gmCollisionMaterial::s_cmShieldNonMissile = nullptr;
plCollisionMaterial* gmCollisionMaterial::s_cmShieldAll = nullptr;
plCollisionMaterial* gmCollisionMaterial::s_cmReflectionShield = nullptr;
// Carries both 0x200000 and 0x40, so the player's mask selects it through 0x40, though it does not
// select the plain reflection shield.
plCollisionMaterial* gmCollisionMaterial::s_cmNormalisingReflectionShieldEnemyHitLocation = nullptr;
plCollisionMaterial* gmCollisionMaterial::s_cmReflectionShield_Player = nullptr;
plCollisionMaterial* gmCollisionMaterial::s_cmEcoTree = nullptr;

namespace {
// The defaults of a new material.
constexpr float kMass = 1.0f;
// About a tenth of the largest finite float. It stays finite in comparisons, but its square no
// longer fits in a float.
constexpr float kNoLimit = 3.4e37f;
constexpr float kFriction = 0.5f;
constexpr float kRebound = 0.5f;
}  // namespace

// The masks are matched against type bits, while the surface type is a separate set of bits, so
// the same number can mean different things in the two columns: 0x8000000 is the warp gate as a
// type and a moving surface as a surface type.
const gmCollisionMaterial::Row gmCollisionMaterial::c_table[gmCollisionMaterial::c_count] = {
    {gmCollisionEntityName::c_strPlayerVSWorld, &gmCollisionMaterial::s_cmPlayerVSWorld, 0x1, 0x9011058, 0x9011058,
     0x1018, kMass, kNoLimit, kFriction, kRebound, 0, 0xC0400, 0x12},
    {gmCollisionEntityName::c_strGlidingPlayerVSWorld, &gmCollisionMaterial::s_cmGlidingPlayerVSWorld, 0x1, 0x9011058,
     0x9011058, 0x1018, kMass, kNoLimit, kFriction, kRebound, 0, 0x2C0400, 0x12},
    {gmCollisionEntityName::c_strPlayerHitLocationContainer, &gmCollisionMaterial::s_cmPlayerHitLocationContainer, 0x2,
     0x0, 0x0, 0x0, kMass, kNoLimit, kFriction, kRebound, 0, 0, 0x10},
    {gmCollisionEntityName::c_strPlayerHitLocation, &gmCollisionMaterial::s_cmPlayerHitLocation, 0x2, 0x1008, 0x0,
     0x1008, kMass, kNoLimit, kFriction, kRebound, 0, 0, 0x10},
    {gmCollisionEntityName::c_strSideKickVSWorld, &gmCollisionMaterial::s_cmSideKickVSWorld, 0x4, 0x9011000, 0x9011000,
     0x0, kMass, kNoLimit, kFriction, kRebound, 0, 0xC0400, 0x10},
    {gmCollisionEntityName::c_strEnemy, &gmCollisionMaterial::s_cmEnemy, 0x8, 0x0, 0x0, 0x0, 500.0f, kNoLimit,
     kFriction, kRebound, 0, 0, 0x10},
    {gmCollisionEntityName::c_strEnemyHitLocationContainer, &gmCollisionMaterial::s_cmEnemyHitLocationContainer,
     0x200060, 0x0, 0x0, 0x0, 5000.0f, kNoLimit, kFriction, kRebound, 0, 0, 0x14},
    {gmCollisionEntityName::c_strNormalisingHitLocationContainer,
     &gmCollisionMaterial::s_cmNormalisingEnemyHitLocationContainer, 0x8, 0x200, 0x0, 0x0, 5000.0f, kNoLimit, kFriction,
     kRebound, 0, 0, 0x0},
    {gmCollisionEntityName::c_strEnemyHitLocation_Small, &gmCollisionMaterial::s_cmEnemyHitLocation, 0x20, 0x0, 0x0,
     0x0, kMass, kNoLimit, kFriction, kRebound, 0, 0, 0x10},
    {gmCollisionEntityName::c_strEnemyHitLocation_Large, &gmCollisionMaterial::s_cmEnemyHitLocation, 0x40, 0x0, 0x0,
     0x0, kMass, kNoLimit, kFriction, kRebound, 0, 0, 0x10},
    {gmCollisionEntityName::c_strEnemyLightGrunt, &gmCollisionMaterial::s_cmEnemyLightGrunt, 0x20010, 0x0, 0x0, 0x0,
     500.0f, kNoLimit, kFriction, kRebound, 0, 0, 0x10},
    {gmCollisionEntityName::c_strEnemyMediumGrunt, &gmCollisionMaterial::s_cmEnemyMediumGrunt, 0x20010, 0x0, 0x0, 0x0,
     750.0f, kNoLimit, kFriction, kRebound, 0, 0, 0x10},
    {gmCollisionEntityName::c_strEnemyShieldArm, &gmCollisionMaterial::s_cmEnemyShieldArm, 0x20010, 0x0, 0x0, 0x0,
     1000.0f, kNoLimit, kFriction, kRebound, 0, 0, 0x10},
    {gmCollisionEntityName::c_strEnemyHeavyGrunt, &gmCollisionMaterial::s_cmEnemyHeavyGrunt, 0x20010, 0x0, 0x0, 0x0,
     1600.0f, kNoLimit, kFriction, kRebound, 0, 0, 0x10},
    {gmCollisionEntityName::c_strEnemyArtilleryGuy, &gmCollisionMaterial::s_cmEnemyArtilleryGuy, 0x20008, 0x0, 0x0, 0x0,
     1600.0f, kNoLimit, kFriction, kRebound, 0, 0, 0x10},
    {gmCollisionEntityName::c_strEnemyJetBike, &gmCollisionMaterial::s_cmEnemyJetBike, 0x20008, 0x0, 0x0, 0x0, 1000.0f,
     kNoLimit, kFriction, kRebound, 0, 0, 0x10},
    {gmCollisionEntityName::c_strEnemyJetSniper, &gmCollisionMaterial::s_cmEnemyJetSniper, 0x20010, 0x0, 0x0, 0x0,
     1600.0f, kNoLimit, kFriction, kRebound, 0, 0, 0x10},
    {gmCollisionEntityName::c_strEnemySarge, &gmCollisionMaterial::s_cmEnemySarge, 0x20010, 0x0, 0x0, 0x0, 1000.0f,
     kNoLimit, kFriction, kRebound, 0, 0, 0x10},
    {gmCollisionEntityName::c_strEnemySpiderTank, &gmCollisionMaterial::s_cmEnemySpiderTank, 0x20008, 0x0, 0x0, 0x0,
     1600.0f, kNoLimit, kFriction, kRebound, 0, 0, 0x10},
    {gmCollisionEntityName::c_strEnemySentryDrone, &gmCollisionMaterial::s_cmEnemySentryDrone, 0x20008, 0x0, 0x0, 0x0,
     500.0f, kNoLimit, kFriction, kRebound, 0, 0, 0x10},
    {gmCollisionEntityName::c_strEnemyGuerrilla, &gmCollisionMaterial::s_cmEnemyGuerrilla, 0x20010, 0x0, 0x0, 0x0,
     1000.0f, kNoLimit, kFriction, kRebound, 0, 0, 0x10},
    {gmCollisionEntityName::c_strEnemyTurret, &gmCollisionMaterial::s_cmEnemyTurret, 0x20008, 0x0, 0x0, 0x0, 2000.0f,
     kNoLimit, kFriction, kRebound, 0, 0, 0x10},
    {gmCollisionEntityName::c_strEnemyTurretHulloxGuns, &gmCollisionMaterial::s_cmEnemyTurretHulloxGuns, 0x20008, 0x0,
     0x0, 0x0, 2000.0f, kNoLimit, kFriction, kRebound, 0, 0, 0x10},
    {gmCollisionEntityName::c_strEnemyDropshipBody, &gmCollisionMaterial::s_cmEnemyDropshipBody, 0x60008, 0x0, 0x0, 0x0,
     10000.0f, kNoLimit, kFriction, kRebound, 0, 0, 0x10},
    {gmCollisionEntityName::c_strEnemyDropshipVsWorld, &gmCollisionMaterial::s_cmEnemyDropshipVsWorld, 0x800000,
     0x5000000, 0x0, 0x0, 10000.0f, kNoLimit, kFriction, kRebound, 0, 0, 0x10},
    {gmCollisionEntityName::c_strWarpGate, &gmCollisionMaterial::s_cmWarpGate, 0x8000000, 0x0, 0x0, 0x0, kMass,
     kNoLimit, kFriction, kRebound, 0x800, 0, 0x10},
    {gmCollisionEntityName::c_strWorldNormaliser, &gmCollisionMaterial::s_cmWorldNormaliser, 0x800000, 0xD011000,
     0xD011000, 0x0, 0.0f, kNoLimit, kFriction, kRebound, 0, 0, 0x10},
    {gmCollisionEntityName::c_strSceneCollidableEnemy, &gmCollisionMaterial::s_cmSceneCollidableEnemy, 0x20008,
     0xD011000, 0xD011000, 0x0, 500.0f, kNoLimit, kFriction, kRebound, 0, 0, 0x10},
    {gmCollisionEntityName::c_strEnemyBoss, &gmCollisionMaterial::s_cmEnemyBoss, 0x20008, 0xD011000, 0xD011000, 0x0,
     5000.0f, kNoLimit, kFriction, kRebound, 0, 0xC0400, 0x10},
    {gmCollisionEntityName::c_strEnemyJet, &gmCollisionMaterial::s_cmEnemyJet, 0x20008, 0xD011000, 0xD010000, 0x0,
     5000.0f, kNoLimit, kFriction, kRebound, 0, 0xC0400, 0x10},
    {gmCollisionEntityName::c_strEnemyCulvrin, &gmCollisionMaterial::s_cmEnemyCulvrin, 0x20008, 0x1, 0x0, 0x0, 5000.0f,
     kNoLimit, kFriction, kRebound, 0, 0xC0400, 0x10},
    {gmCollisionEntityName::c_strLimb, &gmCollisionMaterial::s_cmLimb, 0x80, 0xD011000, 0xD011000, 0xD011000, kMass,
     kNoLimit, 0.8f, 0.2f, 0, 0xC0400, 0x10},
    {gmCollisionEntityName::c_strCarPhysicsPlayer, &gmCollisionMaterial::s_cmCarPhysicsPlayer, 0x100, 0xD011058,
     0xD011058, 0xD011058, kMass, kNoLimit, 0.0f, 0.0f, 0, 0xC0400, 0x10},
    {gmCollisionEntityName::c_strJetBikePhysicsPlayer, &gmCollisionMaterial::s_cmJetBikePhysicsPlayer, 0x100, 0xD011058,
     0xD011058, 0xD011058, kMass, kNoLimit, 0.05f, 0.2f, 0, 0xC0400, 0x10},
    {gmCollisionEntityName::c_strGenericWeapon, &gmCollisionMaterial::s_cmGenericWeapon, 0x800, 0x820116D, 0x0, 0x0,
     kMass, 450.0f, kFriction, kRebound, 0, 0x200, 0x10},
    {gmCollisionEntityName::c_strPlayerVitrionWeapon, &gmCollisionMaterial::s_cmPlayerVitrionWeapon, 0x200, 0xD211068,
     0x0, 0x0, kMass, 1000.0f, kFriction, kRebound, 0, 0x200, 0x11},
    {gmCollisionEntityName::c_strPlayerMissileWeapon, &gmCollisionMaterial::s_cmPlayerMissileWeapon, 0x200, 0xD211068,
     0x0, 0x0, kMass, 400.0f, kFriction, kRebound, 0, 0x200, 0x11},
    {gmCollisionEntityName::c_strPlayerMeleeWeapon, &gmCollisionMaterial::s_cmPlayerMeleeWeapon, 0x200, 0x8201068, 0x0,
     0x0, kMass, 400.0f, kFriction, kRebound, 0, 0x200, 0x11},
    {gmCollisionEntityName::c_strPlayerAreaWeapon, &gmCollisionMaterial::s_cmPlayerAreaWeapon, 0x200, 0x820116D, 0x0,
     0x0, kMass, 450.0f, kFriction, kRebound, 0, 0x200, 0x11},
    {gmCollisionEntityName::c_strEnemyVitrionWeapon, &gmCollisionMaterial::s_cmEnemyVitrionWeapon, 0x400, 0xD79116D,
     0x0, 0x0, kMass, 400.0f, kFriction, kRebound, 0, 0x200, 0x11},
    {gmCollisionEntityName::c_strEnemyMissileWeapon, &gmCollisionMaterial::s_cmEnemyMissileWeapon, 0x400, 0xD79116D,
     0x0, 0x0, kMass, 400.0f, kFriction, kRebound, 0, 0x200, 0x11},
    {gmCollisionEntityName::c_strEnemyMeleeWeapon, &gmCollisionMaterial::s_cmEnemyMeleeWeapon, 0x400, 0x810116D, 0x0,
     0x0, kMass, 400.0f, kFriction, kRebound, 0, 0x200, 0x11},
    {gmCollisionEntityName::c_strEnemyAreaWeapon, &gmCollisionMaterial::s_cmEnemyAreaWeapon, 0x400, 0x800116D, 0x0, 0x0,
     kMass, 400.0f, kFriction, kRebound, 0, 0x200, 0x11},
    {gmCollisionEntityName::c_strEMPWeapon, &gmCollisionMaterial::s_cmEMPWeapon, 0x800, 0x68, 0x0, 0x0, kMass, 0.0f,
     kFriction, kRebound, 0, 0x200, 0x11},
    {gmCollisionEntityName::c_strBurningBeamPathWeapon, &gmCollisionMaterial::s_cmBurningBeamPathWeapon, 0x400,
     0x838116D, 0x0, 0x0, kMass, 0.0f, kFriction, kRebound, 0, 0x200, 0x10},
    {gmCollisionEntityName::c_strEnemyEMPWeapon, &gmCollisionMaterial::s_cmEnemyEMPWeapon, 0x400, 0x169, 0x0, 0x0,
     kMass, 0.0f, kFriction, kRebound, 0, 0x200, 0x11},
    // A creature detector meets every creature: the player, enemy bodies, soldiers on foot (0x10, whose bodies
    // carry no 0x8), hit locations and the player's vehicles.
    {gmCollisionEntityName::c_strCreatureDetector, &gmCollisionMaterial::s_cmCreatureDetector, 0x800000, 0x179, 0x0,
     0x0, kMass, 450.0f, kFriction, kRebound, 0, 0x200, 0x10},
    {gmCollisionEntityName::c_strWeaponDetector, &gmCollisionMaterial::s_cmWeaponDetector, 0x8000, 0xF1D, 0x0, 0x0,
     kMass, 450.0f, kFriction, kRebound, 0, 0x200, 0x10},
    // A background prop hears of the robot (0x1), the player's vehicles (0x100) and the shots (0x200, 0x400) that
    // strike it: its collision logic answers those events (a crate bursts). Testing nothing, it would stand as
    // a wall that is never told it was hit.
    {gmCollisionEntityName::c_strIncidentalBackground, &gmCollisionMaterial::s_cmIncidentalBackground, 0x1000, 0x701,
     0x0, 0x0, kMass, kNoLimit, 0.1f, 0.0f, 0x8020, 0, 0x10},
    {gmCollisionEntityName::c_strIncidentalBackgroundPillar, &gmCollisionMaterial::s_cmIncidentalBackgroundPillar,
     0x1000, 0x0, 0x0, 0x0, kMass, kNoLimit, 0.1f, 0.0f, 0x8020, 0, 0x10},
    {gmCollisionEntityName::c_strIncidentalBackgroundWoodHut, &gmCollisionMaterial::s_cmIncidentalBackgroundWoodHut,
     0x1000, 0x0, 0x0, 0x0, kMass, kNoLimit, 0.1f, 0.0f, 0x100020, 0, 0x10},
    {gmCollisionEntityName::c_strIncidentalBackgroundMetalHut, &gmCollisionMaterial::s_cmIncidentalBackgroundMetalHut,
     0x1000, 0x0, 0x0, 0x0, kMass, kNoLimit, 0.1f, 0.0f, 0x820, 0, 0x10},
    {gmCollisionEntityName::c_strIncidentalBackgroundBunker, &gmCollisionMaterial::s_cmIncidentalBackgroundBunker,
     0x1000, 0x0, 0x0, 0x0, kMass, kNoLimit, 0.1f, 0.0f, 0x8000820, 0, 0x10},
    {gmCollisionEntityName::c_strIncidentalBox, &gmCollisionMaterial::s_cmIncidentalBox, 0x2000, 0xD011600, 0xD011000,
     0xD011000, kMass, 100.0f, 0.4f, 0.4f, 0, 0, 0x10},
    {gmCollisionEntityName::c_strIncidentalDebris, &gmCollisionMaterial::s_cmIncidentalDebris, 0x4000, 0xD011000,
     0xD011000, 0xD011000, kMass, 100.0f, 0.8f, 0.05f, 0, 0xC0400, 0x10},
    {gmCollisionEntityName::c_strIncidentalDebrisInitial, &gmCollisionMaterial::s_cmIncidentalDebrisInitial, 0x4000,
     0x5010000, 0x5010001, 0x5010001, kMass, 100.0f, 0.8f, 0.05f, 0, 0xC0400, 0x10},
    {gmCollisionEntityName::c_strMovingPlatform, &gmCollisionMaterial::s_cmMovingPlatform, 0x10000, 0x0, 0x0, 0x0,
     kMass, kNoLimit, kFriction, kRebound, 0x8000000, 0, 0x10},
    {gmCollisionEntityName::c_strMovingPlatformBridge, &gmCollisionMaterial::s_cmMovingPlatformBridge, 0x10000, 0x0,
     0x0, 0x0, kMass, kNoLimit, kFriction, kRebound, 0x8000000, 0, 0x10},
    {gmCollisionEntityName::c_strShieldNonMissile, &gmCollisionMaterial::s_cmShieldNonMissile, 0x100000, 0x0, 0x0, 0x0,
     kMass, kNoLimit, kFriction, kRebound, 0, 0, 0x10},
    {gmCollisionEntityName::c_strShieldAll, &gmCollisionMaterial::s_cmShieldAll, 0x80000, 0x0, 0x0, 0x0, kMass,
     kNoLimit, kFriction, kRebound, 0, 0, 0x10},
    {gmCollisionEntityName::c_strReflectionShield, &gmCollisionMaterial::s_cmReflectionShield, 0x200000, 0x0, 0x0, 0x0,
     kMass, kNoLimit, kFriction, kRebound, 0, 0, 0x10},
    {gmCollisionEntityName::c_strNormalisingReflectionShieldEnemyHitLocation,
     &gmCollisionMaterial::s_cmNormalisingReflectionShieldEnemyHitLocation, 0x200040, 0x0, 0x0, 0x0, kMass, kNoLimit,
     kFriction, kRebound, 0, 0, 0x10},
    {gmCollisionEntityName::c_strReflectionShield_Player, &gmCollisionMaterial::s_cmReflectionShield_Player, 0x400000,
     0x0, 0x0, 0x0, kMass, kNoLimit, kFriction, kRebound, 0, 0, 0x10},
    {gmCollisionEntityName::c_strEcoTree, &gmCollisionMaterial::s_cmEcoTree, 0x1000000, 0x0, 0x0, 0x0, kMass, kNoLimit,
     kFriction, kRebound, 0x100058, 0, 0x10},
    // The destructible creature barrier: struck by weapons as a world object is, so that their damage reaches it.
    {gmCollisionEntityName::c_strDestructableBarrier, &gmCollisionMaterial::s_cmDestructableBarrier, 0x1000, 0x701,
     0x0, 0x0, kMass, kNoLimit, 0.1f, 0.0f, 0x8020, 0, 0x10},
};

// A further call creates a new set and overwrites the pointers; a pointer copied out earlier does
// not follow.
void gmCollisionMaterial::CreateAll() {
  for (const Row& row : c_table) {
    // Two rows that share a pointer still make two materials, each under its own name. The later
    // row wins the pointer, so swapping the two hit location rows would leave the small one in it.
    plCollisionMaterial* material = plCollisionManager::CreateMaterial(row.name);
    *row.material = material;
    // The table's masks stay below 0x10000000, so the casts to int keep their values and never
    // reach the sign bit.
    material->SetTypeAttributes(static_cast<int>(row.typeAttributes));
    material->SetTestTypeMask(static_cast<int>(row.testTypeMask));
    material->SetNormaliseTypeMask(static_cast<int>(row.normaliseTypeMask));
    material->SetReactTypeMask(static_cast<int>(row.reactTypeMask));
    material->SetSuggestedMass(row.suggestedMass);
    material->SetSuggestedMaxVelocity(row.suggestedMaxVelocity);
    material->SetFriction(row.friction);
    material->SetRebound(row.rebound);
    material->surfaceType = static_cast<int>(row.surfaceType);
    // The row's scene ignore mask becomes the material's geometry ignore mask.
    material->geometryIgnoreMask = static_cast<int>(row.sceneIgnoreMask);
    material->flags = static_cast<int>(row.flags);
  }
}
