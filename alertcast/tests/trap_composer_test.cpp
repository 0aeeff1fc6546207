/*
 * Tests composeTrap and the helpers it relies on. composeTrap turns Settings, a trap identifier,
 * an agent address and a time-stamp into a TrapMessage with generic trap 6 and the enterprise OID.
 * It adds five text bindings in a fixed order (host, device, event number, event text, storage
 * system), named by last arcs 3 to 7. parseObjectIdentifier, trapTimeStamp and
 * isUsableAgentAddress are each checked separately, with worked numbers.
 */
#include "trap_composer.h"
#include "suite_test/case_name.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <ostream>

namespace alertcast {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using TimePoint = std::chrono::system_clock::time_point;

const ObjectIdentifier kEnterpriseOid = {1, 3, 6, 1, 4, 1, 32473};

ObjectIdentifier bindingOid(std::uint32_t last) { return {1, 3, 6, 1, 4, 1, 32473, 1, 4, last}; }

TEST(TrapComposerTest, WorkedExampleEvent) {
  Settings settings;
  // community, host and eventNumber are fixed-size character arrays, so they are filled with
  // snprintf bounded by their size; the other texts are assigned directly.
  std::snprintf(settings.community, sizeof settings.community, "vidava");
  std::snprintf(settings.host, sizeof settings.host, "hostA");
  std::snprintf(settings.eventNumber, sizeof settings.eventNumber, "417");
  settings.device = "disk12";
  settings.eventText = "Disk failed";
  settings.storageSystem = "array7";

  const TrapMessage m = composeTrap(settings, "1.3.6.1.4.1.32473.0.6", Ipv4Address{192, 0, 2, 20}, 12345);
  EXPECT_EQ(m.community, "vidava");
  EXPECT_EQ(m.enterprise, kEnterpriseOid);
  EXPECT_EQ(m.agentAddress, (Ipv4Address{192, 0, 2, 20}));
  EXPECT_EQ(m.genericTrap, 6);
  // The specific trap is the last arc of the identifier passed in, 6 here.
  EXPECT_EQ(m.specificTrap, 6u);
  EXPECT_EQ(m.timeStamp, 12345u);
  ASSERT_EQ(m.bindings.size(), 5u);
  const char* values[] = {"hostA", "disk12", "417", "Disk failed", "array7"};
  for (std::uint32_t i = 0; i < 5; ++i) {
    EXPECT_EQ(m.bindings[i].name, bindingOid(3 + i)) << i;
    EXPECT_EQ(m.bindings[i].value, values[i]) << i;
  }
}

TEST(TrapComposerTest, AbsentSettingsStillSendFiveEmptyBindings) {
  Settings settings;  // nothing set: absent device, storage system; empty texts
  const TrapMessage m = composeTrap(settings, "1.3.6.1.4.1.32473.0.2", Ipv4Address{}, 0);
  // The fallback identifier ending in .2 gives specific trap 2.
  EXPECT_EQ(m.specificTrap, 2u);
  ASSERT_EQ(m.bindings.size(), 5u);
  for (std::uint32_t i = 0; i < 5; ++i) {
    EXPECT_EQ(m.bindings[i].name, bindingOid(3 + i));
    EXPECT_EQ(m.bindings[i].value, "");
  }
}

TEST(TrapComposerTest, SpecificTrapIsTheLastSubIdentifier) {
  // A leading dot does not change the parsed arcs.
  for (const char* id : {"1.3.6.1.4.1.32473.0.3", ".1.3.6.1.4.1.32473.0.3"}) {
    EXPECT_EQ(composeTrap(Settings{}, id, Ipv4Address{}, 0).specificTrap, 3u) << id;
  }
}

struct OidCase {
  const char* text;
  ObjectIdentifier expected;
};

void PrintTo(const OidCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class ObjectIdentifierTest : public testing::TestWithParam<OidCase> {};

TEST_P(ObjectIdentifierTest, Parses) {
  EXPECT_EQ(parseObjectIdentifier(GetParam().text), GetParam().expected);
}

// Arcs up to 4294967295 are accepted, while 4294967296 overflows and gives an empty identifier. An
// empty identifier also comes from empty text, a lone dot, a doubled or trailing dot, and a
// letter.
INSTANTIATE_TEST_SUITE_P(Table, ObjectIdentifierTest,
                         testing::Values(OidCase{".1.3.6.1.4.1.32473", kEnterpriseOid},
                                         OidCase{"1.3.6.1.4.1.32473", kEnterpriseOid},
                                         OidCase{"1.3.4294967295", {1, 3, 4294967295u}},
                                         OidCase{"1.3.4294967296", {}}, OidCase{"", {}}, OidCase{".", {}},
                                         OidCase{"1..3", {}}, OidCase{"1.3.", {}}, OidCase{"1.a", {}}),
                         [](const testing::TestParamInfo<OidCase>& i) {
                           return suite_test::caseName(i.param.text);
                         });

// 2004-12-23 00:00:00 UTC is Unix time 1103760000.
const TimePoint kEpoch = TimePoint(seconds(1103760000));

// Hundredths of a second since kEpoch, rounded down: 9 ms gives 0, 10 ms gives 1, and one day of
// 86400 s gives 8640000.
TEST(TrapTimeStampTest, CountsHundredthsSinceTheEpoch) {
  EXPECT_EQ(trapTimeStamp(kEpoch), 0u);
  EXPECT_EQ(trapTimeStamp(kEpoch + milliseconds(9)), 0u);
  EXPECT_EQ(trapTimeStamp(kEpoch + milliseconds(10)), 1u);
  EXPECT_EQ(trapTimeStamp(kEpoch + seconds(1)), 100u);
  EXPECT_EQ(trapTimeStamp(kEpoch + seconds(86400)), 8640000u);
}

TEST(TrapTimeStampTest, WrapsModulo2To32) {
  // 2^32 hundredths is 42949672.96 seconds.
  EXPECT_EQ(trapTimeStamp(kEpoch + milliseconds(429496729600)), 0u);
  // 429496729590 ms is 42949672959 hundredths, one short of ten full wraps of 2^32, so the result
  // is 4294967295.
  EXPECT_EQ(trapTimeStamp(kEpoch + milliseconds(429496729590)), 4294967295u);
  // Ten hundredths past the wrap point above, 10 ms further on, gives 1.
  EXPECT_EQ(trapTimeStamp(kEpoch + milliseconds(429496729610)), 1u);
  // 2026-12-12 00:00:00 UTC (Unix 1796947200): 693187200 s later, modulo 2^32 hundredths.
  EXPECT_EQ(trapTimeStamp(TimePoint(seconds(1796947200))),
            static_cast<std::uint32_t>(69318720000ull % 4294967296ull));
}

TEST(TrapTimeStampTest, BeforeTheEpochCountsBackFrom2To32) {
  // 10 ms before the epoch is -1 hundredth, which wraps to 2^32 - 1.
  EXPECT_EQ(trapTimeStamp(kEpoch - milliseconds(10)), 4294967295u);
  EXPECT_EQ(trapTimeStamp(kEpoch - milliseconds(1)), 4294967295u);  // floor, not truncation
}

TEST(AgentAddressTest, OnlyAResolvedNonZeroSourceIsUsed) {
  EXPECT_TRUE(isUsableAgentAddress(Ipv4Address{192, 0, 2, 20}));
  EXPECT_TRUE(isUsableAgentAddress(Ipv4Address{0, 0, 0, 1}));
  EXPECT_FALSE(isUsableAgentAddress(Ipv4Address{0, 0, 0, 0}));
  EXPECT_FALSE(isUsableAgentAddress(std::nullopt));
}

}  // namespace
}  // namespace alertcast
