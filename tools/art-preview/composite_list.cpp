// composite_list.cpp -- parser of the composite description file.
#include "tools/art-preview/composite_list.h"

#include <charconv>
#include <sstream>

namespace art_preview {
namespace {

// Succeeds when the whole string is one number: "1.5" passes, while "1.5px", "+3" and " 3" fail,
// because from_chars takes no leading plus or blank and the end check refuses leftovers. `out` may
// already be written when leftovers cause the failure.
bool ParseFloat(const std::string& s, float& out) {
    if (s.empty()) {
        return false;
    }
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// asset[#RRGGBB][@dx,dy][*scale]; the decorations may come in any order.
bool ParseLayer(const std::string& token, CompositeLayer& layer) {
    // For "face#ff8000@4,-8*0.5" the first cut is at '#', leaving "face" as the asset; the loop
    // then reads "ff8000", "4,-8" and "0.5", each value ending at the next mark. A repeated mark
    // overwrites the earlier value.
    size_t cut = token.find_first_of("#@*");
    layer.asset = token.substr(0, cut);
    if (layer.asset.empty()) {
        return false;
    }
    while (cut != std::string::npos) {
        const char kind = token[cut];
        const size_t next = token.find_first_of("#@*", cut + 1);
        const std::string value =
            token.substr(cut + 1, next == std::string::npos ? std::string::npos : next - cut - 1);
        if (kind == '#') {
            if (value.size() != 6) {
                return false;
            }
            uint32_t rgb = 0;
            auto [ptr, ec] = std::from_chars(value.data(), value.data() + 6, rgb, 16);
            // The size check alone would let "ff80zz" through; from_chars stops at the first
            // non-hex character, so the end pointer must be compared too.
            if (ec != std::errc() || ptr != value.data() + 6) {
                return false;
            }
            layer.tint = rgb;
        } else if (kind == '@') {
            const size_t comma = value.find(',');
            if (comma == std::string::npos || !ParseFloat(value.substr(0, comma), layer.offsetX) ||
                !ParseFloat(value.substr(comma + 1), layer.offsetY)) {
                return false;
            }
        } else if (!ParseFloat(value, layer.scale) || layer.scale <= 0.0f) {
            return false;
        }
        cut = next;
    }
    return true;
}

}  // namespace

std::vector<Composite> ParseComposites(const std::string& text, std::vector<std::string>& errors) {
    std::vector<Composite> result;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Counted before blank and comment lines are skipped, so reported numbers match the file.
        ++number;
        const size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') {
            continue;
        }
        const size_t colon = line.find(':');
        // With no colon the head is empty, so name and size stay empty and the line is reported
        // below.
        std::istringstream head(line.substr(0, colon == std::string::npos ? 0 : colon));
        Composite composite;
        std::string size;
        head >> composite.name >> size;
        const size_t x = size.find('x');
        bool ok = colon != std::string::npos && !composite.name.empty() && x != std::string::npos &&
                  ParseFloat(size.substr(0, x), composite.width) &&
                  ParseFloat(size.substr(x + 1), composite.height) && composite.width > 0 &&
                  composite.height > 0;
        if (ok) {
            std::istringstream body(line.substr(colon + 1));
            std::string token;
            while (ok && body >> token) {
                CompositeLayer layer;
                ok = ParseLayer(token, layer);
                // A layer that failed to parse is added as well, which is harmless because the
                // whole composite is then dropped.
                composite.layers.push_back(layer);
            }
            ok = ok && !composite.layers.empty();
        }
        if (!ok) {
            errors.push_back("composites line " + std::to_string(number) +
                             ": expected 'name WxH: asset[#RRGGBB][@dx,dy][*scale] ...'");
            continue;
        }
        result.push_back(std::move(composite));
    }
    return result;
}

}  // namespace art_preview
