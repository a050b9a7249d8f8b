// Placeholders a logic set that makes missing logics creates for names it does not hold: running one is fatal.
#pragma once
#include "game/world/incidental/GM_IncidentalLogic.h"

// Stands in for logics that a set was asked for but does not hold, with one type for each of its
// five lists. The inherited constructors take the wanted name, so later lookups of that name find
// the same placeholder instead of adding another.
class gmIncidentalCullLogic_Dummy : public gmIncidentalCullLogic {
 public:
  using gmIncidentalCullLogic::gmIncidentalCullLogic;
  void Execute(gmIncidentalObject&, gmIncidentalScene&, float) const override;
};

class gmIncidentalUpdateLogic_Dummy : public gmIncidentalUpdateLogic {
 public:
  using gmIncidentalUpdateLogic::gmIncidentalUpdateLogic;
  void Execute(gmIncidentalObject&, gmIncidentalScene&) const override;
};

class gmIncidentalCollisionLogic_Dummy : public gmIncidentalCollisionLogic {
 public:
  using gmIncidentalCollisionLogic::gmIncidentalCollisionLogic;
  void Execute(gmIncidentalObject&, gmIncidentalScene&, const plCollisionEvent&) const override;
};

// The set has no method for adding combustion or message handler logics, so those two lists hold
// nothing but placeholders.
class gmIncidentalCombustionLogic_Dummy : public gmIncidentalCombustionLogic {
 public:
  using gmIncidentalCombustionLogic::gmIncidentalCombustionLogic;
  void Execute(gmIncidentalObject&, gmIncidentalScene&) const override;
};

class gmIncidentalMessageHandlerLogic_Dummy : public gmIncidentalMessageHandlerLogic {
 public:
  using gmIncidentalMessageHandlerLogic::gmIncidentalMessageHandlerLogic;
  void Execute(gmIncidentalObject&, gmIncidentalScene&, const char*, const char*) const override;
};
