/*
 * Defines the smart-pointer base's no-op assignment and its thrower of null-pointer exceptions.
 */
#include "vantoutilities/VNTSmrPtrImpl.h"

#include "vantoutilities/VantoBaseException.h"

VNTSmrPtrImpl& VNTSmrPtrImpl::operator=(const VNTSmrPtrImpl&) { return *this; }

void VNTSmrPtrImpl::raiseNullPointer(const char* where) { throw VNTNullPointerException(where); }
