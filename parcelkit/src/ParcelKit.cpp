/*
 * Defines CParcelKit's constructor and a copy assignment that copies nothing.
 */
#include "parcelkit/ParcelKit.h"

CParcelKit::CParcelKit() = default;

CParcelKit& CParcelKit::operator=(const CParcelKit&) { return *this; }

int fnParcelKit() { return 42; }

int nParcelKit = 0;
