/*
 * Parses JSON in two passes: DepthCheck first runs over the text and builds nothing, then the same
 * text is parsed into a document. Both Parse overloads share ParseBounded, which tests size, depth
 * and syntax in that order and writes out only when all have passed.
 */
#include "host/BoundedJson.h"

#include <nlohmann/json.hpp>

namespace mm {
namespace {

// A first pass over the text that only counts the nesting and stops at the first level too deep, so that
// no document is built for such a text.
class DepthCheck final : public nlohmann::json_sax<nlohmann::json> {
public:
    bool tooDeep = false;
    std::string syntaxError;

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return Enter(); }
    bool key(string_t&) override { return true; }
    bool end_object() override { return Leave(); }
    bool start_array(std::size_t) override { return Enter(); }
    bool end_array() override { return Leave(); }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override {
        syntaxError = "not valid JSON (at byte " + std::to_string(position) + ")";
        return false;
    }

private:
    bool Enter() {
        // Sixty-four arrays inside each other bring depth_ to 64 and pass; the opening of a 65th
        // makes it 65, and the false returned stops sax_parse there.
        if (++depth_ > BoundedJson::MaxDepth) {
            tooDeep = true;
            return false;
        }
        return true;
    }
    bool Leave() {
        --depth_;
        return true;
    }

    int depth_ = 0;
};

template <class Json>
bool ParseBounded(std::string_view text, Json& out, std::string& error) {
    if (text.size() > BoundedJson::MaxBytes) {
        error = "the text is " + std::to_string(text.size()) + " bytes, more than the " +
                std::to_string(BoundedJson::MaxBytes) + " allowed";
        return false;
    }
    DepthCheck check;
    const bool wellFormed = nlohmann::json::sax_parse(text.begin(), text.end(), &check);
    // Asked before wellFormed, because a stop for depth also makes sax_parse return false and
    // would be reported as bad syntax.
    if (check.tooDeep) {
        error = "nested deeper than " + std::to_string(BoundedJson::MaxDepth) + " levels";
        return false;
    }
    if (!wellFormed) {
        error = check.syntaxError.empty() ? "not valid JSON" : check.syntaxError;
        return false;
    }
    // With exceptions switched off a syntax failure comes back as a discarded value, so the
    // refusal stays a plain false. The result is built in a local and moved at the end, which
    // keeps out unchanged on failure.
    Json parsed = Json::parse(text.begin(), text.end(), nullptr, false);
    if (parsed.is_discarded()) {
        error = "not valid JSON";
        return false;
    }
    out = std::move(parsed);
    return true;
}

}  // namespace

bool BoundedJson::Parse(std::string_view text, nlohmann::json& out, std::string& error) {
    return ParseBounded(text, out, error);
}

bool BoundedJson::Parse(std::string_view text, nlohmann::ordered_json& out, std::string& error) {
    return ParseBounded(text, out, error);
}

}  // namespace mm
