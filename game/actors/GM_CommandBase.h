// One command through which the AI moves and animates an actor's body. Least form: the operations the
// actors call, in the command's slot order.
#pragma once

class gmCommandBase {
 public:
  virtual ~gmCommandBase() = default;
  virtual void Update(float) {}
  virtual void StartCommand() { m_active = true; }
  virtual void SnapStop() { m_active = false; }
  virtual bool IsActive() const { return m_active; }
  virtual bool IsMoving() const { return false; }
  virtual bool Interruptable() const { return true; }
  virtual void Initialise() {}

 protected:
  bool m_active = false;
};
