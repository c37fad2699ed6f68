#include "json_object.h"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>

#include "platform/utf16_to_utf8.h"
#include "platform/utf8_to_utf16.h"

namespace velmorat::test {
namespace {

using Json = nlohmann::json;

// The unit of the four hexadecimal digits at s[at], if they are that.
bool hex_unit(const std::string& s, std::size_t at, std::uint16_t& unit) {
    if (at + 4 > s.size()) return false;
    const auto [end, error] = std::from_chars(s.data() + at, s.data() + at + 4, unit, 16);
    return error == std::errc{} && end == s.data() + at + 4;
}

// The library refuses the \u escape of a lone surrogate, which the JSON
// grammar allows and velmorat writes for the lone halves UTF-7 can make. So
// before parsing, each such escape becomes an escaped backslash and the text
// "uXXXX", and each escape of a backslash two of them: in the parsed strings a
// single backslash then stands for a lone surrogate, a double one for a
// backslash. Everything else is left for the library to judge.
std::string hide_lone_surrogates(const std::string& line) {
    std::string out;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] != '\\' || i + 1 == line.size()) {
            out += line[i++];
            continue;
        }
        std::uint16_t unit = 0, next = 0;
        const bool u_escape = line[i + 1] == 'u' && hex_unit(line, i + 2, unit);
        const std::size_t length = u_escape ? 6 : 2;
        if (line[i + 1] == '\\' || (u_escape && unit == u'\\')) {
            out += R"(\\\\)";
        } else if (u_escape && is_high_surrogate(unit) && line.compare(i + 6, 2, R"(\u)") == 0 &&
                   hex_unit(line, i + 8, next) && is_low_surrogate(next)) {
            out.append(line, i, 12);  // a pair, which the library reads
            i += 6;
        } else if (u_escape && is_surrogate(unit)) {
            out += R"(\\)";
            out.append(line, i + 1, 5);
        } else {
            out.append(line, i, length);  // anything else, for the library to judge
        }
        i += length;
    }
    return out;
}

// A parsed string (UTF-8, lone surrogates hidden as above) as UTF-16.
std::u16string units_of(const std::string& s) {
    std::u16string out;
    std::size_t i = 0;
    while (i < s.size()) {
        const std::size_t mark = std::min(s.find('\\', i), s.size());
        out += utf16_of_utf8<char16_t>(std::string_view(s).substr(i, mark - i));
        i = mark;
        if (i == s.size()) break;
        std::uint16_t unit = 0;
        if (s.compare(i, 2, R"(\u)") == 0 && hex_unit(s, i + 2, unit)) {
            out += static_cast<char16_t>(unit);
            i += 6;
        } else {
            out += u'\\';
            i += s.compare(i, 2, R"(\\)") == 0 ? 2 : 1;
        }
    }
    return out;
}

// Takes the parser's events for one flat object of strings and non-negative
// integers; refuses anything else.
class ObjectReader final : public nlohmann::json_sax<Json> {
  public:
    JsonObject members;
    std::string error;

    bool start_object(std::size_t) override { return depth_++ == 0 || refuse("nested object"); }
    bool end_object() override {
        --depth_;
        return true;
    }
    bool key(string_t& name) override {
        const std::u16string units = units_of(name);
        std::string ascii;
        for (char16_t c : units) {
            if (c >= 0x80) return refuse("non-ASCII key");
            ascii += static_cast<char>(c);
        }
        for (const auto& m : members)
            if (m.first == ascii) return refuse("duplicate key " + ascii);
        members.emplace_back(ascii, JsonValue{});
        return true;
    }
    bool string(string_t& text) override {
        if (!in_member()) return false;
        members.back().second.is_string = true;
        members.back().second.text = units_of(text);
        return true;
    }
    bool number_unsigned(number_unsigned_t n) override {
        if (!in_member()) return false;
        members.back().second.number = n;
        return true;
    }
    bool number_integer(number_integer_t) override { return refuse("negative number"); }
    bool number_float(number_float_t, const string_t&) override {
        return refuse("not an integer (or too large)");
    }
    bool null() override { return refuse("null"); }
    bool boolean(bool) override { return refuse("true or false"); }
    bool binary(binary_t&) override { return refuse("binary value"); }
    bool start_array(std::size_t) override { return refuse("array"); }
    bool end_array() override { return refuse("array"); }
    bool parse_error(std::size_t, const std::string&,
                     const nlohmann::detail::exception& e) override {
        return refuse(e.what());
    }

  private:
    bool refuse(const std::string& why) {
        if (error.empty()) error = why;
        return false;
    }
    bool in_member() { return depth_ == 1 || refuse("a value outside an object"); }

    int depth_ = 0;
};

}  // namespace

std::optional<JsonObject> parse_json_object(const std::string& line, std::string* error) {
    ObjectReader reader;
    // the library's messages count columns in the hidden form
    const bool ok = Json::sax_parse(hide_lone_surrogates(line), &reader);
    if (error) *error = reader.error;
    if (!ok) return std::nullopt;
    return std::move(reader.members);
}

}  // namespace velmorat::test
