// POSIX only: ParcelKit run as root on folders that an ordinary user may
// write (log folders, drop folders, package folders). Every step of that user
// runs as "nobody" through setpriv; the library runs as the test, root.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <map>
#include <set>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "ArchiveMaker.h"
#include "LogCapture.h"
#include "Zip64End.h"
#include "parcelkit/VNTUnzipper.h"
#include "parcelkit/VNTZipUtilityHelper.h"
#include "parcelkit/VNTZipper.h"
#include "platform/fault_injection.h"
#include "suite_test/files.h"
#include "suite_test/process.h"
#include "suite_test/scoped_environment.h"
#include "suite_test/scoped_umask.h"

extern char** environ;

namespace {

using suite_test::ScopedUmask;

using namespace parcelkit_test;

const std::vector<std::string> kAsNobody = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};

// Runs a shell command as the ordinary user; its exit status.
int asNobody(const std::string& command) {
  suite_test::RunOptions options;
  options.wrapper = kAsNobody;
  return suite_test::runProgram({"sh", "-c", command}, options).exitStatus;
}

mode_t modeOf(const fs::path& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

gid_t groupOf(const fs::path& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 ? st.st_gid : static_cast<gid_t>(-1);
}

// Sets the umask for one scope.
// A scratch folder with a folder in it that every user may write (not sticky,
// as many drop and log folders are), and one that only root may enter.
class SharedFolderTest : public testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root: the library runs as root beside an ordinary user";
    if (asNobody("true") != 0) GTEST_SKIP() << "cannot run as an ordinary user here (setpriv)";
    fs::create_directories(shared_);
    fs::permissions(shared_, fs::perms::all);
    fs::create_directories(root_);
    fs::permissions(root_, fs::perms::owner_all);
  }

  std::string q(const fs::path& path) const { return "'" + path.string() + "'"; }

  suite_test::ScratchFolder tmp_{"parcelkit"};
  fs::path shared_ = tmp_ / "shared";
  fs::path root_ = tmp_ / "rootonly";
};

// ---- zipFileAndDeleteOrig ----------------------------------------------------------

struct SourceModeCase {
  const char* label;
  mode_t source;
  gid_t group;
  mode_t archive;
  bool nobodyReads;
};

class ArchiveModeTest : public SharedFolderTest, public testing::WithParamInterface<SourceModeCase> {};

// The archive is never readable by more than its source: same bits within
// 0644, the source's group, whatever the umask.
TEST_P(ArchiveModeTest, ArchiveIsNoWiderThanItsSource) {
  const SourceModeCase& c = GetParam();
  const fs::path log = shared_ / "app.log";
  writeFile(log, "password=hunter2\n");
  ASSERT_EQ(::chown(log.c_str(), 0, c.group), 0);
  ASSERT_EQ(::chmod(log.c_str(), c.source), 0);
  ScopedUmask mask(0);
  ASSERT_TRUE(VNTZipper::zipFileAndDeleteOrig(log.c_str()));
  const fs::path archive = shared_ / "app.log.zip";
  EXPECT_EQ(modeOf(archive), c.archive);
  EXPECT_EQ(groupOf(archive), c.group);
  EXPECT_EQ(asNobody("cat " + q(archive) + " >/dev/null 2>&1") == 0, c.nobodyReads);
  EXPECT_FALSE(fs::exists(log));
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ArchiveModeTest,
    testing::Values(SourceModeCase{"OwnerOnly", 0600, 0, 0600, false},
                    SourceModeCase{"OwnerAndGroup", 0640, 4, 0640, false},
                    SourceModeCase{"WorldWritableSourceGivesNoWritableArchive", 0666, 0, 0644, true},
                    SourceModeCase{"ReadOnlyForAll", 0444, 0, 0444, true}),
    [](const testing::TestParamInfo<SourceModeCase>& info) { return std::string(info.param.label); });

struct PlantedSourceCase {
  const char* label;
  const char* plant;  // run as nobody in the shared folder; $SECRET names root's file
};

class PlantedSourceTest : public SharedFolderTest, public testing::WithParamInterface<PlantedSourceCase> {};

