// A pose a cut-scene statement moves an actor to: a position, an orientation and a field of view, named in
// its script. The name serves while the script's threads compile (and for scripts read from ".cst").
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"

#include <string>

class pkSerialiser;

class gmCutSceneNamedKeyframe {
 public:
  // Compiles the "keyframeDef" line at `position`; brackets anywhere on it are ignored. Fewer than ten words
  // is a compile message and the script drops the keyframe; words after the tenth are ignored.
  bool LoadSource(const std::string& text, std::size_t position);
  // Name, position (three floats), orientation (w, x, y, z) and field of view, without brackets.
  void Serialise(pkSerialiser& serialiser);
  // A lookup by name finds the keyframe no more; the name is kept for writing the script back.
  void DeleteName() { m_hasName = false; }

  const std::string& GetName() const { return m_name; }
  bool HasName() const { return m_hasName; }
  mlVector3D GetPosition() const { return m_position; }
  mlQuaternion GetOrientation() const { return m_orientation; }
  float GetFov() const { return m_fov; }

 private:
  std::string m_name;
  bool m_hasName = false;
  mlVector3D m_position = mlVector3D(0.0f, 0.0f, 0.0f);
  mlQuaternion m_orientation = mlQuaternion(1.0f, 0.0f, 0.0f, 0.0f);
  float m_fov = 90.0f;
};
