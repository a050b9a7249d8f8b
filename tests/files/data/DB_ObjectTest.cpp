/*
 * Checks dbObject, a set of labelled data elements with an optional parent whose elements it
 * inherits. Lookup goes from the object up its parents, while Clone can copy that chain, merge it
 * into one object or drop it. An object owns its parent, so deleting the lowest one frees the
 * whole chain, and a test that shares a parent has to detach it first.
 */
#include "files/data/DB_Object.h"

#include "files/data/DB_Data.h"
#include "files/data/DB_DataFactory.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The element belongs to the caller until AddData hands it to an object.
dbData* MakeLong(const char* label, int value) {
  dbData* data = dbDataFactory<dbData>::Make("Integer");
  data->SetLabel(label);
  data->SetDataLong(value);
  return data;
}

// Returns -1 for a missing label, so the test values must not use -1.
int LongOf(const dbObject& object, const char* label) {
  dbData* data = object.GetData(label);
  return data != nullptr ? data->GetDataLong() : -1;
}

// C (no Speed, own Armour) -> B (Speed 7, Jump 2) -> A (Speed 5, Health 10); C owns its chain.
dbObject* MakeChain() {
  dbObject* a = new dbObject;
  a->SetTypeName("A");
  a->AddData(MakeLong("Speed", 5));
  a->AddData(MakeLong("Health", 10));
  dbObject* b = new dbObject;
  b->SetTypeName("B");
  b->AddData(MakeLong("Speed", 7));
  b->AddData(MakeLong("Jump", 2));
  // From here B owns A, and once C has B as its parent, deleting C is enough to free all three.
  b->SetParent(a);
  dbObject* c = new dbObject;
  c->SetTypeName("C");
  c->SetId(3);
  c->AddData(MakeLong("Armour", 1));
  c->SetParent(b);
  return c;
}

}  // namespace

// Speed is 7 because B is reached before A. Type names are compared with case, and IsOfType only
// looks upwards: C is an A, but B is not a C.
TEST(DataObject, LookupWalksUpTheChainNearestFirst) {
  std::unique_ptr<dbObject> c(MakeChain());
  EXPECT_EQ(LongOf(*c, "Speed"), 7);
  EXPECT_EQ(LongOf(*c, "Health"), 10);
  EXPECT_EQ(LongOf(*c, "Armour"), 1);
  EXPECT_EQ(c->GetData("Missing"), nullptr);
  EXPECT_EQ(c->GetNumDataElements(), 1);
  EXPECT_TRUE(c->IsOfType("A"));
  EXPECT_TRUE(c->IsOfType("C"));
  EXPECT_FALSE(c->IsOfType("a"));
  EXPECT_FALSE(c->GetParent()->IsOfType("C"));
}

TEST(DataObject, CloneFlags) {
  std::unique_ptr<dbObject> c(MakeChain());

  std::unique_ptr<dbObject> chained(c->Clone(0));
  ASSERT_NE(chained->GetParent(), nullptr);
  EXPECT_NE(chained->GetParent(), c->GetParent()) << "the chain is cloned too";
  EXPECT_EQ(chained->GetParent()->GetTypeName(), "B");
  EXPECT_EQ(LongOf(*chained, "Speed"), 7);
  EXPECT_EQ(chained->GetId(), 3);
  EXPECT_EQ(chained->GetTypeName(), "C");

  // Flattened, the ancestor nearest the root gives a label several ancestors have.
  std::unique_ptr<dbObject> flat(c->Clone(dbObject::c_cloneFlatten));
  EXPECT_EQ(flat->GetParent(), nullptr);
  // Four labels remain from five elements, Armour, Jump, Speed and Health, because A and B both
  // have Speed.
  EXPECT_EQ(flat->GetNumDataElements(), 4);
  // A plain lookup on the chain gives 7 here, so flattening can change an inherited value.
  EXPECT_EQ(LongOf(*flat, "Speed"), 5);
  EXPECT_EQ(LongOf(*flat, "Jump"), 2);
  EXPECT_EQ(LongOf(*flat, "Armour"), 1);

  // Only the object's own elements are copied, and inherited labels are no longer found.
  std::unique_ptr<dbObject> bare(c->Clone(dbObject::c_cloneNoParent));
  EXPECT_EQ(bare->GetParent(), nullptr);
  EXPECT_EQ(bare->GetNumDataElements(), 1);
  EXPECT_EQ(bare->GetData("Health"), nullptr);
}

