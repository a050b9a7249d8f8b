// The two flags every stream carries: whether its values are raw bytes or text, and whether it reads.
#pragma once

class pkStreamState {
 public:
  bool Input() const { return m_input; }
  bool Binary() const { return m_binary; }

 protected:
  pkStreamState(bool binary, bool input) : m_binary(binary), m_input(input) {}

  bool m_binary;
  bool m_input;
};
