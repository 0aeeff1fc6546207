// The ceiling for extraction speed: inflate every entry of an archive through
// minizip and throw the bytes away, writing nothing.
// usage: parcelkit_inflate_ceiling ARCHIVE [READ_SIZE]   (prints the bytes inflated)
#include <minizip/unzip.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: parcelkit_inflate_ceiling ARCHIVE [READ_SIZE]\n");
    return 2;
  }
  unzFile zip = unzOpen(argv[1]);
  if (!zip) return 1;
  // An optional second argument sets the read size (default 64 KiB).
  std::vector<char> buffer(argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 1 << 16);
  unsigned long long total = 0;
  int status = 0;
  for (int more = unzGoToFirstFile(zip); more == UNZ_OK; more = unzGoToNextFile(zip)) {
    if (unzOpenCurrentFile(zip) != UNZ_OK) {
      status = 1;
      break;
    }
    int n;
    while ((n = unzReadCurrentFile(zip, buffer.data(), static_cast<unsigned>(buffer.size()))) > 0) total += n;
    if (unzCloseCurrentFile(zip) != UNZ_OK || n < 0) status = 1;
  }
  unzClose(zip);
  std::printf("%llu\n", total);
  return status;
}
