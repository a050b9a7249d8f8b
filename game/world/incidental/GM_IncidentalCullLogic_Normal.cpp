/*
 * Chooses a record's model, draws it at the record's transform and stores the outcome as the
 * record's visibility.
 */
#include "game/world/incidental/GM_IncidentalCullLogic_Normal.h"

#include "game/world/incidental/GM_IncidentalDrawAt.h"
#include "game/world/incidental/GM_IncidentalScene.h"

void gmIncidentalCullLogic_Normal::Execute(gmIncidentalObject& record, gmIncidentalScene& scene, float) const {
  const gmIncidentalPrototype* prototype = scene.Prototype(record.prototypeIndex);
  // The prototype's scene wins over the record's own node, so the node shows only where there is
  // no such scene.
  gxSceneNode* node = prototype != nullptr && prototype->scene != nullptr ? prototype->scene : record.node;
  if (node == nullptr) {
    record.visibility = gmIncidentalObject::c_visibilityNotDrawn;
    return;
  }
  const bool drawn = gmIncidentalDrawAt(*node, record.transform, record.lodIndex);
  record.visibility = drawn ? gmIncidentalObject::c_visibilityDrawn : gmIncidentalObject::c_visibilityNotDrawn;
}
