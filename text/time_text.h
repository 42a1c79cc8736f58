#pragma once

#include <cstdint>
#include <string>

namespace ostrel {

// A time of day in milliseconds since midnight as hh:mm:ss.sss ("08:15:00.500"), or hh:mm:ss
// without the milliseconds. Hours past 23 are written as they are, a negative time with a
// leading minus sign.
std::string TimeOfDayText(std::int64_t milliseconds, bool withMilliseconds = true);

}  // namespace ostrel
