// The smart-pointer instances that ParcelKit compiles for its callers.
#include "parcelkit/VNTNameList.h"

namespace mantle {
namespace log {
class ILogDestination {
 public:
  virtual ~ILogDestination() = default;
};
}  // namespace log
}  // namespace mantle

class VNTCriticalSection {};

// The export attribute comes with the declarations in VNTNameList.h.
template class VNTSmrPtr<VNTValSlist<VNTString>>;
template VNTSmrPtr<mantle::log::ILogDestination>::VNTSmrPtr(mantle::log::ILogDestination*);
template VNTSmrPtr<VNTCriticalSection>::VNTSmrPtr(VNTCriticalSection*);
