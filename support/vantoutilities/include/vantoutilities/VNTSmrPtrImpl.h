// VNTSmrPtrImpl: the empty base of every VNTSmrPtr.
#pragma once

class VNTSmrPtrImpl {
 public:
  VNTSmrPtrImpl() = default;
  VNTSmrPtrImpl(const VNTSmrPtrImpl&) = default;
  // Does nothing: the base holds no state. A library that compiles smart-pointer
  // instances for its callers hands this operator out with them.
  __attribute__((visibility("default"))) VNTSmrPtrImpl& operator=(const VNTSmrPtrImpl&);

 protected:
  ~VNTSmrPtrImpl() = default;
  // Throws VNTNullPointerException naming `where` ("operator->()" or
  // "operator*()"). Never returns.
  [[noreturn]] static void raiseNullPointer(const char* where);
};
