// The actual parameter lists the player robot and its vehicle ask their effects with, "Position" first, and
// the enumerations that label their integer parameters. The callers' blocks are laid out as these lists'
// slots (one field per entry, checked where each block is declared).
#pragma once
#include "game/effects/GM_ParameterTypes.h"

// The hero and the companion melee move of a blow: 2 × character + 0 (damage enhance) or 1 (melee weapon).
inline constexpr const char* s_HeliantMeleeGizmiteEnumDescription[] = {"Valcor, Nervecrush",
                                                                       "Valcor, Thudbreak",
                                                                       "Brisko, Nervecrush",
                                                                       "Brisko, Thudbreak",
                                                                       "Medrix, Nervecrush",
                                                                       "Medrix, Thudbreak",
                                                                       nullptr};
// A label's place is its value: Dirt is 0, Snow 4. New labels go before the null that ends the
// list, and reordering changes what stored values mean.
inline constexpr const char* s_KickupChunkSurfaceTypeEnumDescription[] = {"Dirt",         "Grass", "Easter Is Sand",
                                                                          "Carrier Sand", "Snow",  nullptr};

// Being inline, each of these lists is one object across the program, with the same address in
// every source file that includes it. The entry of type None ends a list and has no field in the
// caller's block.
inline constexpr gmParameterDescription s_WeaponImpactEffectParametersDescription[] = {
    {ParameterType_Vector3D, "Position", nullptr},
    {ParameterType_Vector3D, "Normal", nullptr},
    {ParameterType_Quaternion, "Orientation", nullptr},
    {ParameterType_None, nullptr, nullptr},
};
// Seven parameters: the three offsets follow the density, and the orientation comes last, so a
// caller's block needs its fields in that order, not grouped by type.
inline constexpr gmParameterDescription s_GlideContrailsEffectParametersDescription[] = {
    {ParameterType_Vector3D, "Position", nullptr},        {ParameterType_Vector3D, "CenterPosition", nullptr},
    {ParameterType_Float, "ContrailDensity", nullptr},    {ParameterType_Vector3D, "PositionOffset1", nullptr},
    {ParameterType_Vector3D, "PositionOffset2", nullptr}, {ParameterType_Vector3D, "PositionOffset3", nullptr},
    {ParameterType_Quaternion, "Orientation", nullptr},   {ParameterType_None, nullptr, nullptr},
};
// Three parameters; the power and shield lists below start with the same three, so position,
// orientation and scale take the same slots in all of them.
inline constexpr gmParameterDescription s_PositionalEffectParametersDescription[] = {
    {ParameterType_Vector3D, "Position", nullptr},
    {ParameterType_Quaternion, "Orientation", nullptr},
    {ParameterType_Vector3D, "Scale", nullptr},
    {ParameterType_None, nullptr, nullptr},
};
// The positional list with a power added as the fourth slot.
inline constexpr gmParameterDescription s_PositionalWithPowerEffectParametersDescription[] = {
    {ParameterType_Vector3D, "Position", nullptr}, {ParameterType_Quaternion, "Orientation", nullptr},
    {ParameterType_Vector3D, "Scale", nullptr},    {ParameterType_Float, "Power", nullptr},
    {ParameterType_None, nullptr, nullptr},
};
// Starts like the weapon impact list, but the third slot holds a direction vector instead of an
// orientation quaternion, so the two blocks are not interchangeable.
inline constexpr gmParameterDescription s_RippleEffectParametersDescription[] = {
    {ParameterType_Vector3D, "Position", nullptr},  {ParameterType_Vector3D, "Normal", nullptr},
    {ParameterType_Vector3D, "Direction", nullptr}, {ParameterType_Float, "Ripple Strength", nullptr},
    {ParameterType_None, nullptr, nullptr},
};
// The positional list followed by the direction and intensity of the impact, five slots in all.
inline constexpr gmParameterDescription s_ShieldEffectParametersDescription[] = {
    {ParameterType_Vector3D, "Position", nullptr},      {ParameterType_Quaternion, "Orientation", nullptr},
    {ParameterType_Vector3D, "Scale", nullptr},         {ParameterType_Vector3D, "Impact Direction", nullptr},
    {ParameterType_Float, "Impact Intensity", nullptr}, {ParameterType_None, nullptr, nullptr},
};
// The shortest layout here, together with the kick-up cloud's: a vector and a float, each filling
// one whole slot.
inline constexpr gmParameterDescription s_PositionPowerEffectParametersDescription[] = {
    {ParameterType_Vector3D, "Position", nullptr},
    {ParameterType_Float, "Power", nullptr},
    {ParameterType_None, nullptr, nullptr},
};
// The integer picks a label by the rule of the enumeration above: Brisko is character 1, so his
// Thudbreak is 2 × 1 + 1 = 3, the fourth label.
inline constexpr gmParameterDescription s_MeleePositionEffectParametersDescription[] = {
    {ParameterType_Vector3D, "Position", nullptr},
    {ParameterType_Quaternion, "Orientation", nullptr},
    {ParameterType_Int, "Heliant, Gizmite", s_HeliantMeleeGizmiteEnumDescription},
    {ParameterType_None, nullptr, nullptr},
};
// The integer sits in the third slot, as in the melee position list, but the second slot is a
// centre point here and a quaternion there.
inline constexpr gmParameterDescription s_MeleeMotionTrailEffectParametersDescription[] = {
    {ParameterType_Vector3D, "Position", nullptr},
    {ParameterType_Vector3D, "CenterPosition", nullptr},
    {ParameterType_Int, "Heliant, Gizmite", s_HeliantMeleeGizmiteEnumDescription},
    {ParameterType_None, nullptr, nullptr},
};
// The normal is given twice, as a vector and as a quaternion, so a caller has to fill both. That
// moves the move's integer to the fifth slot.
inline constexpr gmParameterDescription s_MeleeImpactEffectParametersDescription[] = {
    {ParameterType_Vector3D, "Position", nullptr},
    {ParameterType_Vector3D, "Normal", nullptr},
    {ParameterType_Quaternion, "Normal Quaternion", nullptr},
    {ParameterType_Vector3D, "Direction", nullptr},
    {ParameterType_Int, "Heliant, Gizmite", s_HeliantMeleeGizmiteEnumDescription},
    {ParameterType_None, nullptr, nullptr},
};
// The surface type is an integer in the fourth slot, labelled by the surface enumeration: 1 stands
// for Grass.
inline constexpr gmParameterDescription s_KickupChunkEffectParametersDescription[] = {
    {ParameterType_Vector3D, "Position", nullptr},
    {ParameterType_Vector3D, "Velocity", nullptr},
    {ParameterType_Float, "Power", nullptr},
    {ParameterType_Int, "Surface Type", s_KickupChunkSurfaceTypeEnumDescription},
    {ParameterType_None, nullptr, nullptr},
};
// Has the same entries as the position and power list but is an array of its own, so its address
// differs and a change to one does not reach the other.
inline constexpr gmParameterDescription s_KickupCloudEffectParametersDescription[] = {
    {ParameterType_Vector3D, "Position", nullptr},
    {ParameterType_Float, "Power", nullptr},
    {ParameterType_None, nullptr, nullptr},
};

// True when `block` (a caller's structure) has one slot per entry of `list`.
template <typename Block>
constexpr bool gmBlockMatches(const gmParameterDescription* list) {
  // Only the total size is compared: a list of four parameters needs a block of exactly four
  // slots. Two fields swapped by mistake still pass, so the order has to be checked by eye, and a
  // float must be padded to a full slot or the sizes disagree. Being constexpr, the test can run
  // at compile time.
  return sizeof(Block) == static_cast<unsigned>(gmParameterCount(list)) * sizeof(gmParameterSlot);
}
