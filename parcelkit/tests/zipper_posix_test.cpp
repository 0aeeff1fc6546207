// POSIX only: the archives are read back by Python's zipfile and Info-ZIP through the
// shell, and the hostile cases need links, FIFOs, sockets and file-size limits
// (zipper_roundtrip_test.cpp holds what every system checks).
// VNTZipper: archives that independent readers accept, the add rules, append,
// shared copies and the one-file archive beside a source.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <time.h>

#include <cstdlib>
#include <random>
#include <sstream>

#include "ArchiveMaker.h"
#include "suite_test/scoped_time_zone.h"
#include "parcelkit/VNTUnzipper.h"
#include "parcelkit/VNTZipper.h"
#include "platform/fault_injection.h"
#include "platform/file.h"
#include "suite_test/files.h"
#include "suite_test/process.h"

namespace {

using namespace parcelkit_test;

std::string tool(const std::string& name) {
  // When PARCELKIT_TEST_TOOLS is unset, the bare name is left for the shell to find on its PATH.
  const char* tools = std::getenv("PARCELKIT_TEST_TOOLS");
  return tools ? std::string(tools) + "/" + name : name;
}

struct Entry {
  std::string name;
  std::uint64_t size;
  std::string time;  // local time, "YYYY-MM-DD HH:MM:SS"
  // Comparing all three fields lets EXPECT_EQ compare whole entry lists. The operator<< below lets
  // gtest print the entries that differ.
  bool operator==(const Entry& o) const { return name == o.name && size == o.size && time == o.time; }
};

std::ostream& operator<<(std::ostream& out, const Entry& e) {
  return out << e.name << " " << e.size << " " << e.time;
}

// The entries as Python's zipfile reads them (after it checked every CRC).
std::vector<Entry> pythonList(const fs::path& archive) {
  // The listing goes to a file next to the archive, named by appending ".txt", and is deleted
  // after parsing. Each line holds the name, a tab, the size, a tab, then the time.
  const fs::path listing = archive.string() + ".txt";
  // A function that returns a value cannot use ASSERT_*. So when the script fails, the list just
  // comes back short and the caller's comparison reports it.
  EXPECT_EQ(
      run("python3 '" + tool("list_zip.py") + "' '" + archive.string() + "' > '" + listing.string() + "'"),
      0);
  std::vector<Entry> entries;
  std::istringstream in(readFile(listing));
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    Entry e;
    std::string size;
    std::getline(fields, e.name, '\t');
    std::getline(fields, size, '\t');
    std::getline(fields, e.time);
    // std::stoull throws when the size field is not a number, which ends the test with an
    // exception.
    e.size = std::stoull(size);
    entries.push_back(e);
  }
  fs::remove(listing);
  return entries;
}

// The file's modification time as the archive must hold it: local time under
// TZ, seconds rounded down to an even number.
std::string dosLocalTime(std::time_t when) {
  std::tm t;
  // localtime_r follows TZ, which ZipperTest sets through zone_. Clearing bit 0 of the seconds
  // turns 37 into 36 and 59 into 58, the two-second steps an MS-DOS time can hold.
  localtime_r(&when, &t);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                t.tm_hour, t.tm_min, t.tm_sec & ~1);
  return text;
}

void setModified(const fs::path& path, std::time_t when) {
  // The access time and the modification time are both set to when. Flag 0 follows a link to its
  // target.
  struct timespec times[2] = {{when, 0}, {when, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.string().c_str(), times, 0), 0);
}

std::string randomBytes(std::size_t size, unsigned seed) {
  // A fixed seed gives the same bytes on every run. Each char keeps the low 8 bits of a 32-bit
  // draw, so the data barely compresses.
  std::mt19937 rng(seed);
  std::string data(size, '\0');
  for (char& c : data) c = static_cast<char>(rng());
  return data;
}

VNTSmrPtr<VNTValSlist<VNTString>> listOf(const std::vector<VNTString>& paths) {
  VNTSmrPtr<VNTValSlist<VNTString>> list(new VNTValSlist<VNTString>());
  // The list keeps the vector's order, which is the order the zipper adds the files.
  for (const VNTString& p : paths) list->append(p);
  return list;
}

