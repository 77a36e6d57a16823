// The process's time zone set, as a user's shell would set TZ, for the life
// of one object; the C library reads it again on each change.
#pragma once

#include <ctime>
#include <optional>

#include "support/scoped_env.h"

namespace qv::test {

class ScopedZone {
  public:
    explicit ScopedZone(const char* zone) : tz_(std::in_place, "TZ", zone) { ::tzset(); }
    ~ScopedZone() {
        tz_.reset();
        ::tzset();
    }
    ScopedZone(const ScopedZone&) = delete;
    ScopedZone& operator=(const ScopedZone&) = delete;

  private:
    std::optional<ScopedEnv> tz_;
};

}  // namespace qv::test
