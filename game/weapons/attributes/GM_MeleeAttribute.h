// One melee attack's tuning: the damage of its first, second and third blow.
#pragma once

class dbObject;

class gmMeleeAttribute {
 public:
  gmMeleeAttribute() = default;
  virtual ~gmMeleeAttribute() = default;
  gmMeleeAttribute(const gmMeleeAttribute&) = delete;
  gmMeleeAttribute& operator=(const gmMeleeAttribute&) = delete;

  // "AttackDamage1" to "AttackDamage3", each when present.
  virtual void LoadAttribute(dbObject* record);

  // Blows 0 to 2.
  float attackDamage[3] = {0.0f, 0.0f, 0.0f};
};