class ZipperTest : public testing::Test {
 protected:
  // Central European time with its daylight rule; the child tools inherit it.
  suite_test::ScopedTimeZone zone_{"CET-1CEST,M3.5.0,M10.5.0/3"};

  // The default time 1781000001 is an odd second, so every source checks the rounding in
  // dosLocalTime.
  fs::path source(const std::string& name, const std::string& data, std::time_t modified = 1781000001) {
    const fs::path path = tmp_ / name;
    writeFile(path, data);
    setModified(path, modified);
    return path;
  }

  suite_test::ScratchFolder tmp_{"parcelkit"};
};

TEST_F(ZipperTest, ArchiveReadsBackInInfoZipPythonAndParcelKit) {
  // A summer (daylight) and a winter time, an odd second, an empty file, data
  // larger than one read block, and a folder path that the entry name drops.
  const std::string text = "package entry text\n";
  const std::string binary = randomBytes(300000, 7);
  std::string repeated;
  for (int i = 0; i < 20000; ++i) repeated += "line " + std::to_string(i % 97) + " of a manifest\n";
  const fs::path a = source("in/deep/report.txt", text, 1783000001);  // 2026-07
  const fs::path b = source("in/data.bin", binary, 1767000000);       // 2025-12
  const fs::path c = source("in/empty", "", 1700000003);
  const fs::path d = source("in/log.lst", repeated, 1600000000);
  const fs::path archive = tmp_ / "bundle.zip";
  {
    // false means the archive is created fresh, not appended to.
    VNTZipper zipper(archive.string().c_str(), false);
    ASSERT_TRUE(zipper.addFilesToZip(
        listOf({a.string().c_str(), b.string().c_str(), c.string().c_str(), d.string().c_str()})));
    // closeZip is called explicitly inside the block, so its result is checked rather than left to
    // the destructor.
    ASSERT_TRUE(zipper.closeZip());
  }
  // unzip -t decompresses every entry and checks its CRC without writing files.
  EXPECT_EQ(run("unzip -tq '" + archive.string() + "' >/dev/null"), 0);
  // The entry names drop the folder parts in/ and in/deep/. The entries keep the order they were
  // added in.
  EXPECT_EQ(pythonList(archive),
            (std::vector<Entry>{{"report.txt", text.size(), dosLocalTime(1783000001)},
                                {"data.bin", binary.size(), dosLocalTime(1767000000)},
                                {"empty", 0, dosLocalTime(1700000003)},
                                {"log.lst", repeated.size(), dosLocalTime(1600000000)}}));

  VNTUnzipper unzipper(archive.string().c_str());
  ASSERT_EQ(unzipper.getFileCount(), 4u);
  UZ_FileInfo info;
  // Index 1 is data.bin and index 3 is log.lst, counting from 0 in add order.
  ASSERT_TRUE(unzipper.getFileInfo(1, info));
  // Method 8 is deflate. A compressed size under 101% of the input shows the random data is not
  // inflated by much.
  EXPECT_EQ(info.compressionMethod, 8u);
  EXPECT_LT(info.compressedSize, binary.size() + binary.size() / 100);
  ASSERT_TRUE(unzipper.getFileInfo(3, info));
  EXPECT_LT(info.compressedSize, repeated.size() / 10);  // deflated, not stored
  ASSERT_TRUE(unzipper.unzipTo((tmp_ / "out").string().c_str(), false));
  EXPECT_EQ(snapshot(tmp_ / "out"),
            (std::map<std::string, std::string>{
                {"report.txt", text}, {"data.bin", binary}, {"empty", ""}, {"log.lst", repeated}}));
}

