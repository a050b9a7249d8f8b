// How a seat creature keeps a rider bound to one of its seats: the creature, a state whose values are the seat
// creature's own (3 when empty), and the lock that reserves the creature for it.
#pragma once

class gmCreatureBase;
struct gmCreatureLock;

class gmLinkedRider {
 public:
  static constexpr int c_emptyState = 3;

  gmLinkedRider() = default;
  ~gmLinkedRider() { Clear(); }
  gmLinkedRider(const gmLinkedRider&) = delete;
  gmLinkedRider& operator=(const gmLinkedRider&) = delete;

  // Empties the link and gives its lock back to the invitation manager.
  void Clear();
  // Takes the other link's creature, state and lock (releasing a lock of its own first); the other is left empty.
  void TransferControlFrom(gmLinkedRider& other);
  void Set(gmCreatureBase* creature, int state, gmCreatureLock* lock);

  gmCreatureBase* creature = nullptr;
  int state = c_emptyState;
  gmCreatureLock* lock = nullptr;
};
