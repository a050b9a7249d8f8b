// One command through which the AI moves and animates an actor's body (walk, turn, fire, die); an actor
// holds a list of them and one is active at a time.
// The base moves nothing: its state is set by its owner (a derived command or a test's fixture) and its calls
// are counted.
#pragma once

class gmActorEvenSimpler;

class gmCommandBase {
 public:
  // Without an actor, starting the command does not make it anyone's active command.
  explicit gmCommandBase(gmActorEvenSimpler* actor = nullptr) : m_actor(actor) {}
  virtual ~gmCommandBase() = default;
  gmCommandBase(const gmCommandBase&) = delete;
  gmCommandBase& operator=(const gmCommandBase&) = delete;

  virtual void Update(float dt);
  // Makes this the actor's active command.
  virtual void StartCommand();
  virtual void SnapStop();
  virtual bool IsActive() const { return m_active; }
  virtual bool IsMoving() const { return m_moving; }
  virtual bool Interruptable() const { return true; }
  virtual void Initialise();
  virtual void Start() { m_active = true; }
  virtual void Stop() { m_active = false; }
  virtual bool Stopping() const { return false; }

  gmActorEvenSimpler* GetActor() const { return m_actor; }
  void SetActive(bool active) { m_active = active; }
  void SetMoving(bool moving) { m_moving = moving; }
  int GetInitialiseCount() const { return m_initialiseCount; }
  int GetUpdateCount() const { return m_updateCount; }
  int GetSnapStopCount() const { return m_snapStopCount; }

 private:
  gmActorEvenSimpler* m_actor;
  bool m_active = false;
  bool m_moving = false;
  int m_initialiseCount = 0;
  int m_updateCount = 0;
  int m_snapStopCount = 0;
};