// The zipper does not reject a repeated entry name, so both x.txt entries stay, with sizes 5 and
// 7.
TEST_F(ZipperTest, SameNameFromTwoFoldersGivesTwoEntries) {
  const fs::path first = source("one/x.txt", "first");
  const fs::path second = source("two/x.txt", "second!");
  const fs::path archive = tmp_ / "twice.zip";
  VNTZipper zipper(archive.string().c_str(), false);
  EXPECT_TRUE(zipper.addFileToZip(first.string().c_str()));
  EXPECT_TRUE(zipper.addFileToZip(second.string().c_str()));
  ASSERT_TRUE(zipper.closeZip());
  const std::vector<Entry> entries = pythonList(archive);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].name, "x.txt");
  EXPECT_EQ(entries[0].size, 5u);
  EXPECT_EQ(entries[1].name, "x.txt");
  EXPECT_EQ(entries[1].size, 7u);
}

TEST_F(ZipperTest, ClosedZipperRefusesAddsAndClosesTrue) {
  const fs::path file = source("f.txt", "data");
  // A default zipper holds no archive. Adding fails, but closing with nothing open returns true
  // however often it is called.
  VNTZipper zipper;
  EXPECT_FALSE(zipper.addFileToZip(file.string().c_str()));
  EXPECT_TRUE(zipper.closeZip());
  EXPECT_FALSE(zipper.openZip("", false));
  EXPECT_FALSE(zipper.openZip(VNTString(), true));
  EXPECT_FALSE(zipper.addFileToZip(file.string().c_str()));
  EXPECT_TRUE(zipper.closeZip());
  EXPECT_TRUE(zipper.closeZip());
  // An archive that cannot be created.
  EXPECT_FALSE(zipper.openZip((tmp_ / "missing" / "a.zip").string().c_str(), false));
  EXPECT_FALSE(zipper.addFileToZip(file.string().c_str()));
}

TEST_F(ZipperTest, AppendCreatesAMissingArchiveAndWritesAfterAnExistingFile) {
  const fs::path file = source("f.txt", "data");
  const fs::path missing = tmp_ / "new.zip";
  {
    VNTZipper zipper(missing.string().c_str(), true);
    EXPECT_TRUE(zipper.addFileToZip(file.string().c_str()));
  }  // the destructor closes
  EXPECT_EQ(pythonList(missing).size(), 1u);

  // A file with leading bytes (as a self-extractor has) keeps them; the new
  // archive's directory holds only the new entries.
  const fs::path prefixed = tmp_ / "prefixed.zip";
  const std::string prefix = "#!stub that runs before the archive\n";
  writeFile(prefixed, prefix);
  {
    VNTZipper zipper(prefixed.string().c_str(), true);
    EXPECT_TRUE(zipper.addFileToZip(file.string().c_str()));
    EXPECT_TRUE(zipper.closeZip());
  }
  EXPECT_EQ(readFile(prefixed).substr(0, prefix.size()), prefix);
  const std::vector<Entry> entries = pythonList(prefixed);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].name, "f.txt");

  // Without append the file is replaced.
  {
    VNTZipper zipper(prefixed.string().c_str(), false);
    EXPECT_TRUE(zipper.closeZip());
  }
  // Without append, the file is replaced outright. An archive with no entries is only its end
  // record, which starts with the signature "PK\x05\x06", so the prefix is gone.
  EXPECT_EQ(readFile(prefixed).substr(0, 4), std::string("PK\x05\x06", 4));
}

TEST_F(ZipperTest, ArchiveHeldWithoutSharingIsNeitherOpenedNorTouched) {
  const fs::path held = tmp_ / "held.zip";
  writeFile(held, "bytes another program owns");
  platform::File other;
  // The file is held with FileShare::none. Both opening modes must fail, and the bytes must stay
  // as they were.
  ASSERT_EQ(other.open(held.string(), platform::FileAccess::readWrite, platform::FileShare::none,
                       platform::FileDisposition::openExisting),
            platform::kErrorSuccess);
  VNTZipper zipper;
  EXPECT_FALSE(zipper.openZip(held.string().c_str(), false));
  EXPECT_FALSE(zipper.openZip(held.string().c_str(), true));
  other.close();
  EXPECT_EQ(readFile(held), "bytes another program owns");
}

struct ListCase {
  const char* label;
  std::vector<const char*>
      paths;  // "*" stands for the good file, "?" for a missing one, null for a null string
  bool result;
  std::size_t entries;
};

