// The editing information of one dictionary field: an on/off flag and the field's hint. Owned by its data
// element; the hint travels only in the text form of a dictionary.
#pragma once

class dbHint;
class pkSerialiser;

class dbDictionaryInfo {
 public:
  dbDictionaryInfo();
  ~dbDictionaryInfo();
  dbDictionaryInfo(const dbDictionaryInfo&) = delete;
  dbDictionaryInfo& operator=(const dbDictionaryInfo&) = delete;

  // Makes sure the hint exists, then reads or writes it as one string (text form only).
  void Serialise(pkSerialiser& serialiser);

  // The hint, created empty on first use.
  dbHint* GetHint();
  const dbHint* FindHint() const { return m_hint; }
  // Takes ownership, replacing any hint held.
  void SetHint(dbHint* hint);

  bool m_flag;

 private:
  dbHint* m_hint;
};
