// The settings every vehicle data loader and the wheel model share: the folder of the vehicle data files and
// the wheel-state mode.
#pragma once
#include "foundation/support/QOR_String.h"

class reGlobalSettings {
 public:
  reGlobalSettings();

  static reGlobalSettings* GetInstance();

  int GetWheelStateMode() const { return m_wheelStateMode; }
  // "physics\": file names are appended to it directly.
  const qorString& GetPhysicsDirectory() const { return m_physicsDirectory; }

 private:
  int m_wheelStateMode;
  qorString m_physicsDirectory;
};