class AddFilesTest : public ZipperTest, public testing::WithParamInterface<ListCase> {};

// A failed add leaves the archive open, so closeZip still succeeds and the entries added before
// the failure are kept.
TEST_P(AddFilesTest, WalksTheListAndStopsAtTheFirstFailure) {
  const fs::path good = source("good.txt", "good");
  std::vector<VNTString> paths;
  for (const char* p : GetParam().paths) {
    if (!p) {
      paths.push_back(VNTString());
    } else if (std::string(p) == "*") {
      paths.push_back(good.string().c_str());
    } else if (std::string(p) == "?") {
      paths.push_back((tmp_ / "missing.txt").string().c_str());
    } else {
      paths.push_back(p);
    }
  }
  const fs::path archive = tmp_ / "list.zip";
  VNTZipper zipper(archive.string().c_str(), false);
  EXPECT_EQ(zipper.addFilesToZip(listOf(paths)), GetParam().result);
  ASSERT_TRUE(zipper.closeZip());  // still open after a failure
  EXPECT_EQ(pythonList(archive).size(), GetParam().entries);
}

// Empty and null strings are skipped, not counted as failures. A list with nothing left to add
// still returns false.
const ListCase kLists[] = {
    {"EmptyList", {}, false, 0},
    {"OnlyEmptyAndNullStrings", {"", nullptr, ""}, false, 0},
    {"EmptyStringsSkipped", {"", "*", nullptr, "*"}, true, 2},
    {"StopsAtMissingFile", {"*", "?", "*"}, false, 1},
    {"MissingFirst", {"?", "*"}, false, 0},
};

INSTANTIATE_TEST_SUITE_P(Lists, AddFilesTest, testing::ValuesIn(kLists),
                         [](const testing::TestParamInfo<ListCase>& info) {
                           return std::string(info.param.label);
                         });

TEST_F(ZipperTest, NullListIsRefused) {
  VNTZipper zipper((tmp_ / "null.zip").string().c_str(), false);
  // A null list pointer is refused rather than treated as an empty list.
  EXPECT_FALSE(zipper.addFilesToZip(VNTSmrPtr<VNTValSlist<VNTString>>()));
}

TEST_F(ZipperTest, SourcesThatCannotBeReadAddNothingOrFail) {
  const fs::path archive = tmp_ / "faults.zip";
  const fs::path good = source("good.txt", "good");
  VNTZipper zipper(archive.string().c_str(), false);
  EXPECT_FALSE(zipper.addFileToZip((tmp_ / "missing").string().c_str()));
  EXPECT_FALSE(zipper.addFileToZip(tmp_.path().c_str()));  // a folder
  // Name or extension parts over 255 characters fail before anything is opened.
  EXPECT_FALSE(zipper.addFileToZip((tmp_ / (std::string(300, 'n') + ".txt")).string().c_str()));
  EXPECT_FALSE(zipper.addFileToZip((tmp_ / ("a." + std::string(300, 'e'))).string().c_str()));
  // A file another holder keeps without sharing.
  platform::File other;
  ASSERT_EQ(other.open(good.string(), platform::FileAccess::read, platform::FileShare::none,
                       platform::FileDisposition::openExisting),
            platform::kErrorSuccess);
  EXPECT_FALSE(zipper.addFileToZip(good.string().c_str()));
  other.close();
  // The archive itself, by its path or a link: it would grow without end.
  EXPECT_FALSE(zipper.addFileToZip(archive.string().c_str()));
  fs::create_symlink(archive, tmp_ / "link.zip");
  EXPECT_FALSE(zipper.addFileToZip((tmp_ / "link.zip").string().c_str()));
  // A read that fails after the entry was begun: the add reports it.
  const fs::path unreadable = source("unreadable.txt", "never read");
  {
    platform::ScopedFault fault(platform::FaultOperation::fileRead, 1, platform::kErrorReadFault);
    // The read fails after the entry was begun. The add returns false, but the entry stays in the
    // archive with size 0, as the checks after close show.
    EXPECT_FALSE(zipper.addFileToZip(unreadable.string().c_str()));
  }
  EXPECT_TRUE(zipper.addFileToZip(good.string().c_str()));
  ASSERT_TRUE(zipper.closeZip());
  const std::vector<Entry> entries = pythonList(archive);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].name, "unreadable.txt");
  EXPECT_EQ(entries[0].size, 0u);
  EXPECT_EQ(entries[1].name, "good.txt");
}

