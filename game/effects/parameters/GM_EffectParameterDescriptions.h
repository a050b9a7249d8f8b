// The actual parameter lists: one per kind of effect the game starts, "Position" first, given to the effect
// archive with the effect's name; the effect files bind component parameters to these names. The enumerations
// label integer parameters that switch behaviours choose by. Callers' blocks are laid out as these lists'
// slots (one field per entry, checked where each block is declared).
#pragma once
#include "game/effects/parameters/GM_ParameterTypes.h"

// The hero and the companion melee move of a blow: 2 × character + 0 (damage enhance) or 1 (melee weapon).
inline constexpr const char* s_HeliantMeleeGizmiteEnumDescription[] = {"Valcor, Nervecrush",
                                                                       "Valcor, Thudbreak",
                                                                       "Brisko, Nervecrush",
                                                                       "Brisko, Thudbreak",
                                                                       "Medrix, Nervecrush",
                                                                       "Medrix, Thudbreak",
                                                                       nullptr};
// Labels stand in value order, Dirt at 0 to Snow at 4. A new surface belongs just before the
// closing null; put earlier, it would shift the labels of the values after it.
inline constexpr const char* s_KickupChunkSurfaceTypeEnumDescription[] = {"Dirt",         "Grass", "Easter Is Sand",
                                                                          "Carrier Sand", "Snow",  nullptr};

