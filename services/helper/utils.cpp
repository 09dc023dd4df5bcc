// utils.cpp -- number lists from loosely written designer and remote texts.
#include "services/helper/utils.h"

#include <charconv>
#include <cmath>
#include <string>

namespace Corvane::Helper::Utils {
namespace {

// Reads number lists by throwing away every character but digits, points and commas, then
// converting the pieces between commas. Both public converters share ConvertList and differ in the
// number type; one bad piece discards the whole list.
bool IsListCharacter(char c) {
    return (c >= '0' && c <= '9') || c == '.' || c == ',';
}

// Starts with one piece, so an empty text gives one empty piece and the conversion fails. Dropped
// characters do not separate: "1 2" becomes "12" and "1e5" becomes "15".
std::vector<std::string> CleanAndSplit(std::string_view value) {
    std::vector<std::string> pieces(1);
    for (const char c : value) {
        if (!IsListCharacter(c)) {
            continue;
        }
        if (c == ',') {
            pieces.emplace_back();
        } else {
            pieces.back() += c;
        }
    }
    return pieces;
}

template <class T>
std::optional<std::vector<T>> ConvertList(std::string_view value) {
    std::vector<T> out;
    for (const std::string& piece : CleanAndSplit(value)) {
        if (piece.empty()) {
            return std::nullopt;
        }
        T number{};
        const char* end = piece.data() + piece.size();
        const auto result = std::from_chars(piece.data(), end, number);
        // The whole piece must be used up: "1.5.2" stops after "1.5" and fails, as does an integer
        // beyond 32 bits.
        if (result.ec != std::errc() || result.ptr != end) {
            return std::nullopt;
        }
        if constexpr (std::is_floating_point_v<T>) {
            if (!std::isfinite(number)) {
                return std::nullopt;
            }
        }
        out.push_back(number);
    }
    return out;
}

}  // namespace

bool IsStringValid(std::optional<std::string_view> value) {
    return value.has_value() && !value->empty() && *value != " ";
}

std::optional<std::vector<float>> ConvertStringToFloatList(std::string_view value) {
    return ConvertList<float>(value);
}

std::optional<std::vector<std::int32_t>> ConvertStringToIntList(std::string_view value) {
    return ConvertList<std::int32_t>(value);
}

}  // namespace Corvane::Helper::Utils
