/*
 * Supplies the text cleaning, word splitting, number parsing and labelled serialising that the
 * cut-scene classes share. A source text has its comments stripped and its white space simplified
 * first; whole-word search then finds keyword positions, from which GetLine and Split take the
 * declarations apart. The serialising helpers handle a value first and its label second, in the
 * direction the serialiser runs. The checks on counts and statement types use a file-wide read
 * limit and file name, which SetReadLimit must set before a read and clear after it.
 */
#include "game/cutscenes/GM_CutSceneRoutines.h"

#include "files/PK_Serialiser.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/render/cameras/GM_ViewManager.h"

#include <cctype>
#include <cstdlib>

namespace gmCutSceneRoutinesImpl {

bool IsSpace(char c) {
  // isspace is undefined for negative values, which a plain char above 127 may have, hence the
  // cast.
  return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// Below zero means no limit, and CheckedCount then passes each count through.
int g_readLimit = -1;
std::string g_readFileName;

}  // namespace gmCutSceneRoutinesImpl

using namespace gmCutSceneRoutinesImpl;

// Words are never empty, since runs of spaces and quotes are skipped together. The line: move "big
// door" 3 gives the three words move, big door and 3.
int SplitStatements(std::vector<std::string>& words, const std::string& line) {
  words.clear();
  std::size_t position = 0;
  const std::size_t length = line.size();
  while (position < length) {
    std::size_t start = position;
    while (start < length && (line[start] == ' ' || line[start] == '"')) ++start;
    if (start >= length) break;
    std::size_t end;
    // The character just before the word tells whether it is quoted; the `start >= 1` test keeps
    // the look back inside the line.
    if (start >= 1 && line[start - 1] == '"') {
      end = line.find('"', start);
    } else {
      end = line.find_first_of(" \"", start);
    }
    // An unclosed quote, or a last word with no separator after it, runs to the end of the line.
    if (end == std::string::npos) end = length;
    words.push_back(line.substr(start, end - start));
    position = end + 1;
  }
  return static_cast<int>(words.size());
}

void gmCutSceneRoutines::StripComments(std::string& text) {
  std::size_t from = 0;
  for (;;) {
    const std::size_t marker = text.find("//", from);
    if (marker == std::string::npos) return;
    const std::size_t lineEnd = text.find('\n', marker);
    text.erase(marker, lineEnd == std::string::npos ? std::string::npos : lineEnd - marker);
    // The line feed stays, so the lines before and after a comment are not joined. Quotes give no
    // protection: a "//" inside them is erased too.
    from = marker;
  }
}

void gmCutSceneRoutines::SimplifyWhiteSpace(std::string& text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    if (!IsSpace(text[i])) {
      out += text[i++];
      continue;
    }
    const char first = text[i];
    bool lineFeed = false;
    while (i < text.size() && IsSpace(text[i])) lineFeed |= text[i++] == '\n';
    // A line feed wins over the other characters because GetLine ends a declaration there: "a \n\n
    // b" becomes "a\nb", while "a  b" becomes "a b".
    out += lineFeed ? '\n' : first;
  }
  text.swap(out);
}

// Empty text counts as white space.
bool gmCutSceneRoutines::JustWhiteSpace(const std::string& text) {
  for (char c : text) {
    if (!IsSpace(c)) return false;
  }
  return true;
}

void gmCutSceneRoutines::GetLine(std::string& text, std::size_t position) {
  // substr throws when the position lies beyond the text, so such a position gives an empty line
  // instead.
  if (position >= text.size()) {
    text.clear();
    return;
  }
  const std::size_t end = text.find('\n', position);
  text = text.substr(position, end == std::string::npos ? std::string::npos : end - position);
}

void gmCutSceneRoutines::RemoveCharacter(std::string& text, char c) {
  std::erase(text, c);
}

