/*
 * Text written to a LocaleStream gathers as UTF-8 in its buffer's `pending`, and `emit` converts
 * it and passes it to the target. `overflow` and `xsputn` call `emit` once enough has gathered,
 * and `sync` empties everything and flushes the target. The two free functions apply the same
 * charset rules to the command's options.
 */
#include "tool/locale_text.h"

#include "tool/verb_table.h"

namespace qv {
namespace {

constexpr std::size_t kChunk = 1 << 14;

// The length of `s` without an unfinished UTF-8 sequence at its end.
std::size_t complete_part(const std::string& s) {
    // Text ending in C3, the first byte of "é", gives needed 2 at back 1, so that byte is held
    // back; with C3 A9 it gives 2 at back 2 and all of it goes.
    for (std::size_t back = 1; back <= 3 && back <= s.size(); ++back) {
        const auto b = static_cast<unsigned char>(s[s.size() - back]);
        if ((b & 0xC0) == 0x80) continue;  // a continuation byte: look further back
        const std::size_t needed = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        return needed > back ? s.size() - back : s.size();
    }
    return s.size();
}

}  // namespace

LocaleStream::LocaleStream(std::ostream& target, const LocaleCharset& set)
    : std::ostream(nullptr), buffer_(target, set) {
    // The base starts without a buffer because `buffer_` is built after it; setting it here also
    // clears the error state this left.
    rdbuf(&buffer_);
    // Standard error shows each message at once, as it did.
    if (target.flags() & std::ios::unitbuf) setf(std::ios::unitbuf);
}

bool LocaleStream::Buffer::emit(bool all) {
    const std::size_t n = all ? pending.size() : complete_part(pending);
    const std::string part = pending.substr(0, n);
    pending.erase(0, n);
    target << (converting ? set.from_utf8(part) : part);
    if (all) target.flush();
    return static_cast<bool>(target);
}

LocaleStream::Buffer::int_type LocaleStream::Buffer::overflow(int_type ch) {
    if (traits_type::eq_int_type(ch, traits_type::eof()))
        return sync() == 0 ? traits_type::not_eof(ch) : traits_type::eof();
    pending += traits_type::to_char_type(ch);
    if (pending.size() >= kChunk && !emit(false)) return traits_type::eof();
    return ch;
}

std::streamsize LocaleStream::Buffer::xsputn(const char* s, std::streamsize n) {
    pending.append(s, static_cast<std::size_t>(n));
    if (pending.size() >= kChunk && !emit(false)) return 0;
    return n;
}

int LocaleStream::Buffer::sync() {
    return emit(true) ? 0 : -1;
}

void texts_from_locale(ToolOptions& o, const LocaleCharset& set) {
    // A file or a folder keeps its bytes.
    if (verb_named(o.verb)->word_operands)
        for (std::string& operand : o.operands) operand = set.to_utf8(operand);
    if (o.text_words) *o.text_words = set.to_utf8(*o.text_words);
}

// The verb must be in the table, since the lookup is dereferenced unchecked.
bool writes_utf8_output(const ToolOptions& o) {
    const VerbEntry& verb = *verb_named(o.verb);
    return o.output_format == OutputFormat::json || (verb.writes_utf8 && verb.writes_utf8(o));
}

}  // namespace qv
