// suite_test/process.h on Windows: CreateProcessW with pipes for the three streams,
// each drained by a thread of its own so that no pipe fills while another is waited for.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <map>
#include <string>
#include <thread>
#include <vector>

#include "process_win32.h"
#include "suite_test/process.h"
#include "utf16_text.h"

namespace suite_test {

namespace {

// Appends one argument as the C runtime's parser reads it back: in quotes when it holds
// a blank or quote or is empty, with backslashes doubled only before a quote.
void appendArgument(std::wstring& line, const std::wstring& arg) {
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
    line += arg;
    return;
  }
  line += L'"';
  std::size_t backslashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    if (c == L'"') backslashes = backslashes * 2 + 1;
    line.append(backslashes, L'\\');
    backslashes = 0;
    line += c;
  }
  line.append(backslashes * 2, L'\\');
  line += L'"';
}

// Environment names are compared without regard to case on Windows.
struct NameLess {
  bool operator()(const std::wstring& a, const std::wstring& b) const {
    return CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_LESS_THAN;
  }
};

// This process's environment with the options' changes, as CreateProcessW takes it.
std::wstring environmentBlock(const RunOptions& options) {
  std::map<std::wstring, std::wstring, NameLess> variables;
  std::vector<std::wstring> hidden;  // "=C:=C:\..." entries keep their place first
  wchar_t* strings = GetEnvironmentStringsW();
  for (const wchar_t* p = strings; p != nullptr && *p != L'\0'; p += wcslen(p) + 1) {
    const std::wstring entry = p;
    const std::size_t equals = entry.find(L'=', 1);
    if (entry[0] == L'=' || equals == std::wstring::npos) {
      hidden.push_back(entry);
    } else {
      variables[entry.substr(0, equals)] = entry.substr(equals + 1);
    }
  }
  if (strings != nullptr) FreeEnvironmentStringsW(strings);
  for (const auto& name : options.unsetEnvironment) variables.erase(widen(name));
  for (const auto& [name, value] : options.setEnvironment) variables[widen(name)] = widen(value);
  std::wstring block;
  for (const auto& entry : hidden) block += entry + L'\0';
  for (const auto& [name, value] : variables) block += name + L'=' + value + L'\0';
  block += L'\0';
  return block;
}

void closeIfOpen(HANDLE& handle) {
  if (handle != nullptr) CloseHandle(handle);
  handle = nullptr;
}

// A pipe whose parent end is not inherited.
bool makePipe(HANDLE& childEnd, HANDLE& parentEnd, bool childReads) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
  if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return false;
  childEnd = childReads ? readEnd : writeEnd;
  parentEnd = childReads ? writeEnd : readEnd;
  SetHandleInformation(parentEnd, HANDLE_FLAG_INHERIT, 0);
  return true;
}

void drain(HANDLE from, std::string& into) {
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(from, buffer, sizeof buffer, &got, nullptr) && got > 0) into.append(buffer, got);
}

void feed(HANDLE to, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    DWORD wrote = 0;
    if (!WriteFile(to, bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &wrote, nullptr)) break;
    done += wrote;
  }
}

}  // namespace

HANDLE startProcess(const std::vector<std::string>& argv, const RunOptions& options, HANDLE in, HANDLE out,
                    HANDLE err) {
  std::wstring line;
  for (const auto& arg : argv) {
    if (!line.empty()) line += L' ';
    appendArgument(line, widen(arg));
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in;
  startup.hStdOutput = out;
  startup.hStdError = err;
  PROCESS_INFORMATION process{};
  std::wstring environment = environmentBlock(options);
  const std::wstring folder = widen(options.workingDirectory);
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_UNICODE_ENVIRONMENT,
                      environment.data(), folder.empty() ? nullptr : folder.c_str(), &startup, &process)) {
    return nullptr;
  }
  CloseHandle(process.hThread);
  return process.hProcess;
}

RunResult runProgram(const std::vector<std::string>& argv, const RunOptions& options) {
  RunResult result;
  // Windows has no limit on the size of the files a process writes.
  if (argv.empty() || options.fileSizeLimit != 0) return result;
  std::vector<std::string> command = options.wrapper;
  command.insert(command.end(), argv.begin(), argv.end());

  HANDLE childIn = nullptr, parentIn = nullptr, childOut = nullptr, parentOut = nullptr;
  HANDLE childErr = nullptr, parentErr = nullptr;
  const auto closeAll = [&] {
    for (HANDLE* h : {&childIn, &parentIn, &childOut, &parentOut, &childErr, &parentErr}) closeIfOpen(*h);
  };
  if (!makePipe(childIn, parentIn, true) || !makePipe(childOut, parentOut, false) ||
      !makePipe(childErr, parentErr, false)) {
    closeAll();
    return result;
  }

  const HANDLE process = startProcess(command, options, childIn, childOut, childErr);
  // The child holds its own copies now; the parent's must go so reads see the end.
  closeIfOpen(childIn);
  closeIfOpen(childOut);
  closeIfOpen(childErr);
  if (process == nullptr) {
    closeAll();
    return result;
  }
  result.started = true;

  std::thread input([&] {
    feed(parentIn, options.standardInput);
    closeIfOpen(parentIn);
  });
  std::thread error([&] { drain(parentErr, result.standardError); });
  drain(parentOut, result.standardOutput);
  error.join();
  input.join();
  WaitForSingleObject(process, INFINITE);
  DWORD status = 0;
  GetExitCodeProcess(process, &status);
  result.exitStatus = static_cast<int>(status);
  CloseHandle(process);
  closeAll();
  return result;
}

bool supportsLimitedChild() { return false; }

int runLimitedChild(std::uint64_t, const std::function<int()>&) { return -1; }

}  // namespace suite_test
