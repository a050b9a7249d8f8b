// A text field.
#pragma once
#include "files/data/DB_Data.h"

class dbStringData : public dbData {
 public:
  dbStringData();
  dbData* Clone(bool deepInfo) const override;
  void SetDataString(const qorString& value) override;
  // The reference points into this element: copy the text if it must outlast the next
  // SetDataString or the element itself.
  const qorString& GetDataString() override;
  void SerialiseDictionaryData(pkSerialiser& serialiser) override;
  void SerialiseDatabaseData(pkSerialiser& serialiser) override;

  static const qorString s_StringString;

 private:
  qorString m_value;
};
