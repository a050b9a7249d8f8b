// The process-wide directory state: the data root, a stack of current directories against which relative
// names are resolved, and path simplification. A simplified path always ends with "/".
#pragma once
#include "foundation/support/QOR_String.h"

#include <deque>

class pkDirectory {
 public:
  static pkDirectory& Instance();

  const qorString& GetRoot() const { return m_root; }
  bool SetRoot(const qorString& path);
  const qorString& Get() const { return m_stack.back(); }
  bool Set(const qorString& path);
  void Push(const qorString& path);
  void Pop();

  static qorString Combine(const qorString& base, const qorString& relative);
  // Climbing above the start of a path other than by its leading run of "../" is a fatal error.
  static qorString Simplify(const qorString& path);
  static qorString BuildRelativePath(const qorString& from, const qorString& to);
  // True when `path`, taken against the current directory (or the root when it begins with a slash), stays
  // below the data root: no device ("name:") and no ".." that climbs above the root. Names that come from
  // data pass this before they are pushed or opened.
  bool StaysBelowRoot(const qorString& path) const;

  // Back to the state of a new instance (tests).
  void Reset();

 private:
  pkDirectory();

  qorString m_root;
  std::deque<qorString> m_stack;
};