// Slots are 0 position, 1 forward, 2 orientation. The ParameterType_None entry marks the end, as a
// list passed by pointer carries no length. Swapping two entries would make names read the wrong
// fields of a caller's block, and gmBlockMatches would not notice, since it compares sizes alone.
inline constexpr gmParameterDescription s_FireEffectParametersDescription[] = {
    {ParameterType_Vector3D, "Position", nullptr},
    {ParameterType_Vector3D, "Forward Direction", nullptr},
    {ParameterType_Quaternion, "Orientation", nullptr},
    {ParameterType_None, nullptr, nullptr},
};
// Begins with the plain fire list's three slots, so those keep their places; charge follows in
// slot 3 and radius in slot 4.
inline constexpr gmParameterDescription s_ChargingFireEffectParametersDescription[] = {
    {ParameterType_Vector3D, "Position", nullptr},      {ParameterType_Vector3D, "Forward Direction", nullptr},
    {ParameterType_Quaternion, "Orientation", nullptr}, {ParameterType_Float, "Charge", nullptr},
    {ParameterType_Float, "Radius", nullptr},           {ParameterType_None, nullptr, nullptr},
};
// The back direction takes slot 2 and moves the orientation to slot 3, so a block laid out for the
// fire list does not fit here.
inline constexpr gmParameterDescription s_ProjectileEffectParametersDescription[] = {
    {ParameterType_Vector3D, "Position", nullptr},
    {ParameterType_Vector3D, "Forward Direction", nullptr},
    {ParameterType_Vector3D, "Back Direction", nullptr},
    {ParameterType_Quaternion, "Orientation", nullptr},
    {ParameterType_None, nullptr, nullptr},
};
// Extends the projectile list, which puts charge in slot 4 and radius in slot 5, one later than in
// the charging fire list.
inline constexpr gmParameterDescription s_ChargingProjectileEffectParametersDescription[] = {
    {ParameterType_Vector3D, "Position", nullptr},
    {ParameterType_Vector3D, "Forward Direction", nullptr},
    {ParameterType_Vector3D, "Back Direction", nullptr},
    {ParameterType_Quaternion, "Orientation", nullptr},
    {ParameterType_Float, "Charge", nullptr},
    {ParameterType_Float, "Radius", nullptr},
    {ParameterType_None, nullptr, nullptr},
};
// Has no back direction, so the orientation stays in slot 2 as for fire. Slots 3 and 4 belong
// together: the position and direction of one curve point.
inline constexpr gmParameterDescription s_RocketProjectileEffectParametersDescription[] = {
    {ParameterType_Vector3D, "Position", nullptr},
    {ParameterType_Vector3D, "Forward Direction", nullptr},
    {ParameterType_Quaternion, "Orientation", nullptr},
    {ParameterType_Vector3D, "New Curve Point Position", nullptr},
    {ParameterType_Vector3D, "New Curve Point Direction", nullptr},
    {ParameterType_None, nullptr, nullptr},
};
// The types match the fire list slot for slot, but slot 1 is named "Normal". A component bound to
// "Forward Direction" finds no such name here.
inline constexpr gmParameterDescription s_WeaponImpactEffectParametersDescription[] = {
    {ParameterType_Vector3D, "Position", nullptr},
    {ParameterType_Vector3D, "Normal", nullptr},
    {ParameterType_Quaternion, "Orientation", nullptr},
    {ParameterType_None, nullptr, nullptr},
};
// The weapon impact's three slots, then two floats in slots 3 and 4. The toggles are floats, not
// integers, so a caller must write the float member of the slot.
inline constexpr gmParameterDescription s_MineImpactEffectParametersDescription[] = {
    {ParameterType_Vector3D, "Position", nullptr},      {ParameterType_Vector3D, "Normal", nullptr},
    {ParameterType_Quaternion, "Orientation", nullptr}, {ParameterType_Float, "ToggleA", nullptr},
    {ParameterType_Float, "ToggleB", nullptr},          {ParameterType_None, nullptr, nullptr},
};
// Same slot types as the mine impact list, so a block of either kind has the right size for the
// other; only the names tell charge and radius from the toggles.
inline constexpr gmParameterDescription s_ChargingWeaponImpactEffectParametersDescription[] = {
    {ParameterType_Vector3D, "Position", nullptr},      {ParameterType_Vector3D, "Normal", nullptr},
    {ParameterType_Quaternion, "Orientation", nullptr}, {ParameterType_Float, "Charge", nullptr},
    {ParameterType_Float, "Radius", nullptr},           {ParameterType_None, nullptr, nullptr},
};
// The rotation in slot 2 is called "Normal Quaternion" here, not "Orientation", and bindings must
// use that name. Direction is in slot 3 and life in slot 4.
inline constexpr gmParameterDescription s_SurfaceImpactEffectParametersDescription[] = {
    {ParameterType_Vector3D, "Position", nullptr},
    {ParameterType_Vector3D, "Normal", nullptr},
    {ParameterType_Quaternion, "Normal Quaternion", nullptr},
    {ParameterType_Vector3D, "Direction", nullptr},
    {ParameterType_Float, "Life", nullptr},
    {ParameterType_None, nullptr, nullptr},
};
// Two pairs in the same order: the limb's own position and orientation in slots 0 and 1, the
// parent's in slots 2 and 3.
inline constexpr gmParameterDescription s_LimbEffectParametersDescription[] = {
    {ParameterType_Vector3D, "Position", nullptr},
    {ParameterType_Quaternion, "Orientation", nullptr},
    {ParameterType_Vector3D, "Parent Position", nullptr},
    {ParameterType_Quaternion, "Parent Orientation", nullptr},
    {ParameterType_None, nullptr, nullptr},
};
// Matches the first pair of the limb list, with no parent values.
inline constexpr gmParameterDescription s_DismemberEffectParametersDescription[] = {
    {ParameterType_Vector3D, "Position", nullptr},
    {ParameterType_Quaternion, "Orientation", nullptr},
    {ParameterType_None, nullptr, nullptr},
};
// The float in slot 1 is a distance. Other lists of this shape hold power there, so a block must
// not be shared between them on size alone.
inline constexpr gmParameterDescription s_PickupEffectParametersDescription[] = {
    {ParameterType_Vector3D, "Position", nullptr},
    {ParameterType_Float, "Camera Distance", nullptr},
    {ParameterType_None, nullptr, nullptr},
};
// Seven slots, with the three offsets together in slots 3 to 5. The orientation comes last, in
// slot 6, rather than near the front as in most lists here.
inline constexpr gmParameterDescription s_GlideContrailsEffectParametersDescription[] = {
    {ParameterType_Vector3D, "Position", nullptr},        {ParameterType_Vector3D, "CenterPosition", nullptr},
    {ParameterType_Float, "ContrailDensity", nullptr},    {ParameterType_Vector3D, "PositionOffset1", nullptr},
    {ParameterType_Vector3D, "PositionOffset2", nullptr}, {ParameterType_Vector3D, "PositionOffset3", nullptr},
    {ParameterType_Quaternion, "Orientation", nullptr},   {ParameterType_None, nullptr, nullptr},
};
// Slot 2 is a float multiplier; the melee trail list has the same first two slots but an integer
// in slot 2.
inline constexpr gmParameterDescription s_MotionTrailParametersDescription[] = {
    {ParameterType_Vector3D, "Position", nullptr},
    {ParameterType_Vector3D, "CenterPosition", nullptr},
    {ParameterType_Float, "AlphaMultiplier", nullptr},
    {ParameterType_None, nullptr, nullptr},
};
// Scale is a vector, so each axis can be sized on its own. The orientation is in slot 1, since no
// direction comes before it.
inline constexpr gmParameterDescription s_PositionalEffectParametersDescription[] = {
    {ParameterType_Vector3D, "Position", nullptr},
    {ParameterType_Quaternion, "Orientation", nullptr},
    {ParameterType_Vector3D, "Scale", nullptr},
    {ParameterType_None, nullptr, nullptr},
};
// Adds power in slot 3 and leaves the positional list's first three slots where they were.
inline constexpr gmParameterDescription s_PositionalWithPowerEffectParametersDescription[] = {
    {ParameterType_Vector3D, "Position", nullptr}, {ParameterType_Quaternion, "Orientation", nullptr},
    {ParameterType_Vector3D, "Scale", nullptr},    {ParameterType_Float, "Power", nullptr},
    {ParameterType_None, nullptr, nullptr},
};
// The projectile list's four slots, then the emit position in slot 4.
inline constexpr gmParameterDescription s_LaserProjectileEffectParametersDescription[] = {
    {ParameterType_Vector3D, "Position", nullptr},       {ParameterType_Vector3D, "Forward Direction", nullptr},
    {ParameterType_Vector3D, "Back Direction", nullptr}, {ParameterType_Quaternion, "Orientation", nullptr},
    {ParameterType_Vector3D, "EmitPosition", nullptr},   {ParameterType_None, nullptr, nullptr},
};
// The emit position is in slot 1 here, against slot 4 for the laser projectile. The colour is an
// integer with no label list, so it must be written as an integer and not as a float.
inline constexpr gmParameterDescription s_SniperBeamEffectParametersDescription[] = {
    {ParameterType_Vector3D, "Position", nullptr},
    {ParameterType_Vector3D, "EmitPosition", nullptr},
    {ParameterType_Int, "Color", nullptr},
    {ParameterType_None, nullptr, nullptr},
};
// Carries the size twice, as a vector in slot 1 and as a float in slot 2, so a component can bind
// whichever type it takes. A caller has to fill both.
inline constexpr gmParameterDescription s_EMPBlastParametersDescription[] = {
    {ParameterType_Vector3D, "Position", nullptr}, {ParameterType_Vector3D, "Size3D", nullptr},
    {ParameterType_Float, "Size", nullptr},        {ParameterType_Float, "InvLife", nullptr},
    {ParameterType_None, nullptr, nullptr},
};
// Position and normal lead as in the impact lists, but no quaternion follows: the direction is in
// slot 2 and the strength in slot 3.
inline constexpr gmParameterDescription s_RippleEffectParametersDescription[] = {
    {ParameterType_Vector3D, "Position", nullptr},  {ParameterType_Vector3D, "Normal", nullptr},
    {ParameterType_Vector3D, "Direction", nullptr}, {ParameterType_Float, "Ripple Strength", nullptr},
    {ParameterType_None, nullptr, nullptr},
};
// Begins like the positional list, then describes a hit by its direction in slot 3 and its
// intensity in slot 4.
inline constexpr gmParameterDescription s_ShieldEffectParametersDescription[] = {
    {ParameterType_Vector3D, "Position", nullptr},      {ParameterType_Quaternion, "Orientation", nullptr},
    {ParameterType_Vector3D, "Scale", nullptr},         {ParameterType_Vector3D, "Impact Direction", nullptr},
    {ParameterType_Float, "Impact Intensity", nullptr}, {ParameterType_None, nullptr, nullptr},
};
// Power is in slot 3, as in the positional list with power, but slot 2 is a float radius where
// that list has a vector scale.
inline constexpr gmParameterDescription s_DropShipThrusterEffectParametersDescription[] = {
    {ParameterType_Vector3D, "Position", nullptr}, {ParameterType_Quaternion, "Orientation", nullptr},
    {ParameterType_Float, "Radius", nullptr},      {ParameterType_Float, "Power", nullptr},
    {ParameterType_None, nullptr, nullptr},
};
// The count is an integer slot; a float written there would be read as a wrong number.
inline constexpr gmParameterDescription s_BossSmokeEffectParametersDescription[] = {
    {ParameterType_Vector3D, "Position", nullptr},
    {ParameterType_Int, "Active Particle Count", nullptr},
    {ParameterType_None, nullptr, nullptr},
};
// Has the same slot types as the positional list with power: a vector in slot 2 and a float in
// slot 3, here an offset and a length.
inline constexpr gmParameterDescription s_SentryDroneVisionEffectParametersDescription[] = {
    {ParameterType_Vector3D, "Position", nullptr}, {ParameterType_Quaternion, "Orientation", nullptr},
    {ParameterType_Vector3D, "Offset", nullptr},   {ParameterType_Float, "Length", nullptr},
    {ParameterType_None, nullptr, nullptr},
};
// The projectile list's four slots, then the only four-part vector in these lists, in slot 4.
inline constexpr gmParameterDescription s_RibbonBeamEffectParametersDescription[] = {
    {ParameterType_Vector3D, "Position", nullptr},           {ParameterType_Vector3D, "Forward Direction", nullptr},
    {ParameterType_Vector3D, "Back Direction", nullptr},     {ParameterType_Quaternion, "Orientation", nullptr},
    {ParameterType_Vector4D, "Alpha Square Graph", nullptr}, {ParameterType_None, nullptr, nullptr},
};
// Power directly follows the position, in slot 1.
inline constexpr gmParameterDescription s_PositionPowerEffectParametersDescription[] = {
    {ParameterType_Vector3D, "Position", nullptr},
    {ParameterType_Float, "Power", nullptr},
    {ParameterType_None, nullptr, nullptr},
};
// The fire list's three slots plus charge in slot 3. Unlike the charging fire list it has no
// radius, so it is one slot shorter.
inline constexpr gmParameterDescription s_DevouraxTractorBeamParametersDescription[] = {
    {ParameterType_Vector3D, "Position", nullptr},
    {ParameterType_Vector3D, "Forward Direction", nullptr},
    {ParameterType_Quaternion, "Orientation", nullptr},
    {ParameterType_Float, "Charge", nullptr},
    {ParameterType_None, nullptr, nullptr},
};
// Entry for entry the same as the tractor beam list, so one block layout serves both. A change to
// either alone would end that.
inline constexpr gmParameterDescription s_DevouraxChargeUpCannonParametersDescription[] = {
    {ParameterType_Vector3D, "Position", nullptr},
    {ParameterType_Vector3D, "Forward Direction", nullptr},
    {ParameterType_Quaternion, "Orientation", nullptr},
    {ParameterType_Float, "Charge", nullptr},
    {ParameterType_None, nullptr, nullptr},
};
// Leaves out the charge that the charge-up list has in slot 3; the first three slots agree.
inline constexpr gmParameterDescription s_DevouraxFireCannonParametersDescription[] = {
    {ParameterType_Vector3D, "Position", nullptr},
    {ParameterType_Vector3D, "Forward Direction", nullptr},
    {ParameterType_Quaternion, "Orientation", nullptr},
    {ParameterType_None, nullptr, nullptr},
};
// Charge is back in slot 3, so the block has the charge-up layout again.
inline constexpr gmParameterDescription s_DevouraxCannonAbortExplosionParametersDescription[] = {
    {ParameterType_Vector3D, "Position", nullptr},
    {ParameterType_Vector3D, "Forward Direction", nullptr},
    {ParameterType_Quaternion, "Orientation", nullptr},
    {ParameterType_Float, "Charge", nullptr},
    {ParameterType_None, nullptr, nullptr},
};
// With no forward direction the orientation moves up to slot 1, against slot 2 in the firing list.
inline constexpr gmParameterDescription s_DevouraxCannonImpactParametersDescription[] = {
    {ParameterType_Vector3D, "Position", nullptr},
    {ParameterType_Quaternion, "Orientation", nullptr},
    {ParameterType_None, nullptr, nullptr},
};
// Same entries as the cannon firing list; there is no charge slot, unlike the tractor beam.
inline constexpr gmParameterDescription s_DevouraxTractorSuckParametersDescription[] = {
    {ParameterType_Vector3D, "Position", nullptr},
    {ParameterType_Vector3D, "Forward Direction", nullptr},
    {ParameterType_Quaternion, "Orientation", nullptr},
    {ParameterType_None, nullptr, nullptr},
};
// Position and orientation alone, in slots 0 and 1, the same layout as the cannon impact.
inline constexpr gmParameterDescription s_DevouraxEnergySourceParametersDescription[] = {
    {ParameterType_Vector3D, "Position", nullptr},
    {ParameterType_Quaternion, "Orientation", nullptr},
    {ParameterType_None, nullptr, nullptr},
};
// Laid out as the energy source list, though kept as a list of its own.
inline constexpr gmParameterDescription s_DevouraxPincerReactionParametersDescription[] = {
    {ParameterType_Vector3D, "Position", nullptr},
    {ParameterType_Quaternion, "Orientation", nullptr},
    {ParameterType_None, nullptr, nullptr},
};
// The general form of the two-slot lists above, with no effect-specific values.
inline constexpr gmParameterDescription s_PositionOrientationEffectParametersDescription[] = {
    {ParameterType_Vector3D, "Position", nullptr},
    {ParameterType_Quaternion, "Orientation", nullptr},
    {ParameterType_None, nullptr, nullptr},
};
// The comma is part of one parameter name: a single integer in slot 2 holds both choices.
// Character 1 with move 1 gives 2 × 1 + 1 = 3, the label "Brisko, Thudbreak".
inline constexpr gmParameterDescription s_MeleePositionEffectParametersDescription[] = {
    {ParameterType_Vector3D, "Position", nullptr},
    {ParameterType_Quaternion, "Orientation", nullptr},
    {ParameterType_Int, "Heliant, Gizmite", s_HeliantMeleeGizmiteEnumDescription},
    {ParameterType_None, nullptr, nullptr},
};
// The combined integer is in slot 2, where the plain motion trail has its float multiplier. The
// two blocks have equal size but are not interchangeable.
inline constexpr gmParameterDescription s_MeleeMotionTrailEffectParametersDescription[] = {
    {ParameterType_Vector3D, "Position", nullptr},
    {ParameterType_Vector3D, "CenterPosition", nullptr},
    {ParameterType_Int, "Heliant, Gizmite", s_HeliantMeleeGizmiteEnumDescription},
    {ParameterType_None, nullptr, nullptr},
};
// The first four slots follow the surface impact list. Slot 4 then holds the combined integer
// instead of a float life.
inline constexpr gmParameterDescription s_MeleeImpactEffectParametersDescription[] = {
    {ParameterType_Vector3D, "Position", nullptr},
    {ParameterType_Vector3D, "Normal", nullptr},
    {ParameterType_Quaternion, "Normal Quaternion", nullptr},
    {ParameterType_Vector3D, "Direction", nullptr},
    {ParameterType_Int, "Heliant, Gizmite", s_HeliantMeleeGizmiteEnumDescription},
    {ParameterType_None, nullptr, nullptr},
};
// Power is in slot 2, after the velocity. The surface in slot 3 is an integer from 0 to 4, so snow
// is 4.
inline constexpr gmParameterDescription s_KickupChunkEffectParametersDescription[] = {
    {ParameterType_Vector3D, "Position", nullptr},
    {ParameterType_Vector3D, "Velocity", nullptr},
    {ParameterType_Float, "Power", nullptr},
    {ParameterType_Int, "Surface Type", s_KickupChunkSurfaceTypeEnumDescription},
    {ParameterType_None, nullptr, nullptr},
};
// Without a velocity, power moves up to slot 1, against slot 2 for the chunks.
inline constexpr gmParameterDescription s_KickupCloudEffectParametersDescription[] = {
    {ParameterType_Vector3D, "Position", nullptr},
    {ParameterType_Float, "Power", nullptr},
    {ParameterType_None, nullptr, nullptr},
};

// True when `block` (a caller's structure) has one slot per entry of `list`.
template <typename Block>
constexpr bool gmBlockMatches(const gmParameterDescription* list) {
  // Only the total size is compared, so swapped fields or a float in place of an integer still
  // pass. A count of 5 needs a block of exactly five gmParameterSlot sizes; one field too many or
  // too few makes this false. Being constexpr, it can stop a mismatch while compiling.
  return sizeof(Block) == static_cast<unsigned>(gmParameterCount(list)) * sizeof(gmParameterSlot);
}
