#include "files/PK_Directory.h"

#include "foundation/support/QOR_FatalError.h"
#include "foundation/support/QOR_RunTimeEnvironment.h"

#include <cstring>

namespace {

constexpr const char kSlash[] = "/";
constexpr const char kDoubleSlash[] = "//";
constexpr const char kDotSlash[] = "./";
constexpr const char kDotDotSlash[] = "../";
constexpr unsigned kCurrentDirectoryReserve = 256;

// True when simplifying changes nothing but the final "/": no backslash, no "//" and no "." that ends a
// component (the final "/" would complete it). The C library finds the few characters that matter.
bool pkDirectory_IsSimple(const qorString& path) {
  const char* const text = path.data();
  const std::size_t length = path.size();
  if (length == 0) return true;
  if (text[length - 1] == '.' || std::memchr(text, '\\', length) != nullptr) return false;
  const char* const end = text + length;
  for (const char* slash = text; (slash = static_cast<const char*>(std::memchr(slash, '/', end - slash))) != nullptr;
       ++slash) {
    if ((slash + 1 < end && slash[1] == '/') || (slash > text && slash[-1] == '.')) return false;
  }
  return true;
}

// A current directory that simplifying leaves as it is and that Combine keeps whole: it stays what it is
// when the directory above it is popped back to it.
bool pkDirectory_IsSettled(const qorString& path) {
  return !path.empty() && path.back() == '/' && (path[0] == '/' || (path.size() > 1 && path[1] == ':')) &&
         pkDirectory_IsSimple(path);
}

}  // namespace

pkDirectory& pkDirectory::Instance() {
  static pkDirectory* instance = new pkDirectory();
  return *instance;
}

pkDirectory::pkDirectory() {
  Reset();
}

void pkDirectory::Reset() {
  m_root.clear();
  m_stack.clear();
  qorString current;
  current.reserve(kCurrentDirectoryReserve);
  current.push_back('/');
  m_stack.push_back(std::move(current));
}

bool pkDirectory::SetRoot(const qorString& path) {
  m_root = Combine(m_root, path.empty() ? qorString(kSlash) : path);
  if (!m_root.empty()) m_root.pop_back();
  if (g_qorUseFinalMedia) {
    for (char& c : m_root) {
      if (c == '/') c = '\\';
    }
  }
  return true;
}

bool pkDirectory::Set(const qorString& path) {
  m_stack.back() = Combine(m_stack.back(), path);
  return true;
}

void pkDirectory::Push(const qorString& path) {
  m_stack.push_back(m_stack.back());
  if (!path.empty() || !pkDirectory_IsSettled(m_stack.back())) Set(path);
}

void pkDirectory::Pop() {
  if (m_stack.size() < 2) qorFatalErrorMinimal();
  m_stack.pop_back();
  if (!pkDirectory_IsSettled(m_stack.back())) Set(m_stack.back());
}

qorString pkDirectory::Combine(const qorString& base, const qorString& relative) {
  qorString simple = Simplify(relative);
  if (simple.empty()) return Simplify(base);
  if (simple[0] == '/' || (simple.size() > 1 && simple[1] == ':')) return simple;
  return Simplify(Simplify(base) + simple);
}

qorString pkDirectory::Simplify(const qorString& path) {
  if (path.empty()) return path;
  if (pkDirectory_IsSimple(path)) return path.back() == '/' ? path : path + kSlash;
  qorString s = path;
  for (char& c : s) {
    if (c == '\\') c = '/';
  }
  for (std::size_t at = s.find(kDoubleSlash); at != qorString::npos; at = s.find(kDoubleSlash, at)) {
    s.erase(at, 1);
  }
  if (s.back() != '/') s += kSlash;

  while (s.compare(0, 2, kDotSlash) == 0) s.erase(0, 2);
  for (std::size_t at = s.find(kDotSlash); at != qorString::npos; at = s.find(kDotSlash, at)) {
    if (at > 0 && s[at - 1] == '.') {
      at += 2;
    } else {
      s.erase(at, 2);
    }
  }

  std::size_t leading = 0;
  while (s.compare(leading, 3, kDotDotSlash) == 0) leading += 3;
  for (std::size_t at = s.find(kDotDotSlash, leading); at != qorString::npos; at = s.find(kDotDotSlash, at)) {
    if (at < 2) qorFatalErrorMinimal();
    if (at >= 3 && s.compare(at - 3, 3, kDotDotSlash) == 0) {
      at += 3;
      continue;
    }
    // The component before runs from just after the previous "/" (or the start) to the "/" before at.
    std::size_t previous = s.rfind('/', at - 2);
    std::size_t start = previous == qorString::npos ? 0 : previous + 1;
    s.erase(start, at + 3 - start);
    at = start;
  }
  return s;
}

namespace {

// Adds the components of `path` to `depth`: ".." takes one away, "." and empty ones nothing. False as soon
// as the depth falls below 0.
bool pkDirectory_WalkDepth(const qorString& path, int& depth) {
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find_first_of("/\\", start);
    if (end == qorString::npos) end = path.size();
    const std::size_t length = end - start;
    if (length == 2 && path[start] == '.' && path[start + 1] == '.') {
      if (--depth < 0) return false;
    } else if (length > 0 && !(length == 1 && path[start] == '.')) {
      ++depth;
    }
    start = end + 1;
  }
  return true;
}

}  // namespace

bool pkDirectory::StaysBelowRoot(const qorString& path) const {
  if (path.find(':') != qorString::npos || std::strlen(path.c_str()) != path.size()) return false;
  int depth = 0;
  const bool fromRoot = !path.empty() && (path[0] == '/' || path[0] == '\\');
  if (!fromRoot) {
    // A current directory on a device counts from the device's top.
    const qorString& current = Get();
    const std::size_t colon = current.find(':');
    if (!pkDirectory_WalkDepth(colon == qorString::npos ? current : current.substr(colon + 1), depth)) return false;
  }
  return pkDirectory_WalkDepth(path, depth);
}

qorString pkDirectory::BuildRelativePath(const qorString& from, const qorString& to) {
  qorString a = Simplify(from);
  qorString b = Simplify(to);
  a.erase(0, a.find_first_not_of('/') == qorString::npos ? a.size() : a.find_first_not_of('/'));
  b.erase(0, b.find_first_not_of('/') == qorString::npos ? b.size() : b.find_first_not_of('/'));
  for (;;) {
    std::size_t slashA = a.find('/');
    std::size_t slashB = b.find('/');
    if (slashA == qorString::npos || slashA != slashB || a.compare(0, slashA + 1, b, 0, slashB + 1) != 0) break;
    a.erase(0, slashA + 1);
    b.erase(0, slashB + 1);
  }
  qorString result;
  for (char c : a) {
    if (c == '/') result += kDotDotSlash;
  }
  return result + b;
}
