// Keyframe stream blocks written by hand, in either serialiser form: the source block of a stream with its
// stream version, defaults and channel array, and the channel blocks of every channel type with their
// splines. What the stream and channel tests read, what the walker generator writes the sample with and what
// the stream fuzz target's seeds are made from. Header-only and free of the animation library.
#pragma once
#include "tests/animation/TS_BlockLineWriter.h"
#include "tests/support/TS_SplineWriter.h"

#include <string>
#include <vector>

namespace ts {

// One key of a rotation: its time and the quaternion (w, x, y, z).
struct RotationKey {
  float time;
  float w, x, y, z;
};

class AnimationStreamWriter : public BlockLineWriter {
 public:
  // `depth`: the number of blocks the stream's block is written inside.
  explicit AnimationStreamWriter(SerialiserWriter& w, int depth = 0) : BlockLineWriter(w, depth) {}

  // A stream's source block up to its channel array: the source version (4 writes "minimumLOD"), the stream
  // version (from source version 4 on; the source version stands for it before), then version 3's controller
  // defaults or versions 2 and 4's playback type and speed, then "channelCount".
  AnimationStreamWriter& BeginStream(const std::string& type, const std::string& name, int channelCount,
                                     int sourceVersion = 4, int streamVersion = 4, int playbackType = 0,
                                     float speed = 1.0f) {
    Open(type, &name);
    Line("Version\t").Int(sourceVersion).NewLine();
    if (sourceVersion >= 4) m_w.Label("minimumLOD").Float(0.0f).NewLine();
    const int version = sourceVersion >= 4 ? streamVersion : sourceVersion;
    if (sourceVersion >= 4) Line("Version\t").Int(streamVersion).NewLine();
    if (version == 3) {
      Open("DefaultControllerParameters");
      Line("Version\t").Int(1).NewLine();
      m_w.SetLabelWidth(20);
      m_w.Label("playing:").Bool(true).NewLine();
      m_w.Label("paused:").Bool(false).NewLine();
      m_w.Label("time:").Float(0.5f).NewLine();
      m_w.Label("speed:").Float(2.0f).NewLine();
      m_w.Label("weight:").Float(1.0f).NewLine();
      m_w.Label("reverse:").Bool(false).NewLine();
      m_w.Label("playbackType:").Int(2).NewLine();
      m_w.Label("priority:").Float(0.5f).NewLine();
      m_w.Label("LOD:").Float(0.0f).NewLine();
      m_w.SetLabelWidth(pkSerialiserFormat::kDefaultLabelWidth);
      Close();
    } else if (version == 2 || version == 4) {
      m_w.Label("animationPlaybackType").Int(playbackType).NewLine();
      Line("defaultPlaybackSpeed:\t").Float(speed).NewLine();
    }
    Line("channelCount\t").Int(channelCount).NewLine();
    Open("channelArray");
    return *this;
  }
  AnimationStreamWriter& EndStream() {
    Close();
    Close();
    return *this;
  }

  // A channel block's head: type, node name, block version and, at version 5, "minimumLOD".
  AnimationStreamWriter& BeginChannel(const std::string& type, const std::string& node, int version = 5,
                                      float minimumLOD = 0.0f) {
    Open(type, &node);
    Line("Version\t").Int(version).NewLine();
    if (version == 5) m_w.Label("minimumLOD").Float(minimumLOD).NewLine();
    return *this;
  }
  AnimationStreamWriter& EndChannel() {
    Close();
    return *this;
  }
  AnimationStreamWriter& TypeVersion(int version) {
    Line("Version\t").Int(version).NewLine();
    return *this;
  }
  AnimationStreamWriter& Flag(const std::string& label, bool value) {
    Line(label).Bool(value).NewLine();
    return *this;
  }
  AnimationStreamWriter& LabelledInt(const std::string& label, int value) {
    Line(label).Int(value).NewLine();
    return *this;
  }
  // A label, then the ints on one line.
  AnimationStreamWriter& LabelledInts(const std::string& label, const std::vector<int>& values) {
    Line(label);
    for (int v : values) m_w.Int(v);
    m_w.NewLine();
    return *this;
  }
  // Labelled event strings.
  AnimationStreamWriter& EventStrings(const std::string& type, const std::string& value, const std::string& parent) {
    Line("eventType:  ").String(type).NewLine();
    Line("eventValue: ").String(value).NewLine();
    Line("parentName: ").String(parent).NewLine();
    return *this;
  }

