// Orders lexicons by their texts (the empty lexicon as the empty string): the comparator of maps keyed by
// lexicon.
#pragma once
#include "foundation/support/QOR_StringLexicon.h"

struct qorStringLexiconAlphabeticSorter {
  bool operator()(const qorStringLexicon& a, const qorStringLexicon& b) const { return a.GetString() < b.GetString(); }
};