// Among the ancestors A's 5 beats B's 7, but an element of the object itself beats both, so Speed
// is 9.
TEST(DataObject, OwnElementsReplaceInheritedOnesWhenFlattened) {
  std::unique_ptr<dbObject> c(MakeChain());
  c->AddData(MakeLong("Speed", 9));
  std::unique_ptr<dbObject> flat(c->Clone(dbObject::c_cloneFlatten));
  EXPECT_EQ(LongOf(*flat, "Speed"), 9);
}

// Positions follow the byte values of the labels, so capitals sort before small letters: M, Z,
// then a. Adding an element can therefore move the positions of others.
TEST(DataObject, ElementsByPositionInByteOrder) {
  dbObject object;
  object.AddData(MakeLong("apple", 1));
  object.AddData(MakeLong("Zebra", 2));
  object.AddData(MakeLong("Mango", 3));
  object.AddData(MakeLong("Mango", 4));  // takes the entry of the earlier element
  ASSERT_EQ(object.GetNumDataElements(), 3);
  EXPECT_EQ(object.GetData(0u)->GetLabel(), "Mango");
  EXPECT_EQ(object.GetData(0u)->GetDataLong(), 4);
  EXPECT_EQ(object.GetData(1u)->GetLabel(), "Zebra");
  EXPECT_EQ(object.GetData(2u)->GetLabel(), "apple");
}

TEST(DataObject, SetParentRefusesCyclesAndLongChains) {
  dbObject self;
  self.SetParent(&self);
  EXPECT_EQ(self.GetParent(), nullptr);

  // A chain of 100 objects is accepted as a parent, one of 101 is not.
  std::vector<dbObject*> chain;
  // The object at index i has i ancestors, so its chain is i + 1 objects long. The last one made,
  // at index 100, takes the longest parent allowed.
  for (int i = 0; i < 101; ++i) {
    dbObject* object = new dbObject;
    if (!chain.empty()) {
      object->SetParent(chain.back());
      ASSERT_EQ(object->GetParent(), chain.back()) << i;
    }
    chain.push_back(object);
  }
  dbObject* hundred = chain[99];      // its chain: itself and 99 ancestors
  dbObject* hundredOne = chain[100];  // 101 objects
  dbObject child;
  // A refused parent leaves the object as it was, here without one.
  child.SetParent(hundredOne);
  EXPECT_EQ(child.GetParent(), nullptr);
  child.SetParent(hundred);
  EXPECT_EQ(child.GetParent(), hundred);
  // Without this, the destructor of child would delete the 100 objects that hundredOne still has
  // as its ancestors, and the delete below would free them again.
  child.SetParent(nullptr);

  // A parent whose chain holds the object itself would close a loop.
  dbObject* root = chain[0];
  // The ancestors of chain[50] run down to chain[0], which is this object.
  root->SetParent(chain[50]);
  EXPECT_EQ(root->GetParent(), nullptr);

  delete hundredOne;  // deletes the whole chain
}

// With one element, 0 is the only valid position, and a position past the end stops the program
// where a missing label gives null.
TEST(DataObjectDeathTest, PositionPastTheEndIsFatal) {
  dbObject object;
  object.AddData(MakeLong("One", 1));
  EXPECT_EXIT(object.GetData(1u), ::testing::ExitedWithCode(1), "Generic fatal error");
}
