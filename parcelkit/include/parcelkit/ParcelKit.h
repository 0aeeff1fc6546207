// ParcelKit's three placeholder exports; they play no part in the rest.
#pragma once

#include "parcelkit/ParcelKitExport.h"

class PARCELKIT_API CParcelKit {
 public:
  CParcelKit();
  CParcelKit& operator=(const CParcelKit& other);
};

// Returns 42.
PARCELKIT_API int fnParcelKit();

// Holds 0.
extern PARCELKIT_API int nParcelKit;