// Whatever the user put at the source's name is refused, checked on what was
// opened: root's file never ends up in an archive the user can read.
TEST_P(PlantedSourceTest, SourceThatIsNotAnOrdinaryFileIsRefused) {
  const fs::path secret = root_ / "shadow";
  writeFile(secret, "root:secret-hash\n");
  ASSERT_EQ(asNobody("cd " + q(shared_) + " && SECRET=" + q(secret) + " && " + GetParam().plant), 0);
  EXPECT_FALSE(VNTZipper::zipFileAndDeleteOrig((shared_ / "app.log").c_str()));
  EXPECT_FALSE(fs::exists(shared_ / "app.log.zip"));
  EXPECT_EQ(readFile(secret), "root:secret-hash\n");
  EXPECT_TRUE(fs::exists(fs::symlink_status(shared_ / "app.log")));
}

INSTANTIATE_TEST_SUITE_P(Plants, PlantedSourceTest,
                         testing::Values(PlantedSourceCase{"LinkToRootsFile", "ln -s \"$SECRET\" app.log"},
                                         PlantedSourceCase{"LinkToADevice", "ln -s /dev/null app.log"},
                                         PlantedSourceCase{"Fifo", "mkfifo app.log"}),
                         [](const testing::TestParamInfo<PlantedSourceCase>& info) {
                           return std::string(info.param.label);
                         });

struct LateWriteCase {
  const char* label;
  bool recreate;  // a new file at the name, else more data in the same file
};

class LateWriteTest : public SharedFolderTest, public testing::WithParamInterface<LateWriteCase> {};

// What is written at the source's name after it was read, just before the
// delete (staged through the platform's hook), is never removed.
TEST_P(LateWriteTest, OnlyWhatWasArchivedIsDeleted) {
  const fs::path log = shared_ / "app.log";
  writeFile(log, "old record\n");
  platform::runBeforeCall(platform::FaultOperation::deleteFile, 1, [&] {
    if (GetParam().recreate) {
      fs::remove(log);
      writeFile(log, "new record\n");
    } else {
      std::ofstream(log, std::ios::app) << "new record\n";
    }
  });
  const bool zipped = VNTZipper::zipFileAndDeleteOrig(log.c_str());
  platform::clearFaults();
  EXPECT_FALSE(zipped) << "a log it did not archive is not reported as archived and deleted";
  ASSERT_TRUE(fs::exists(log));
  EXPECT_EQ(readFile(log), GetParam().recreate ? "new record\n" : "old record\nnew record\n");
  EXPECT_EQ(run("unzip -p " + q(shared_ / "app.log.zip") + " app.log > " + q(tmp_ / "archived")), 0);
  EXPECT_EQ(readFile(tmp_ / "archived"), "old record\n");
  // Nothing was left aside under another name.
  EXPECT_EQ(suite_test::folderEntries(shared_), (std::set<std::string>{"app.log", "app.log.zip"}));
}

INSTANTIATE_TEST_SUITE_P(Writes, LateWriteTest,
                         testing::Values(LateWriteCase{"RecreatedAtTheName", true},
                                         LateWriteCase{"AppendedToTheSameFile", false}),
                         [](const testing::TestParamInfo<LateWriteCase>& info) {
                           return std::string(info.param.label);
                         });

// ---- the log file ----------------------------------------------------------------

struct LogPlantCase {
  const char* label;
  const char* plant;  // run as nobody in the shared folder; $SCRIPT names root's script
};

class LogFileTest : public SharedFolderTest, public testing::WithParamInterface<LogPlantCase> {};