bool gmCutSceneRoutines::IsSubstring(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

void gmCutSceneRoutines::GetSubstringOccurances(const std::string& text, const std::string& word,
                                                std::vector<std::size_t>& positions) {
  if (word.empty()) return;
  std::size_t from = 0;
  for (;;) {
    const std::size_t hit = text.find(word, from);
    if (hit == std::string::npos) return;
    const std::size_t after = hit + word.size();
    const bool startsWord = hit == 0 || IsSpace(text[hit - 1]);
    // The white space required after the word lets a caller step over one character to reach the
    // next word, as LoadEvents does.
    const bool endsWord = after < text.size() && IsSpace(text[after]);
    if (startsWord && endsWord) positions.push_back(hit);
    from = hit + 1;
  }
}

// "a  b" gives "a", "" and "b"; "a b " gives two tokens; empty text gives one empty token. Text
// beyond the maximum is dropped, not added to the last token. Only the first character of
// `delimiter` is used.
int gmCutSceneRoutines::Split(std::vector<std::string>& tokens, const std::string& text, int maximum,
                              const char* delimiter) {
  tokens.clear();
  std::size_t position = 0;
  for (;;) {
    std::size_t end = position;
    while (end < text.size() && (delimiter != nullptr ? text[end] != *delimiter : !IsSpace(text[end]))) ++end;
    tokens.push_back(text.substr(position, end - position));
    if (maximum > 0 && static_cast<int>(tokens.size()) >= maximum) break;
    if (end >= text.size()) break;
    position = end + 1;
    // A separator that ends the text leaves nothing after it to make a token of.
    if (position >= text.size()) break;
  }
  return static_cast<int>(tokens.size());
}

void gmCutSceneRoutines::SetFloat(const std::string& text, float& value) {
  value = static_cast<float>(std::atof(text.c_str()));
}

void gmCutSceneRoutines::SetInt(const std::string& text, int& value) {
  value = std::atoi(text.c_str());
}

void gmCutSceneRoutines::SetVector(const std::string& x, const std::string& y, const std::string& z, mlVector3D& value) {
  SetFloat(x, value.x);
  SetFloat(y, value.y);
  SetFloat(z, value.z);
}

// The words come in the order w, x, y, z, the same order in which SerialiseQuaternion stores them.
void gmCutSceneRoutines::SetQuaternion(const std::string& w, const std::string& x, const std::string& y,
                                       const std::string& z, mlQuaternion& value) {
  SetFloat(w, value.w);
  SetFloat(x, value.x);
  SetFloat(y, value.y);
  SetFloat(z, value.z);
}

void gmCutSceneRoutines::Label(pkSerialiser& serialiser, const char* label) {
  // Reading calls Comment even without a label, passing an empty string; writing without a label
  // calls nothing.
  if (serialiser.Input() || label != nullptr) serialiser.Comment(label != nullptr ? label : "");
}

void gmCutSceneRoutines::SerialiseInt(pkSerialiser& serialiser, int& value, const char* label) {
  serialiser.Serialise(value);
  Label(serialiser, label);
}

void gmCutSceneRoutines::SerialiseFloat(pkSerialiser& serialiser, float& value, const char* label) {
  serialiser.Serialise(value);
  Label(serialiser, label);
}

void gmCutSceneRoutines::SerialiseVector(pkSerialiser& serialiser, mlVector3D& value, const char* label,
                                         bool bracketed) {
  // A value written with brackets does not read back through this call, since reading never
  // consumes them; records such as the keyframe's pass false.
  const bool brackets = bracketed && !serialiser.Input();
  qorString open("("), close(")");
  if (brackets) serialiser.Word(open);
  serialiser.Serialise(value.x).Serialise(value.y).Serialise(value.z);
  if (brackets) serialiser.Word(close);
  Label(serialiser, label);
}

void gmCutSceneRoutines::SerialiseQuaternion(pkSerialiser& serialiser, mlQuaternion& value, const char* label,
                                             bool bracketed) {
  const bool brackets = bracketed && !serialiser.Input();
  qorString open("("), close(")");
  if (brackets) serialiser.Word(open);
  serialiser.Serialise(value.w).Serialise(value.x).Serialise(value.y).Serialise(value.z);
  if (brackets) serialiser.Word(close);
  Label(serialiser, label);
}

void gmCutSceneRoutines::SerialiseCharP(pkSerialiser& serialiser, std::string& value, const char* label) {
  if (!serialiser.Input()) {
    SerialiseOutCharP(serialiser, value, label);
    return;
  }
  qorString word;
  serialiser.Word(word);
  // The word is read into the engine's own string type and then copied by length into the caller's
  // string.
  value.assign(word.c_str(), word.size());
  Label(serialiser, label);
}

void gmCutSceneRoutines::SerialiseOutCharP(pkSerialiser& serialiser, const std::string& value, const char* label) {
  qorString word(value.c_str());
  serialiser.Word(word);
  // A word without a label is parted from the value after it.
  if (label == nullptr && !serialiser.Binary()) serialiser.TextFormatting(" ");
  Label(serialiser, label);
}

// The limit is one global, so it covers one file at a time.
void gmCutSceneRoutines::SetReadLimit(int size, const std::string& fileName) {
  g_readLimit = size;
  g_readFileName = fileName;
}

int gmCutSceneRoutines::CheckedCount(pkSerialiser& serialiser, int count, const char* what) {
  if (!serialiser.Input() || g_readLimit < 0) return count;
  // With a limit of 100 and the stream at 90, 10 bytes are left: a count of 10 passes and 11 stops
  // the program.
  const int left = g_readLimit - serialiser.Tell();
  if (count < 0 || count > left) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "Cut-scene script %s: %s count %d, %d bytes left\n", g_readFileName.c_str(), what, count, left));
    qorFatalBadData(g_readFileName.c_str(), serialiser.Tell(), "cut-scene count beyond the bytes left");
  }
  return count;
}

int gmCutSceneRoutines::CheckedStatementType(pkSerialiser& serialiser, int type) {
  // The type is checked on reading only, and needs no read limit; the file name is whatever
  // SetReadLimit last stored.
  if (serialiser.Input() && (type < 0 || type > 7)) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "Cut-scene script %s: statement type %d is not 0 to 7\n", g_readFileName.c_str(), type));
    qorFatalBadData(g_readFileName.c_str(), serialiser.Tell(), "cut-scene statement type not 0 to 7");
  }
  return type;
}

gmView* gmCutSceneRoutines::ViewZero() {
  gmViewManager* views = gmViewManager::GetInstance();
  return views != nullptr ? views->GetView(0) : nullptr;
}