// An MS-DOS time holds years 1980 to 2107 (1980 + 127) in two-second steps. So times before the
// range become 1980-01-01 00:00:00, and times after it become the last even second of 2107.
TEST_F(ZipperTest, TimesOutsideTheMsDosRangeAreHeldToItsEnds) {
  const fs::path old = source("old.txt", "1975", 170000000);     // 1975-05
  const fs::path late = source("late.txt", "2110", 4418000000);  // 2110-01
  const fs::path archive = tmp_ / "range.zip";
  VNTZipper zipper(archive.string().c_str(), false);
  ASSERT_TRUE(zipper.addFileToZip(old.string().c_str()));
  ASSERT_TRUE(zipper.addFileToZip(late.string().c_str()));
  ASSERT_TRUE(zipper.closeZip());
  const std::vector<Entry> entries = pythonList(archive);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].time, "1980-01-01 00:00:00");
  EXPECT_EQ(entries[1].time, "2107-12-31 23:59:58");
}

// The copy made by assignment shares the same open archive. Destroying the copy gives up its share
// without closing.
TEST_F(ZipperTest, CopiesShareTheArchiveAndCloseItOnce) {
  const fs::path a = source("a.txt", "a");
  const fs::path b = source("b.txt", "b");
  const fs::path archive = tmp_ / "shared.zip";
  VNTZipper original(archive.string().c_str(), false);
  {
    VNTZipper copy;
    copy = original;
    EXPECT_TRUE(copy.addFileToZip(a.string().c_str()));
  }  // the copy gives up its share; the archive stays open
  EXPECT_TRUE(original.addFileToZip(b.string().c_str()));
  VNTZipper second(original);
  // Closing through any copy finishes the archive for all of them. After that, original refuses
  // adds but still reports a close as true.
  EXPECT_TRUE(second.closeZip());  // finishes the archive for every copy
  EXPECT_FALSE(original.addFileToZip(a.string().c_str()));
  EXPECT_TRUE(original.closeZip());
  const std::vector<Entry> entries = pythonList(archive);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].name, "a.txt");
  EXPECT_EQ(entries[1].name, "b.txt");

  // Assigning over a zipper that holds the last share closes its archive.
  const fs::path other = tmp_ / "other.zip";
  VNTZipper first(other.string().c_str(), false);
  EXPECT_TRUE(first.addFileToZip(a.string().c_str()));
  // The default zipper replaces the last share, which closes other.zip while first still exists,
  // so Python can read it.
  first = VNTZipper();
  EXPECT_EQ(pythonList(other).size(), 1u);
}

TEST_F(ZipperTest, ZipFileAndDeleteOrigReplacesTheSourceByItsArchive) {
  const fs::path log = source("logs/a.log", "log line\n", 1781000001);
  writeFile(tmp_ / "logs/a.log.zip", "an older archive");
  // The archive goes beside the source as the source path plus ".zip", replacing the older file
  // there. The entry is named by the file alone; "log line\n" is 9 bytes.
  EXPECT_TRUE(VNTZipper::zipFileAndDeleteOrig(log.string().c_str()));
  EXPECT_FALSE(fs::exists(log));
  EXPECT_EQ(pythonList(tmp_ / "logs/a.log.zip"),
            (std::vector<Entry>{{"a.log", 9, dosLocalTime(1781000001)}}));
}

