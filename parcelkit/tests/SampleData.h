// Data for compression tests, the same for every run of a seed: bytes that do
// not compress, and text that compresses as prose does.
#pragma once

#include <cstddef>
#include <random>
#include <string>

namespace parcelkit_test {

inline std::string randomBytes(std::size_t size, unsigned seed) {
  std::mt19937 rng(seed);
  std::string data(size, '\0');
  for (char& c : data) c = static_cast<char>(rng());
  return data;
}

inline std::string wordText(std::size_t size, unsigned seed) {
  static const char* const kWords[] = {"entry ", "archive ", "folder ", "package ", "stream\n", "bundle "};
  std::mt19937 rng(seed);
  std::string text;
  while (text.size() < size) text += kWords[rng() % 6];
  text.resize(size);
  return text;
}

}  // namespace parcelkit_test
