// An AI creature's stealth suit. Least form: whether it is active.
#pragma once

class gmStealthSuit {
 public:
  bool IsActive() const { return m_active; }
  void SetActive(bool active) { m_active = active; }

 private:
  bool m_active = false;
};
