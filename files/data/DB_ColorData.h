// A colour field: red, green, blue and alpha as floats.
#pragma once
#include "files/data/DB_Data.h"
#include "graphics/device/GX_Color.h"

// Stores one colour by value; the getter returns a reference into the element, so it shows later
// changes and is valid only while the element lives.
class dbColorData : public dbData {
 public:
  dbColorData();
  dbData* Clone(bool deepInfo) const override;
  void SetDataColor(const gxColor& value) override;
  const gxColor& GetDataColor() override;
  void SerialiseDictionaryData(pkSerialiser& serialiser) override;
  void SerialiseDatabaseData(pkSerialiser& serialiser) override;

  static const qorString s_ColorString;

 private:
  void SerialiseValue(pkSerialiser& serialiser);

  gxColor m_value;
};
