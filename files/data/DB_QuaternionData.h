// A rotation field: a quaternion stored w, x, y, z.
#pragma once
#include "files/data/DB_Data.h"
#include "foundation/maths/ML_Quaternion.h"

class dbQuaternionData : public dbData {
 public:
  dbQuaternionData();
  dbData* Clone(bool deepInfo) const override;
  void SetDataQuaternion(const mlQuaternion& value) override;
  const mlQuaternion& GetDataQuaternion() override;
  void SerialiseDictionaryData(pkSerialiser& serialiser) override;
  void SerialiseDatabaseData(pkSerialiser& serialiser) override;

  static const qorString s_QuaternionString;

 private:
  // Reads or writes the parts in the order w, x, y, z. Both formats share it, so a changed order
  // would load existing files with their parts swapped.
  void SerialiseValue(pkSerialiser& serialiser);

  mlQuaternion m_value;
};
