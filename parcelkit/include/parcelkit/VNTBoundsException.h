// VNTBoundsException: raised by VNTValSlist for an index that names no element.
#pragma once

#include "parcelkit/ParcelKitExport.h"
#include "vantoutilities/VantoBaseException.h"

class PARCELKIT_API VNTBoundsException : public VantoBaseException {
 public:
  // Message "Out of Bounds", code 0.
  VNTBoundsException();
  VNTBoundsException(const VNTBoundsException& other);
  ~VNTBoundsException() override;
};
