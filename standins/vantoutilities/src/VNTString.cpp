/*
 * Implements VNTString as a std::string plus a null flag. Construction or assignment from a null
 * pointer makes the string null, and appends clear the flag. Readers use the text, which stays
 * empty while the string is null. Searches and comparisons work on the raw text, or on lower-cased
 * copies of both sides when the mode is ignoreCase. itoa builds the digits in reverse and then
 * flips them.
 */
#include "vantoutilities/VNTString.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

// Any mode other than ignoreCase, not only exact, leaves the character as it is.
char fold(char c, int mode) {
  return mode == VNTString::ignoreCase ? static_cast<char>(std::tolower(static_cast<unsigned char>(c))) : c;
}

// Copies only in ignoreCase mode. contains and find fold both sides this way, so that plain
// std::string::find does the matching.
std::string folded(const std::string& s, int mode) {
  if (mode != VNTString::ignoreCase) return s;
  std::string out(s);
  for (char& c : out) c = fold(c, mode);
  return out;
}

}  // namespace

VNTString::VNTString(const char* text) {
  if (text) {
    text_ = text;
    null_ = false;
  }
}

VNTString::VNTString(const std::string& text) : text_(text), null_(false) {}

VNTString& VNTString::operator=(const char* text) {
  if (text) {
    text_ = text;  // std::string copes with text pointing into itself
    null_ = false;
  } else {
    text_.clear();
    null_ = true;
  }
  return *this;
}

VNTString::operator char*() const { return null_ ? nullptr : const_cast<char*>(text_.data()); }

char& VNTString::operator[](unsigned index) { return text_[index]; }
const char& VNTString::operator[](unsigned index) const { return text_[index]; }

VNTString& VNTString::operator+=(const VNTString& text) {
  text_ += text.text_;
  // Stays null only when both sides are null. null += null is null, but "x" += null and null +=
  // VNTString("") give non-null strings.
  null_ = null_ && text.null_;
  return *this;
}

VNTString& VNTString::operator+=(const char* text) {
  if (text) {
    text_ += text;
    null_ = false;
  }
  return *this;
}

VNTString& VNTString::operator+=(char c) {
  text_ += c;
  null_ = false;
  return *this;
}

// Compares folded bytes as unsigned values, then lengths. ".PBU" against ".pbu" in exact mode
// gives -1 because 'P' is below 'p'. "abc" against "" has nothing in common to compare and is
// longer, so it gives 1.
int VNTString::compareTo(const char* text, int mode) const {
  const char* other = text ? text : "";
  const std::size_t n = std::strlen(other);
  const std::size_t common = std::min(n, text_.size());
  for (std::size_t i = 0; i < common; ++i) {
    unsigned char a = static_cast<unsigned char>(fold(text_[i], mode));
    unsigned char b = static_cast<unsigned char>(fold(other[i], mode));
    if (a != b) return a < b ? -1 : 1;
  }
  if (text_.size() == n) return 0;
  return text_.size() < n ? -1 : 1;
}

bool VNTString::contains(const VNTString& text, int mode) const {
  return folded(text_, mode).find(folded(text.text_, mode)) != std::string::npos;
}

int VNTString::find(const char* text, int mode) const {
  // An empty needle matches at index 0, and a null pointer searches for the empty text.
  std::string::size_type at = folded(text_, mode).find(folded(text ? text : "", mode));
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

VNTString VNTString::right(unsigned index) const {
  // An index cast from find's -1 becomes the largest unsigned value and lands here, giving an
  // empty, non-null string.
  if (index >= text_.size()) return VNTString("");
  return VNTString(text_.substr(index));
}

VNTString& VNTString::trim(const char* set) {
  // A null string has empty text, so it returns here and stays null.
  if (!set || text_.empty()) return *this;
  std::string::size_type first = text_.find_first_not_of(set);
  if (first == std::string::npos) {
    // The text held only characters of the set: it becomes empty, while the string stays non-null.
    text_.clear();
    return *this;
  }
  std::string::size_type last = text_.find_last_not_of(set);
  text_ = text_.substr(first, last - first + 1);
  return *this;
}

VNTString VNTString::itoa(long value, int base) {
  if (base < 2 || base > 36) base = 10;
  // Work on the magnitude as unsigned so that the most negative value is exact.
  unsigned long magnitude =
      value < 0 ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
  std::string digits;
  do {
    digits += "0123456789abcdefghijklmnopqrstuvwxyz"[magnitude % static_cast<unsigned long>(base)];
    magnitude /= static_cast<unsigned long>(base);
  } while (magnitude != 0);
  // For -42 in base 10, magnitude 42 yields '2' then '4'. The sign is appended to make "24-", and
  // reversing gives "-42".
  if (value < 0) digits += '-';
  std::reverse(digits.begin(), digits.end());
  return VNTString(digits);
}

VNTString operator+(const VNTString& left, const char* right) {
  VNTString out(left);
  out += right;
  return out;
}

VNTString operator+(const VNTString& left, const VNTString& right) {
  VNTString out(left);
  out += right;
  return out;
}