// An entry name chosen by the archive reaches the log: with the log's name
// pointing at a script that root runs, it would be root's command.
TEST_P(LogFileTest, LogIsWrittenOnlyToAnOrdinaryFileAtItsName) {
  const fs::path script = root_ / "cleanup.sh";
  writeFile(script, "#!/bin/sh\nexit 0\n");
  ::chmod(script.c_str(), 0755);
  ::chmod(root_.c_str(), 0755);  // the user may see the script, not change it
  const fs::path log = shared_ / "ndu.log";
  ASSERT_EQ(asNobody("cd " + q(shared_) + " && SCRIPT=" + q(script) + " && " + GetParam().plant), 0);
  // A FIFO's open would wait for a reader: one is there, so it is the
  // refusal, not a block, that keeps the record out.
  struct stat planted;
  ASSERT_EQ(::lstat(log.c_str(), &planted), 0);
  const int reader = S_ISFIFO(planted.st_mode) ? ::open(log.c_str(), O_RDONLY | O_NONBLOCK) : -1;
  makeZip(tmp_ / "evil.zip", "[{\"name\": \"../$(id>x)\", \"data\": \"x\"}]");
  suite_test::ScopedEnvironment logFile("VANTO_LOG_FILE", log.string());
  testing::internal::CaptureStderr();
  EXPECT_FALSE(VNTUnzipper::unzip((tmp_ / "evil.zip").c_str(), (tmp_ / "out").c_str(), false));
  const std::string records = testing::internal::GetCapturedStderr();
  EXPECT_EQ(readFile(script), "#!/bin/sh\nexit 0\n");
  EXPECT_NE(records.find("Refused entry outside the target folder: ../$(id>x)"), std::string::npos) << records;
  if (reader >= 0) {
    char byte;
    EXPECT_LE(::read(reader, &byte, 1), 0);
    ::close(reader);
  }
}

INSTANTIATE_TEST_SUITE_P(Plants, LogFileTest,
                         testing::Values(LogPlantCase{"LinkToRootsScript", "ln -s \"$SCRIPT\" ndu.log"},
                                         LogPlantCase{"Fifo", "mkfifo ndu.log"}),
                         [](const testing::TestParamInfo<LogPlantCase>& info) {
                           return std::string(info.param.label);
                         });

// ---- extraction --------------------------------------------------------------------

struct OutputFolderCase {
  const char* label;
  bool namedByCaller;
};

class OutputFolderLinkTest : public SharedFolderTest, public testing::WithParamInterface<OutputFolderCase> {};

// openZip(".../bundle.ndu") makes ".../bundle" the output folder. Chosen by
// the library, it is refused when another user planted a link there; named
// by the caller, the link is the caller's choice.
TEST_P(OutputFolderLinkTest, LinkAtTheDerivedFolderIsRefused) {
  const fs::path elsewhere = tmp_ / "elsewhere";
  fs::create_directories(elsewhere);
  fs::permissions(elsewhere, fs::perms::all);
  makeZip(shared_ / "bundle.ndu", "[{\"name\": \"setup.sh\", \"data\": \"#!/bin/sh\\n\"}]");
  ASSERT_EQ(asNobody("ln -s " + q(elsewhere) + " " + q(shared_ / "bundle")), 0);
  VNTUnzipper unzipper;
  ASSERT_TRUE(unzipper.openZip((shared_ / "bundle.ndu").c_str()));
  if (GetParam().namedByCaller) {
    ASSERT_TRUE(unzipper.setOutputFolder((shared_ / "bundle").c_str()));
  }
  LogCapture log;
  EXPECT_EQ(unzipper.unzip(false), GetParam().namedByCaller);
  EXPECT_EQ(fs::exists(elsewhere / "setup.sh"), GetParam().namedByCaller);
  EXPECT_EQ(log.detailContains("Refused a link or file where a folder belongs: "), !GetParam().namedByCaller);
}

INSTANTIATE_TEST_SUITE_P(Folders, OutputFolderLinkTest,
                         testing::Values(OutputFolderCase{"DerivedFromTheArchive", false},
                                         OutputFolderCase{"NamedByTheCaller", true}),
                         [](const testing::TestParamInfo<OutputFolderCase>& info) {
                           return std::string(info.param.label);
                         });

