// A handle to an interned string: each distinct text is stored once in one global table, sorted by hash,
// with a count of the handles that hold it. Handles are one pointer and compare by pointer.
#pragma once
#include "foundation/support/QOR_String.h"

// One entry of the interned table.
struct qorStringLexiconItem {
  unsigned hash;
  qorString* text;
  unsigned referenceCount;
};

class qorStringLexicon {
 public:
  qorStringLexicon() : m_string(nullptr) {}
  qorStringLexicon(const qorString& text);
  qorStringLexicon(const qorStringLexicon& other);
  qorStringLexicon& operator=(const qorStringLexicon& other);
  ~qorStringLexicon();

  const qorString& GetString() const;
  void SetString(const qorString& text);

  // Drops one reference of the entry with this hash; the entry leaves the table when none remain.
  static void RemoveString(unsigned hash, const qorString* text);

  // The table's hash of a text (bytes taken as signed values).
  static unsigned Hash(const qorString& text);

 private:
  const qorString* m_string;
};
