// A typed statement parameter: a type word and the value in brackets ("Vector3D(1,2,3)", "Color(1,0,0,1)",
// "String(name)"), parsed from its text and written back in the same form.
#pragma once
#include "foundation/maths/ML_Vector2D.h"
#include "foundation/maths/ML_Vector3D.h"
#include "foundation/maths/ML_Vector4D.h"
#include "graphics/device/GX_Color.h"

#include <string>

class gmCutSceneParameter {
 public:
  enum Tag { Tag_None, Tag_String, Tag_Vector2D, Tag_Vector3D, Tag_Vector4D, Tag_Float, Tag_Int, Tag_Color, Tag_Bool };

  gmCutSceneParameter() { Init(std::string()); }
  explicit gmCutSceneParameter(const std::string& text) { Init(text); }

  // Every member back to its default, then the value the text names: the first type word the text holds
  // anywhere (tested String, Vector2D, Vector3D, Vector4D, Float, Int, Color, Bool) decides; numbers missing
  // from the brackets stay 0.
  void Init(const std::string& text);
  std::string GetAsOutputString() const;

  Tag GetTag() const { return m_tag; }
  const std::string& GetString() const { return m_string; }
  float GetFloat() const { return m_float; }
  const mlVector2D& GetVector2D() const { return m_vector2D; }
  const mlVector3D& GetVector3D() const { return m_vector3D; }
  const mlVector4D& GetVector4D() const { return m_vector4D; }
  bool GetBool() const { return m_bool; }
  int GetInt() const { return m_int; }
  const gxColor& GetColor() const { return m_color; }

 private:
  Tag m_tag = Tag_None;
  std::string m_string;
  float m_float = 0.0f;
  mlVector2D m_vector2D;
  mlVector3D m_vector3D;
  mlVector4D m_vector4D;
  bool m_bool = false;
  int m_int = 0;
  gxColor m_color;
};
