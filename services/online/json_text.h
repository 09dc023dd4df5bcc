// json_text.h -- a JSON string literal for bodies built by hand (arrays the writer lacks).
#pragma once

#include <string>
#include <string_view>

namespace Corvane::Runtime::Online {

// `text` quoted and escaped; bytes that are not valid UTF-8 become U+FFFD.
std::string JsonQuote(std::string_view text);

}  // namespace Corvane::Runtime::Online
