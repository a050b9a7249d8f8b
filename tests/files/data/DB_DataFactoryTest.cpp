/*
 * Checks the registry that turns type words into factories. Constructing a factory enters its
 * word, destroying it takes the entry out, and Make asks the entry's factory for a new object. The
 * registry is static and shared by the whole program, so the tests build their extra factories as
 * locals.
 */
#include "files/data/DB_DataFactory.h"

#include "files/data/DB_Data.h"
#include "files/data/DB_DataObjectFactory.h"
#include "files/data/DB_DataTypeFactory.h"
#include "files/data/DB_LongData.h"
#include "files/data/DB_VectorData.h"

#include <gtest/gtest.h>

TEST(DataFactory, RegistersEveryTypeWordOnce) {
  EXPECT_GE(dbDataFactory<dbData>::s_refs, 17);
  EXPECT_EQ(dbDataFactory<dbData>::RegisteredCount(), 17);
  EXPECT_STREQ(dbDataFactory<dbData>::GetTypeWord(typeid(dbVectorData)), "Point");
  // Make hands over a raw pointer that the caller has to delete.
  dbData* point = dbDataFactory<dbData>::Make("Point");
  ASSERT_NE(point, nullptr);
  EXPECT_NE(dynamic_cast<dbVectorData*>(point), nullptr);
  delete point;
}

TEST(DataFactory, ADuplicateWordLeavesTheRegistryButCounts) {
  const auto* before = dbDataFactory<dbData>::Find("Integer");
  int refs = dbDataFactory<dbData>::s_refs;
  {
    // The word is taken, so this factory raises s_refs but gets no entry. Its destructor must
    // lower the count and leave the first factory's entry alone.
    dbDataTypeFactory<dbVectorData> again("Integer");
    EXPECT_EQ(dbDataFactory<dbData>::s_refs, refs + 1);
    EXPECT_EQ(dbDataFactory<dbData>::Find("Integer"), before);
    EXPECT_EQ(dbDataFactory<dbData>::RegisteredCount(), 17);
  }
  EXPECT_EQ(dbDataFactory<dbData>::s_refs, refs);
  EXPECT_EQ(dbDataFactory<dbData>::Find("Integer"), before);
}

TEST(DataFactory, ALateFactoryTakesItsEntryWithIt) {
  {
    dbDataTypeFactory<dbLongData> extra("Counter");
    dbData* made = dbDataFactory<dbData>::Make("Counter");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetDataType(), dbDataType_Long);
    delete made;
  }
  EXPECT_EQ(dbDataFactory<dbData>::Find("Counter"), nullptr);
  EXPECT_EQ(dbDataFactory<dbData>::RegisteredCount(), 17);
}

TEST(DataFactory, BaseFactoriesMakeNothing) {
  dbDataFactory<dbData> base;
  EXPECT_EQ(base.MakeObject(), nullptr);
  dbDataObjectFactory object("Nothing");
  EXPECT_EQ(object.MakeObject(), nullptr);
  EXPECT_EQ(dbDataFactory<dbData>::Make("Nothing"), nullptr);
}
