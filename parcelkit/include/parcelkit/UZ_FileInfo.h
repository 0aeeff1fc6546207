// UZ_FileInfo: what one archive entry holds, as VNTUnzipper::getFileInfo reads it.
#pragma once

struct UZ_FileInfo {
  // Entry name as stored, at most 260 characters, with each separator ('/' or
  // '\') written as this platform's separator.
  char fileName[261];
  char comment[256];                // entry comment, at most 255 characters
  unsigned long version;            // version made by
  unsigned long versionNeeded;      // version needed to extract
  unsigned long flag;               // general purpose bit flags
  unsigned long compressionMethod;  // 0 stored, 8 deflated, ...
  unsigned long dosDate;            // MS-DOS date in the high 16 bits, time in the low 16
  unsigned long crc;                // CRC-32 of the data
  unsigned long compressedSize;
  unsigned long uncompressedSize;
  unsigned long internalAttributes;
  unsigned long externalAttributes;
  // A folder entry: bit 0x10 (directory) of externalAttributes, or a stored
  // name that ends in a separator, as tools that keep no attributes mark folders.
  bool isFolder;
};
