// A keyed spline field: keys of a time and a linked object of the same database, plus a text and a list of
// floats that the owner of the curve interprets.
#pragma once
#include "files/data/DB_Data.h"

#include <cstdint>
#include <vector>

class dbSplineData : public dbData {
 public:
  struct SplineData {
    float time;
    dbObject* object;
    std::uint16_t id;
  };

  dbSplineData();
  dbData* Clone(bool deepInfo) const override;
  void SetDataN(int position, dbObject* object) override;
  void GetDataN(int position, dbObject** object) override;
  void GetDataCount(int& count) override;
  void RemoveDataN(int position) override;
  void SerialiseDictionaryData(pkSerialiser& serialiser) override;
  void SerialiseDatabaseData(pkSerialiser& serialiser) override;
  void Resolve(const dbDatabase& database) override;
  virtual void GetDataN(int position, float& time, dbObject** object);
  virtual void AddData(float time, dbObject* object);
  // Remove every key with exactly that time, or with that object.
  virtual void RemoveData(float time);
  virtual void RemoveData(dbObject* object);

  const SplineData& GetKey(int position) const;
  const qorString& GetText() const { return m_text; }
  void SetText(const qorString& text) { m_text = text; }
  const std::vector<float>& GetFloats() const { return m_floats; }

  static const qorString s_SplineString;

 private:
  std::vector<SplineData> m_keys;
  qorString m_text;
  std::vector<float> m_floats;
};
