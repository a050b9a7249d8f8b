// The weapon system: one weapon manager per weapon type and the weapon groups the level asks for.
// Stand-in: it runs no weapons; it keeps the weapon counts asked for and the OR of the group masks created.
#pragma once

class gmWeaponSystem2 {
 public:
  static void Startup();
  static void Shutdown();
  static gmWeaponSystem2* GetInstance() { return s_instance; }

  void IncreaseWeaponCount(int type, int count);
  void SetWeaponCount(int type, int count);
  int GetWeaponCount(int type) const;
  // Creates the weapons of the groups in the mask (bit i: group i).
  void CreateWeaponGroup(int groupMask);
  int GetCreatedGroupMask() const { return m_createdGroups; }
  int GetLastGroupMask() const { return m_lastGroupMask; }
  void Reset() {}
  void Update(float) {}

  static constexpr int c_weaponTypeCount = 64;

 private:
  gmWeaponSystem2() = default;

  int m_counts[c_weaponTypeCount] = {};
  int m_createdGroups = 0;
  int m_lastGroupMask = 0;

  static gmWeaponSystem2* s_instance;
};
