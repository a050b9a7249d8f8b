// What the hand-written animation block writers share: lines indented like the block's labels, and blocks
// opened and closed with the depth kept. Header-only and free of the animation library.
#pragma once
#include "tests/support/TS_SerialiserWriter.h"

#include <string>

namespace ts {

class BlockLineWriter {
 protected:
  // `depth`: the number of blocks the writer's blocks are written inside.
  BlockLineWriter(SerialiserWriter& w, int depth) : m_w(w), m_depth(depth) {}

  // A line that starts with text: indented like the block's labels (a bool's reader takes the line end with
  // it, and the next line's reader then takes one indenting tab as that line end).
  SerialiserWriter& Line(const std::string& text) {
    return m_w.Text(std::string(static_cast<std::size_t>(m_depth), '\t') + text);
  }
  void Open(const std::string& type, const std::string* name = nullptr) {
    m_w.BeginBlock(type, name);
    ++m_depth;
  }
  void Close() {
    --m_depth;
    m_w.EndBlock();
  }

  SerialiserWriter& m_w;
  int m_depth;
};

}  // namespace ts
