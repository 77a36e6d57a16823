// One event as held in memory and on disk (279 bytes), and the table of the
// 1000 slots that hold them.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace qv {

inline constexpr int MAX_EVENTS = 1000;
inline constexpr int kRecordSize = 279;
inline constexpr int kTextCapacity = 255;
inline constexpr int kTextWidth = 56;  // the longest text new-event entry takes, and the list shows
inline constexpr int kWeekdayCapacity = 8;
inline constexpr double EMPTY_DAY_NUMBER = 1.0e8;

struct EventRecord {
    std::int16_t slot = 0;
    std::int16_t day = 0;
    std::int16_t month = 0;
    std::int16_t year = 0;
    std::string text;     // code page 437, at most kTextCapacity bytes
    std::string weekday;  // code page 437, at most kWeekdayCapacity bytes
    double day_number = EMPTY_DAY_NUMBER;
    bool operator==(const EventRecord&) const = default;
};

void empty_record(EventRecord& record, int n);

// Field by field, little-endian, strings length-prefixed; bytes past a
// string's length are written as zeros and ignored on reading, and a length
// byte above the field's capacity reads as the capacity.
void encode_record(const EventRecord& record, std::span<std::uint8_t, kRecordSize> out);
EventRecord decode_record(std::span<const std::uint8_t, kRecordSize> in);

// Slots 1..MAX_EVENTS, allocated once; events in use occupy 1..event_count.
class EventTable {
  public:
    EventTable();  // every slot i the empty record with slot number i

    EventRecord& operator[](int slot) { return records_[slot - 1]; }
    const EventRecord& operator[](int slot) const { return records_[slot - 1]; }

    std::int16_t event_count = 0;

  private:
    std::vector<EventRecord> records_;
};

}  // namespace qv
