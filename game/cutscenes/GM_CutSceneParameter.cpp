/*
 * Converts statement parameters between their text and a tagged value. Init clears all the values,
 * picks the type from the words found in the text and fills the one member that belongs to it from
 * what stands between the brackets. GetAsOutputString switches on the same tag and builds text
 * that Init can parse again. The tag decides which member is meaningful; the others hold their
 * defaults.
 */
#include "game/cutscenes/GM_CutSceneParameter.h"

#include "game/cutscenes/GM_CutSceneToken.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace gmCutSceneParameterImpl {

// Up to `count` numbers separated by single commas, as "%lf,%lf,..." reads them: a number may have white
// space before it, a comma must follow the number directly; reading stops at the first mismatch.
int ReadNumbers(const std::string& text, double* values, int count) {
  const char* p = text.c_str();
  int read = 0;
  while (read < count) {
    char* end = nullptr;
    const double value = std::strtod(p, &end);
    // strtod leaves `end` at `p` when it finds no number, so empty or non-numeric text stops here
    // with the remaining values untouched.
    if (end == p) break;
    values[read++] = value;
    p = end;
    if (read < count) {
      // "1,2" read for three numbers stores 1 and 2 and stops at the end of the text; "1 ,2"
      // stores just 1, because a space follows it.
      if (*p != ',') break;
      ++p;
    }
  }
  return read;
}

// Skips leading white space and takes the text up to the next; text that is empty or all white
// space gives an empty word.
std::string FirstWord(const std::string& text) {
  std::size_t start = 0;
  while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start]))) ++start;
  std::size_t end = start;
  while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
  return text.substr(start, end - start);
}

// The format must hold one "%s" and then `count` number fields. A count other than 1, 2 or 3 takes
// the default case, which reads four values.
std::string Format(const char* format, const char* type, const double* values, int count) {
  char buffer[256];
  switch (count) {
    case 1:
      std::snprintf(buffer, sizeof buffer, format, type, values[0]);
      break;
    case 2:
      std::snprintf(buffer, sizeof buffer, format, type, values[0], values[1]);
      break;
    case 3:
      std::snprintf(buffer, sizeof buffer, format, type, values[0], values[1], values[2]);
      break;
    default:
      std::snprintf(buffer, sizeof buffer, format, type, values[0], values[1], values[2], values[3]);
      break;
  }
  return buffer;
}

}  // namespace gmCutSceneParameterImpl

using namespace gmCutSceneParameterImpl;

