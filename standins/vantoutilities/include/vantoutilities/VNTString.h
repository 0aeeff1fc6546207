// VNTString: the string value type of the suite's interfaces.
//
// A string is either null (it holds no text at all; the default) or holds a text,
// possibly empty. A null string reads as an empty text everywhere except
// operator char*(), which gives a null pointer so that callers can tell whether
// a text was passed at all.
//
// The mode argument of compareTo, contains and find selects how letters
// compare: exact (0) counts letter case, ignoreCase (1) compares ASCII letters
// without it.
#pragma once

#include <cstddef>
#include <string>

class VNTString {
 public:
  enum CompareMode { exact = 0, ignoreCase = 1 };

  VNTString() = default;
  VNTString(const char* text);  // null pointer: a null string
  VNTString(const std::string& text);
  VNTString(const VNTString&) = default;
  VNTString(VNTString&&) noexcept = default;
  ~VNTString() = default;
  VNTString& operator=(const VNTString&) = default;
  VNTString& operator=(VNTString&&) noexcept = default;
  VNTString& operator=(const char* text);

  // Null pointer for a null string, else the characters (writable in place).
  operator char*() const;
  // The characters; "" for a null string.
  const char* data() const { return text_.c_str(); }
  unsigned length() const { return static_cast<unsigned>(text_.size()); }
  bool isNull() const { return null_; }
  const std::string& str() const { return text_; }

  // The character at `index`, which must be below length().
  char& operator[](unsigned index);
  const char& operator[](unsigned index) const;
  char& operator[](int index) { return (*this)[static_cast<unsigned>(index)]; }
  const char& operator[](int index) const { return (*this)[static_cast<unsigned>(index)]; }
  char& operator[](unsigned long index) { return (*this)[static_cast<unsigned>(index)]; }
  const char& operator[](unsigned long index) const { return (*this)[static_cast<unsigned>(index)]; }

  VNTString& operator+=(const VNTString& text);
  VNTString& operator+=(const char* text);
  VNTString& operator+=(char c);

  // <0, 0 or >0 as this text sorts before, equal to or after `text`; a null
  // pointer compares as the empty text.
  int compareTo(const char* text, int mode) const;
  // Whether `text` occurs anywhere; the empty text occurs in every string.
  bool contains(const VNTString& text, int mode) const;
  // Index of the first occurrence of `text`, or -1 when it does not occur.
  int find(const char* text, int mode) const;
  // The text from `index` to the end; empty when `index` is at or beyond the end
  // (so right(find(...)) of an absent text is empty).
  VNTString right(unsigned index) const;
  // Removes every character of `set` from both ends, in place.
  VNTString& trim(const char* set);

  // `value` written in `base` (2 to 36; other bases give base 10), lower-case
  // digits, a minus sign for negative values.
  static VNTString itoa(long value, int base);

 private:
  std::string text_;
  bool null_ = true;
};

VNTString operator+(const VNTString& left, const char* right);
VNTString operator+(const VNTString& left, const VNTString& right);
