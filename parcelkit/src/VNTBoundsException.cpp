/*
 * Sets the bounds exception's fixed message and code 0.
 */
#include "parcelkit/VNTBoundsException.h"

VNTBoundsException::VNTBoundsException() {
  m_message = "Out of Bounds";
  m_code = 0;
}

VNTBoundsException::VNTBoundsException(const VNTBoundsException& other) = default;

VNTBoundsException::~VNTBoundsException() = default;
