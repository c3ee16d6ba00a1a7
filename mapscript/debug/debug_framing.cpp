// debug_framing.cpp - the protocol's "Content-Length" framing, read
// incrementally and bounded, and the first check of every request.
#include "debug/debug_framing.h"

#include <utility>

namespace mapscript::debug {

namespace {

constexpr std::string_view header_end = "\r\n\r\n";
constexpr std::string_view line_end = "\r\n";
constexpr std::string_view length_name = "Content-Length";

// Compares ASCII letters without regard to case, so "content-length" and "CONTENT-LENGTH" both
// match. The folding is written out by hand and does not depend on the process's locale.
bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

// The result is a view into the caller's text and lives no longer than that. Text made of blanks
// alone comes back empty, which parse_length() reports as not_a_number.
std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// A plain decimal count: digits only. A value past `limit` stops the count
// there, before it could overflow.
enum class Length { ok, not_a_number, too_large };

// `value` counts only with Length::ok; the other results leave a partial number in it. Signs,
// inner blanks and a missing number are refused, while leading zeros pass: "007" is 7.
Length parse_length(std::string_view text, std::size_t limit, std::size_t &value) {
    if (text.empty())
        return Length::not_a_number;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return Length::not_a_number;
        value = value * 10 + static_cast<std::size_t>(c - '0');
        // Checked after each digit, so `value` is at most `limit` before the next multiplication.
        // With the default limit of 1048576 the largest intermediate is 10485769, and "1048577" is
        // refused at its last digit.
        if (value > limit)
            return Length::too_large;
    }
    return Length::ok;
}

// Deepest nesting of arrays and objects, brackets inside strings skipped.
// Stops counting once past the bound.
int nesting_depth(std::string_view text) {
    // One pass over the raw bytes without recursion. The text {"a":[1,"[["]} gives 2, since the
    // brackets in the string do not count.
    int depth = 0, deepest = 0;
    bool in_string = false, escaped = false;
    for (char c : text) {
        if (in_string) {
            // A backslash covers exactly one following character. After two backslashes the flag
            // is clear again, so a quote that follows them does end the string.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                in_string = false;
            continue;
        }
        if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest)
                deepest = depth;
            // With the bound at 64 this returns 65 at the first bracket too deep, and the caller
            // tests only for a value above the bound.
            if (deepest > max_body_nesting)
                return deepest;
        } else if (c == ']' || c == '}') {
            // A closing bracket too many takes the count below zero. That does no harm: such text
            // is not JSON and the parser refuses it.
            --depth;
        }
    }
    return deepest;
}

nlohmann::json error_for(const nlohmann::json &seq, const std::string &command, std::string message) {
    nlohmann::json response = nlohmann::json::object();
    response["type"] = "response";
    // A null or any other non-integer seq becomes 0, so callers can pass whatever the body held.
    response["request_seq"] = seq.is_number_integer() ? seq : nlohmann::json(0);
    response["success"] = false;
    response["command"] = command;
    response["message"] = std::move(message);
    return response;
}

bool check_request(std::string_view body, nlohmann::json &request, nlohmann::json &error_response) {
    static const nlohmann::json no_seq;
    // Measured on the raw text before parsing, so a value nested too deep is never built.
    if (nesting_depth(body) > max_body_nesting) {
        error_response = error_for(no_seq, "", "message nested deeper than " + std::to_string(max_body_nesting) +
                                                   " levels");
        return false;
    }
    // The null callback and the false turn the parser's exceptions off: malformed text yields a
    // discarded value, tested next.
    nlohmann::json value = nlohmann::json::parse(body.begin(), body.end(), nullptr, false);
    if (value.is_discarded()) {
        error_response = error_for(no_seq, "", "message body is not JSON");
        return false;
    }
    if (!value.is_object()) {
        error_response = error_for(no_seq, "", "message body is not a JSON object");
        return false;
    }
    // seq and command are looked up before anything is checked, so that each refusal below can
    // name whichever of them the body holds.
    auto seq = value.find("seq");
    const nlohmann::json &seq_value = seq != value.end() ? *seq : no_seq;
    auto command = value.find("command");
    std::string command_name = command != value.end() && command->is_string() ? command->get<std::string>() : "";
    auto type = value.find("type");
    if (type == value.end() || !type->is_string() || *type != "request") {
        error_response = error_for(seq_value, command_name, "message is not a request");
        return false;
    }
    if (!seq_value.is_number_integer()) {
        error_response = error_for(seq_value, command_name, "request has no integer seq");
        return false;
    }
    if (command == value.end() || !command->is_string()) {
        error_response = error_for(seq_value, command_name, "request has no command");
        return false;
    }
    // Moved last, because seq_value and the iterators point into `value`. On every refusal above,
    // `request` stays as the caller passed it.
    request = std::move(value);
    return true;
}

} // namespace

