// raster_size.cpp -- reading declared image sizes without decoding.
#include "engine/render/raster_size.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

// Works out an image's pixel size from its header or root tag, without decoding pixels. The PNG
// path reads two big-endian integers; the SVG path finds the root tag, reads its width and height,
// and fills gaps from the view box. ChooseRasterSize then combines the declared size with the
// requested one and gives whole pixels or an error. Sizes stay doubles until they have passed the
// limit, so a huge value is never cast to int. The text helpers return views into the caller's
// text, which must outlive them.
std::uint32_t BigEndian32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

// A leading number of `s` (sign, digits, fraction, exponent); the rest is left in `s`.
std::optional<double> TakeNumber(std::string_view& s) {
    s = Trim(s);
    const char* first = s.data();
    const char* last = s.data() + s.size();
    // from_chars accepts a minus sign but not a plus, so the plus is stepped over here.
    if (first != last && *first == '+')
        ++first;
    double value = 0.0;
    auto [end, ec] = std::from_chars(first, last, value);
    // from_chars also reads "inf" and "nan" as numbers, hence the finite check.
    if (ec != std::errc() || !std::isfinite(value))
        return std::nullopt;
    // Counted from the start of `s`, so a skipped plus sign is removed as well.
    s.remove_prefix(static_cast<std::size_t>(end - s.data()));
    return value;
}

// A length in pixels at 96 per inch; nothing for relative units (%, em, ex) and junk.
std::optional<double> Length(std::string_view text) {
    // "2.54cm" gives 2.54 and leaves "cm", which makes 96 pixels. In "2em" the e has no digits
    // after it, so it is not taken as an exponent and "em" is left to be refused.
    std::optional<double> value = TakeNumber(text);
    if (!value)
        return std::nullopt;
    std::string_view unit = Trim(text);
    struct Unit {
        std::string_view name;
        double pixels;
    };
    static constexpr Unit kUnits[] = {{"", 1.0},    {"px", 1.0},         {"pt", 96.0 / 72.0},
                                      {"pc", 16.0}, {"mm", 96.0 / 25.4}, {"cm", 96.0 / 2.54},
                                      {"in", 96.0}};
    for (const Unit& u : kUnits) {
        if (unit == u.name)
            return *value * u.pixels;
    }
    return std::nullopt;
}

// The value of attribute `name` in the tag text `tag` ("<svg a='1' b="2">").
std::optional<std::string_view> Attribute(std::string_view tag, std::string_view name) {
    // Walks whole name and value pairs instead of searching for the name, so "width" matches
    // neither the end of "stroke-width" nor text inside a quoted value.
    std::size_t i = 0;
    while (i < tag.size()) {
        // Skip to the start of a name.
        while (i < tag.size() && !(std::isalpha(static_cast<unsigned char>(tag[i])) ||
                                   tag[i] == '_' || tag[i] == ':'))
            ++i;
        std::size_t start = i;
        while (i < tag.size() && !IsSpace(tag[i]) && tag[i] != '=' && tag[i] != '>' &&
               tag[i] != '/')
            ++i;
        std::string_view key = tag.substr(start, i - start);
        while (i < tag.size() && IsSpace(tag[i]))
            ++i;
        if (i >= tag.size() || tag[i] != '=')
            continue;
        ++i;
        while (i < tag.size() && IsSpace(tag[i]))
            ++i;
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\''))
            continue;
        char quote = tag[i++];
        std::size_t close = tag.find(quote, i);
        // Without a closing quote, the rest of the tag cannot be split into attributes.
        if (close == std::string_view::npos)
            return std::nullopt;
        std::string_view value = tag.substr(i, close - i);
        i = close + 1;
        if (key == name)
            return value;
    }
    return std::nullopt;
}