void gmCutSceneParameter::Init(const std::string& text) {
  // Init can run again on a used object, so nothing of an earlier value may survive a text of
  // another type.
  m_tag = Tag_None;
  m_string.clear();
  m_float = 0.0f;
  m_vector2D = mlVector2D(0.0f, 0.0f);
  m_vector3D = mlVector3D(0.0f, 0.0f, 0.0f);
  m_vector4D = mlVector4D(0.0f, 0.0f, 0.0f, 0.0f);
  m_bool = false;
  m_int = 0;
  m_color = gxColor(1.0f, 1.0f, 1.0f, 1.0f);

  const std::size_t open = text.find('(');
  const std::size_t start = open == std::string::npos ? 0 : open + 1;
  const std::size_t close = text.find(')');
  // A closing bracket that is absent or stands before the opening one is ignored, and the value
  // runs to the end of the text. For "Int(12)" start is 4 and end is 6, giving "12".
  const std::size_t end = close == std::string::npos || close < start ? text.size() : close;
  const std::string inner = text.substr(start, end - start);
  auto has = [&text](const char* word) { return text.find(word) != std::string::npos; };

  double n[4] = {0.0, 0.0, 0.0, 0.0};
  // String is tested first because its value is free text: "String(Interior)" also holds "Int" but
  // must stay a string.
  if (has(gmCutSceneToken::c_tokenString)) {
    m_tag = Tag_String;
    m_string = FirstWord(inner);
  } else if (has(gmCutSceneToken::c_tokenVector2D)) {
    m_tag = Tag_Vector2D;
    ReadNumbers(inner, n, 2);
    m_vector2D = mlVector2D(static_cast<float>(n[0]), static_cast<float>(n[1]));
  } else if (has(gmCutSceneToken::c_tokenVector3D)) {
    m_tag = Tag_Vector3D;
    ReadNumbers(inner, n, 3);
    m_vector3D = mlVector3D(static_cast<float>(n[0]), static_cast<float>(n[1]), static_cast<float>(n[2]));
  } else if (has(gmCutSceneToken::c_tokenVector4D)) {
    m_tag = Tag_Vector4D;
    ReadNumbers(inner, n, 4);
    m_vector4D = mlVector4D(static_cast<float>(n[0]), static_cast<float>(n[1]), static_cast<float>(n[2]),
                            static_cast<float>(n[3]));
  } else if (has(gmCutSceneToken::c_tokenFloat)) {
    m_tag = Tag_Float;
    m_float = static_cast<float>(std::atof(inner.c_str()));
  } else if (has(gmCutSceneToken::c_tokenInt)) {
    m_tag = Tag_Int;
    // As "%d": white space, a sign and digits; anything else leaves 0.
    char* after = nullptr;
    const long value = std::strtol(inner.c_str(), &after, 10);
    // strtol leaves `after` at the start when there are no digits, so m_int keeps its 0; "12abc"
    // gives 12.
    if (after != inner.c_str()) m_int = static_cast<int>(value);
  } else if (has(gmCutSceneToken::c_tokenColor)) {
    m_tag = Tag_Color;
    // The numbers start from 0 and not from the white default set above, so "Color(1,0,0)" ends
    // with a fourth component of 0.
    ReadNumbers(inner, n, 4);
    m_color = gxColor(static_cast<float>(n[0]), static_cast<float>(n[1]), static_cast<float>(n[2]),
                      static_cast<float>(n[3]));
  } else if (has(gmCutSceneToken::c_tokenBool)) {
    m_tag = Tag_Bool;
    // Only the exact word for true counts; other text, or none, gives false.
    m_bool = FirstWord(inner) == gmCutSceneToken::c_tokenTrue;
  }
}

// Floating-point values are rounded to three decimals, so 0.12345 comes back from a round trip as
// 0.123, while integers, booleans and strings are written in full. The switch has no default: a
// new tag needs its own case or it is written as "NULL".
std::string gmCutSceneParameter::GetAsOutputString() const {
  double n[4];
  switch (m_tag) {
    case Tag_String:
      return std::string(gmCutSceneToken::c_tokenString) + "(" + m_string + ")";
    case Tag_Vector2D:
      n[0] = m_vector2D.x;
      n[1] = m_vector2D.y;
      return Format("%s(%.3f,%.3f)", gmCutSceneToken::c_tokenVector2D, n, 2);
    case Tag_Vector3D:
      n[0] = m_vector3D.x;
      n[1] = m_vector3D.y;
      n[2] = m_vector3D.z;
      return Format("%s(%.3f,%.3f,%.3f)", gmCutSceneToken::c_tokenVector3D, n, 3);
    case Tag_Vector4D:
      n[0] = m_vector4D.x;
      n[1] = m_vector4D.y;
      n[2] = m_vector4D.z;
      n[3] = m_vector4D.w;
      return Format("%s(%.3f,%.3f,%.3f,%.3f)", gmCutSceneToken::c_tokenVector4D, n, 4);
    case Tag_Int:
      return std::string(gmCutSceneToken::c_tokenInt) + "(" + std::to_string(m_int) + ")";
    case Tag_Color:
      n[0] = m_color.r;
      n[1] = m_color.g;
      n[2] = m_color.b;
      n[3] = m_color.a;
      return Format("%s(%.3f,%.3f,%.3f,%.3f)", gmCutSceneToken::c_tokenColor, n, 4);
    case Tag_Bool:
      return std::string(gmCutSceneToken::c_tokenBool) + "(" +
             (m_bool ? gmCutSceneToken::c_tokenTrue : gmCutSceneToken::c_tokenFalse) + ")";
    case Tag_Float:
      n[0] = m_float;
      return Format("%s(%.3f)", gmCutSceneToken::c_tokenFloat, n, 1);
    case Tag_None:
      break;
  }
  // A text that named no type writes as the word that stands for no parameter.
  return "NULL";
}
