// Encodes one node with the installed library and checks the bytes.
#include <tagwire/TLD.h>

#include <cstdio>

int main() {
  TLD node(7, 5u);
  unsigned char* bytes = nullptr;
  unsigned size = 0;
  if (TLD::Encode(node, &bytes, size, 0) != TLD::TLD_ERROR_NONE) return 1;
  const bool right = size == 4 && bytes[0] == 0x00 && bytes[1] == 7 && bytes[2] == 1 && bytes[3] == 5;
  delete[] bytes;
  std::puts(right ? "encoded 00 07 01 05" : "wrong bytes");
  return right ? 0 : 1;
}
