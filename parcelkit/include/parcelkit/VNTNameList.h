// The reference-counted list of names that crosses ParcelKit's interface, and the
// smart-pointer instances that ParcelKit compiles and exports.
#pragma once

#include "parcelkit/ParcelKitExport.h"
#include "parcelkit/VNTSmrPtr.h"
#include "parcelkit/VNTValSlist.h"
#include "vantoutilities/VNTString.h"

namespace mantle {
namespace log {
// A destination of log records; ParcelKit only hands out smart pointers to it.
class ILogDestination;
}  // namespace log
}  // namespace mantle

// A critical section; ParcelKit only hands out smart pointers to it.
class VNTCriticalSection;

using VNTNameList = VNTValSlist<VNTString>;
using VNTNameListPtr = VNTSmrPtr<VNTValSlist<VNTString>>;

extern template class PARCELKIT_API VNTSmrPtr<VNTValSlist<VNTString>>;
extern template PARCELKIT_API VNTSmrPtr<mantle::log::ILogDestination>::VNTSmrPtr(
    mantle::log::ILogDestination*);
extern template PARCELKIT_API VNTSmrPtr<VNTCriticalSection>::VNTSmrPtr(VNTCriticalSection*);
