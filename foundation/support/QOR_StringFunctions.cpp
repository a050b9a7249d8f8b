/*
 * Length-aware string operations stand beside C library calls here, and the two treat a zero byte
 * differently: qorStringEquals and the find-based functions take it as an ordinary character,
 * while comparisons through c_str() stop at it. Results come back as new strings, except that
 * trimming and replacing change their argument in place. Caseless substring search folds through
 * ToUpper, and the other caseless tests leave folding to the C library.
 */
#include "foundation/support/QOR_StringFunctions.h"

#include "foundation/support/QOR_FatalError.h"

#include <strings.h>

#include <cstdarg>
#include <cstring>

namespace qorStringFunctions {

// Case changes follow the C library's default locale: only the 26 ASCII letters change.
char ToUpper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

char ToLower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace qorStringFunctions

// The size test comes first, so memcmp never reads past the shorter text.
bool qorStringEquals(const qorString& a, const qorString& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size()) == 0;
}

bool qorStringEqualsNoCase(const qorString& a, const qorString& b) {
  return a.size() == b.size() && strcasecmp(a.c_str(), b.c_str()) == 0;
}

// The sign gives the order; the size of the result carries no meaning.
int qorStringCompare(const qorString& a, const qorString& b) {
  return std::strcmp(a.c_str(), b.c_str());
}

int qorStringCompareNoCase(const qorString& a, const qorString& b) {
  return strcasecmp(a.c_str(), b.c_str());
}

bool qorStringBegins(const qorString& a, const qorString& prefix) {
  if (a.size() < prefix.size()) return false;
  return std::strncmp(a.c_str(), prefix.c_str(), prefix.size()) == 0;
}

bool qorStringBeginsNoCase(const qorString& a, const qorString& prefix) {
  if (a.size() < prefix.size()) return false;
  return strncasecmp(a.c_str(), prefix.c_str(), prefix.size()) == 0;
}

bool qorStringBeginsNoCase(const char* a, const char* prefix) {
  return strncasecmp(a, prefix, std::strlen(prefix)) == 0;
}

bool qorStringEnds(const qorString& a, const qorString& suffix) {
  // Without this test the unsigned subtraction below would wrap and the pointer would leave the
  // text.
  if (a.size() < suffix.size()) return false;
  return std::strncmp(a.c_str() + (a.size() - suffix.size()), suffix.c_str(), suffix.size()) == 0;
}

bool qorStringContains(const qorString& a, const qorString& part) {
  if (a.size() < part.size()) return false;
  return a.find(part) != qorString::npos;
}

bool qorStringContainsNoCase(const qorString& a, const qorString& part) {
  if (part.empty()) return true;
  if (a.size() < part.size()) return false;
  // The last start that still leaves room for the whole part: 5 characters and a part of 3 give
  // starts 0 to 2.
  const std::size_t last = a.size() - part.size();
  for (std::size_t start = 0; start <= last; ++start) {
    std::size_t i = 0;
    while (i < part.size() && qorStringFunctions::ToUpper(a[start + i]) == qorStringFunctions::ToUpper(part[i])) ++i;
    if (i == part.size()) return true;
  }
  return false;
}

qorString qorStringToLowercase(const qorString& s) {
  qorString result(s);
  for (char& c : result) c = qorStringFunctions::ToLower(c);
  return result;
}

qorString qorStringToUppercase(const qorString& s) {
  qorString result(s);
  for (char& c : result) c = qorStringFunctions::ToUpper(c);
  return result;
}

void qorStringTrimTrailingCharacters(qorString& s, const qorString& set) {
  const std::size_t keep = s.find_last_not_of(set);
  // Nothing is left to keep: s is empty or consists wholly of characters from the set.
  if (keep == qorString::npos) {
    s.clear();
  } else {
    s.erase(keep + 1);
  }
}

void qorStringSearchReplaceAll(qorString& s, const qorString& search, const qorString& replacement) {
  // An empty search text matches everywhere and would never end.
  if (search.empty()) return;
  std::size_t position = s.find(search);
  while (position != qorString::npos) {
    s.replace(position, search.size(), replacement);
    // Resuming behind the replacement lets it contain the search text: with "a" replaced by "aa",
    // "aba" becomes "aaba", the search resumes at 2, and the result is "aabaa".
    position = s.find(search, position + replacement.size());
  }
}

qorString qorFormatString(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const char* text = qorInternal::FormatDebugStringVarArg(format, args);
  va_end(args);
  // The copy detaches the result from the shared buffer.
  return qorString(text);
}
