#include "game/world/GM_IncidentalObjectRicketyBridge.h"

#include "game/flow/executor/GM_CallRecord.h"

#include <cstdio>

plCollisionMaterial* gmIncidentalObjectRicketyBridge::s_material = nullptr;

void gmIncidentalObjectRicketyBridge::ApplyForce(const mlVector3D& position, const mlVector3D& force) {
  if (!gmCallRecord::IsRecording()) return;
  char text[160];
  std::snprintf(text, sizeof text, "gmIncidentalObjectRicketyBridge::ApplyForce(%g %g %g, %g %g %g)", position.x,
                position.y, position.z, force.x, force.y, force.z);
  gmCallRecord::Note(text);
}
