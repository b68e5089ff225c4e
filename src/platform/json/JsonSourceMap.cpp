#include "platform/json/JsonSourceMap.h"

#include <utility>

#include "platform/json/Json.h"

namespace rl {

const JsonSpan* JsonSpan::find(std::string_view key) const {
    for (const auto& [name, value] : members)
        if (name == key) return &value;
    return nullptr;
}

namespace {

class Scanner {
public:
    Scanner(std::string_view text, size_t start) : text_(text), pos_(start) {}

    bool document(JsonSpan& out) {
        skipSpace();
        if (!value(out, 0)) return false;
        skipSpace();
        return pos_ == text_.size() || fail("text after the value");
    }
    const std::string& error() const { return error_; }

private:
    bool fail(const std::string& why) {
        if (error_.empty()) error_ = "byte " + std::to_string(pos_) + ": " + why;
        return false;
    }
    void skipSpace() {
        while (pos_ < text_.size() &&
               (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' || text_[pos_] == '\r'))
            ++pos_;
    }
    bool consume(char c) {
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    bool value(JsonSpan& out, int depth) {
        // A level more than the reader allows, so whatever it reads is mapped.
        if (depth > Json::maxParseDepth + 1) return fail("nested too deeply");
        if (pos_ >= text_.size()) return fail("a value is missing");
        out.begin = pos_;
        bool ok = false;
        switch (text_[pos_]) {
            case '{':
                ok = object(out, depth);
                break;
            case '[':
                ok = array(out, depth);
                break;
            case '"':
                out.kind = JsonSpan::Kind::String;
                ok = string(out.text);
                break;
            case 't':
            case 'f':
            case 'n':
                ok = literal(out);
                break;
            default:
                ok = number(out);
                break;
        }
        out.end = pos_;
        return ok;
    }

    bool object(JsonSpan& out, int depth) {
        out.kind = JsonSpan::Kind::Object;
        ++pos_;
        skipSpace();
        if (consume('}')) return true;
        for (;;) {
            skipSpace();
            std::string key;
            if (pos_ >= text_.size() || text_[pos_] != '"') return fail("a key is missing");
            if (!string(key)) return false;
            skipSpace();
            if (!consume(':')) return fail("':' is missing");
            skipSpace();
            JsonSpan member;
            if (!value(member, depth + 1)) return false;
            out.members.push_back({std::move(key), std::move(member)});
            skipSpace();
            if (consume('}')) return true;
            if (!consume(',')) return fail("',' or '}' is missing");
        }
    }

    bool array(JsonSpan& out, int depth) {
        out.kind = JsonSpan::Kind::Array;
        ++pos_;
        skipSpace();
        if (consume(']')) return true;
        for (;;) {
            skipSpace();
            JsonSpan item;
            if (!value(item, depth + 1)) return false;
            out.items.push_back(std::move(item));
            skipSpace();
            if (consume(']')) return true;
            if (!consume(',')) return fail("',' or ']' is missing");
        }
    }

    // Escapes other than \uXXXX are decoded; a \u escape is kept as written (names never need one).
    bool string(std::string& out) {
        ++pos_;
        while (pos_ < text_.size()) {
            const char c = text_[pos_++];
            if (c == '"') return true;
            if (static_cast<unsigned char>(c) < 0x20) return fail("a control character in a text");
            if (c != '\\') {
                out += c;
                continue;
            }
            if (pos_ >= text_.size()) break;
            const char e = text_[pos_++];
            switch (e) {
                case 'n':
                    out += '\n';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'u':
                    out += "\\u";
                    break;
                default:
                    out += e;
                    break;
            }
        }
        return fail("a text is not closed");
    }

    bool literal(JsonSpan& out) {
        for (std::string_view word : {"true", "false", "null"}) {
            if (text_.substr(pos_, word.size()) == word) {
                out.kind = word == "null" ? JsonSpan::Kind::Null : JsonSpan::Kind::Bool;
                out.text = word;
                pos_ += word.size();
                return true;
            }
        }
        return fail("an unknown word");
    }

    bool number(JsonSpan& out) {
        const size_t start = pos_;
        auto digits = [&] {
            const size_t from = pos_;
            while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9')
                ++pos_;
            return pos_ > from;
        };
        consume('-');
        if (!digits()) return fail("not a value");
        if (consume('.') && !digits()) return fail("a number has no digits after '.'");
        if (consume('e') || consume('E')) {
            if (!consume('+')) consume('-');
            if (!digits()) return fail("a number has no exponent digits");
        }
        out.kind = JsonSpan::Kind::Number;
        out.text = std::string(text_.substr(start, pos_ - start));
        return true;
    }

    std::string_view text_;
    size_t pos_ = 0;
    std::string error_;
};

}  // namespace

std::optional<JsonSpan> JsonSourceMap::parse(std::string_view text, std::string* error) {
    // A byte order mark is skipped, as Json::parse does; offsets still count from the start of the whole text.
    Scanner scanner(text, text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0);
    JsonSpan root;
    if (!scanner.document(root)) {
        if (error) *error = scanner.error();
        return std::nullopt;
    }
    return root;
}

}  // namespace rl
