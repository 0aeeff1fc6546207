// The test every text argument of the interface gets first: a null string and an
// empty text both name nothing.
#pragma once

#include "vantoutilities/VNTString.h"

namespace parcelkit {

inline bool isEmpty(const VNTString& text) { return text.isNull() || text.length() == 0; }

}  // namespace parcelkit
