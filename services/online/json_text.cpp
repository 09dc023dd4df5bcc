#include "services/online/json_text.h"

#include "engine/json/json_writer.h"

namespace Corvane::Runtime::Online {

std::string JsonQuote(std::string_view text) {
    // The writer's own escaping: {"s":"..."} with the braces and key cut off.
    engine::json::JsonWriter writer;
    writer.SetString("s", text);
    const std::string object = writer.Dump(-1, true);
    const auto start = object.find(':') + 1;
    return object.substr(start, object.size() - start - 1);
}

}  // namespace Corvane::Runtime::Online