void FrameReader::feed(const char *data, std::size_t size) {
    if (error_.empty())
        buffer_.append(data, size);
}

// Every break of the stream ends here. A non-empty error_ is the broken state itself, which feed()
// and next() test, so `why` must never be empty. The held bytes are dropped because nothing will
// read them any more.
FrameReader::Next FrameReader::fail(std::string why) {
    error_ = std::move(why);
    buffer_.clear();
    buffer_.shrink_to_fit();
    return Next::broken;
}

FrameReader::Next FrameReader::next(std::string &body) {
    if (!error_.empty())
        return Next::broken;
    // A whole header block has at least its four closing bytes, so 0 can stand for "not read yet".
    // While a body is still arriving, later calls skip the header and only compare sizes.
    if (header_size_ == 0) {
        Next header = read_header();
        if (header != Next::body)
            return header;
    }
    // The subtraction cannot wrap: the header was found inside the buffer, and nothing is removed
    // from it until the body is whole.
    if (buffer_.size() - header_size_ < body_size_)
        return Next::more;
    body.assign(buffer_, header_size_, body_size_);
    // Bytes past the body belong to the next message and stay. With "Content-Length: 2" the header
    // block is 21 bytes, so of 30 buffered bytes 23 go and 7 remain for the next call.
    buffer_.erase(0, header_size_ + body_size_);
    header_size_ = 0;
    header_scanned_ = 0;
    body_size_ = 0;
    return Next::body;
}

// Reads the header block once it is whole: body when a length is known.
FrameReader::Next FrameReader::read_header() {
    // The empty line may straddle the last search's end: look again from
    // three bytes before it.
    std::size_t from = header_scanned_ >= header_end.size() - 1 ? header_scanned_ - (header_end.size() - 1) : 0;
    std::size_t end = buffer_.find(header_end, from);
    // The closing four bytes count towards the bound, so the last position accepted is 1020. An
    // end found beyond it means the buffer is past the bound too, and the test below breaks the
    // stream.
    if (end == std::string::npos || end + header_end.size() > max_header_bytes) {
        if (buffer_.size() >= max_header_bytes)
            return fail("message header longer than " + std::to_string(max_header_bytes) + " bytes");
        header_scanned_ = buffer_.size();
        return Next::more;
    }
    // Keeping the last line's "\r\n" in the block means each search for a line end below finds
    // one, so `cut` is never npos.
    std::string_view block(buffer_.data(), end + line_end.size()); // every line with its "\r\n"
    bool have_length = false;
    std::size_t length = 0;
    while (!block.empty()) {
        std::size_t cut = block.find(line_end);
        std::string_view line = block.substr(0, cut);
        block.remove_prefix(cut + line_end.size());
        if (line.empty())
            continue; // a stray empty line before the headers
        std::size_t colon = line.find(':');
        if (colon == std::string_view::npos)
            return fail("message header line without a colon");
        if (!same_name(trim(line.substr(0, colon)), length_name))
            continue;
        std::size_t value = 0;
        Length parsed = parse_length(trim(line.substr(colon + 1)), body_limit_, value);
        if (parsed == Length::not_a_number)
            return fail("Content-Length is not a number");
        if (parsed == Length::too_large)
            return fail("message body longer than " + std::to_string(body_limit_) + " bytes");
        // The same length stated twice is accepted; 5 followed by 6 is not, since the body's end
        // would be ambiguous.
        if (have_length && value != length)
            return fail("two different Content-Length headers");
        have_length = true;
        length = value;
    }
    if (!have_length)
        return fail("message header without Content-Length");
    header_size_ = end + header_end.size();
    body_size_ = length;
    return Next::body;
}

bool read_request(std::string_view body, nlohmann::json &request, nlohmann::json &error_response) {
    try {
        return check_request(body, request, error_response);
    } catch (const std::exception &) {
        // Out of memory while parsing a body within the bound; the answer
        // itself is small.
        error_response = error_for(nlohmann::json(), "", "message could not be read");
        return false;
    }
}

std::string frame_message(const nlohmann::json &message) {
    std::string body = message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // The length counts bytes of the finished UTF-8 text, not characters, so it has to be taken
    // after dump() has replaced invalid bytes.
    std::string framed = std::string(length_name) + ": " + std::to_string(body.size()) + "\r\n\r\n";
    framed += body;
    return framed;
}

} // namespace mapscript::debug
