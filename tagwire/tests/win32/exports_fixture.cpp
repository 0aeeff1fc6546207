// A DLL that exports a class TLD and, as GCC does when <new> comes after a dllexport class in a
// file whose catch clause names std::bad_alloc, the type information of std::bad_alloc and
// std::exception too: the export check must refuse it.
#include <cstddef>

class __declspec(dllexport) TLD {
 public:
  virtual ~TLD();
  int Grow(unsigned count);
};

#include <new>

TLD::~TLD() {}

int TLD::Grow(unsigned count) {
  try {
    unsigned char* block = new unsigned char[count];
    const int first = block[0];
    delete[] block;
    return first;
  } catch (const std::bad_alloc&) {
    return -1;
  }
}