TEST_F(ZipperTest, ZipFileAndDeleteOrigKeepsASourceItCannotRead) {
  const fs::path log = source("logs/b.log", "kept");
  writeFile(tmp_ / "logs/b.log.zip", "yesterday's archive");
  writeFile(tmp_ / "none.log.zip", "an archive whose source is gone");
  platform::File other;
  ASSERT_EQ(other.open(log.string(), platform::FileAccess::read, platform::FileShare::none,
                       platform::FileDisposition::openExisting),
            platform::kErrorSuccess);
  // The source is held without sharing, so the call fails. Neither the source nor yesterday's
  // archive is touched.
  EXPECT_FALSE(VNTZipper::zipFileAndDeleteOrig(log.string().c_str()));
  other.close();
  EXPECT_EQ(readFile(log), "kept");
  EXPECT_EQ(readFile(tmp_ / "logs/b.log.zip"), "yesterday's archive");

  EXPECT_FALSE(VNTZipper::zipFileAndDeleteOrig((tmp_ / "logs").string().c_str()));  // a folder
  EXPECT_TRUE(fs::is_directory(tmp_ / "logs"));
  EXPECT_FALSE(fs::exists(tmp_ / "logs.zip"));
  // A missing source fails without overwriting or removing the archive of the same name.
  EXPECT_FALSE(VNTZipper::zipFileAndDeleteOrig((tmp_ / "none.log").string().c_str()));
  EXPECT_EQ(readFile(tmp_ / "none.log.zip"), "an archive whose source is gone");
  // The empty text names no source; ".zip" in the current folder is never made.
  const fs::path before = fs::current_path();
  fs::current_path(tmp_.path());
  EXPECT_FALSE(VNTZipper::zipFileAndDeleteOrig(""));
  EXPECT_FALSE(VNTZipper::zipFileAndDeleteOrig(VNTString()));
  fs::current_path(before);
  EXPECT_FALSE(fs::exists(tmp_ / ".zip"));

  // A read that fails once the archive is begun: the source stays and the
  // incomplete archive is removed.
  const fs::path unreadable = source("unreadable.log", "never read");
  {
    // The first read fails after the archive was begun. The source survives and no .zip is left
    // behind.
    platform::ScopedFault fault(platform::FaultOperation::fileRead, 1, platform::kErrorReadFault);
    EXPECT_FALSE(VNTZipper::zipFileAndDeleteOrig(unreadable.string().c_str()));
  }
  EXPECT_EQ(readFile(unreadable), "never read");
  EXPECT_FALSE(fs::exists(tmp_ / "unreadable.log.zip"));
}

// ---- hostile folders ------------------------------------------------------------

struct PlantedLinkCase {
  const char* label;
  // Runs the call on the source a.log, whose archive name a.log.zip is a link
  // to the victim; returns its result.
  bool (*call)(const fs::path& source);
  // This is the value the call must return. The test then expects the link replaced on true and
  // kept on false.
  bool expected;
};

class PlantedLinkTest : public ZipperTest, public testing::WithParamInterface<PlantedLinkCase> {};

// The victim keeps its bytes in every case, so no call ever writes through the link.
TEST_P(PlantedLinkTest, LinkAtTheArchiveNameIsNeverWrittenThrough) {
  const PlantedLinkCase& c = GetParam();
  writeFile(tmp_ / "victim", "precious");
  const fs::path log = source("a.log", "log line\n");
  fs::create_symlink(tmp_ / "victim", tmp_ / "a.log.zip");
  EXPECT_EQ(c.call(log), c.expected);
  EXPECT_EQ(readFile(tmp_ / "victim"), "precious");
  if (c.expected) {
    // The link was replaced by the archive itself.
    EXPECT_FALSE(fs::is_symlink(tmp_ / "a.log.zip"));
    EXPECT_EQ(pythonList(tmp_ / "a.log.zip").size(), 1u);
  } else {
    EXPECT_TRUE(fs::is_symlink(tmp_ / "a.log.zip"));
    EXPECT_TRUE(fs::exists(log));
  }
}

const PlantedLinkCase kPlantedLinks[] = {
    {"OpenNew",
     [](const fs::path& source) {
       VNTZipper zipper((source.string() + ".zip").c_str(), false);
       // && skips closeZip when the add fails, and the destructor then closes the archive.
       return zipper.addFileToZip(source.string().c_str()) && zipper.closeZip();
     },
     true},
    {"OpenAppend",
     [](const fs::path& source) {
       VNTZipper zipper;
       return zipper.openZip((source.string() + ".zip").c_str(), true);
     },
     false},
    {"ZipFileAndDeleteOrig",
     [](const fs::path& source) { return VNTZipper::zipFileAndDeleteOrig(source.string().c_str()); }, true},
};

