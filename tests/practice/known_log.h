// SPDX-License-Identifier: GPL-3.0-or-later
// A small practice log whose figures were worked out by hand.
#pragma once

#include <string>

namespace {

inline const char* kHeader =
    "started,card,operation,range,lock,first,second,answer,typed,right,bonus,seconds,backspaces,carries,mistake\r\n";

// Two games on two days, eight cards, and two lines that cannot be read.
inline const std::string kKnownLog = std::string(kHeader) +
                                     "2027-01-15T13:30:00+05:30,1,+,0-9,,7,8,15,5,0,0,4.0,0,,carry forgotten\r\n"
                                     "2027-01-15T13:30:00+05:30,2,+,0-9,,3,4,7,7,1,1,2.0,0,,\r\n"
                                     "2027-01-15T13:30:00+05:30,3,+,0-9,,7,8,15,15,1,0,3.0,1,,\r\n"
                                     "2027-01-15T13:30:00+05:30,4,-,10-99,,52,17,35,45,0,0,10.0,0,,borrow forgotten\r\n"
                                     "2027-01-16T09:00:00+05:30,1,-,10-99,,52,17,35,35,1,0,6.0,2,412,\r\n"
                                     "2027-01-16T09:00:00+05:30,2,-,10-99,,64,21,43,43,1,0,5.0,0,,\r\n"
                                     "2027-01-16T09:00:00+05:30,3,+,10-99,,47,38,85,58,0,0,7.0,0,1,digits swapped\r\n"
                                     "2027-01-16T09:00:00+05:30,9,+,0-9\r\n"
                                     "\x01\xff\"abc,,\r\n"
                                     "2027-01-16T09:00:00+05:30,4,+,10-99,,47,38,85,86,0,1,5.0,0,1,off by one\r\n";

}  // namespace
