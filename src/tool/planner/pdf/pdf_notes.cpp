/*
 * Appends an incremental update to a finished PDF by searching its text directly, without a PDF
 * library. Document finds the last trailer and cross-reference table, and from them serves object
 * dictionaries and the page list. Update begins as a copy of the original bytes, appends whole
 * objects while noting where each starts, and ends with a new cross-reference section that points
 * back to the old one. with_notes drives both: new objects take numbers from the old /Size upward,
 * changed ones keep their number, and finish comes last because it writes out the recorded
 * offsets.
 */
#include "tool/planner/pdf/pdf_notes.h"

#include <charconv>
#include <cstdio>
#include <map>
#include <optional>

#include "text/cp437.h"
#include "tool/tool_errors.h"

namespace qv {
namespace {

[[noreturn]] void unreadable() {
    throw Failure{"création du PDF impossible : le PDF de cairo ne se relit pas"};
}

// Skips blanks and line ends, then reads up to the first character that is not a digit, so
// "0000000015 00000 n" gives 15. No number at that place is a Failure.
long number_after(const std::string& pdf, std::size_t at) {
    while (at < pdf.size() && (pdf[at] == ' ' || pdf[at] == '\n' || pdf[at] == '\r')) ++at;
    long value = 0;
    const auto [end, ec] = std::from_chars(pdf.data() + at, pdf.data() + pdf.size(), value);
    if (ec != std::errc() || end == pdf.data() + at) unreadable();
    return value;
}

// The number of the object a key refers to in a dictionary: "/Root 17 0 R".
long reference(const std::string& pdf, std::size_t from, std::size_t to, const char* key) {
    const std::size_t at = pdf.find(key, from);
    // A match past `to` belongs to something after the dictionary being read, so it counts as
    // missing. Passing npos as `to` lifts that limit.
    if (at == std::string::npos || at > to) unreadable();
    return number_after(pdf, at + std::char_traits<char>::length(key));
}

// Keeps a reference to the bytes, not a copy, so the string must outlive it.
struct Document {
    const std::string& pdf;
    std::vector<long> offsets;  // by object number
    long root = 0, info = 0, size = 0, xref = 0;

    explicit Document(const std::string& bytes) : pdf(bytes) {
        // Searched from the end, since the last startxref is the one in force; the trailer wanted
        // is the nearest one before it.
        const std::size_t start = pdf.rfind("startxref");
        const std::size_t trailer = pdf.rfind("trailer", start);
        if (start == std::string::npos || trailer == std::string::npos) unreadable();
        xref = number_after(pdf, start + 9);
        size = reference(pdf, trailer, start, "/Size");
        root = reference(pdf, trailer, start, "/Root");
        info = reference(pdf, trailer, start, "/Info");
        // Needs xref and size, both set above.
        read_xref();
    }

    // One subsection from object 0, as cairo writes it.
    void read_xref() {
        const auto at = static_cast<std::size_t>(xref);
        if (pdf.compare(at, 4, "xref") != 0 || number_after(pdf, at + 4) != 0) unreadable();
        // With "xref\n0 18\n", the first digit is the 0 that opens the subsection and the newline
        // found is the one after 18. `entry` thus rests on the line break just before the first
        // entry.
        std::size_t entry = pdf.find('\n', pdf.find_first_of("0123456789", at + 4));
        const long count = number_after(pdf, pdf.find(' ', at + 5));
        if (count != size || entry == std::string::npos) unreadable();
        // An entry is 20 bytes, its line end included, so each step lands on the line break before
        // the next one, which number_after skips. As the subsection starts at object 0, the index
        // in `offsets` is the object number.
        for (long i = 0; i < count; ++i, entry += 20) offsets.push_back(number_after(pdf, entry));
    }

    // The dictionary of an object, from "<<" to its last ">>".
    std::string dictionary(long object) const {
        // Object 0 heads the free list and has no dictionary; the upper bound keeps the index
        // within `offsets`, which holds `size` entries.
        if (object <= 0 || object >= size) unreadable();
        const auto begin = pdf.find("<<", static_cast<std::size_t>(offsets[object]));
        const auto end = pdf.find("endobj", static_cast<std::size_t>(offsets[object]));
        const auto last = pdf.rfind(">>", end);
        if (begin == std::string::npos || end == std::string::npos || last < begin) unreadable();
        return pdf.substr(begin, last - begin);  // without its closing ">>"
    }

