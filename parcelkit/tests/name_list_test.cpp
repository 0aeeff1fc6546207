// VNTSmrPtr and VNTValSlist: counting, ownership, the cursor and bounds.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "parcelkit/VNTNameList.h"

namespace {

// Counts live instances, so a test sees exactly when the list destroys them.
struct Tracked {
  static std::atomic<int> alive;
  explicit Tracked(int v) : value(v) { ++alive; }
  // The copy constructor counts as well, so a temporary passed to append and the copy the list
  // keeps both count. Five appends of temporaries then leave 5 alive.
  Tracked(const Tracked& o) : value(o.value) { ++alive; }
  ~Tracked() { --alive; }
  int value;
};
std::atomic<int> Tracked::alive{0};

TEST(ValueListTest, AppendsCopiesAndWalksInOrder) {
  VNTValSlist<VNTString> list;
  EXPECT_EQ(list.count(), 0u);
  VNTString source("one");
  list.append(source);
  list.append("two");
  list.append("three");
  // Element 0 still reads "one" after the source changes, so the list holds its own copy.
  source += "-changed";
  EXPECT_EQ(list[0].str(), "one");

  // The cursor starts before the first element. Each next() moves on one, and once past the end it
  // keeps returning false.
  VNTValSlist<VNTString>::Cursor c(list);
  std::vector<std::string> seen;
  while (c.next()) seen.push_back(c.value().str());
  EXPECT_EQ(seen, (std::vector<std::string>{"one", "two", "three"}));
  EXPECT_FALSE(c.next());
  EXPECT_FALSE(c.next());
}

TEST(ValueListTest, BadIndexRaisesBoundsExceptionAndLeavesTheList) {
  VNTValSlist<VNTString> list;
  // Each index is one past the end or beyond: 0 on the empty list, 1 after one append, and 100
  // after two. The failed access must leave the list as it was, so the count ends at 3.
  for (unsigned index : {0u, 1u, 100u}) {
    try {
      (void)list[index];
      ADD_FAILURE() << "no exception for index " << index;
    } catch (const VantoBaseException& e) {  // caught as the base, too
      EXPECT_EQ(e.getMessage().str(), "Out of Bounds");
      EXPECT_EQ(e.getCode(), 0);
    }
    list.append("x");
  }
  EXPECT_EQ(list.count(), 3u);
  // The exception thrown is VNTBoundsException, which the loop above also catches as
  // VantoBaseException.
  EXPECT_THROW((void)list[3], VNTBoundsException);
  EXPECT_EQ(list[2].str(), "x");
}

TEST(ValueListTest, ClearDestroysEveryElement) {
  {
    VNTValSlist<Tracked> list;
    for (int i = 0; i < 5; ++i) list.append(Tracked(i));
    EXPECT_EQ(Tracked::alive, 5);
    list.clear();
    EXPECT_EQ(Tracked::alive, 0);
    EXPECT_EQ(list.count(), 0u);
    list.append(Tracked(9));
    EXPECT_EQ(list[0].value, 9);
  }
  EXPECT_EQ(Tracked::alive, 0);
}

TEST(SmartPointerTest, LastCopyDestroysTheList) {
  {
    VNTSmrPtr<VNTValSlist<Tracked>> p(new VNTValSlist<Tracked>());
    p->append(Tracked(1));
    p->append(Tracked(2));
    {
      // The copy and the assigned pointer share the same list. Dropping both at the end of this
      // scope must not destroy it while p still holds it.
      VNTSmrPtr<VNTValSlist<Tracked>> copy(p);
      VNTSmrPtr<VNTValSlist<Tracked>> assigned;
      assigned = copy;
      EXPECT_EQ(assigned.Get(), p.Get());
    }
    EXPECT_EQ(Tracked::alive, 2);
    EXPECT_EQ((*p)[1].value, 2);
  }
  EXPECT_EQ(Tracked::alive, 0);
}

TEST(SmartPointerTest, NullPointerRaisesOnDereferenceOnly) {
  // Only dereferencing a null pointer raises: IsNull and Get answer without throwing, and getWhere
  // names the operator that was used.
  VNTSmrPtr<VNTValSlist<VNTString>> empty;
  EXPECT_TRUE(empty.IsNull());
  EXPECT_EQ(empty.Get(), nullptr);
  try {
    empty->count();
    ADD_FAILURE() << "operator-> did not raise";
  } catch (const VantoBaseException& e) {
    EXPECT_EQ(e.getWhere().str(), "operator->()");
  }
  try {
    (*empty).count();
    ADD_FAILURE() << "operator* did not raise";
  } catch (const VantoBaseException& e) {
    EXPECT_EQ(e.getWhere().str(), "operator*()");
  }
}

TEST(SmartPointerTest, CopiesOnManyThreadsDestroyTheObjectOnce) {
  {
    VNTSmrPtr<VNTValSlist<Tracked>> shared(new VNTValSlist<Tracked>());
    shared->append(Tracked(7));
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
      // Four threads each copy and assign the shared pointer 20000 times. The one element must
      // survive until the last outside copy goes, then be destroyed exactly once.
      threads.emplace_back([shared] {
        for (int i = 0; i < 20000; ++i) {
          VNTSmrPtr<VNTValSlist<Tracked>> copy(shared);
          VNTSmrPtr<VNTValSlist<Tracked>> other;
          other = copy;
        }
      });
    }
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(Tracked::alive, 1);
  }
  EXPECT_EQ(Tracked::alive, 0);
}

}  // namespace
