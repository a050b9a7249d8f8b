// A creature reserved for one seat creature (a jet bike or a manned turret): while the lock lives no other
// seat creature may lock or invite it. The invitation manager hands the locks out and takes them back.
#pragma once

class gmCreatureBase;

struct gmCreatureLock {
  gmCreatureBase* owner = nullptr;
  gmCreatureBase* locked = nullptr;
};
