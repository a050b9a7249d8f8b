/*
 * Turns one object of a hit-location database into a volume description. The name is resolved to
 * its id first, because that id decides which material rule applies; the node comes last, together
 * with the scale that has to be undone. Absent fields take defaults, while bad radii end in a
 * fatal report.
 */
#include "game/weapons/hitlocations/GM_HitLocationDescription.h"

#include "animation/AN_AnimationActor.h"
#include "files/data/DB_Object.h"
#include "files/data/DB_Util.h"
#include "foundation/maths/ML_Transform.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/weapons/hitlocations/GM_HitLocationMaterialRules.h"
#include "game/weapons/hitlocations/GM_HitLocationTypes.h"

#include "foundation/support/QOR_StringFunctions.h"

#include <cctype>
#include <cmath>

namespace {

const qorString c_keyName = "Name";
const qorString c_keyCentre = "Centre";
const qorString c_keyRadii = "Radii";
const qorString c_keyOrientation = "Orientation";
const qorString c_keyModelType = "ModelType";
const qorString c_keyMaterialType = "MaterialType";
const qorString c_keyAttachNodeName = "AttachNodeName";
// Matches no entry of the name tables, so an absent name becomes id 0 and an absent model type
// c_noModelType.
const qorString c_invalid = "Invalid";
const qorString c_empty;

// Both strings must end at the same index: "Actors" against "Actor" stops at i = 5, but a.size()
// is 6, so the result is false. The unsigned char casts keep tolower defined for negative chars.
bool EqualsIgnoringCase(const qorString& a, const char* b) {
  std::size_t i = 0;
  for (; i < a.size() && b[i] != '\0'; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return i == a.size() && b[i] == '\0';
}

// Zero passes, so an object without radii is accepted.
bool SoundRadius(float r) { return std::isfinite(r) && r >= 0.0f; }

// A missing, zero or non-finite scale counts as 1, so callers can divide by the result.
float ScaleOf(const mlTransform* t) {
  const float scale = t != nullptr ? t->GetScale() : 1.0f;
  return scale != 0.0f && std::isfinite(scale) ? scale : 1.0f;
}

}  // namespace

void gmHitLocationDescription::Initialise(const dbObject* object, const anAnimationActor* actor, const qorString& file) {
  const qorString& name = dbUtil::Get(object, c_keyName, c_invalid);
  hitLocationId = gmGetHitLocationID(name);
  centre = dbUtil::Get(object, c_keyCentre, mlVector3DZero);
  radii = dbUtil::Get(object, c_keyRadii, mlVector3DZero);
  if (!SoundRadius(radii.x) || !SoundRadius(radii.y) || !SoundRadius(radii.z)) {
    const qorString check = qorFormatString("object %u \"%s\": radii (%g, %g, %g) negative or not finite",
                                            static_cast<unsigned>(object->GetId()), name.c_str(), radii.x, radii.y,
                                            radii.z);
    qorFatalBadData(file.c_str(), 0, check.c_str());
  }
  orientation = dbUtil::Get(object, c_keyOrientation, mlQuaternionIdentity);
  modelType = gmGetCollisionModelType(dbUtil::Get(object, c_keyModelType, c_invalid));
  const qorString& materialType = dbUtil::Get(object, c_keyMaterialType, c_empty);
  if (hitLocationId == gmHitLocationTypes::c_idStandard)
    material = gmGetStandardMaterialForActor(actor, materialType);
  else if (hitLocationId == gmHitLocationTypes::c_idSubEntityContainer)
    material = gmGetContainerMaterialForActor(actor, materialType);
  else
    material = gmGetHitLocationMaterialForActor(actor, materialType);

  const qorString& node = dbUtil::Get(object, c_keyAttachNodeName, c_empty);
  inverseScale = 1.0f;
  const mlTransform* actorTransform = actor != nullptr ? actor->GetLocalToParentTransform() : nullptr;
  if (EqualsIgnoringCase(node, "Actor")) {
    nodeIndex = c_nodeActor;
    inverseScale = 1.0f / ScaleOf(actorTransform);
  } else if (EqualsIgnoringCase(node, "NoAutoUpdate")) {
    nodeIndex = c_nodeNoAutoUpdate;
  } else {
    // Without an actor the index is negative, so the branch that dereferences the actor is not
    // entered.
    nodeIndex = actor != nullptr ? actor->GetNodeIndex(node) : c_nodeActor;
    if (nodeIndex >= 0) {
      mlTransform local;
      actor->BuildLocalToActorTransform(local, actor->GetNodeData(nodeIndex));
      // Both scales are undone at once: a node scale of 2 under an actor scale of 2 gives 0.25.
      inverseScale = 1.0f / (ScaleOf(&local) * ScaleOf(actorTransform));
    } else {
      // Folds every negative result into c_nodeActor; a -2 left as it is would read as
      // c_nodeNoAutoUpdate.
      nodeIndex = c_nodeActor;
    }
  }
}