INSTANTIATE_TEST_SUITE_P(Calls, PlantedLinkTest, testing::ValuesIn(kPlantedLinks),
                         [](const testing::TestParamInfo<PlantedLinkCase>& i) {
                           return std::string(i.param.label);
                         });

TEST_F(ZipperTest, SourcesThatAreNotOrdinaryFilesAreRefused) {
  const fs::path fifo = tmp_ / "fifo.log";
  ASSERT_EQ(::mkfifo(fifo.string().c_str(), 0600), 0);
  const fs::path socketPath = tmp_ / "socket.log";
  // A bound Unix socket leaves a socket file at socketPath, a source that is neither a file nor a
  // FIFO. snprintf cuts the path down to fit sun_path.
  const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(s, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.string().c_str());
  ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

  const fs::path archive = tmp_ / "special.zip";
  VNTZipper zipper(archive.string().c_str(), false);
  // /dev/zero is a character device with no end. The FIFO and the socket are the other non-regular
  // kinds.
  for (const fs::path& special : {fs::path("/dev/zero"), fifo, socketPath}) {
    EXPECT_FALSE(zipper.addFileToZip(special.string().c_str())) << special;
    EXPECT_FALSE(VNTZipper::zipFileAndDeleteOrig(special.string().c_str())) << special;
  }
  ::close(s);
  EXPECT_TRUE(zipper.closeZip());
  EXPECT_EQ(pythonList(archive).size(), 0u);
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_TRUE(fs::is_socket(socketPath));
  EXPECT_FALSE(fs::exists(fifo.string() + ".zip"));
}

struct FailedReplaceCase {
  const char* label;
  platform::FaultOperation op;
  // nth picks which occurrence of the operation fails, counting from 1.
  std::uint32_t nth;
};

class FailedReplaceTest : public ZipperTest, public testing::WithParamInterface<FailedReplaceCase> {};

TEST_P(FailedReplaceTest, FailedZipFileAndDeleteOrigLeavesYesterdaysArchiveAndTheSource) {
  // 300000 random bytes barely compress, so writing the archive takes several writes. That lets
  // the third write be the one that fails.
  const std::string data = randomBytes(300000, 7);
  const fs::path log = source("logs/a.log", data);
  writeFile(tmp_ / "logs/a.log.zip", "yesterday's archive");
  bool zipped;
  {
    platform::ScopedFault fault(GetParam().op, GetParam().nth, platform::kErrorDiskFull);
    zipped = VNTZipper::zipFileAndDeleteOrig(log.string().c_str());
  }
  EXPECT_FALSE(zipped) << "a failed run was reported as success";
  // The exact folder contents show that no partial or temporary archive is left, and that
  // yesterday's archive is not replaced.
  EXPECT_EQ(snapshot(tmp_ / "logs"),
            (std::map<std::string, std::string>{{"a.log", data}, {"a.log.zip", "yesterday's archive"}}));
}

const FailedReplaceCase kFailedReplaces[] = {
    {"FirstWrite", platform::FaultOperation::fileWrite, 1},
    {"LaterWrite", platform::FaultOperation::fileWrite, 3},
    {"SourceRead", platform::FaultOperation::fileRead, 2},
    {"Rename", platform::FaultOperation::renameFile, 1},
};

INSTANTIATE_TEST_SUITE_P(Faults, FailedReplaceTest, testing::ValuesIn(kFailedReplaces),
                         [](const testing::TestParamInfo<FailedReplaceCase>& i) {
                           return std::string(i.param.label);
                         });

