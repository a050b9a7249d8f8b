// The base of every impact: what a family leaves where its projectile hit, playing for a while and then
// returning to its manager's impact pool.
#pragma once

template <class T>
class gmWeaponPoolList;

class gmWeaponImpactBase {
 public:
  gmWeaponImpactBase() = default;
  virtual ~gmWeaponImpactBase() = default;
  gmWeaponImpactBase(const gmWeaponImpactBase&) = delete;
  gmWeaponImpactBase& operator=(const gmWeaponImpactBase&) = delete;

  // True while the impact still plays.
  virtual bool Update(float dt) = 0;
  virtual void Reset() {}

 private:
  friend class gmWeaponPoolList<gmWeaponImpactBase>;
  gmWeaponImpactBase* m_poolPrev = nullptr;
  gmWeaponImpactBase* m_poolNext = nullptr;
};
