// POSIX only: the library's symbols looked up with dlopen/dlsym (the Windows
// tree reads the DLL's export table in shared_library_win32_test.cpp).
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class SharedLibraryTest : public testing::Test {
 protected:
  void SetUp() override {
    const char* path = std::getenv("PARCELKIT_SO");
    ASSERT_NE(path, nullptr) << "PARCELKIT_SO names the built library";
    handle_ = ::dlopen(path, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle_, nullptr) << ::dlerror();
  }
  void TearDown() override {
    if (handle_) ::dlclose(handle_);
  }
  void* handle_ = nullptr;
};

TEST_F(SharedLibraryTest, ExportsItsInterfaceOnly) {
  for (const char* exported : {
           "_Z11fnParcelKitv",  // fnParcelKit()
           "nParcelKit",
           "_ZN10CParcelKitC1Ev",                                                 // CParcelKit::CParcelKit()
           "_ZN11VNTUnzipper7openZipE9VNTString",                                 // VNTUnzipper::openZip
           "_ZN11VNTUnzipper10searchFileE9VNTStringRS0_Rj",                       // VNTUnzipper::searchFile
           "_ZN18VNTBoundsExceptionC1Ev",                                         // VNTBoundsException()
           "_ZN13VNTSmrPtrImplaSERKS_",                                           // VNTSmrPtrImpl::operator=
           "_ZN9VNTZipper13addFilesToZipE9VNTSmrPtrI11VNTValSlistI9VNTStringEE",  // VNTZipper::addFilesToZip
           "_ZN9VNTZipper20zipFileAndDeleteOrigERK9VNTString",  // VNTZipper::zipFileAndDeleteOrig
           "_ZN19VNTZipUtilityHelper19getPackageFileNamesER9VNTStringS0_Rj",  // getPackageFileNames
           // The one log of the process, shared with the caller's copy.
           "_ZN6VNTLog3logERK9VNTStringS2_N13VantoTraceLog8SeverityENS3_9VerbosityEjj",
       }) {
    EXPECT_NE(::dlsym(handle_, exported), nullptr) << exported;
  }
  for (const char* hidden : {
           "_ZN9VNTString4trimEPKc",  // VNTString::trim
           "_ZN8platform10deleteFileERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE",
           "rtb_si_atomic_increment",
       }) {
    EXPECT_EQ(::dlsym(handle_, hidden), nullptr) << hidden;
  }
}

}  // namespace
