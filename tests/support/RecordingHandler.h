#pragma once
// A default handler of the test's own: a desktop entry in $XDG_DATA_HOME/applications made the
// default for some MIME types in $XDG_CONFIG_HOME/mimeapps.list (tests/isolated gives fresh
// folders), whose program appends the one argument it was given to a record file.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// Installs the handler for every type; returns the record file's path (empty when the XDG
// folders are not set).
inline std::string InstallRecordingHandler(const std::vector<std::string>& mimeTypes) {
    namespace fs = std::filesystem;
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    if (!dataHome || !*dataHome || !configHome || !*configHome) return {};
    const fs::path data = dataHome, config = configHome;
    fs::create_directories(data / "applications");
    const std::string record = (data / "opened.txt").string();
    const fs::path script = data / "record-argument";
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << record << "'\n";
    fs::permissions(script, fs::perms::owner_all);
    std::ofstream entry(data / "applications" / "recorder.desktop");
    entry << "[Desktop Entry]\nType=Application\nName=Recorder\nExec=" << script.string() << " %u\nMimeType=";
    for (const std::string& type : mimeTypes) entry << type << ';';
    entry << '\n';
    std::ofstream defaults(config / "mimeapps.list");
    defaults << "[Default Applications]\n";
    for (const std::string& type : mimeTypes) defaults << type << "=recorder.desktop\n";
    return record;
}

// The lines recorded, once `count` have come (or after five seconds).
inline std::string RecordedLines(const std::string& record, std::size_t count) {
    std::string text;
    for (int i = 0; i < 100; ++i) {
        std::ifstream in(record);
        std::stringstream all;
        all << in.rdbuf();
        text = all.str();
        if (static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) >= count) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return text;
}
