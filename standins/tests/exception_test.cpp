/*
 * Checks that raiseNullPointer, reached through a test-only subclass because it is protected,
 * throws something catchable as VantoBaseException. The caught exception must report the
 * null-pointer type, where, message and code, and give a non-null, empty instance list.
 */
#include <gtest/gtest.h>

#include "parcelkit/VNTSmrPtr.h"
#include "parcelkit/VNTValSlist.h"
#include "vantoutilities/VantoBaseException.h"

namespace {

class Holder : public VNTSmrPtrImpl {
 public:
  static void raise(const char* where) { raiseNullPointer(where); }
};

TEST(ExceptionTest, NullPointerRaisingThrowsACatchableBaseException) {
  try {
    Holder::raise("operator*()");
    // Reached only if raise returned, which its [[noreturn]] declaration rules out.
    ADD_FAILURE() << "returned";
  } catch (const VantoBaseException& e) {
    EXPECT_EQ(e.getType().str(), "VNTNullPointerException");
    EXPECT_EQ(e.getWhere().str(), "operator*()");
    EXPECT_EQ(e.getMessage().str(), "Null pointer");
    EXPECT_EQ(e.getCode(), 0);
    auto instances = e.getInstances();
    ASSERT_FALSE(instances.IsNull());
    EXPECT_EQ(instances->count(), 0u);
  }
}

}  // namespace
