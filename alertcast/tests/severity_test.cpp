/*
 * Checks which trap identifier trapIdentifierForSeverity picks for a severity text. Per the table,
 * a text matches when it starts with "info", "warn", "err" or "fau" in any case, so
 * "Informational", "errors" and "FAULTED" match. Shorter starts such as "inf" or "er", a leading
 * blank, an unknown word, empty text and a missing -t all fall back to the identifier ending in
 * .2.
 */
#include "severity.h"
#include "suite_test/case_name.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace alertcast {
namespace {

struct SeverityCase {
  const char* severity;  // nullptr: no -t given
  const char* trapIdentifier;
};

void PrintTo(const SeverityCase& c, std::ostream* os) {
  *os << (c.severity != nullptr ? c.severity : "<no -t>");
}

class SeverityTest : public testing::TestWithParam<SeverityCase> {};

TEST_P(SeverityTest, SelectsTheTrapIdentifier) {
  // EXPECT_STREQ compares characters, so the function may return any pointer whose text is equal.
  EXPECT_STREQ(trapIdentifierForSeverity(GetParam().severity), GetParam().trapIdentifier);
}

constexpr const char kOther[] = "1.3.6.1.4.1.32473.0.2";
constexpr const char kInfo[] = "1.3.6.1.4.1.32473.0.3";
constexpr const char kWarn[] = "1.3.6.1.4.1.32473.0.4";
constexpr const char kError[] = "1.3.6.1.4.1.32473.0.5";
constexpr const char kFault[] = "1.3.6.1.4.1.32473.0.6";

// A byte outside ASCII in front of "rr" must not count as an "err" prefix.
const SeverityCase kCases[] = {
    {"INFO", kInfo},        {"info", kInfo},    {"Informational", kInfo}, {"inf", kOther},
    {"Warning", kWarn},     {"WARN", kWarn},    {"war", kOther},          {"ERROR", kError},
    {"err", kError},        {"errors", kError}, {"er", kOther},           {"fault", kFault},
    {"FAULTED", kFault},    {"fau", kFault},    {"Fault", kFault},        {"fa", kOther},
    {"critical", kOther},   {"", kOther},       {nullptr, kOther},        {" info", kOther},
    {"inFOrmation", kInfo}, {"\xc9rr", kOther},
};

INSTANTIATE_TEST_SUITE_P(Table, SeverityTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<SeverityCase>& info) {
                           // caseName is only called with text; the nullptr row gets a fixed name
                           // instead.
                           return info.param.severity ? suite_test::caseName(info.param.severity)
                                                      : "NoSeverity";
                         });

}  // namespace
}  // namespace alertcast
