// An offer of a seat: the seat creature asks the invited creature to come and take seat `seat`. Posted once
// the invited creature has been told (the invitation manager's PostInvite). A free invitation names nobody
// and seat c_noSeat.
#pragma once
#include <cstdint>

class gmCreatureBase;

struct gmCreatureInvitation {
  static constexpr std::uint32_t c_noSeat = 0xFFFFFFFFu;

  gmCreatureBase* seatCreature = nullptr;
  gmCreatureBase* invited = nullptr;
  std::uint32_t seat = c_noSeat;
  bool posted = false;
};
