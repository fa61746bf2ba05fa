/*
 * Runs two tables through cutUtf8, which shortens a text to at most a given number of bytes. One
 * table holds valid UTF-8, the other byte strings that break its rules; both go through
 * expectCuts.
 */
#include "plot/utf8.h"

#include <gtest/gtest.h>

#include <string>

using namespace zrt;

namespace {

struct CutCase {
    std::string text;
    std::size_t limit;
    std::string kept;
};

void expectCuts(const CutCase* begin, const CutCase* end) {
    for (const CutCase* c = begin; c != end; ++c)
        EXPECT_EQ(cutUtf8(c->text, c->limit), c->kept) << c->text << " / " << c->limit;
}

TEST(CutUtf8, EndsOnACharacterBoundary) {
    // 色 fills bytes 1 to 3 of "a色b", so limits 2 and 3 fall inside it and keep "a", while 4 keeps
    // it whole.
    const CutCase cases[] = {
        {"abcdef", 3, "abc"}, {"abc", 3, "abc"}, {"abc", 10, "abc"}, {"", 0, ""},
        {"abc", 0, ""},       {"a色b", 1, "a"},  {"a色b", 2, "a"},   {"a色b", 3, "a"},
        {"a色b", 4, "a色"},   {"色色", 5, "色"}, {"éé", 3, "é"},     {"😀x", 3, ""},
        {"😀x", 4, "😀"},
    };
    expectCuts(std::begin(cases), std::end(cases));
}

// Bytes that are not UTF-8 are cut as bytes unless a lead byte starts at most three
// continuation bytes before the cut.
TEST(CutUtf8, MovesBackOnlyToALeadByteOfARealCharacter) {
    // Cut at 5, F8 has three continuation bytes behind it and is dropped with them; cut at 6 it
    // has four, so all six bytes stay.
    const CutCase cases[] = {
        {"\x81\x81\x81\x81\x81\x81", 2, "\x81\x81"},
        {"a\x81\x81", 2, "a\x81"},
        {"\xE9\xE9\xE9", 2, "\xE9\xE9"},
        {"\xE9\x81", 1, ""},
        {"x\xF8\x81\x81\x81\x81", 5, "x"},
        {"x\xF8\x81\x81\x81\x81\x81", 6, "x\xF8\x81\x81\x81\x81"},
        {"\xFF\x81", 1, ""},
        {"\xC3\xA9\x81", 2, ""},
    };
    expectCuts(std::begin(cases), std::end(cases));
}

}  // namespace
