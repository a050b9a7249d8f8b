/*
 * Constructing a factory enters it in the shared registry under its type word.
 */
#include "files/data/DB_DataObjectFactory.h"

#include "files/data/DB_Data.h"

dbDataObjectFactory::dbDataObjectFactory(const char* typeWord) {
  Register(typeWord);
}
