// How the companion's commands fail: the message and the exit status.
#pragma once

#include <string>

namespace qv {

// A message for the user, ending the command with `status`.
struct Failure {
    std::string what;
    int status = 1;
};

// Bad usage: the message, ending the command with status 2.
struct UsageError {
    std::string what;
    std::string verb = {};  // the command it came after, whose help to point at; empty: none
};

// What a sync refused because the diary is in use ends with, as EX_TEMPFAIL:
// try again later.
inline constexpr int kDiaryBusy = 75;

// « name », the French quotes of every message.
inline std::string quoted(const std::string& s) {
    return "« " + s + " »";
}

}  // namespace qv
