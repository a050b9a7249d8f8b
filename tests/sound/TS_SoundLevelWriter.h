// Writes the level sound database's files for tests and fuzz seeds: the sound dictionary ("sound.tmd" or
// ".bmd") and a "soundinf" database of sound zones, sound points, boxes and splines, in either form.
// Header-only, so that the seed generator can use it.
#pragma once
#include "tests/support/TS_DataWriter.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

using tsVector = std::array<float, 3>;
using tsQuaternion = std::array<float, 4>;  // w, x, y, z
// The identity rotation, with w first.
inline constexpr tsQuaternion kTsNoTurn = {1.0f, 0.0f, 0.0f, 0.0f};

// One sound zone. The defaults equal those that the dictionary below gives the type, so a test
// sets just the fields it is about.
struct tsSoundZoneData {
  tsVector position = {0.0f, 0.0f, 0.0f};
  tsVector radii = {1.0f, 1.0f, 1.0f};
  tsQuaternion orientation = kTsNoTurn;
  float thickness = 0.0f;
  int type = 0;
  float occlusion = 1.0f;
  float returnLevel = 0.0f;
  float wet = 0.0f;
  float dry = 1.0f;
  int preset = 0;
};

// "SoundPoint", "SoundBox" or "SoundSpline".
struct tsSoundPlaceData {
  std::string type = "SoundPoint";
  tsVector position = {0.0f, 0.0f, 0.0f};
  std::string sound = "None";
  // -1 names no ambience kind, so the place makes no ambience.
  int ambience = -1;
  float delay = 0.0f;
  bool pan = true;
  bool doppler = false;
  tsQuaternion orientation = kTsNoTurn;  // boxes
  tsVector radii = {1.0f, 1.0f, 1.0f};   // boxes
  std::vector<tsVector> spline;          // splines
};

namespace tsSoundLevelWriterImpl {

// Returns the writer it was given, so that a line can be chained on: Vector(w.Value(),
// v).NewLine().
inline ts::SerialiserWriter& Vector(ts::SerialiserWriter& w, const tsVector& v) {
  return w.Float(v[0]).Float(v[1]).Float(v[2]);
}
inline ts::SerialiserWriter& Turn(ts::SerialiserWriter& w, const tsQuaternion& q) {
  return w.Float(q[0]).Float(q[1]).Float(q[2]).Float(q[3]);
}

}  // namespace tsSoundLevelWriterImpl

// Declares the types with a default and a hint for each field. The field names here must agree
// with the labels that tsSoundLevelDatabase lists, as that file includes this one by name.
inline std::string tsSoundDictionary(bool binary) {
  using namespace tsSoundLevelWriterImpl;
  ts::DataWriter w(binary);
  w.Version(3523).Includes({});
  w.Begin("Dictionary");
  w.Begin("SoundZone");
  Vector(w.Field("Point", "Position"), {0, 0, 0});
  w.Hint("");
  Vector(w.Field("Point", "BoxRadii"), {1, 1, 1});
  w.Hint("");
  Turn(w.Field("Quaternion", "Orientation"), kTsNoTurn);
  w.Hint("");
  w.Field("Float", "ThresholdThickness").Float(0);
  w.Hint("");
  w.Field("Integer", "ZoneType").Int(0);
  w.Hint("");
  for (const char* label : {"OcclusionMultiplier", "ReturnLevel", "WetMix", "DryMix"}) {
    // The label is a plain character pointer, so it is made a string to compare the text and not
    // the address. OcclusionMultiplier and DryMix default to 1, ReturnLevel and WetMix to 0.
    const bool one = std::string(label) == "OcclusionMultiplier" || std::string(label) == "DryMix";
    w.Field("Float", label).Float(one ? 1.0f : 0.0f);
    w.Hint("");
  }
  w.Field("Enum", "PresetType");
  // The default is given by name and number: "Off" is the first name in the hint and has the
  // number 0. The database writes a zone's preset as a number alone.
  w.NamedDefault("Off", 0);
  w.Hint("[Off,Room,Studio A,Studio B,Studio C,Hall,Space,Echo,Delay,Pipe]");
  w.End();
  w.Begin("GlobalFX");
  w.Field("String", "Name").String("");
  w.Hint("");
  w.End();
  w.Begin("SoundPoint");
  Vector(w.Field("Point", "Position"), {0, 0, 0});
  w.Hint("");
  w.Field("String", "SoundName").String("None");
  w.Hint("");
  w.Field("Integer", "Ambience").Int(-1);
  w.Hint("");
  w.Field("Float", "PlayDelay").Float(0);
  w.Hint("");
  w.Field("Bool", "DoPan").Bool(true);
  w.Hint("");
  w.Field("Bool", "DoDoppler").Bool(false);
  w.Hint("");
  w.End();
  w.Begin("SoundBox");
  // Names SoundPoint as the base type, so a box declares just its two added fields. SoundPoint is
  // declared before the two types that build on it.
  w.Line().Word(":SoundPoint").NewLine();
  Turn(w.Field("Quaternion", "Orientation"), kTsNoTurn);
  w.Hint("");
  Vector(w.Field("Point", "BoxRadii"), {1, 1, 1});
  w.Hint("");
  w.End();
  w.Begin("SoundSpline");
  w.Line().Word(":SoundPoint").NewLine();
  // A vector array is a count and then its points; 0 with nothing after it is the empty default.
  w.Field("VectorArray", "SplinePoints").Int(0);
  w.Hint("");
  w.End();
  w.End();
  return w.Bytes();
}