    // The pages in order, from the catalogue's page tree of one level.
    std::vector<long> pages() const {
        const std::string tree =
            dictionary(reference(dictionary(root), 0, std::string::npos, "/Pages"));
        const std::size_t kids = tree.find("/Kids");
        const std::size_t close = tree.find(']', kids);
        if (kids == std::string::npos || close == std::string::npos) unreadable();
        std::vector<long> found;
        // In "/Kids [ 5 0 R 9 0 R ]" this reads 5, jumps to the R to pass over the generation
        // number, then reads 9. The next digit lies beyond the bracket, or is npos, and either
        // ends the loop.
        for (std::size_t at = tree.find_first_of("0123456789", kids); at < close;
             at = tree.find_first_of("0123456789", tree.find('R', at))) {
            found.push_back(number_after(tree, at));
        }
        return found;
    }
};

// UTF-16BE with its byte order mark, in hexadecimal: a PDF text string that
// holds any character.
std::string text_string(const std::string& utf8) {
    std::string out = "<FEFF";
    char buf[8];
    const auto unit = [&](unsigned u) {
        std::snprintf(buf, sizeof buf, "%04X", u);
        out += buf;
    };
    for (std::size_t at = 0; at < utf8.size();) {
        char32_t c = 0;
        const int n = decode_utf8(std::string_view(utf8).substr(at), c);
        at += n > 0 ? static_cast<std::size_t>(n) : 1;
        // A byte that does not decode becomes a question mark and the loop moves on by one byte,
        // so it still reaches the end.
        if (n <= 0) c = U'?';
        if (c < 0x10000) {
            unit(static_cast<unsigned>(c));
        } else {
            // Above U+FFFF a character takes a surrogate pair: U+1F600 less 0x10000 is 0xF600,
            // whose high bits 0x3D give D83D and low ten bits 0x200 give DE00.
            unit(0xD800 + ((static_cast<unsigned>(c) - 0x10000) >> 10));
            unit(0xDC00 + ((static_cast<unsigned>(c) - 0x10000) & 0x3FF));
        }
    }
    return out + ">";
}

std::string annotation(const PdfNote& note, long appearance) {
    char rect[96];
    std::snprintf(rect, sizeof rect, "[%.2f %.2f %.2f %.2f]", note.x0, note.y0, note.x1, note.y1);
    // An appearance of nothing: the note shows on hover, the page stays as drawn.
    return "<< /Type /Annot /Subtype /Text /Name /Comment /Rect " + std::string(rect) +
           " /Contents " + text_string(note.text) + " /AP << /N " + std::to_string(appearance) +
           " 0 R >> >>";
}

struct Update {
    std::string out;
    std::map<long, long> offsets;  // the objects written, by number

    void add(long object, const std::string& body) {
        out += "\n";
        // Taken after the line break, so the offset is that of the object number's first digit. It
        // counts from the start of the file because `out` already holds the original bytes.
        offsets[object] = static_cast<long>(out.size());
        out += std::to_string(object) + " 0 obj\n" + body + "\nendobj";
    }

    void finish(const Document& d, long size) {
        out += "\n";
        const long xref = static_cast<long>(out.size());
        out += "xref\n0 1\n0000000000 65535 f \n";
        char entry[32];
        // Each object gets a subsection of its own, "19 1" for object 19, so the numbers need not
        // follow one another. The offset is padded to ten digits to keep the entry at 20 bytes.
        for (const auto& [object, offset] : offsets) {
            std::snprintf(entry, sizeof entry, "%ld 1\n%010ld 00000 n \n", object, offset);
            out += entry;
        }
        // /Prev leads a reader to the older table for the objects this update leaves alone.
        out += "trailer\n<< /Size " + std::to_string(size) + " /Root " + std::to_string(d.root) +
               " 0 R /Info " + std::to_string(d.info) + " 0 R /Prev " + std::to_string(d.xref) +
               " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    }
};

}  // namespace

std::string with_notes(const std::string& pdf, const std::vector<PdfNote>& notes) {
    const Document d(pdf);
    const std::vector<long> pages = d.pages();
    Update u{pdf, {}};
    // The old /Size is the first free number: with 18, the shared appearance is object 18 and the
    // notes start at 19.
    long next = d.size;
    const long appearance = notes.empty() ? 0 : next++;
    if (appearance)
        u.add(appearance,
              "<< /Type /XObject /Subtype /Form /BBox [0 0 1 1] /Length 0 >>\nstream\n\nendstream");
    std::vector<std::string> annots(pages.size());
    for (const PdfNote& note : notes) {
        if (note.page < 0 || static_cast<std::size_t>(note.page) >= pages.size()) unreadable();
        u.add(next, annotation(note, appearance));
        // The increment comes after the reference is built, so it names the object just added.
        annots[static_cast<std::size_t>(note.page)] += std::to_string(next++) + " 0 R ";
    }
    for (std::size_t i = 0; i < pages.size(); ++i) {
        // A page is written again under its own number, which replaces the earlier one for a
        // reader. Pages without notes are not touched.
        if (!annots[i].empty())
            u.add(pages[i], d.dictionary(pages[i]) + "   /Annots [ " + annots[i] + "]\n>>");
    }
    std::string catalogue = d.dictionary(d.root) + "   /Lang (fr)\n";
    // cairo writes the structure of the tags it is given, not the mark that says so.
    const bool tagged = catalogue.find("/StructTreeRoot") != std::string::npos;
    if (tagged && catalogue.find("/MarkInfo") == std::string::npos)
        catalogue += "   /MarkInfo << /Marked true >>\n";
    u.add(d.root, catalogue + ">>");
    // `next` is now one above the highest number used, which is what /Size must say.
    u.finish(d, next);
    return std::move(u.out);
}

}  // namespace qv
