// An object the level schedules (decal layers, attachments ...), made by its class's creation method and
// begun once (state 1). The archive updates and draws every object it holds; the base does neither.
#pragma once

class gmScheduledObject {
 public:
  using CreationMethod = gmScheduledObject* (*)();
  static constexpr int c_stateBegun = 1;

  explicit gmScheduledObject(CreationMethod method) : m_method(method) {}
  virtual ~gmScheduledObject() = default;
  gmScheduledObject(const gmScheduledObject&) = delete;
  gmScheduledObject& operator=(const gmScheduledObject&) = delete;

  virtual void Update(float) {}
  virtual void Render() {}
  virtual void Begin() { m_state = c_stateBegun; }
  int GetState() const { return m_state; }
  CreationMethod GetCreationMethod() const { return m_method; }

 private:
  CreationMethod m_method;
  int m_state = 0;
};
