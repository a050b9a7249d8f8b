// Which collision material a hit-location volume takes when its file names none (or "Default"): chosen by the
// kind of volume and the actor's scene-node name, one row per family of actors.
#pragma once
#include "foundation/support/QOR_String.h"

class anAnimationActor;
class plCollisionMaterial;

class gmHitLocationMaterialRules {
 public:
  // One family: its actor names (null-ended) and the material names of its three kinds of volume; null is
  // none, and an empty main name means "Enemy" + the actor's name.
  struct Row {
    const char* const* actorNames;
    const char* standard;
    const char* container;
    const char* bodyPart;
  };
  static constexpr int c_rowCount = 5;
  static const Row c_rows[c_rowCount];

  // The row holding the name (compared exactly); null for any other name.
  static const Row* FindRow(const char* actorName);
  // The material the volume takes: the one named by `materialType` unless that is empty or "Default", else
  // the rule's; null when there is none.
  enum Kind { Kind_Standard, Kind_Container, Kind_BodyPart };
  static plCollisionMaterial* Select(Kind kind, const anAnimationActor* actor, const qorString& materialType);
};

plCollisionMaterial* gmGetStandardMaterialForActor(const anAnimationActor* actor, const qorString& materialType);
plCollisionMaterial* gmGetContainerMaterialForActor(const anAnimationActor* actor, const qorString& materialType);
plCollisionMaterial* gmGetHitLocationMaterialForActor(const anAnimationActor* actor, const qorString& materialType);
