#pragma once
// The text of an INI file as lines, edited without losing any line it does not understand.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class IniText {
public:
    explicit IniText(std::string_view text = {});

    // The value of the first matching entry (names compare ignoring ASCII case).
    std::optional<std::string> Get(std::string_view section, std::string_view entry) const;
    // Replaces the first matching entry, or adds it at the end of its section (the section at the
    // end of the file when it is new). Returns false when the stored value was already that.
    bool Set(std::string_view section, std::string_view entry, std::string_view value);
    // Returns false when there was no such entry.
    bool Remove(std::string_view section, std::string_view entry);

    std::string ToString() const;

    // Values are stored on one line: backslash, newline and carriage return are escaped.
    static std::string Escape(std::string_view value);
    static std::string Unescape(std::string_view stored);

private:
    struct Line {
        std::string raw;            // the line as read or written, without its newline
        std::string section;        // the section the line belongs to
        std::optional<std::string> key;   // set for entry lines
        std::string value;          // unescaped value of an entry line
        bool isHeader = false;
    };
    std::vector<Line> m_lines;
    bool m_finalNewline = true;

    int Find(std::string_view section, std::string_view entry) const;
};

}  // namespace platform
