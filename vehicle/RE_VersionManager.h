// The physics version number that every vehicle data file must carry, read from the version banner.
#pragma once

class reVersionManager {
 public:
  reVersionManager();
  ~reVersionManager();
  reVersionManager(const reVersionManager&) = delete;
  reVersionManager& operator=(const reVersionManager&) = delete;

  static reVersionManager* GetInstance() { return s_instance; }

  // The number after the banner's second blank (63); 0 when the banner has fewer than two blanks.
  int GetPhysicsVersionNumber();

  // The number a banner gives, as GetPhysicsVersionNumber parses it.
  static int ParseVersionNumber(const char* banner);
  // The number of the manager when there is one, else the banner's, so loaders work before start-up too.
  static int CurrentVersionNumber();

  static const char* const rePhysicsVersion;

 private:
  int m_version;
  static reVersionManager* s_instance;
};
