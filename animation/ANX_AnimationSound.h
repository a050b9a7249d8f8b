// A sound sample played as an animation: the source names the sample and its file, loads the file, and
// takes its length from the file's size, so that a controller can play, loop and stop it in step with an
// actor's other animations.
#pragma once
#include "animation/AN_AnimationSource.h"

#include <cstdint>
#include <memory>

class anxAnimationSoundSource : public anAnimationSource {
 public:
  static constexpr int kVersion = 1;

  static const qorString& TypeName();
  // Links the factory into programs that start the library.
  static void Startup();

  anxAnimationSoundSource() = default;
  // The names, the length and a copy of the loaded file of its own.
  anxAnimationSoundSource(const anxAnimationSoundSource& other);
  ~anxAnimationSoundSource() override;

  void TransformCoordinates(const mlTransform&) override {}
  float GetLength() const override { return m_length; }
  const qorString& GetSourceType() const override { return TypeName(); }
  anMemoryCost GetMemorySize() const override;
  anAnimationSource* Clone() const override { return new anxAnimationSoundSource(*this); }
  int GetAnimatedNodeNameCount() const override { return 0; }
  qorString GetAnimatedNodeName(int) const override { return qorString(); }
  // Stopped until started.
  anAnimationController* GetController(anAnimationActor* actor) override;
  // The sample and file names; reading loads the file.
  void SerialiseData(pkSerialiser& s) override;
  virtual int GetBufferSize() const { return m_bufferSize; }
  virtual std::int64_t GetSampleCount() const { return m_sampleCount; }

  // Loads the named file; false when it does not open (the source then holds no buffer and keeps its length).
  bool loadSound();
  // Takes a whole file's bytes as the buffer: the length from the size (16-bit mono at 44.1 kHz), the
  // samples from the first "data" chunk that starts on a 4-byte boundary and has its size field inside the
  // buffer; the count never reaches past the buffer.
  void TakeBuffer(std::unique_ptr<char[]> buffer, int size);

  const qorString& GetFileName() const { return m_fileName; }
  void SetFileName(const qorString& name) { m_fileName = name; }
  const char* GetBuffer() const { return m_buffer.get(); }
  // Null until a "data" chunk was found.
  const char* GetSampleData() const { return m_sampleData; }

 private:
  void ReleaseBuffer();

  qorString m_fileName;
  float m_length = 0.0f;
  std::unique_ptr<char[]> m_buffer;
  int m_bufferSize = 0;
  const char* m_sampleData = nullptr;
  std::int64_t m_sampleCount = 0;
};
