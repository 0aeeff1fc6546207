// The root of the suite's object interfaces.
#pragma once

class IVantoObject {
 public:
  virtual ~IVantoObject() = default;
};
