/*
 * Checks the fixed-size event record against bytes laid out by hand: decoding, encoding, lengths
 * beyond the fields' capacity, and the empty record that fills a new table. The hand-made record
 * is the common starting point, so a change of layout shows up there first.
 */
#include "store/event_record.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace qv {
namespace {

using RecordBytes = std::array<std::uint8_t, kRecordSize>;

// A record laid out by hand from the format table, with junk past each
// string's length.
RecordBytes hand_made_record() {
    RecordBytes b;
    // The junk makes it visible when a decoder reads past a string's length or an encoder copies
    // what lies there.
    b.fill(0xAA);
    const std::uint8_t head[] = {0x02, 0x01, 0x04, 0x00, 0x0B, 0x00, 0xCB, 0x07};  // 258, 4/11/1995
    std::memcpy(&b[0], head, sizeof head);
    b[8] = 5;
    std::memcpy(&b[9], "F\x88te!", 5);  // "Fête!" in code page 437
    b[264] = 2;
    std::memcpy(&b[265], "Sa", 2);
    // A six-byte Pascal real: the exponent 0x91 less 129 gives 2^16 = 65536, and the mantissa adds
    // 42459, which makes 107995.
    const std::uint8_t dn[] = {0x91, 0x00, 0x00, 0x80, 0xED, 0x52};  // 107995
    std::memcpy(&b[273], dn, sizeof dn);
    return b;
}

TEST(EventRecord, HandMadeBytesDecodeFieldByField) {
    const EventRecord r = decode_record(hand_made_record());
    EXPECT_EQ(r.slot, 258);
    EXPECT_EQ(r.day, 4);
    EXPECT_EQ(r.month, 11);
    EXPECT_EQ(r.year, 1995);
    EXPECT_EQ(r.text, "F\x88te!");
    EXPECT_EQ(r.weekday, "Sa");
    EXPECT_EQ(r.day_number, 107995);
}

TEST(EventRecord, EncodingWritesTheSameFieldsAndZerosPastTheLengths) {
    RecordBytes expected = hand_made_record();
    // The text starts at 9 and is 5 long, so bytes 14 to 263 must be zero; for the weekday, bytes
    // 267 to 272.
    std::fill(&expected[9 + 5], &expected[264], 0);
    std::fill(&expected[265 + 2], &expected[273], 0);
    RecordBytes out;
    encode_record(decode_record(hand_made_record()), out);
    EXPECT_EQ(out, expected);
}

TEST(EventRecord, HostileFieldsReadWithinBounds) {
    RecordBytes b = hand_made_record();
    b[2] = 0x63;         // day 99
    b[4] = b[5] = 0;     // month 0
    b[6] = b[7] = 0xFF;  // year -1
    b[8] = 255;          // text at its full capacity
    // The length is cut to the 8 bytes of the field, so the result is "Sa" and six bytes of junk,
    // and the day number is not touched.
    b[264] = 200;        // weekday length above its capacity of 8
    const EventRecord r = decode_record(b);
    EXPECT_EQ(r.day, 99);
    EXPECT_EQ(r.month, 0);
    EXPECT_EQ(r.year, -1);
    EXPECT_EQ(r.text.size(), 255u);
    EXPECT_EQ(r.weekday, std::string("Sa\xAA\xAA\xAA\xAA\xAA\xAA"));
}

TEST(EventRecord, EmptyRecordAndFreshTable) {
    EventRecord r = decode_record(hand_made_record());
    empty_record(r, 0);
    EXPECT_EQ(r, (EventRecord{0, 0, 0, 0, "", "", EMPTY_DAY_NUMBER}));

    const EventTable table;
    EXPECT_EQ(table.event_count, 0);
    for (int i = 1; i <= MAX_EVENTS; ++i) {
        EXPECT_EQ(table[i].slot, i);
        EXPECT_EQ(table[i].day_number, EMPTY_DAY_NUMBER);
    }
}

}  // namespace
}  // namespace qv
