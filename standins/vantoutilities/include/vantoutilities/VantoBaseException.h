// VantoBaseException: the base of the suite's exceptions, thrown and caught by value.
//
// A derived class sets m_message and m_code in its constructor; the other
// texts are empty unless a derived class sets them too.
#pragma once

#include "vantoutilities/IVantoObject.h"
#include "vantoutilities/VNTString.h"

template <class T>
class VNTSmrPtr;
template <class T>
class VNTValSlist;

class VantoBaseException {
 public:
  VantoBaseException() = default;
  VantoBaseException(const VantoBaseException&) = default;
  VantoBaseException& operator=(const VantoBaseException&) = default;
  virtual ~VantoBaseException();

  // "VantoBaseException" unless a derived class says otherwise.
  virtual VNTString getType() const;
  // The operation that raised it.
  virtual VNTString getWhere() const;
  // The component that raised it.
  virtual VNTString getWho() const;
  virtual VNTString getMessage() const;
  virtual int getCode() const;
  // The objects the exception concerns: a new, empty list unless a derived class
  // fills one.
  virtual VNTSmrPtr<VNTValSlist<VNTSmrPtr<IVantoObject>>> getInstances() const;

 protected:
  VNTString m_where;
  VNTString m_who;
  VNTString m_message;
  int m_code = 0;
};

// Raised by VNTSmrPtrImpl::raiseNullPointer: message "Null pointer", code 0,
// getWhere() the operation that met the null pointer.
class VNTNullPointerException : public VantoBaseException {
 public:
  explicit VNTNullPointerException(const char* where);
  VNTString getType() const override;
};