// The system's own file-size limit: the archive cannot grow past 100 KB, so
// writing it fails part-way.
TEST_F(ZipperTest, RealFileSizeLimitLeavesYesterdaysArchiveAndTheSource) {
  // The test needs a child process run under a file-size limit, which not every system can
  // provide.
  if (!suite_test::supportsLimitedChild()) GTEST_SKIP() << "no file-size limit here";
  const std::string data = randomBytes(300000, 7);
  const fs::path log = source("logs/a.log", data);
  writeFile(tmp_ / "logs/a.log.zip", "yesterday's archive");
  // The child returns 1 when the call reports success. The archive of incompressible data must
  // pass the 100000-byte limit, so 0 is expected.
  EXPECT_EQ(suite_test::runLimitedChild(
                100000, [&] { return VNTZipper::zipFileAndDeleteOrig(log.string().c_str()) ? 1 : 0; }),
            0)
      << "a failed run was reported as success";
  EXPECT_EQ(snapshot(tmp_ / "logs"),
            (std::map<std::string, std::string>{{"a.log", data}, {"a.log.zip", "yesterday's archive"}}));
}

// ---- names that travel ---------------------------------------------------------------

struct SourceNameCase {
  const char* label;
  const char* name;
  // added is both the expected result of the add and whether an entry must appear.
  bool added;
};

class SourceNameTest : public ZipperTest, public testing::WithParamInterface<SourceNameCase> {};

TEST_P(SourceNameTest, NameIsStoredSoThatOtherReadersSeeItOrTheSourceIsRefused) {
  const SourceNameCase& c = GetParam();
  const fs::path path = source(c.name, "data");
  const fs::path archive = tmp_ / "names.zip";
  VNTZipper zipper(archive.string().c_str(), false);
  EXPECT_EQ(zipper.addFileToZip(path.string().c_str()), c.added);
  ASSERT_TRUE(zipper.closeZip());
  const std::vector<Entry> entries = pythonList(archive);
  if (!c.added) {
    EXPECT_TRUE(entries.empty());
    return;
  }
  // Python's zipfile decodes a name as UTF-8 only when flag bit 11 says so.
  ASSERT_EQ(entries.size(), 1u);
  // The stored name must read back byte for byte, including the non-ASCII UTF-8 name.
  EXPECT_EQ(entries[0].name, c.name);
  // Info-ZIP writes it out under the same name.
  ASSERT_EQ(run("cd '" + tmp_.path().string() + "' && mkdir x && cd x && unzip -q ../names.zip"), 0);
  EXPECT_EQ(readFile(tmp_ / "x" / c.name), "data");
}

// Names containing a backslash, or with a colon right after the first letter, are refused. A colon
// anywhere else is allowed.
const SourceNameCase kSourceNames[] = {
    {"Ascii", "plain.txt", true},
    {"Utf8", "r\xC3\xA9sum\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC.txt", true},
    {"ColonNotADrive", "ab:c.txt", true},
    {"Backslash", "..\\evil.txt", false},
    {"BackslashInside", "a\\b.txt", false},
    {"DriveLike", "C:evil.txt", false},
};

INSTANTIATE_TEST_SUITE_P(Names, SourceNameTest, testing::ValuesIn(kSourceNames),
                         [](const testing::TestParamInfo<SourceNameCase>& i) {
                           return std::string(i.param.label);
                         });

TEST_F(ZipperTest, MoreThan65535EntriesReadBackInInfoZip) {
  const fs::path one = source("one.txt", "1");
  const fs::path archive = tmp_ / "many.zip";
  VNTZipper zipper(archive.string().c_str(), false);
  // The same file is added 65600 times, which the zipper allows as separate entries. That is more
  // than the 65535 a classic 16-bit end-record count can hold.
  for (int i = 0; i < 65600; ++i) ASSERT_TRUE(zipper.addFileToZip(one.string().c_str())) << i;
  ASSERT_TRUE(zipper.closeZip());
  EXPECT_EQ(run("unzip -tq '" + archive.string() + "' > /dev/null"), 0) << "Info-ZIP refuses the archive";
  VNTUnzipper unzipper(archive.string().c_str());
  // The zipper's own reader must see all 65600 entries, not the count cut to 16 bits.
  EXPECT_EQ(unzipper.getFileCount(), 65600u);
}

}  // namespace
