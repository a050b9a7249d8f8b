// The base of the per-type data-element factories: constructing one registers it under its type word.
#pragma once
#include "files/data/DB_DataFactory.h"

class dbData;

class dbDataObjectFactory : public dbDataFactory<dbData> {
 public:
  explicit dbDataObjectFactory(const char* typeWord);
  dbData* MakeObject() const override { return nullptr; }
};
