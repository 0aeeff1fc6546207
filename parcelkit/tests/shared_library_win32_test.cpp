// Windows only: the DLL's export table as a caller's GetProcAddress sees it.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <gtest/gtest.h>

namespace {

TEST(SharedLibraryTest, ExportsItsInterfaceOnly) {
  // Loaded already, beside the program, as Windows finds a program's DLLs.
  const HMODULE library = GetModuleHandleW(L"ParcelKit.dll");
  ASSERT_NE(library, nullptr);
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
           "_ZNK9VNTSmrPtrI11VNTValSlistI9VNTStringEEptEv",                   // the name list's operator->
           // The one log of the process, which callers import.
           "_ZN6VNTLog3logERK9VNTStringS2_N13VantoTraceLog8SeverityENS3_9VerbosityEjj",
       }) {
    EXPECT_NE(GetProcAddress(library, exported), nullptr) << exported;
  }
  for (const char* hidden : {
           "_ZN9VNTString4trimEPKc",  // VNTString::trim
           "rtb_si_atomic_increment",
           "unzOpen2_64",
           "deflate",
       }) {
    EXPECT_EQ(GetProcAddress(library, hidden), nullptr) << hidden;
  }
}

}  // namespace
