// Wildcard matching of directory names, by the system's rules (see find_files.h).
// Portable: the rules are the same whatever file system holds the folder.
#include <cctype>
#include <string>
#include <vector>

#include "platform/find_files.h"

namespace platform {
namespace {

// The pattern after translation: the plain wildcards and the three DOS forms
// that the system derives from where '*', '?' and '.' stand.
enum Symbol : int {
  kStar = -1,     // '*': any run
  kDosStar = -2,  // '*' before '.': any run that stops short of the name's last '.'
  kDosQm = -3,    // '?': one character other than '.', or nothing at a '.' or the end
  kDosDot = -4,   // '.' before a wildcard or at the end: a '.' or the end of the name
};

std::vector<int> translate(const std::string& pattern) {
  if (pattern == "*.*") return {kStar};
  std::vector<int> out;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
    if (c == '*') {
      out.push_back(next == '.' ? kDosStar : kStar);
    } else if (c == '?') {
      out.push_back(kDosQm);
    } else if (c == '.' && (next == '\0' || next == '*' || next == '?')) {
      out.push_back(kDosDot);
    } else {
      out.push_back(std::tolower(static_cast<unsigned char>(c)));
    }
  }
  return out;
}

class Matcher {
 public:
  Matcher(std::vector<int> pattern, const std::string& name)
      : p_(std::move(pattern)),
        n_(name),
        lastDot_(name.rfind('.')),
        memo_((p_.size() + 1) * (n_.size() + 1), kUnknown) {}

  bool run() { return match(0, 0); }

 private:
  enum : signed char { kUnknown = -1, kNo = 0, kYes = 1 };

  bool match(std::size_t p, std::size_t n) {
    signed char& seen = memo_[p * (n_.size() + 1) + n];
    if (seen == kUnknown) seen = compute(p, n) ? kYes : kNo;
    return seen == kYes;
  }

  bool compute(std::size_t p, std::size_t n) {
    if (p == p_.size()) return n == n_.size();
    const int sym = p_[p];
    const bool atEnd = n == n_.size();
    switch (sym) {
      case kStar:
        for (std::size_t k = n; k <= n_.size(); ++k) {
          if (match(p + 1, k)) return true;
        }
        return false;
      case kDosStar: {
        // May take characters up to, but not including, the last '.'.
        std::size_t limit = (lastDot_ != std::string::npos && lastDot_ >= n) ? lastDot_ : n_.size();
        for (std::size_t k = n; k <= limit; ++k) {
          if (match(p + 1, k)) return true;
        }
        return false;
      }
      case kDosQm:
        if (atEnd || n_[n] == '.') {
          std::size_t q = p;
          while (q < p_.size() && p_[q] == kDosQm) ++q;
          return match(q, n);
        }
        return match(p + 1, n + 1);
      case kDosDot:
        if (atEnd) return match(p + 1, n);
        return n_[n] == '.' && match(p + 1, n + 1);
      default: return !atEnd && std::tolower(static_cast<unsigned char>(n_[n])) == sym && match(p + 1, n + 1);
    }
  }

  std::vector<int> p_;
  const std::string& n_;
  std::size_t lastDot_;
  std::vector<signed char> memo_;
};

}  // namespace

bool wildcardMatch(const std::string& pattern, const std::string& name) {
  return Matcher(translate(pattern), name).run();
}

}  // namespace platform
