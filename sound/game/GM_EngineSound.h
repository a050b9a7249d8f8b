// The engine sound as the vehicle physics holds it: forwards the car's state, play and stop to the one
// implementation it owns.
#pragma once

class gmEngineSoundImpl;
class mlMatrix3x4;
class mlVector3D;

class gmEngineSound {
 public:
  gmEngineSound();
  virtual ~gmEngineSound();
  gmEngineSound(const gmEngineSound&) = delete;
  gmEngineSound& operator=(const gmEngineSound&) = delete;

  virtual void SetPriorityGroup(int) {}
  virtual void SetMinEngineVelocity(float velocity);
  virtual void SetEngineVelocityRange(float range);
  virtual void SetMatrix(const mlMatrix3x4& matrix);
  virtual void SetVelocity(const mlVector3D& velocity);
  virtual void SetEngineVelocity(float velocity);
  virtual void SetAccelerator(float accelerator);
  virtual void SetFwdVelocity(float velocity);
  virtual void SetGear(int gear);
  virtual void SetSlipStreamValue(float value);
  virtual void SetTractionControlLevel(float level);
  virtual void SetViewID(int id);
  virtual void SetDistanceToMic(float distance);
  virtual float GetDistanceToMic();
  virtual void SetCameraPosition(int position);
  virtual void Tick(float dt);

  void Play();
  void Stop();
  void SetLoudness(float loudness);

  // Null once released.
  gmEngineSoundImpl* GetImpl() const { return m_impl; }

 protected:
  // The implementation; a forwarding call without one stops the program.
  gmEngineSoundImpl& Impl(const char* operation) const;
  // Deletes the implementation (its buffer and curves go with it).
  void ReleaseImpl();

 private:
  gmEngineSoundImpl* m_impl;
};
