/*
 * Chooses the collision material of a volume. A material named in the file wins; otherwise the
 * actor's name selects a row of the table and the kind of volume selects the column. The three
 * free functions differ only in the kind they pass to Select, and a null result means the volume
 * has no material.
 */
#include "game/weapons/hitlocations/GM_HitLocationMaterialRules.h"

#include "animation/AN_AnimationActor.h"
#include "collision/PL_CollisionManager.h"

#include <cstring>

namespace {

// FindRow walks each list up to its null, so a list without one would be read past its end.
const char* const c_players[] = {"Brisko", "Valcor", "Medrix", nullptr};
const char* const c_sideKicks[] = {"Zapkin", "Tinderlet", "Gantrix", nullptr};
const char* const c_enemies[] = {"LightGrunt", "MediumGrunt", "HeavyGrunt",  "Sarge",           "Dropship",
                                 "SpiderTank", "JetSniper",   "ArtilleryGuy", "SentryDrone",    "Arcwhip",
                                 "Guerrilla",  "ShieldArm",   "Turret",       "TurretHulloxGuns", "JetBike",
                                 nullptr};
const char* const c_smallBosses[] = {"Galeth", "Skyrend", "Gravmaul", "Devourax", nullptr};
const char* const c_largeBosses[] = {"Hullox", nullptr};

}  // namespace

// Null and the empty string differ here: null gives no material, while the empty main name of the
// enemies is built from the actor's name. The side kicks thus get a rule material for their main
// volume only.
const gmHitLocationMaterialRules::Row gmHitLocationMaterialRules::c_rows[c_rowCount] = {
    {c_players, "PlayerVSWorld", "PlayerHitLocationContainer", "PlayerHitLocation"},
    {c_sideKicks, "SideKickVSWorld", nullptr, nullptr},
    {c_enemies, "", "EnemyHitLocationContainer", "EnemyHitLocation_Small"},
    {c_smallBosses, "EnemyBoss", "NormalisingHitLocationContainer", "EnemyHitLocation_Small"},
    {c_largeBosses, "EnemyBoss", "EnemyHitLocationContainer", "EnemyHitLocation_Large"},
};

// Rows are searched in order, so a name placed in two lists would take the earlier row.
const gmHitLocationMaterialRules::Row* gmHitLocationMaterialRules::FindRow(const char* actorName) {
  if (actorName == nullptr) return nullptr;
  for (const Row& row : c_rows)
    for (const char* const* name = row.actorNames; *name != nullptr; ++name)
      if (std::strcmp(*name, actorName) == 0) return &row;
  return nullptr;
}

plCollisionMaterial* gmHitLocationMaterialRules::Select(Kind kind, const anAnimationActor* actor,
                                                       const qorString& materialType) {
  // "Default" counts as no name at all and falls through to the table.
  if (!materialType.empty() && materialType != "Default") return plCollisionManager::GetMaterial(materialType);
  const char* actorName = actor != nullptr ? actor->GetName() : nullptr;
  // A null actor gives a null name, which finds no row, so the result is null as well.
  const Row* row = FindRow(actorName);
  if (row == nullptr) return nullptr;
  const char* name = kind == Kind_Standard ? row->standard : kind == Kind_Container ? row->container : row->bodyPart;
  if (name == nullptr) return nullptr;
  // actorName cannot be null here, since a row was found for it. For "Turret" the main volume asks
  // for "EnemyTurret", while its body parts ask for "EnemyHitLocation_Small" below.
  if (*name == '\0') return plCollisionManager::GetMaterial(qorString("Enemy") + actorName);
  return plCollisionManager::GetMaterial(qorString(name));
}

plCollisionMaterial* gmGetStandardMaterialForActor(const anAnimationActor* actor, const qorString& materialType) {
  return gmHitLocationMaterialRules::Select(gmHitLocationMaterialRules::Kind_Standard, actor, materialType);
}

plCollisionMaterial* gmGetContainerMaterialForActor(const anAnimationActor* actor, const qorString& materialType) {
  return gmHitLocationMaterialRules::Select(gmHitLocationMaterialRules::Kind_Container, actor, materialType);
}

plCollisionMaterial* gmGetHitLocationMaterialForActor(const anAnimationActor* actor, const qorString& materialType) {
  return gmHitLocationMaterialRules::Select(gmHitLocationMaterialRules::Kind_BodyPart, actor, materialType);
}
