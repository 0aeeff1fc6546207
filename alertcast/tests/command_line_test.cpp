/*
 * Tests the command-line parser and its helpers directly, without sending anything. The `parse`
 * helper builds an argv with a program name in front and returns the parser's result together with
 * the filled `Settings`. The tests cover several things: the defaults, each option's target,
 * repeated and dash-led values, options left without a value, malformed options, truncation of
 * copied values, `copyBounded` and the usage text. Pointer settings from a `Parsed` stay valid
 * only until the next `parse` call, because all calls share one static argument store.
 */
#include "command_line.h"
#include "suite_test/case_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace alertcast {
namespace {

// Runs the parser on a command line given without the program name.
struct Parsed {
  CommandLine result;
  Settings settings;
};

Parsed parse(std::vector<std::string> arguments) {
  // The store is static so that pointer settings still point at live strings after `parse`
  // returns; each call replaces its contents.
  static std::vector<std::string> storage;  // referenced settings point into it
  storage = std::move(arguments);
  // The program name goes first so that argv matches what `main` receives, and the parser sees the
  // destination at index 1.
  storage.insert(storage.begin(), "alertcast");
  std::vector<const char*> argv;
  for (const std::string& a : storage) argv.push_back(a.c_str());
  // `Ready` is only a placeholder; `parseCommandLine` overwrites it.
  Parsed parsed{CommandLine::Ready, Settings{}};
  parsed.result = parseCommandLine(static_cast<int>(argv.size()), argv.data(), parsed.settings);
  return parsed;
}

// Turns a possibly null pointer setting into a string, so `EXPECT_EQ` can compare it and a failure
// prints "<absent>" instead of crashing.
std::string text(const char* setting) { return setting == nullptr ? "<absent>" : setting; }

TEST(CommandLineTest, NoArgumentsAsksForUsage) { EXPECT_EQ(parse({}).result, CommandLine::NoArguments); }

TEST(CommandLineTest, DestinationAloneGivesTheDefaults) {
  const Parsed p = parse({"-c"});  // the destination is never examined as an option
  ASSERT_EQ(p.result, CommandLine::Ready);
  EXPECT_STREQ(p.settings.destination, "-c");
  // With no options, copied settings hold a default ("vidava" for the community, empty text for
  // the rest). Of the pointer settings, device, storage system and severity stay null, while event
  // text defaults to an empty string.
  EXPECT_STREQ(p.settings.community, "vidava");
  EXPECT_STREQ(p.settings.source, "");
  EXPECT_STREQ(p.settings.host, "");
  EXPECT_STREQ(p.settings.eventNumber, "");
  EXPECT_STREQ(p.settings.eventText, "");
  EXPECT_EQ(p.settings.device, nullptr);
  EXPECT_EQ(p.settings.storageSystem, nullptr);
  EXPECT_EQ(p.settings.severity, nullptr);
}

TEST(CommandLineTest, EveryOptionReachesItsSetting) {
  const Parsed p = parse({"192.0.2.10", "-f", "192.0.2.20", "-h", "hostA", "-d", "disk12", "-n", "417", "-e",
                          "Disk failed", "-s", "array7", "-t", "Fault", "-c", "public"});
  ASSERT_EQ(p.result, CommandLine::Ready);
  EXPECT_STREQ(p.settings.destination, "192.0.2.10");
  EXPECT_STREQ(p.settings.source, "192.0.2.20");
  EXPECT_STREQ(p.settings.host, "hostA");
  EXPECT_EQ(text(p.settings.device), "disk12");
  EXPECT_STREQ(p.settings.eventNumber, "417");
  EXPECT_EQ(text(p.settings.eventText), "Disk failed");
  EXPECT_EQ(text(p.settings.storageSystem), "array7");
  EXPECT_EQ(text(p.settings.severity), "Fault");
  EXPECT_STREQ(p.settings.community, "public");
}

TEST(CommandLineTest, RepeatedOptionKeepsTheLastValue) {
  // Each repeated option overwrites the earlier value, for copied and pointer settings alike.
  const Parsed p = parse({"dest", "-c", "first", "-e", "one", "-c", "second", "-e", "two"});
  ASSERT_EQ(p.result, CommandLine::Ready);
  EXPECT_STREQ(p.settings.community, "second");
  EXPECT_EQ(text(p.settings.eventText), "two");
}

TEST(CommandLineTest, ValueBeginningWithADashIsTakenUnchanged) {
  // The word after an option is its value even when it looks like an option, so "-d" becomes the
  // event text and the device stays null.
  const Parsed p = parse({"dest", "-e", "-d", "-c", "--"});
  ASSERT_EQ(p.result, CommandLine::Ready);
  EXPECT_EQ(text(p.settings.eventText), "-d");
  EXPECT_EQ(p.settings.device, nullptr);
  EXPECT_STREQ(p.settings.community, "--");
}

TEST(CommandLineTest, EmptyValuesAreKept) {
  // An empty value is stored as given and does not count as absent.
  const Parsed p = parse({"dest", "-c", "", "-t", ""});
  ASSERT_EQ(p.result, CommandLine::Ready);
  EXPECT_STREQ(p.settings.community, "");
  EXPECT_EQ(text(p.settings.severity), "");
}

// An option in last position has no value and is never examined, malformed or not.
class TrailingOptionTest : public testing::TestWithParam<std::vector<std::string>> {};

TEST_P(TrailingOptionTest, IsIgnored) {
  const Parsed p = parse(GetParam());
  ASSERT_EQ(p.result, CommandLine::Ready);
  // The trailing word leaves every setting at its default.
  EXPECT_EQ(p.settings.severity, nullptr);
  EXPECT_STREQ(p.settings.community, "vidava");
}

INSTANTIATE_TEST_SUITE_P(Forms, TrailingOptionTest,
                         testing::Values(std::vector<std::string>{"dest", "-t"},
                                         std::vector<std::string>{"dest", "-C"},
                                         std::vector<std::string>{"dest", "garbage"},
                                         std::vector<std::string>{"dest", "-h", "hostA", "-t"},
                                         std::vector<std::string>{"dest", "-h", "hostA", "--"}),
                         [](const testing::TestParamInfo<std::vector<std::string>>& i) {
                           // Joins the `caseName` of each word with underscores, for example
                           // {"dest", "-t"} becomes caseName("dest") + "_" + caseName("-t").
                           std::string name;
                           for (const std::string& word : i.param)
                             name += (name.empty() ? "" : "_") + suite_test::caseName(word);
                           return name;
                         });

class MalformedOptionTest : public testing::TestWithParam<const char*> {};

TEST_P(MalformedOptionTest, IsRefusedWherever) {
  // Refused both as the first option and after a valid pair that is followed by more pairs.
  EXPECT_EQ(parse({"dest", GetParam(), "value"}).result, CommandLine::Malformed);
  EXPECT_EQ(parse({"dest", "-h", "hostA", GetParam(), "value", "-t", "Fault"}).result,
            CommandLine::Malformed);
}

INSTANTIATE_TEST_SUITE_P(Forms, MalformedOptionTest,
                         testing::Values("-C", "-cx", "--", "c-", "c", "-", "", "-a", "-T", "/c", "-\xe3"),
                         [](const testing::TestParamInfo<const char*>& i) {
                           return suite_test::caseName(i.param);
                         });

// Copied settings keep at most their buffer size less one; referenced ones are whole.
TEST(CommandLineTest, OverLongCopiedValuesAreCutAtTheirBuffer) {
  // A 600-character community is cut to 511 characters and a 1500-character host, source or
  // destination to 1023; a 511-character event number is kept whole. The event text is a pointer
  // setting, so it keeps all 1500 characters.
  const std::string long600(600, 'c');
  const std::string long1500(1500, 'h');
  const std::string fits511(511, 'n');
  const Parsed p =
      parse({long1500, "-c", long600, "-h", long1500, "-f", long1500, "-n", fits511, "-e", long1500});
  ASSERT_EQ(p.result, CommandLine::Ready);
  EXPECT_EQ(std::string(p.settings.community), long600.substr(0, 511));
  EXPECT_EQ(std::string(p.settings.host), long1500.substr(0, 1023));
  EXPECT_EQ(std::string(p.settings.source), long1500.substr(0, 1023));
  EXPECT_EQ(std::string(p.settings.destination), long1500.substr(0, 1023));
  EXPECT_EQ(std::string(p.settings.eventNumber), fits511);
  EXPECT_EQ(text(p.settings.eventText), long1500);
}

TEST(CommandLineTest, CopyBoundedStopsAtTheTerminator) {
  // The buffer starts without a terminator, so `EXPECT_STREQ` can only pass if `copyBounded`
  // writes one.
  char buffer[4] = {'x', 'x', 'x', 'x'};
  copyBounded(buffer, sizeof buffer, "ab");
  EXPECT_STREQ(buffer, "ab");
  // With a 4-byte buffer, at most 3 characters fit before the terminator, so "abcdef" becomes
  // "abc".
  copyBounded(buffer, sizeof buffer, "abcdef");
  EXPECT_STREQ(buffer, "abc");
}

TEST(UsageTextTest, NamesTheProgramAsInvokedWithoutTrailingNewline) {
  // The usage text starts with a newline, shows the program name exactly as passed and has no
  // newline at the end.
  EXPECT_EQ(usageText("./bin/alertcast"),
            "\nusage: ./bin/alertcast destination [-f source] [-c community] [-h halcyra-host] "
            "[-d device] [-n event-num] [-e \"event text\"] [-s storage system] [-t severity]");
}

}  // namespace
}  // namespace alertcast
