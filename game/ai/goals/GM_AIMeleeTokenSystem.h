// The melee token: how many creatures may fight hand to hand at once. A creature asks for a token before it
// closes in and gives it back when its melee goal ends. The creature system makes the one instance for a level.
#pragma once

class gmAIMeleeTokenSystem {
 public:
  // Becomes the instance.
  explicit gmAIMeleeTokenSystem(int maximum);
  ~gmAIMeleeTokenSystem();
  gmAIMeleeTokenSystem(const gmAIMeleeTokenSystem&) = delete;
  gmAIMeleeTokenSystem& operator=(const gmAIMeleeTokenSystem&) = delete;

  static gmAIMeleeTokenSystem* GetInstance() { return s_instance; }

  // A token while fewer than the maximum are out.
  bool RequestToken();
  // One token fewer out, never below none.
  void ReleaseToken();

  int GetMaximum() const { return m_maximum; }
  int GetTokensOut() const { return m_tokensOut; }

 private:
  static gmAIMeleeTokenSystem* s_instance;

  int m_maximum;
  int m_tokensOut = 0;
};
