// Uses both installed libraries: encodes a node with tagwire, asks ParcelKit
// about package file names.
#include <parcelkit/ParcelKit.h>
#include <parcelkit/VNTUnzipper.h>
#include <tagwire/TLD.h>

#include <cstdio>

int main() {
  TLD node(7, 5u);
  unsigned char* bytes = nullptr;
  unsigned size = 0;
  if (TLD::Encode(node, &bytes, size, 0) != TLD::TLD_ERROR_NONE) return 1;
  const bool encoded = size == 4 && bytes[0] == 0x00 && bytes[1] == 7 && bytes[2] == 1 && bytes[3] == 5;
  delete[] bytes;

  const bool parcel = fnParcelKit() == 42 && VNTUnzipper::isNDUFile(VNTString("x.ena")) &&
                      !VNTUnzipper::isZipFile(VNTString("update.zip"));
  std::printf("tagwire %s, ParcelKit %s\n", encoded ? "ok" : "WRONG", parcel ? "ok" : "WRONG");
  return encoded && parcel ? 0 : 1;
}
