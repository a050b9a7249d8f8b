// The support library's free string functions: comparison with and without case, prefix, suffix and
// substring tests, trimming, search and replace, case conversion and printf-style formatting.
#pragma once
#include "foundation/support/QOR_String.h"

bool qorStringEquals(const qorString& a, const qorString& b);
bool qorStringEqualsNoCase(const qorString& a, const qorString& b);
int qorStringCompare(const qorString& a, const qorString& b);
int qorStringCompareNoCase(const qorString& a, const qorString& b);
bool qorStringBegins(const qorString& a, const qorString& prefix);
bool qorStringBeginsNoCase(const qorString& a, const qorString& prefix);
bool qorStringBeginsNoCase(const char* a, const char* prefix);
bool qorStringEnds(const qorString& a, const qorString& suffix);
bool qorStringContains(const qorString& a, const qorString& part);
bool qorStringContainsNoCase(const qorString& a, const qorString& part);
qorString qorStringToLowercase(const qorString& s);
qorString qorStringToUppercase(const qorString& s);
// Removes the run of characters from `set` at the end of s.
void qorStringTrimTrailingCharacters(qorString& s, const qorString& set);
// Replaces every occurrence of search; text that a replacement inserted is not searched again.
void qorStringSearchReplaceAll(qorString& s, const qorString& search, const qorString& replacement);
// Formats through the shared debug-format buffer: the text is cut at 4,095 characters.
qorString qorFormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
