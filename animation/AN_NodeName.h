// An interned, reference-counted node name: equal texts share one string, so node names are compared as
// pointers when channels bind to nodes and actors look nodes up.
#pragma once
#include "foundation/support/QOR_String.h"

class anNodeName {
 public:
  anNodeName() = default;
  anNodeName(const anNodeName& other);
  anNodeName& operator=(const anNodeName& other);
  ~anNodeName();

  // The interned string, or the shared empty string when unset.
  const qorString& GetString() const;
  // Equal text keeps the pointer; empty text leaves the name unset.
  void SetString(const qorString& text);
  // Null when unset.
  const qorString* GetPointer() const { return m_string; }
  bool operator==(const anNodeName& other) const { return m_string == other.m_string; }

  // Releases one reference to an interned string; the last frees it. A pointer not interned changes nothing.
  static void RemoveString(const qorString* string);

 private:
  const qorString* m_string = nullptr;
};
