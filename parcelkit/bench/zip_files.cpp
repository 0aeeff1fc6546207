// Zips the files named in a list file (one path a line) into one archive with
// VNTZipper::addFilesToZip, as a caller of the shared library does.
// usage: parcelkit_zip_files ARCHIVE LISTFILE
#include <cstdio>
#include <fstream>
#include <string>

#include "parcelkit/VNTZipper.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s ARCHIVE LISTFILE\n", argv[0]);
    return 2;
  }
  VNTSmrPtr<VNTValSlist<VNTString>> files(new VNTValSlist<VNTString>());
  std::ifstream list(argv[2]);
  std::string line;
  while (std::getline(list, line)) files->append(VNTString(line));
  VNTZipper zipper(argv[1], false);
  const bool added = zipper.addFilesToZip(files);
  const bool closed = zipper.closeZip();
  if (!added || !closed) {
    std::fprintf(stderr, "zipping failed (added %d, closed %d)\n", added, closed);
    return 1;
  }
  return 0;
}
