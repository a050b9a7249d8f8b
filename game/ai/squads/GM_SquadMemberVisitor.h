// Work done on the members of a squad: the squad walks its members and calls Visit for each one that passes
// its filter, with the index its walk gives (see gmSquad's iterations).
#pragma once

class gmCreatureAI;

class gmSquadMemberVisitor {
 public:
  virtual ~gmSquadMemberVisitor() = default;
  virtual void Visit(gmCreatureAI* member, int index) const = 0;
};