  // Splines of the current form: "Linear" and "Constant" keys hold a value, "CubicC2" keys a value and a
  // velocity (zero here), "Cubic" keys a value and its two inner points (the value itself here).
  template <class T>
  AnimationStreamWriter& Spline(const std::string& type, const std::vector<float>& times,
                                const std::vector<T>& values) {
    std::vector<SplineKey<T>> keys;
    for (std::size_t i = 0; i < times.size(); ++i) {
      if (type == "CubicC2") {
        keys.push_back({times[i], {values[i], T{}}});
      } else if (type == "Cubic") {
        keys.push_back({times[i], {values[i], values[i], values[i]}});
      } else {
        keys.push_back({times[i], {values[i]}});
      }
    }
    WriteKeyedSpline<T>(m_w, type, keys, type == "Cubic" ? 2 : 1);
    return *this;
  }
  // A 4-D rotation spline: w first in each value.
  AnimationStreamWriter& RotationSpline(const std::string& type, const std::vector<RotationKey>& keys) {
    std::vector<float> times;
    std::vector<mlVector4D> values;
    for (const RotationKey& k : keys) {
      times.push_back(k.time);
      values.push_back(mlVector4D(k.w, k.x, k.y, k.z));
    }
    return Spline<mlVector4D>(type, times, values);
  }
  // A packed rotation spline on the stretched time axis (10 × seconds): each component × 30000.
  AnimationStreamWriter& PackedRotationSpline(const std::string& type, const std::vector<RotationKey>& keys) {
    std::vector<float> times;
    std::vector<PackedValue> values;
    for (const RotationKey& k : keys) {
      times.push_back(10.0f * k.time);
      values.push_back({Pack(k.w), Pack(k.x), Pack(k.y), Pack(k.z)});
    }
    return Spline<PackedValue>(type, times, values);
  }

  // Whole channels of the current block version.
  AnimationStreamWriter& Translation(const std::string& node, const std::string& splineType,
                                     const std::vector<float>& times, const std::vector<mlVector3D>& values,
                                     float minimumLOD = 0.0f, const std::string& type = "anAnimationTranslation") {
    BeginChannel(type, node, 5, minimumLOD).TypeVersion(1);
    return Spline<mlVector3D>(splineType, times, values).EndChannel();
  }
  AnimationStreamWriter& Scale(const std::string& node, const std::vector<float>& times,
                               const std::vector<float>& values) {
    BeginChannel("anAnimationScale", node).TypeVersion(1);
    return Spline<float>("Linear", times, values).EndChannel();
  }
  AnimationStreamWriter& Visibility(const std::string& node, bool tree, const std::vector<float>& times,
                                    const std::vector<float>& values) {
    BeginChannel("anAnimationVisibility", node).TypeVersion(1).Flag("hide Tree:\t", tree);
    return Spline<float>("Constant", times, values).EndChannel();
  }
  AnimationStreamWriter& Event(const std::string& name, const std::vector<float>& times,
                               const std::vector<float>& values, const std::string& eventType,
                               const std::string& eventValue, const std::string& parent) {
    BeginChannel("anAnimationEvent", name).TypeVersion(1);
    return Spline<float>("Constant", times, values).EventStrings(eventType, eventValue, parent).EndChannel();
  }
  AnimationStreamWriter& BoundingSphere(const std::string& name, const std::vector<float>& times,
                                        const std::vector<mlVector4D>& spheres) {
    BeginChannel("anAnimationBoundingSphere", name).TypeVersion(1);
    return Spline<mlVector4D>("Linear", times, spheres).EndChannel();
  }
  // Layout 4 with a 4-D spline of the key type.
  AnimationStreamWriter& Rotation(const std::string& node, const std::string& splineType,
                                  const std::vector<RotationKey>& keys,
                                  const std::string& type = "anAnimationOrientation") {
    BeginChannel(type, node).TypeVersion(4).Flag("Has 4D spline:\t", true).Flag("Has Packed spline:\t", false);
    return RotationSpline(splineType, keys).EndChannel();
  }
  // Layout 4 with a packed spline of the key type.
  AnimationStreamWriter& PackedRotation(const std::string& node, const std::string& splineType,
                                        const std::vector<RotationKey>& keys,
                                        const std::string& type = "anAnimationOrientation") {
    BeginChannel(type, node).TypeVersion(4).Flag("Has 4D spline:\t", false).Flag("Has Packed spline:\t", true);
    return PackedRotationSpline(splineType, keys).EndChannel();
  }

  SerialiserWriter& Writer() { return m_w; }

 private:
  static std::int16_t Pack(float v) {
    const float scaled = v * 30000.0f;
    return static_cast<std::int16_t>(scaled > 32700.0f ? 32700.0f : (scaled < -32700.0f ? -32700.0f : scaled));
  }
};

}  // namespace ts
