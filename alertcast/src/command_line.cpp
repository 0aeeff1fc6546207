/*
 * Turns the argument vector into Settings. The destination and four options are copied into fixed
 * buffers through copyBounded, and the other four keep pointers into argv. usageText builds the
 * synopsis for the caller to print. The community default is written before the option loop, so a
 * later -c pair overwrites it.
 */
#include "command_line.h"

#include <cstring>
#include <string_view>

#include "platform/ansi_text.h"

namespace alertcast {

void copyBounded(char* buffer, std::size_t size, const char* value) {
  if (size == 0) return;
  // The scan stops after size bytes, so the prefix helper never sees more than the buffer can
  // hold. For example, size 4 and "abcdef" scans 4 bytes and keeps at most 3 of them plus the
  // zero.
  std::size_t length = 0;
  while (length < size && value[length] != '\0') ++length;
  // A value cut at the buffer loses whole characters only, never part of one.
  length = platform::ansiTextPrefixLength(std::string_view(value, length), size - 1);
  std::memcpy(buffer, value, length);
  buffer[length] = '\0';
}

namespace {

template <std::size_t N>
void copySetting(char (&buffer)[N], const char* value) {
  copyBounded(buffer, N, value);
}

// An option is exactly a dash and one of the eight lower-case letters.
bool isOption(const char* text) {
  // text[2] is read only when text[1] is not the terminator. Texts such as "-C" or "-x" fail here,
  // and the parse ends as Malformed.
  return text[0] == '-' && text[1] != '\0' && text[2] == '\0' && std::strchr("cdefhnst", text[1]) != nullptr;
}

void store(char letter, const char* value, Settings& settings) {
  switch (letter) {
    case 'c': copySetting(settings.community, value); break;
    case 'f': copySetting(settings.source, value); break;
    case 'h': copySetting(settings.host, value); break;
    case 'n': copySetting(settings.eventNumber, value); break;
    // These four keep argv's own pointers, so they are valid only as long as the argument strings
    // are.
    case 'd': settings.device = value; break;
    case 'e': settings.eventText = value; break;
    case 's': settings.storageSystem = value; break;
    case 't': settings.severity = value; break;
  }
}

}  // namespace

CommandLine parseCommandLine(int argc, const char* const* argv, Settings& settings) {
  if (argc < 2) return CommandLine::NoArguments;
  copySetting(settings.community, kDefaultCommunity);
  copySetting(settings.destination, argv[1]);
  // Pairs start at index 2. With argc 5, the pair at indexes 2 and 3 is stored and argv[4] is
  // never examined.
  for (int i = 2; i + 1 < argc; i += 2) {
    const char* option = argv[i];
    if (!isOption(option)) return CommandLine::Malformed;
    store(option[1], argv[i + 1], settings);
  }
  return CommandLine::Ready;
}

std::string usageText(const char* programName) {
  std::string text = "\nusage: ";
  text += programName != nullptr ? programName : "";
  text +=
      " destination [-f source] [-c community] [-h halcyra-host] [-d device] [-n event-num] "
      "[-e \"event text\"] [-s storage system] [-t severity]";
  return text;
}

}  // namespace alertcast
