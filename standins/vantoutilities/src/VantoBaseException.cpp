/*
 * Defines the base exception's getters, which return the protected fields, and the null-pointer
 * exception that fills those fields. getInstances builds a new empty list on each call, so each
 * caller gets its own.
 */
#include "vantoutilities/VantoBaseException.h"

#include "parcelkit/VNTSmrPtr.h"
#include "parcelkit/VNTValSlist.h"

VantoBaseException::~VantoBaseException() = default;

VNTString VantoBaseException::getType() const { return VNTString("VantoBaseException"); }
VNTString VantoBaseException::getWhere() const { return m_where; }
VNTString VantoBaseException::getWho() const { return m_who; }
VNTString VantoBaseException::getMessage() const { return m_message; }
int VantoBaseException::getCode() const { return m_code; }

VNTSmrPtr<VNTValSlist<VNTSmrPtr<IVantoObject>>> VantoBaseException::getInstances() const {
  return VNTSmrPtr<VNTValSlist<VNTSmrPtr<IVantoObject>>>(new VNTValSlist<VNTSmrPtr<IVantoObject>>());
}

VNTNullPointerException::VNTNullPointerException(const char* where) {
  m_where = where;
  // Besides where, message and code, this subclass sets only the who text, and it overrides
  // nothing but getType.
  m_who = "VNTSmrPtr";
  m_message = "Null pointer";
  m_code = 0;
}

VNTString VNTNullPointerException::getType() const { return VNTString("VNTNullPointerException"); }