// Under umask 000 nothing extracted is writable by others, nothing keeps a
// set-ID or sticky bit, and a Unix entry's execute bit is kept.
TEST_F(SharedFolderTest, ExtractedModesAreBoundedWhateverTheUmask) {
  constexpr unsigned long kFile = 0100000, kFolder = 040000;
  // Python's zipfile marks its entries as made on Unix; the mode is the high
  // half of the external attributes.
  const auto unixEntry = [](const char* name, unsigned long mode, const char* data) {
    return std::string("{\"name\": \"") + name + "\", \"data\": \"" + data + "\", \"attr\": " +
           std::to_string(mode << 16) + "}";
  };
  makeZip(tmp_ / "modes.zip", "[" + unixEntry("docs/", kFolder | 07777, "") + ", " +
                                  unixEntry("docs/readme.txt", kFile | 0666, "x") + ", " +
                                  unixEntry("bin/tool", kFile | 06777, "x") + ", " +
                                  unixEntry("bin/helper", kFile | 0700, "x") + ", " +
                                  "{\"name\": \"plain.txt\", \"data\": \"x\"}]");
  {
    ScopedUmask mask(0);
    ASSERT_TRUE(VNTUnzipper::unzip((tmp_ / "modes.zip").c_str(), (tmp_ / "out" / "new").c_str(), false));
    VNTZipper zipper;
    ASSERT_TRUE(zipper.openZip((tmp_ / "made.zip").c_str(), false));
    ASSERT_TRUE(zipper.addFileToZip((tmp_ / "out" / "new" / "plain.txt").c_str()));
    ASSERT_TRUE(zipper.closeZip());
  }
  const std::map<std::string, mode_t> expected = {
      {"out/new", 0755},      {"out/new/docs", 0755}, {"out/new/docs/readme.txt", 0644},
      {"out/new/bin", 0755},  {"out/new/bin/tool", 0755}, {"out/new/bin/helper", 0755},
      {"out/new/plain.txt", 0644}, {"made.zip", 0644}};
  std::map<std::string, mode_t> seen;
  for (const auto& item : expected) seen[item.first] = modeOf(tmp_ / item.first);
  EXPECT_EQ(seen, expected);
}