// Zones take ids from 1, places from 100, in the order given.
inline std::string tsSoundLevelDatabase(const std::vector<tsSoundZoneData>& zones,
                                        const std::vector<tsSoundPlaceData>& places, bool binary,
                                        const std::string& dictionary = "sound.tmd") {
  using namespace tsSoundLevelWriterImpl;
  // The database has two parts: the labels of each type, then the instances with bare values. A
  // value is known by its position alone, so the two parts must keep the same order.
  ts::DataWriter w(binary);
  w.Version(3507).Includes({dictionary});
  // Writes one type's labels, one to a line. To add a field, put its label here, its value at the
  // same position in the instance loop and its declaration in the dictionary.
  auto labels = [&](const std::string& type, std::initializer_list<const char*> names) {
    w.Begin(type);
    for (const char* name : names) w.Line().String(name).NewLine();
    w.End();
  };
  w.Begin("FileDictionary");
  labels("SoundZone", {"Position", "BoxRadii", "Orientation", "ThresholdThickness", "ZoneType", "OcclusionMultiplier",
                       "ReturnLevel", "WetMix", "DryMix", "PresetType"});
  labels("SoundPoint", {"Position", "SoundName", "Ambience", "PlayDelay", "DoPan", "DoDoppler"});
  // The base type stands first, so the six SoundPoint values come ahead of the box's own. For a
  // box, Orientation is therefore the seventh value and BoxRadii the eighth.
  labels("SoundBox", {":SoundPoint", "Orientation", "BoxRadii"});
  labels("SoundSpline", {":SoundPoint", "SplinePoints"});
  w.End();
  w.Begin("Instances");
  // Zones count up from 1 and places restart at 100, so ids stay distinct for up to 99 zones; a
  // hundredth zone would share id 100 with the first place.
  std::uint16_t id = 1;
  for (const tsSoundZoneData& zone : zones) {
    w.Instance("SoundZone", id++);
    Vector(w.Value(), zone.position).NewLine();
    Vector(w.Value(), zone.radii).NewLine();
    Turn(w.Value(), zone.orientation).NewLine();
    w.Value().Float(zone.thickness).NewLine();
    w.Value().Int(zone.type).NewLine();
    w.Value().Float(zone.occlusion).NewLine();
    w.Value().Float(zone.returnLevel).NewLine();
    w.Value().Float(zone.wet).NewLine();
    w.Value().Float(zone.dry).NewLine();
    w.Value().Int(zone.preset).NewLine();
    w.End();
  }
  id = 100;
  for (const tsSoundPlaceData& place : places) {
    // The type is written as given. A name other than "SoundBox" or "SoundSpline" gets the six
    // shared values and nothing more.
    w.Instance(place.type, id++);
    Vector(w.Value(), place.position).NewLine();
    w.Value().String(place.sound).NewLine();
    w.Value().Int(place.ambience).NewLine();
    w.Value().Float(place.delay).NewLine();
    w.Value().Bool(place.pan).NewLine();
    w.Value().Bool(place.doppler).NewLine();
    // Orientation comes before the radii, as in the labels, although a zone has them the other way
    // round.
    if (place.type == "SoundBox") {
      Turn(w.Value(), place.orientation).NewLine();
      Vector(w.Value(), place.radii).NewLine();
    } else if (place.type == "SoundSpline") {
      // The whole spline is one value on one line: two points give a 2 followed by six numbers,
      // and an empty spline gives a single 0. The reference keeps the writer at hand, so that the
      // points follow the count directly.
      ts::SerialiserWriter& out = w.Value().Int(static_cast<std::int32_t>(place.spline.size()));
      for (const tsVector& point : place.spline) Vector(out, point);
      out.NewLine();
    }
    w.End();
  }
  w.End();
  return w.Bytes();
}

// One track of a music style. It has no constructor, so a test can fill it in braces in this order
// and leave off the end.
struct tsMusicTrackData {
  std::string name;
  float crossfade = 1.0f;
  bool interactive = true;
  float volume = 1.0f;
};

// A music style file ("musicstyle.txt" or ".bt").
inline std::string tsMusicStyleFile(int mode, int startIntensity, int minIntensity,
                                    const std::vector<tsMusicTrackData>& tracks, bool binary = false) {
  ts::SerialiserWriter w(binary);
  w.BeginBlock("Music");
  w.Label("Mode:").Int(mode).NewLine();
  w.Label("StartIntensity:").Int(startIntensity).NewLine();
  w.Label("MinIntensity:").Int(minIntensity).NewLine();
  // No track count is written: a reader finds the tracks by their "MusicFile" blocks, and an empty
  // list leaves just the three settings.
  for (const tsMusicTrackData& track : tracks) {
    w.BeginBlock("MusicFile");
    w.Label("Name:").String(track.name).NewLine();
    w.Label("CrossfadeTime:").Float(track.crossfade).NewLine();
    w.Label("Interactive:").Bool(track.interactive).NewLine();
    w.Label("Volume:").Float(track.volume).NewLine();
    w.EndBlock();
  }
  w.EndBlock();
  return w.Bytes();
}
