// Class-wide services: the global option word, error reporting, data buffers, revision.
#include "tagwire/TLD.h"

#include <cstring>
#include <new>

unsigned TLD::_globalOptions = TLD::TLD_OPTION_THROW | TLD::TLD_OPTION_PERMANENT;

unsigned TLD::GetGlobalOptions() { return _globalOptions; }

// PERMANENT is forced on, whatever the caller passes.
void TLD::SetGlobalOptions(unsigned options) { _globalOptions = options | TLD_OPTION_PERMANENT; }

unsigned TLD::GetGlobalOption(TLD_OPTIONS option) { return (_globalOptions & option) != 0 ? 1 : 0; }

void TLD::SetGlobalOption(TLD_OPTIONS option, unsigned value) {
  // Only a value of 1 sets the option; any other value, 2 included, clears it.
  if (value == 1)
    _globalOptions |= option;
  else
    _globalOptions &= ~static_cast<unsigned>(option);
  _globalOptions |= TLD_OPTION_PERMANENT;
}

unsigned TLD::GetRevision() { return 9; }

TLD& TLD::_throw(TLD_ERROR error, const char*, unsigned, const char*) {
  // Out of memory always throws, even with throw mode off; any other error, in that mode, returns
  // one shared node built from 0.
  if ((_globalOptions & TLD_OPTION_THROW) != 0 || error == TLD_ERROR_NO_MEMORY) throw error;
  // One node for every caller and every error; it lives until the library is unloaded.
  static TLD nullNode(0);
  return nullNode;
}

unsigned char* TLD::_new(unsigned size) {
  // With throw mode off, a zero size goes on to allocate an empty array.
  if (size == 0) _throw(TLD_ERROR_INVALID_ARGUMENT, nullptr, 0, nullptr);
  unsigned char* block = new (std::nothrow) unsigned char[size];
  // No memory always throws here, so memset never receives null.
  if (block == nullptr) _throw(TLD_ERROR_NO_MEMORY, nullptr, 0, nullptr);
  std::memset(block, 0, size);
  return block;
}

void TLD::_delete(unsigned char* block, unsigned isArray) {
  if (block == nullptr) {
    // With throw mode off, a null block is reported and nothing is deleted.
    _throw(TLD_ERROR_INVALID_ARGUMENT, nullptr, 0, nullptr);
    return;
  }
  // isArray must match how the block was allocated; blocks from _new need a nonzero value.
  if (isArray != 0)
    delete[] block;
  else
    delete block;
}
