// A strict reader of the JSON objects velmorat writes in "j" mode: one object
// whose values are strings or non-negative integers, and nothing else. The
// JSON itself is judged by nlohmann/json.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velmorat::test {

struct JsonValue {
    bool is_string = false;
    std::u16string text;       // a string, as UTF-16 units (a lone surrogate stays one)
    std::uint64_t number = 0;  // an integer
};

// Members in the order they appear.
using JsonObject = std::vector<std::pair<std::string, JsonValue>>;

// The object on `line`, or nothing, with the reason in `error`, when the line
// is not exactly one such object by the JSON grammar: bad escapes, raw
// control characters, invalid UTF-8, leading zeros, duplicate keys, trailing
// bytes and the like are all refused.
std::optional<JsonObject> parse_json_object(const std::string& line, std::string* error = nullptr);

}  // namespace velmorat::test
