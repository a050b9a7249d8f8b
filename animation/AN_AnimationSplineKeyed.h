// What the four keyed spline types share: the owned key array, the key lookup, copies, packing into a block
// and the key array's file forms. Key records begin with `time`; `Derived` is the concrete key type.
#pragma once
#include "animation/AN_AnimationSpline.h"
#include "animation/AN_SplineReading.h"
#include "animation/AN_SplineValue.h"
#include "files/PK_Serialiser.h"

#include <algorithm>
#include <new>
#include <vector>

template <class T, class Key, class Derived>
class anAnimationSplineKeyed : public anAnimationSpline<T> {
 public:
  using KeyData = Key;

  anAnimationSplineKeyed() = default;
  anAnimationSplineKeyed(const anAnimationSplineKeyed& other) : anAnimationSpline<T>(other) {
    keys = CopyKeys(other.keys, this->keyFrameCount);
  }
  // Copies `count` keys.
  anAnimationSplineKeyed(int count, const Key* source) {
    this->keyFrameCount = count;
    keys = CopyKeys(source, count);
  }
  ~anAnimationSplineKeyed() override {
    if (keys != InBlockKeys()) delete[] keys;
  }

  anAnimationSpline<T>* Clone() const override { return new Derived(static_cast<const Derived&>(*this)); }

  float GetKeyTime(int index) const override {
    return index >= 0 && index < this->keyFrameCount ? keys[index].time : 0.0f;
  }

  // The tween u inside the segment that holds `time`, leaving the segment's first key in the cache. Forward
  // play and a wrap to the first segment are found without a scan. Needs at least one key.
  float GetKeyAndTween(float time) const {
    const int n = this->keyFrameCount;
    int i = this->keyIndexCache;
    if (i < 0 || i >= n) i = 0;
    const Key* k = keys;
    if (k[i].time <= time && i < n - 1 && time < k[i + 1].time) return Tween(i, time);
    if (k[i].time <= time && i + 2 < n && k[i + 1].time <= time && time < k[i + 2].time) return Tween(i + 1, time);
    if (n >= 2 && k[0].time <= time && time < k[1].time) return Tween(0, time);
    for (int j = 0; j < n; ++j) {
      if (time < k[j].time) {
        if (j == 0) {
          this->keyIndexCache = 0;
          return 0.0f;
        }
        return Tween(j - 1, time);
      }
    }
    this->keyIndexCache = n - 1;
    return 0.0f;
  }

  anMemoryCost GetMemorySize() const override {
    anMemoryCost cost = anAnimationSpline<T>::GetMemorySize();
    cost.AddCost(4, static_cast<int>(sizeof keys));
    cost.AddCost(14, this->keyFrameCount * static_cast<int>(sizeof(Key)));
    return cost;
  }

  int GetClassSize() const override { return KeyOffset() + this->keyFrameCount * static_cast<int>(sizeof(Key)); }

  anAnimationSpline<T>* CopyIntoBlock(char* block) override {
    Derived* copy = new (block) Derived();
    copy->keyFrameCount = this->keyFrameCount;
    copy->keys = copy->InBlockKeys();
    std::copy(keys, keys + this->keyFrameCount, copy->keys);
    return copy;
  }

  anAnimationSpline<T>* CopyFromBlock() const override { return Clone(); }

  Key* GetKeys() { return keys; }
  const Key* GetKeys() const { return keys; }
  T& GetKeyData(int index) { return keys[index].data; }
  void SetKeyData(int index, const T& value) { keys[index].data = value; }

 protected:
  template <class Spline>
  friend class anSplineFitter;

  float Tween(int i, float time) const {
    this->keyIndexCache = i;
    return (time - keys[i].time) / (keys[i + 1].time - keys[i].time);
  }

  // Version 2: "SubVersion\t", the sub-version, then "keyDataArray:\n" and each key's items. Returns the
  // stored sub-version.
  template <class SerialiseKey>
  int SerialiseKeys2(pkSerialiser& s, int subVersion, SerialiseKey serialiseKey) {
    s.TextFormatting("SubVersion\t");
    s.Serialise(subVersion);
    s.TextNewLine();
    s.TextFormatting("keyDataArray:\n");
    if (!s.Input()) {
      for (int i = 0; i < this->keyFrameCount; ++i) serialiseKey(s, keys[i]);
      return subVersion;
    }
    ReadKeys(s, serialiseKey);
    return subVersion;
  }

  // Version 1: "keyFrameCount:\t" and the count, then the block "keyTimeArray" of the key times. Allocates
  // the key array when reading.
  void SerialiseTimes1(pkSerialiser& s) {
    s.TextFormatting("keyFrameCount:\t");
    s.Serialise(this->keyFrameCount);
    s.TextNewLine();
    s.BeginBlock("keyTimeArray", nullptr);
    if (s.Input()) {
      ReadKeys(s, [](pkSerialiser& ser, Key& key) { anSplineValue::Serialise(ser, key.time); });
    } else {
      for (int i = 0; i < this->keyFrameCount; ++i) anSplineValue::Serialise(s, keys[i].time);
    }
    s.EndBlock("keyTimeArray");
  }

  // One version-1 block holding one value of every key.
  template <class Field>
  void SerialiseArray1(pkSerialiser& s, const char* name, Field field) {
    s.BeginBlock(name, nullptr);
    for (int i = 0; i < this->keyFrameCount; ++i) {
      if (s.Input()) anSplineCheckKeyItem(s);
      anSplineValue::Serialise(s, field(keys[i]));
    }
    s.EndBlock(name);
  }

  Key* keys = nullptr;

 private:
  // Reads `keyFrameCount` keys item by item, so that a count the data does not hold stops before any array
  // of that size is made; then makes the key array.
  template <class ReadKey>
  void ReadKeys(pkSerialiser& s, ReadKey readKey) {
    anSplineCheckKeyCount(s, this->keyFrameCount);
    std::vector<Key> read;
    read.reserve(static_cast<std::size_t>(std::min(this->keyFrameCount, 4096)));
    for (int i = 0; i < this->keyFrameCount; ++i) {
      anSplineCheckKeyItem(s);
      Key key{};
      readKey(s, key);
      read.push_back(key);
    }
    ReplaceKeys(read);
  }

  static Key* CopyKeys(const Key* source, int count) {
    if (count <= 0 || source == nullptr) return nullptr;
    Key* copy = new Key[static_cast<std::size_t>(count)];
    std::copy(source, source + count, copy);
    return copy;
  }

  void ReplaceKeys(const std::vector<Key>& read) {
    if (keys != InBlockKeys()) delete[] keys;
    keys = CopyKeys(read.data(), static_cast<int>(read.size()));
  }

  static int KeyOffset() {
    constexpr int align = static_cast<int>(alignof(Key));
    return (static_cast<int>(sizeof(Derived)) + align - 1) / align * align;
  }
  // Where a block copy keeps its keys: directly behind the object.
  Key* InBlockKeys() const {
    return reinterpret_cast<Key*>(const_cast<char*>(reinterpret_cast<const char*>(this)) + KeyOffset());
  }
};
