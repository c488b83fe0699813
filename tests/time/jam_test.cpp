/*
 * Checks the time of day as a value on a 24-hour circle: conversion to and from seconds, ordering,
 * stepping and the distance between two times. Results that are times are compared through their
 * printed text, made by at and show, and distances as plain seconds.
 */
#include "time/jam.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_support.hpp"

namespace {

TIME at(int hour, int minute, int second) {
    TIME t;
    CreateTime(&t, hour, minute, second);
    return t;
}

std::string show(TIME t) {
    return runWithInput("", [&] { TulisTIME(t); });
}

TEST(Time, IsTIMEValid) {
    EXPECT_TRUE(IsTIMEValid(0, 0, 0));
    EXPECT_TRUE(IsTIMEValid(23, 59, 59));
    EXPECT_FALSE(IsTIMEValid(24, 0, 0));
    EXPECT_FALSE(IsTIMEValid(0, 60, 0));
    EXPECT_FALSE(IsTIMEValid(0, 0, 60));
    EXPECT_FALSE(IsTIMEValid(-1, 0, 0));
}

TEST(Time, PrintAndSeconds) {
    EXPECT_EQ(show(at(9, 7, 3)), "09:07:03");
    EXPECT_EQ(TIMEToDetik(at(1, 1, 1)), 3661);
    EXPECT_EQ(TIMEToDetik(at(23, 59, 59)), 86399);
    EXPECT_EQ(show(DetikToTIME(0)), "00:00:00");
    EXPECT_EQ(show(DetikToTIME(86399)), "23:59:59");
    // Whole days are dropped: 86400 + 3661 seconds leave 3661, which is 01:01:01.
    EXPECT_EQ(show(DetikToTIME(86400)), "00:00:00");
    EXPECT_EQ(show(DetikToTIME(86400 + 3661)), "01:01:01");
}

TEST(Time, Comparisons) {
    EXPECT_TRUE(TEQ(at(1, 2, 3), at(1, 2, 3)));
    EXPECT_TRUE(TNEQ(at(1, 2, 3), at(1, 2, 4)));
    EXPECT_TRUE(TLT(at(0, 59, 59), at(1, 0, 0)));
    EXPECT_FALSE(TLT(at(1, 0, 0), at(1, 0, 0)));
    EXPECT_TRUE(TGT(at(1, 0, 0), at(0, 59, 59)));
}

TEST(Time, StepsWrapAtMidnight) {
    EXPECT_EQ(show(NextDetik(at(23, 59, 59))), "00:00:00");
    EXPECT_EQ(show(NextDetik(at(10, 59, 59))), "11:00:00");
    EXPECT_EQ(show(NextNDetik(at(23, 0, 0), 7200)), "01:00:00");
    EXPECT_EQ(show(PrevDetik(at(0, 0, 0))), "23:59:59");
    EXPECT_EQ(show(PrevDetik(at(11, 0, 0))), "10:59:59");
    EXPECT_EQ(show(PrevNDetik(at(0, 0, 10), 86400)), "00:00:10");
    // Ten seconds reach midnight and the eleventh wraps to the end of the day.
    EXPECT_EQ(show(PrevNDetik(at(0, 0, 10), 11)), "23:59:59");
    EXPECT_EQ(show(PrevNDetik(at(1, 0, 0), 3600)), "00:00:00");
}

// An end before the start counts as the next day: 3600 - 82800 + 86400 = 7200. Equal times give 0,
// not a full day.
TEST(Time, Durasi) {
    EXPECT_EQ(Durasi(at(23, 0, 0), at(1, 0, 0)), 7200);
    EXPECT_EQ(Durasi(at(1, 0, 0), at(23, 0, 0)), 79200);
    EXPECT_EQ(Durasi(at(5, 5, 5), at(5, 5, 5)), 0);
    EXPECT_EQ(Durasi(at(0, 0, 1), at(0, 0, 0)), 86399);
}

}  // namespace
