// rich_text.cpp -- the colour tag parser.
#include "engine/render/rich_text.h"

namespace engine {

namespace {

// Scans a text once from left to right and cuts it into runs of one colour, keeping the colours of
// open tags on a stack. The text since the last accepted tag stays pending between `plainStart`
// and `i`; a valid tag or the end of the text hands it to Append with the colour then in force. A
// tag that fails to parse is not cut out, so it stays in the pending text.
constexpr std::string_view kOpen = "<color=";
constexpr std::string_view kClose = "</color>";

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Drops empty text, as between two adjacent tags, and extends the last run when colour and
// `tagged` both match, so neighbouring runs differ in at least one of them.
void Append(std::vector<TextRun>& runs, std::string_view text, Color color, bool tagged) {
    if (text.empty())
        return;
    if (!runs.empty() && runs.back().color == color && runs.back().tagged == tagged) {
        runs.back().text.append(text);
        return;
    }
    runs.push_back({std::string(text), color, tagged});
}

}  // namespace

std::optional<Color> ParseHexColor(std::string_view hex) {
    if (!hex.empty() && hex.front() == '#')
        hex.remove_prefix(1);
    if (hex.size() != 6 && hex.size() != 8)
        return std::nullopt;
    // Alpha starts at 255 and is overwritten only by an eight-digit value: "ff8000" gives 255,
    // 128, 0, 255.
    int bytes[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < hex.size() / 2; ++i) {
        int hi = HexDigit(hex[i * 2]);
        int lo = HexDigit(hex[i * 2 + 1]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        bytes[i] = hi * 16 + lo;
    }
    return Color::FromBytes(
        static_cast<std::uint8_t>(bytes[0]), static_cast<std::uint8_t>(bytes[1]),
        static_cast<std::uint8_t>(bytes[2]), static_cast<std::uint8_t>(bytes[3]));
}

std::vector<TextRun> ParseRichText(std::string_view text, Color baseColor) {
    std::vector<TextRun> runs;
    std::vector<Color> stack;
    std::size_t plainStart = 0;
    std::size_t i = 0;
    auto current = [&] { return stack.empty() ? baseColor : stack.back(); };
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        std::string_view rest = text.substr(i);
        if (rest.substr(0, kOpen.size()) == kOpen) {
            std::size_t end = rest.find('>');
            if (end != std::string_view::npos) {
                std::string_view value = rest.substr(kOpen.size(), end - kOpen.size());
                // The length check keeps a lone quote from counting as both the opening and the
                // closing one.
                if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                    value.back() == value.front()) {
                    value = value.substr(1, value.size() - 2);
                }
                if (auto color = ParseHexColor(value)) {
                    // The pending text must go out before the push, as it still has the outer
                    // colour.
                    Append(runs, text.substr(plainStart, i - plainStart), current(),
                           !stack.empty());
                    stack.push_back(*color);
                    i += end + 1;
                    plainStart = i;
                    continue;
                }
            }
        } else if (rest.substr(0, kClose.size()) == kClose && !stack.empty()) {
            Append(runs, text.substr(plainStart, i - plainStart), current(), true);
            stack.pop_back();
            i += kClose.size();
            plainStart = i;
            continue;
        }
        ++i;
    }
    Append(runs, text.substr(plainStart), current(), !stack.empty());
    return runs;
}

}  // namespace engine
