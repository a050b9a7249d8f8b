// The text and serialiser routines of the cut-scene script compiler: comment and white-space cleaning,
// whole-word search, splitting lines into words, number parsers, and the labelled values every ".cst"
// record is made of.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"

#include <string>
#include <vector>

class gmView;
class pkSerialiser;

// The words of a statement line: split at spaces and double quotes; a word after a double quote runs to the
// next one and may hold spaces. Tabs are no separators here. Returns the number of words.
int SplitStatements(std::vector<std::string>& words, const std::string& line);

class gmCutSceneRoutines {
 public:
  // Erases every "//" up to, not including, the next line feed (or to the end of the text).
  static void StripComments(std::string& text);
  // Each run of white space becomes one character: a line feed when the run held one, else its first.
  static void SimplifyWhiteSpace(std::string& text);
  static bool JustWhiteSpace(const std::string& text);
  // Cuts the text to what runs from `position` to the first line feed after it.
  static void GetLine(std::string& text, std::size_t position);
  static void RemoveCharacter(std::string& text, char c);
  static bool IsSubstring(const std::string& text, const std::string& part);
  // Appends the position of every whole-word occurrence: at the start or after white space, and followed
  // by white space (a word that ends the text does not count).
  static void GetSubstringOccurances(const std::string& text, const std::string& word,
                                     std::vector<std::size_t>& positions);
  // Tokens up to each delimiter (null: any white space); consecutive separators give empty tokens. A
  // maximum above zero stops after that many. Returns the number of tokens.
  static int Split(std::vector<std::string>& tokens, const std::string& text, int maximum, const char* delimiter);

  // Numbers as the C library reads them: text that is no number gives 0.
  static void SetFloat(const std::string& text, float& value);
  static void SetInt(const std::string& text, int& value);
  static void SetVector(const std::string& x, const std::string& y, const std::string& z, mlVector3D& value);
  static void SetQuaternion(const std::string& w, const std::string& x, const std::string& y, const std::string& z,
                            mlQuaternion& value);

  // The value, then (when reading, or writing with a label) the label as a comment.
  static void SerialiseInt(pkSerialiser& serialiser, int& value, const char* label);
  static void SerialiseFloat(pkSerialiser& serialiser, float& value, const char* label);
  // Three floats, or four in storage order w, x, y, z; brackets are written only, never read.
  static void SerialiseVector(pkSerialiser& serialiser, mlVector3D& value, const char* label, bool bracketed);
  static void SerialiseQuaternion(pkSerialiser& serialiser, mlQuaternion& value, const char* label, bool bracketed);
  // One word, in the serialiser's direction.
  static void SerialiseCharP(pkSerialiser& serialiser, std::string& value, const char* label);
  static void SerialiseOutCharP(pkSerialiser& serialiser, const std::string& value, const char* label);

  // A count read from a ".cst" file, checked before anything is sized from it: each item takes at least one
  // byte, so a count above the bytes left (or below zero) stops the program naming the file. The limit is
  // the one SetReadLimit set; without one (writing) counts pass.
  static int CheckedCount(pkSerialiser& serialiser, int count, const char* what);
  // A statement type read from a ".cst" file must lie in 0 to 7, or the program stops naming the file.
  static int CheckedStatementType(pkSerialiser& serialiser, int type);
  // The size of the file being read and its name, for the checks above; size -1 clears the limit.
  static void SetReadLimit(int size, const std::string& fileName);

  // View 0, where the cut scenes play; null without views.
  static gmView* ViewZero();
  // The view-controller slot the cut-scene cameras ask through.
  static constexpr int c_cutSceneSlot = 2;

 private:
  static void Label(pkSerialiser& serialiser, const char* label);
};
