// engine_standin.cpp - the engine as the launcher's tests see it: writes
// its command line and working folder, one to a line, to "hl_record.txt"
// beside itself, and ends.
#include <windows.h>

#include <cstdio>
#include <string>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    char own[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, own, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return 1;
    std::string record(own, length);
    record.erase(record.find_last_of('\\') + 1);
    record += "hl_record.txt";
    char folder[MAX_PATH];
    const DWORD folder_length = GetCurrentDirectoryA(MAX_PATH, folder);
    std::FILE *out = std::fopen(record.c_str(), "wb");
    if (!out)
        return 1;
    std::fprintf(out, "command %s\n", GetCommandLineA());
    std::fprintf(out, "folder %.*s\n", static_cast<int>(folder_length < MAX_PATH ? folder_length : 0), folder);
    return std::fclose(out) == 0 ? 0 : 1;
}
