#include "foundation/support/QOR_StringLexicon.h"

#include "foundation/support/QOR_FatalError.h"
#include "foundation/support/QOR_StringLexicon_Testing.h"

#include <algorithm>
#include <cstddef>
#include <new>
#include <vector>

namespace {

// Room reserved on the first use of the table.
constexpr std::size_t kLexiconInitialReserve = 360;

using qorStringLexiconDatabase = std::vector<qorStringLexiconItem>;

// Made on first use and never destroyed, so lexicons of static objects can enter before any static
// initialiser of this file has run and leave after every static destructor.
qorStringLexiconDatabase* s_qorStringLexiconDatabase = nullptr;

qorStringLexiconDatabase& LexiconDatabase() {
  if (s_qorStringLexiconDatabase == nullptr) {
    s_qorStringLexiconDatabase = new qorStringLexiconDatabase();
    s_qorStringLexiconDatabase->reserve(kLexiconInitialReserve);
  }
  return *s_qorStringLexiconDatabase;
}

// The first item whose hash is not below `hash`.
qorStringLexiconDatabase::iterator LexiconLowerBound(qorStringLexiconDatabase& database, unsigned hash) {
  return std::lower_bound(database.begin(), database.end(), hash,
                          [](const qorStringLexiconItem& item, unsigned value) { return item.hash < value; });
}

// An interned text with its hash kept in front of it, so that copying or dropping a handle never hashes
// the text again.
struct LexiconText {
  unsigned hash;
  alignas(qorString) unsigned char text[sizeof(qorString)];
};

qorString* LexiconTextCreate(const qorString& text, unsigned hash) {
  auto* entry = new LexiconText;
  entry->hash = hash;
  return new (entry->text) qorString(text);
}

const LexiconText* LexiconTextOf(const qorString* text) {
  return reinterpret_cast<const LexiconText*>(reinterpret_cast<const unsigned char*>(text) -
                                              offsetof(LexiconText, text));
}

void LexiconTextDestroy(qorString* text) {
  const LexiconText* entry = LexiconTextOf(text);
  text->~qorString();
  delete entry;
}

unsigned LexiconHeldHash(const qorString* text) {
  return LexiconTextOf(text)->hash;
}

}  // namespace

unsigned qorStringLexicon::Hash(const qorString& text) {
  std::uint32_t h = 0;
  for (char c : text) {
    h = (h << 4) + static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(c)));
    const std::uint32_t g = h & 0xF0000000u;
    h ^= g | (g >> 24);
  }
  return h;
}

qorStringLexicon::qorStringLexicon(const qorString& text) : m_string(nullptr) {
  SetString(text);
}

qorStringLexicon::qorStringLexicon(const qorStringLexicon& other) : m_string(nullptr) {
  if (other.m_string == nullptr) return;
  // The other handle keeps the entry alive, so it is there under its own text.
  qorStringLexiconDatabase& database = LexiconDatabase();
  auto found = LexiconLowerBound(database, LexiconHeldHash(other.m_string));
  ++found->referenceCount;
  m_string = found->text;
}

qorStringLexicon& qorStringLexicon::operator=(const qorStringLexicon& other) {
  // The new reference is taken before the old one goes, so self-assignment keeps the entry alive.
  qorStringLexicon taken(other);
  std::swap(m_string, taken.m_string);
  return *this;
}

qorStringLexicon::~qorStringLexicon() {
  if (m_string) RemoveString(LexiconHeldHash(m_string), m_string);
}

const qorString& qorStringLexicon::GetString() const {
  return m_string ? *m_string : qorEmptyString;
}

void qorStringLexicon::SetString(const qorString& text) {
  qorStringLexiconDatabase& database = LexiconDatabase();
  const unsigned h = Hash(text);
  if (m_string) {
    if (LexiconHeldHash(m_string) == h) {
      if (*m_string == text) return;
      // Another text with the same hash is a collision the table cannot hold (the empty text is no text).
      if (!text.empty()) qorFatalErrorMinimal();
    }
    const qorString* held = m_string;
    m_string = nullptr;
    RemoveString(LexiconHeldHash(held), held);
  }
  // The empty text is never entered, so it cannot collide with a text that happens to hash to 0.
  if (text.empty()) return;
  auto found = LexiconLowerBound(database, h);
  if (found != database.end() && found->hash == h) {
    if (*found->text != text) qorFatalErrorMinimal();
    ++found->referenceCount;
    m_string = found->text;
    return;
  }
  // Inserting at the lower bound leaves the table as sorting it would: no two items share a hash.
  qorString* copy = LexiconTextCreate(text, h);
  database.insert(found, qorStringLexiconItem{h, copy, 1});
  m_string = copy;
}

void qorStringLexicon::RemoveString(unsigned hash, const qorString* text) {
  qorStringLexiconDatabase& database = LexiconDatabase();
  auto found = LexiconLowerBound(database, hash);
  if (found == database.end() || found->hash != hash) return;
  if (text == nullptr || (found->text != text && *found->text != *text)) qorFatalErrorMinimal();
  if (--found->referenceCount != 0) return;
  qorString* owned = found->text;
  database.erase(found);
  LexiconTextDestroy(owned);
}

unsigned qorStringLexicon_GetDatabaseCount() {
  return s_qorStringLexiconDatabase ? static_cast<unsigned>(s_qorStringLexiconDatabase->size()) : 0;
}

const qorStringLexiconItem* qorStringLexicon_GetDatabaseItems() {
  return s_qorStringLexiconDatabase ? s_qorStringLexiconDatabase->data() : nullptr;
}
