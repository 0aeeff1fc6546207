// A program for the process helpers' tests, the same on every system: it tells what
// it was given.
//   probe_program args A B ...   each argument on a line of its own
//   probe_program env NAME       the variable's value, or "unset"
//   probe_program stdin          the number of bytes on standard input
//   probe_program cwd            the working folder's name (its last element)
//   probe_program exit N TEXT    TEXT on standard error, then exit status N
//   probe_program serve TEXT     TEXT and the variable SUITE_PROBE on standard output, standard
//                                input's byte count on standard error, then runs until stopped
#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>
#endif

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

namespace {

// The arguments in UTF-8: on Windows from the wide command line, since the narrow
// ones arrive in the ANSI code page.
std::vector<std::string> arguments(int argc, char** argv) {
#ifdef _WIN32
  (void)argc;
  (void)argv;
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> args;
  for (int i = 0; i < count; ++i) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<std::size_t>(n > 0 ? n - 1 : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, s.data(), n, nullptr, nullptr);
    args.push_back(s);
  }
  LocalFree(wide);
  return args;
#else
  return std::vector<std::string>(argv, argv + argc);
#endif
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
#endif
  const std::vector<std::string> args = arguments(argc, argv);
  if (args.size() < 2) return 2;
  const std::string& what = args[1];
  if (what == "args") {
    for (std::size_t i = 2; i < args.size(); ++i) std::cout << args[i] << '\n';
  } else if (what == "env" && args.size() == 3) {
    const char* value = std::getenv(args[2].c_str());
    std::cout << (value ? value : "unset") << '\n';
  } else if (what == "stdin") {
    std::size_t count = 0;
    char buffer[4096];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) count += got;
    std::cout << count << '\n';
  } else if (what == "cwd") {
    std::cout << std::filesystem::current_path().filename().string() << '\n';
  } else if (what == "serve" && args.size() == 3) {
    const char* value = std::getenv("SUITE_PROBE");
    std::cout << args[2] << ' ' << (value ? value : "unset") << std::endl;
    std::size_t count = 0;
    while (std::fgetc(stdin) != EOF) ++count;
    std::cerr << count << std::endl;
    for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
  } else if (what == "exit" && args.size() == 4) {
    std::cerr << args[3];
    return std::atoi(args[2].c_str());
  } else {
    return 2;
  }
  return 0;
}
