// shell_open.cpp - "open" through the shell, programs through CreateProcess.
#include "os/shell_open.h"

#include <windows.h>
#include <shellapi.h>

namespace os {

namespace {
// ShellExecute answers a value above 32 when it succeeded.
constexpr INT_PTR shell_success_above = 32;

const char *or_null(const std::string &text) { return text.empty() ? nullptr : text.c_str(); }
} // namespace

bool shell_open(const std::string &file, const std::string &parameters, const std::string &directory) {
    if (file.empty())
        return false;
    HINSTANCE result =
        ShellExecuteA(nullptr, "open", file.c_str(), or_null(parameters), or_null(directory), SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(result) > shell_success_above;
}

// The program is named to CreateProcess itself, so nothing is searched for
// and a file that is no program fails instead of reaching a document
// handler. Its command line starts with its own path, quoted (a Windows path
// holds no quotes), as programs expect.
bool run_program(const std::string &file, const std::string &parameters, const std::string &directory) {
    if (file.empty())
        return false;
    std::string command_line = "\"" + file + "\"";
    if (!parameters.empty())
        command_line += " " + parameters;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(file.c_str(), command_line.data(), nullptr, nullptr, FALSE, 0, nullptr, or_null(directory),
                        &startup, &process))
        return false;
    // Never waited for: the handles are only closed.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

} // namespace os
