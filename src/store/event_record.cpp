/*
 * Turns an event into its fixed-size disk form and back, and builds the table of slots in memory.
 * Encoding and decoding share one set of field offsets, so a layout change touches both and the
 * record size.
 */
#include "store/event_record.h"

#include <algorithm>

#include "store/little_endian.h"
#include "store/real6.h"

namespace qv {
namespace {

void put_string(std::uint8_t* p, const std::string& s, int capacity) {
    // A string longer than the field is cut without notice; capacity may not exceed 255, since the
    // length has one byte.
    const int n = std::min<int>(static_cast<int>(s.size()), capacity);
    p[0] = static_cast<std::uint8_t>(n);
    std::copy_n(s.begin(), n, p + 1);
    std::fill(p + 1 + n, p + 1 + capacity, 0);
}

std::string get_string(const std::uint8_t* p, int capacity) {
    // The clamp keeps a bad length inside the record: a weekday length of 200 would otherwise read
    // from offset 265 far past byte 279.
    const int n = std::min<int>(p[0], capacity);
    return std::string(reinterpret_cast<const char*>(p + 1), n);
}

// Field offsets of the 279-byte record.
constexpr int kSlot = 0, kDay = 2, kMonth = 4, kYear = 6, kText = 8, kWeekday = 264,
              kDayNumber = 273;

}  // namespace

void empty_record(EventRecord& record, int n) {
    record.slot = static_cast<std::int16_t>(n);
    record.day = record.month = record.year = 0;
    record.text.clear();
    record.weekday.clear();
    record.day_number = EMPTY_DAY_NUMBER;
}

void encode_record(const EventRecord& r, std::span<std::uint8_t, kRecordSize> out) {
    std::uint8_t* p = out.data();
    put_int16(p + kSlot, r.slot);
    put_int16(p + kDay, r.day);
    put_int16(p + kMonth, r.month);
    put_int16(p + kYear, r.year);
    put_string(p + kText, r.text, kTextCapacity);
    put_string(p + kWeekday, r.weekday, kWeekdayCapacity);
    // Six bytes from offset 273 end exactly at 279, the record size.
    const Real6Bytes dn = encode_real6(r.day_number);
    std::copy(dn.begin(), dn.end(), p + kDayNumber);
}

EventRecord decode_record(std::span<const std::uint8_t, kRecordSize> in) {
    const std::uint8_t* p = in.data();
    EventRecord r;
    r.slot = get_int16(p + kSlot);
    r.day = get_int16(p + kDay);
    r.month = get_int16(p + kMonth);
    r.year = get_int16(p + kYear);
    r.text = get_string(p + kText, kTextCapacity);
    r.weekday = get_string(p + kWeekday, kWeekdayCapacity);
    Real6Bytes dn;
    std::copy_n(p + kDayNumber, 6, dn.begin());
    r.day_number = decode_real6(dn);
    return r;
}

EventTable::EventTable() : records_(MAX_EVENTS) {
    // Slots count from 1: operator[] maps slot 1 to index 0 and slot 1000 to index 999.
    for (int i = 1; i <= MAX_EVENTS; ++i) {
        (*this)[i].text.reserve(kTextCapacity);
        empty_record((*this)[i], i);
    }
}

}  // namespace qv
