// The camera tuning read from "Camera/DefaultOptions.txt": two option sets, of which the camera uses the
// first set's clipping cylinder radius (the radius of the sphere it sweeps against the scene). Started with
// the level, after the views; without the file every default stays.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

#include <string>

class pkSerialiser;

class gmCameraScriptOptions {
 public:
  struct OptionSet {
    mlVector3D offsetFromHead = mlVector3D(-10.0f, 0.0f, 5.0f);
    mlVector3D focusOffset = mlVector3D(0.0f, 0.0f, 5.0f);
    float maxDistance = 2.0f;
    float minDistance = 0.4f;
    float translationSpeed = 0.5f;
    float rotationSpeed = 180.0f;
    float clippingCylinderRadius = 0.3f;
    float fieldOfView = 50.0f;
  };
  static constexpr int c_setCount = 2;
  static constexpr const char* c_fileName = "Camera/DefaultOptions.txt";
  static constexpr const char* c_blockName = "ScriptOptions";

  // Fatal when started already. Reads the file when it opens.
  static void Startup();
  // Fatal when not started.
  static void Shutdown();
  static gmCameraScriptOptions* GetInstance() { return s_instance; }

  gmCameraScriptOptions() = default;
  // Reads or writes both blocks. Reading, a clipping radius that is negative or not a number is fatal,
  // naming the file.
  void Serialise(pkSerialiser& s);

  const OptionSet& GetSet(int index) const { return m_sets[index]; }
  OptionSet& GetSet(int index) { return m_sets[index]; }
  // The first set's radius; 0.3 without options.
  static float GetClippingCylinderRadius();

 private:
  OptionSet m_sets[c_setCount];
  std::string m_fileName = c_fileName;
  static gmCameraScriptOptions* s_instance;
};