// An update replaces an installed file that another user holds a shared lock
// on (any reader may take one): the lock does not stop root.
TEST_F(SharedFolderTest, ReadersLockDoesNotStopAnUpdate) {
  const fs::path out = tmp_ / "installed";
  makeZip(tmp_ / "v1.zip", "[{\"name\": \"agent.conf\", \"data\": \"version 1\"}]");
  makeZip(tmp_ / "v2.zip", "[{\"name\": \"agent.conf\", \"data\": \"version 2\"}]");
  ASSERT_TRUE(VNTUnzipper::unzip((tmp_ / "v1.zip").c_str(), out.c_str(), false));
  const std::string installed = (out / "agent.conf").string();
  // The holder, as nobody: one process (the shell becomes sleep) that keeps
  // the locked descriptor, stopped by its process id at the end.
  std::vector<std::string> argv = kAsNobody;
  for (const char* arg : {"sh", "-c", "exec 9<\"$0\" && flock --shared 9 && exec sleep 600", installed.c_str()})
    argv.push_back(arg);
  std::vector<char*> args;
  for (std::string& a : argv) args.push_back(&a[0]);
  args.push_back(nullptr);
  pid_t holder = 0;
  ASSERT_EQ(::posix_spawnp(&holder, args[0], nullptr, nullptr, args.data(), environ), 0);
  struct Stop {
    pid_t pid;
    ~Stop() {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
  } stop{holder};
  // Held once an exclusive lock can no longer be had (and the holder still runs).
  const int probe = ::open(installed.c_str(), O_RDONLY);
  ASSERT_GE(probe, 0);
  bool held = false;
  while (!held && ::waitpid(holder, nullptr, WNOHANG) == 0) {
    held = ::flock(probe, LOCK_EX | LOCK_NB) != 0;
    if (!held) {
      ::flock(probe, LOCK_UN);
      std::this_thread::yield();
    }
  }
  ::close(probe);
  ASSERT_TRUE(held) << "the ordinary user's lock was never taken";
  LogCapture log;
  EXPECT_TRUE(VNTUnzipper::unzip((tmp_ / "v2.zip").c_str(), out.c_str(), false));
  EXPECT_EQ(readFile(out / "agent.conf"), "version 2");
}

// Two extractions of one archive into one target at once both succeed, and
// every file is whole; repeated, as the old failure came now and then.
TEST_F(SharedFolderTest, TwoExtractionsIntoOneTargetAtOnceBothSucceed) {
  // Many small files: the two runs meet on one name often.
  std::string entries = "[{\"name\": \"a.bin\", \"size\": 70000}";
  for (int i = 0; i < 100; ++i) entries += ", {\"name\": \"sub/f" + std::to_string(i) + "\", \"data\": \"f\"}";
  makeZip(tmp_ / "pkg.zip", entries + "]");
  ASSERT_TRUE(VNTUnzipper::unzip((tmp_ / "pkg.zip").c_str(), (tmp_ / "reference").c_str(), false));
  const auto reference = snapshot(tmp_ / "reference");
  LogCapture log;
  int failedRounds = 0;
  for (int round = 0; round < 20; ++round) {
    const fs::path out = tmp_ / ("out" + std::to_string(round % 2));
    std::atomic<bool> first{false}, second{false};
    std::thread other([&] { second = VNTUnzipper::unzip((tmp_ / "pkg.zip").c_str(), out.c_str(), false); });
    first = VNTUnzipper::unzip((tmp_ / "pkg.zip").c_str(), out.c_str(), false);
    other.join();
    if (!first || !second || snapshot(out) != reference) ++failedRounds;
  }
  EXPECT_EQ(failedRounds, 0);
}

// A run killed as its first file would take its name leaves nothing: the file
// had no name yet (the sweep of temporaries that other systems strand has tests
// of its own). The next run extracts whole.
TEST_F(SharedFolderTest, KilledExtractionLeavesNoDebris) {
  makeZip(tmp_ / "pkg.zip", "[{\"name\": \"a.txt\", \"data\": \"a\"}, {\"name\": \"sub/b.txt\", \"data\": \"b\"}]");
  const fs::path out = tmp_ / "out";
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Killed just as the first file would take its name.
    platform::runBeforeCall(platform::FaultOperation::renameFile, 1, [] { ::raise(SIGKILL); });
    VNTUnzipper::unzip((tmp_ / "pkg.zip").c_str(), out.c_str(), false);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_EQ(snapshot(out).size(), 0u) << "the killed run left its file";
  LogCapture log;
  ASSERT_TRUE(VNTUnzipper::unzip((tmp_ / "pkg.zip").c_str(), out.c_str(), false));
  EXPECT_EQ(snapshot(out), (std::map<std::string, std::string>{
                               {"a.txt", "a"}, {"sub", "<folder>"}, {"sub/b.txt", "b"}}));
}

// A zip64 directory that announces 2^32 + 1 entries but holds 2: the count is
// neither cut to 32 bits nor taken as reached.
TEST_F(SharedFolderTest, EntryCountBeyond32BitsFailsTheExtraction) {
  const fs::path archive = tmp_ / "many.zip";
  makeZip(archive, "[{\"name\": \"a.txt\", \"data\": \"a\"}, {\"name\": \"b.txt\", \"data\": \"b\"}]");
  ASSERT_TRUE(parcelkit::addZip64End(archive.string(), (std::uint64_t{1} << 32) + 1));
  LogCapture log;
  VNTUnzipper unzipper;
  ASSERT_TRUE(unzipper.openZip(archive.c_str()));
  EXPECT_EQ(unzipper.getFileCount(), 0u);
  EXPECT_FALSE(unzipper.unzipTo((tmp_ / "out").c_str(), false));
  EXPECT_FALSE(fs::exists(tmp_ / "out" / "a.txt"));
}

struct ManifestCase {
  const char* label;
  const char* plant;  // run as nobody in the shared folder
};

class EndlessManifestTest : public SharedFolderTest, public testing::WithParamInterface<ManifestCase> {};

// Reading a manifest always ends: anything but an ordinary file does not open.
TEST_P(EndlessManifestTest, ManifestThatIsNotAnOrdinaryFileDoesNotOpen) {
  ASSERT_EQ(asNobody("cd " + q(shared_) + " && " + GetParam().plant), 0);
  const std::string manifest = (shared_ / "a.lst").string();
  VNTString text("untouched");
  unsigned code = 7;
  auto names = VNTZipUtilityHelper::getPackageFileNames(text, manifest.c_str(), code);
  EXPECT_EQ(names->count(), 0u);
  EXPECT_EQ(code, 0x5501u);
  EXPECT_EQ(text.str(), "Failed to open " + manifest);
}

INSTANTIATE_TEST_SUITE_P(Plants, EndlessManifestTest,
                         testing::Values(ManifestCase{"LinkToDevZero", "ln -s /dev/zero a.lst"},
                                         ManifestCase{"Fifo", "mkfifo a.lst"},
                                         ManifestCase{"LinkToAFifo", "mkfifo pipe && ln -s pipe a.lst"}),
                         [](const testing::TestParamInfo<ManifestCase>& info) {
                           return std::string(info.param.label);
                         });

}  // namespace
