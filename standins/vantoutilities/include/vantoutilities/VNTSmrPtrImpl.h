// VNTSmrPtrImpl: the empty base of every VNTSmrPtr.
#pragma once

#include "vantoutilities/VantoExport.h"

class VNTSmrPtrImpl {
 public:
  VNTSmrPtrImpl() = default;
  VNTSmrPtrImpl(const VNTSmrPtrImpl&) = default;
  // Does nothing: the base holds no state. A library that compiles smart-pointer
  // instances for its callers hands this operator out with them.
  VANTO_SHARED_API VNTSmrPtrImpl& operator=(const VNTSmrPtrImpl&);

 protected:
  ~VNTSmrPtrImpl() = default;
  // Throws VNTNullPointerException naming `where` ("operator->()" or
  // "operator*()"). Never returns.
  [[noreturn]] static void raiseNullPointer(const char* where);
};
