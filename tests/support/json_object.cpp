#include "json_object.h"

namespace velmorat::test {
namespace {

class Reader {
  public:
    explicit Reader(const std::string& s) : s_(s) {}

    std::optional<JsonObject> object() {
        JsonObject members;
        skip_space();
        if (!take('{')) return refuse("expected '{'");
        skip_space();
        if (take('}')) return finish(std::move(members));
        for (;;) {
            skip_space();
            std::u16string key16;
            if (!string(key16)) return std::nullopt;
            std::string key;
            for (char16_t c : key16) {
                if (c >= 0x80) return refuse("non-ASCII key");
                key += static_cast<char>(c);
            }
            for (const auto& m : members)
                if (m.first == key) return refuse("duplicate key " + key);
            skip_space();
            if (!take(':')) return refuse("expected ':'");
            skip_space();
            JsonValue value;
            if (peek() == '"') {
                value.is_string = true;
                if (!string(value.text)) return std::nullopt;
            } else if (!number(value.number)) {
                return std::nullopt;
            }
            members.emplace_back(key, std::move(value));
            skip_space();
            if (take('}')) return finish(std::move(members));
            if (!take(',')) return refuse("expected ',' or '}'");
        }
    }

    std::string error;

  private:
    std::optional<JsonObject> finish(JsonObject members) {
        skip_space();
        if (at_ != s_.size()) return refuse("bytes after the object");
        return members;
    }

    bool fail(const std::string& why) {
        if (error.empty()) error = why + " at byte " + std::to_string(at_);
        return false;
    }
    std::nullopt_t refuse(const std::string& why) {
        fail(why);
        return std::nullopt;
    }

    int peek() const { return at_ < s_.size() ? static_cast<unsigned char>(s_[at_]) : -1; }
    bool take(char c) {
        if (peek() != static_cast<unsigned char>(c)) return false;
        ++at_;
        return true;
    }
    void skip_space() {
        while (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r') ++at_;
    }

    static int hex_digit(int c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    bool number(std::uint64_t& n) {
        if (peek() == '-') return fail("negative number");
        if (peek() < '0' || peek() > '9') return fail("expected a value");
        if (peek() == '0' && at_ + 1 < s_.size() && s_[at_ + 1] >= '0' && s_[at_ + 1] <= '9')
            return fail("leading zero");
        n = 0;
        while (peek() >= '0' && peek() <= '9') {
            const auto digit = static_cast<std::uint64_t>(peek() - '0');
            if (n > (UINT64_MAX - digit) / 10) return fail("number too large");
            n = n * 10 + digit;
            ++at_;
        }
        if (peek() == '.' || peek() == 'e' || peek() == 'E') return fail("not an integer");
        return true;
    }

    // One UTF-8 character of a string, strictly: no overlong forms, no
    // encoded surrogates, nothing above U+10FFFF.
    bool utf8_char(std::u16string& out) {
        const int b0 = peek();
        std::uint32_t c;
        int extra;
        if (b0 < 0x80) {
            c = static_cast<std::uint32_t>(b0), extra = 0;
        } else if (b0 >= 0xC2 && b0 <= 0xDF) {
            c = b0 & 0x1F, extra = 1;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            c = b0 & 0x0F, extra = 2;
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            c = b0 & 0x07, extra = 3;
        } else {
            return fail("invalid UTF-8 lead byte");
        }
        ++at_;
        for (int i = 0; i < extra; ++i) {
            const int b = peek();
            if (b < 0x80 || b > 0xBF) return fail("invalid UTF-8 continuation");
            c = (c << 6) | (b & 0x3F);
            ++at_;
        }
        if ((extra == 2 && c < 0x800) || (extra == 3 && c < 0x10000)) return fail("overlong UTF-8");
        if (c >= 0xD800 && c <= 0xDFFF) return fail("surrogate in UTF-8");
        if (c > 0x10FFFF) return fail("beyond U+10FFFF");
        if (c >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
        return true;
    }

    bool string(std::u16string& out) {
        if (!take('"')) return fail("expected '\"'");
        for (;;) {
            const int c = peek();
            if (c < 0) return fail("unterminated string");
            if (c == '"') {
                ++at_;
                return true;
            }
            if (c < 0x20) return fail("raw control character");
            if (c != '\\') {
                if (!utf8_char(out)) return false;
                continue;
            }
            ++at_;
            const int e = peek();
            ++at_;
            switch (e) {
                case '"':
                    out += u'"';
                    break;
                case '\\':
                    out += u'\\';
                    break;
                case '/':
                    out += u'/';
                    break;
                case 'b':
                    out += u'\b';
                    break;
                case 'f':
                    out += u'\f';
                    break;
                case 'n':
                    out += u'\n';
                    break;
                case 'r':
                    out += u'\r';
                    break;
                case 't':
                    out += u'\t';
                    break;
                case 'u': {
                    std::uint32_t unit = 0;
                    for (int i = 0; i < 4; ++i) {
                        const int d = hex_digit(peek());
                        if (d < 0) return fail("bad \\u escape");
                        unit = unit * 16 + static_cast<std::uint32_t>(d);
                        ++at_;
                    }
                    out += static_cast<char16_t>(unit);
                    break;
                }
                default:
                    return fail("bad escape");
            }
        }
    }

    const std::string& s_;
    std::size_t at_ = 0;
};

}  // namespace

std::optional<JsonObject> parse_json_object(const std::string& line, std::string* error) {
    Reader r(line);
    auto object = r.object();
    if (error) *error = r.error;
    return object;
}

}  // namespace velmorat::test
