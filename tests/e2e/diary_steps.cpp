/*
 * Plays a user at the event list through a pseudo-terminal, then looks at the bytes left on disk.
 * Typing an event ends by waiting for the list with the new count, so a true result means the
 * program has drawn it. The disk helper reads the data file whole and cuts the first text out of
 * it.
 */
#include "e2e/diary_steps.h"

#include <fstream>
#include <iterator>

namespace qv::e2e {

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty string, not an error.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool wait_for_list(PtyTerminal& t, int count) {
    const std::string label = std::to_string(count) + " Enreg.";
    return t.wait_for([&] {
        const std::string top = t.row_text(1);
        return top.find(label) != std::string::npos && top.find(':') != std::string::npos &&
               t.row_text(22).starts_with("╚") &&
               t.row_text(24).find("F7=Quitte") != std::string::npos &&
               t.row_text(25).find("F5=") != std::string::npos;
    });
}

bool type_event(PtyTerminal& t, std::string_view utf8, const char* day, const char* month,
                const char* year, int count) {
    t.press(Key::f1);
    if (!t.wait_for_text("Entrée=Confirmation")) return false;
    t.send(utf8);
    t.press(Key::enter);
    for (const char* field : {day, month, year}) {
        t.send(field);
        t.press(Key::enter);
    }
    return wait_for_list(t, count);
}

std::string first_text_on_disk(const TempFolder& folder) {
    const std::string data = read_file(folder.file("quovarin.don"));
    if (data.size() < 9) return {};
    // Byte 8 holds the text's length and the text follows. Without the unsigned cast, a length
    // above 127 would turn negative and then into a huge count.
    const auto length = static_cast<unsigned char>(data[8]);
    return data.substr(9, length);
}

}  // namespace qv::e2e
