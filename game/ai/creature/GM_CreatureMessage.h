// One message from one creature to another: its type, who sent it, when it was sent (in a delayed record,
// when it is due) and the serial that identifies this use of its slot in the message manager's ring.
#pragma once
#include <cstdint>

class gmCreatureBase;

class gmCreatureMessage {
 public:
  enum Type : int {
    MSG_NONE = -1,
    MSG_CHILD_DYING = 0,
    MSG_CHILD_STATE_CHANGED = 1,
    MSG_ACTIVATE = 2,
    MSG_FRIEND_KILLED = 3,
    MSG_TRANSFORMED = 4,
    MSG_IMPACT = 5,
    MSG_PROJECTILE = 6,
    MSG_SQUAD_ATTACK = 7,
    MSG_GATHER = 8,
    MSG_GATHERED_ATTACK = 9,
    MSG_FOLLOW_ME = 10,
    MSG_PLAYER_SPOTTED = 11,
    MSG_COVER_TIMER = 12,
    MSG_SQUAD_ALERT = 13,
    MSG_RIDER_RESUMED = 14,
    MSG_SEAT_RELEASED = 15,
    MSG_INVITATION = 16,
    MSG_INVITATION_WITHDRAWN = 17,
    MSG_BOSS_HIT = 18,
    MSG_PATHFIND_FAILED = 19,
    MSG_MOVE_TIMED_OUT = 20,
    MSG_SQUAD_MEMBER_IDLE = 21,
  };
  static constexpr int c_typeCount = 22;

  Type type = MSG_NONE;
  gmCreatureBase* sender = nullptr;
  float time = 0.0f;
  std::uint32_t serial = 0;
};
