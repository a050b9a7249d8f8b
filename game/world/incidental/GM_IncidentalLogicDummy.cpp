/*
 * Stops the game when a record runs a logic that its set did not hold when asked for it. Only
 * Execute is overridden, so looking the name up and attaching the placeholder both pass, and the
 * failure shows at the first run.
 */
#include "game/world/incidental/GM_IncidentalLogicDummy.h"

#include "foundation/support/QOR_FatalError.h"

void gmIncidentalCullLogic_Dummy::Execute(gmIncidentalObject&, gmIncidentalScene&, float) const {
  qorFatalErrorMinimal();
}

void gmIncidentalUpdateLogic_Dummy::Execute(gmIncidentalObject&, gmIncidentalScene&) const { qorFatalErrorMinimal(); }

void gmIncidentalCollisionLogic_Dummy::Execute(gmIncidentalObject&, gmIncidentalScene&,
                                               const plCollisionEvent&) const {
  qorFatalErrorMinimal();
}

void gmIncidentalCombustionLogic_Dummy::Execute(gmIncidentalObject&, gmIncidentalScene&) const {
  qorFatalErrorMinimal();
}

void gmIncidentalMessageHandlerLogic_Dummy::Execute(gmIncidentalObject&, gmIncidentalScene&, const char*,
                                                    const char*) const {
  qorFatalErrorMinimal();
}