// The root element's opening tag: the first "<svg" that is not inside a comment, a
// declaration or a processing instruction.
std::optional<std::string_view> RootTag(std::string_view text) {
    std::size_t i = 0;
    while ((i = text.find('<', i)) != std::string_view::npos) {
        std::string_view rest = text.substr(i);
        if (rest.starts_with("<!--")) {
            // A comment may hold '>' and whole tags, so only its own end mark closes it.
            std::size_t end = text.find("-->", i + 4);
            if (end == std::string_view::npos)
                return std::nullopt;
            i = end + 3;
        } else if (rest.starts_with("<?") || rest.starts_with("<!")) {
            std::size_t end = text.find('>', i + 2);
            if (end == std::string_view::npos)
                return std::nullopt;
            i = end + 1;
        } else {
            std::size_t end = text.find('>', i);
            // The first ordinary element must be the svg one. The character after "<svg" has to
            // end the name, so a longer name with that beginning is refused.
            if (end == std::string_view::npos || !rest.starts_with("<svg") || rest.size() < 5 ||
                !(IsSpace(rest[4]) || rest[4] == '>' || rest[4] == '/'))
                return std::nullopt;
            // Only the attribute text is returned: `<svg width="5">` gives ` width="5"`.
            return text.substr(i + 4, end - i - 4);
        }
    }
    return std::nullopt;
}

// NaN, infinity, zero and negative sizes all fail here, so callers may divide by a usable size.
bool Usable(double v) {
    return std::isfinite(v) && v > 0.0;
}

}  // namespace

std::optional<DeclaredSize> PngDeclaredSize(std::span<const std::uint8_t> bytes) {
    static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // Signature, the IHDR chunk's length and type, then width and height.
    if (bytes.size() < 24 || std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0 ||
        std::memcmp(bytes.data() + 12, "IHDR", 4) != 0)
        return std::nullopt;
    // The 8 signature bytes, 4 of length and 4 of type put the width at offset 16 and the height
    // at 20.
    return DeclaredSize{static_cast<double>(BigEndian32(bytes.data() + 16)),
                        static_cast<double>(BigEndian32(bytes.data() + 20))};
}

std::optional<DeclaredSize> SvgDeclaredSize(std::string_view text) {
    std::optional<std::string_view> tag = RootTag(text);
    if (!tag)
        return std::nullopt;
    DeclaredSize size;
    // A relative length such as "100%" becomes 0, which Usable rejects, so the view box can supply
    // that side.
    if (auto w = Attribute(*tag, "width"))
        size.width = Length(*w).value_or(0.0);
    if (auto h = Attribute(*tag, "height"))
        size.height = Length(*h).value_or(0.0);
    if (Usable(size.width) && Usable(size.height))
        return size;
    // A side without an absolute length takes the view box's.
    if (auto box = Attribute(*tag, "viewBox")) {
        // The box holds min x, min y, width and height, parted by spaces or commas: "0 0 24 16"
        // offers 24 x 16. Fewer than four numbers means no size.
        std::string_view rest = *box;
        double numbers[4] = {};
        for (double& n : numbers) {
            std::optional<double> v = TakeNumber(rest);
            if (!v)
                return std::nullopt;
            n = *v;
            rest = Trim(rest);
            if (!rest.empty() && rest.front() == ',')
                rest.remove_prefix(1);
        }
        if (!Usable(size.width))
            size.width = numbers[2];
        if (!Usable(size.height))
            size.height = numbers[3];
    }
    if (Usable(size.width) && Usable(size.height))
        return size;
    return std::nullopt;
}

RasterSize ChooseRasterSize(const DeclaredSize& declared, int width, int height) {
    RasterSize out;
    if (!Usable(declared.width) || !Usable(declared.height)) {
        out.error = "it declares no size";
        return out;
    }
    double w = width;
    double h = height;
    if (width <= 0 && height <= 0) {
        w = declared.width;
        h = declared.height;
    } else if (width <= 0) {
        // Declared 200 x 100 with only a height of 50 asked for gives a width of 50 * 200 / 100 =
        // 100.
        w = h * declared.width / declared.height;
    } else if (height <= 0) {
        h = w * declared.height / declared.width;
    }
    // Rounding up keeps a partly covered last row or column: 10.2 becomes 11.
    w = std::ceil(w);
    h = std::ceil(h);
    // Written as a negated test so that NaN would be refused too. The caps of 1e15 in the message
    // keep the casts to long long in range.
    if (!(w <= kMaxImageSide && h <= kMaxImageSide)) {
        out.error = "its size " + std::to_string(static_cast<long long>(std::min(w, 1e15))) +
                    " x " + std::to_string(static_cast<long long>(std::min(h, 1e15))) +
                    " px is larger than the largest image (" + std::to_string(kMaxImageSide) +
                    " px a side)";
        return out;
    }
    // An extreme aspect ratio can underflow a side to 0; it still gets one pixel.
    out.width = std::max(1, static_cast<int>(w));
    out.height = std::max(1, static_cast<int>(h));
    return out;
}

}  // namespace engine
