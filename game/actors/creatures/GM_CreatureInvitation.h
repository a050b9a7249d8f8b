// An offer of a seat: the seat creature asks the invited creature to come and take seat `seat`. Posted once
// the invited creature has been told (the invitation manager's PostInvite).
#pragma once

class gmCreatureBase;

struct gmCreatureInvitation {
  gmCreatureBase* seatCreature = nullptr;
  gmCreatureBase* invited = nullptr;
  unsigned seat = 0;
  bool posted = false;
};
