/*
 * Checks the text from strobelle::IntroductoryNotice by splitting it at carriage returns and
 * matching the lines against one fixed layout. The paragraph line indices in kEnglish and kFrench
 * are shared by all three tests, and every other line must be empty. The tests check, in turn, the
 * shape of the whole text, the blanks after each bullet, and the phrases each paragraph must hold.
 */
#include "app/windows/IntroductoryNotice.h"

#include "app/ProductInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string kBullet = "\xE2\x80\xA2";  // U+2022 in UTF-8

// Starts with one empty line and opens a new one at each '\r', so n carriage returns give n + 1
// lines, e.g. "a\r\r" gives {"a", "", ""}.
std::vector<std::string> SplitOnCarriageReturns(const std::string& text) {
    std::vector<std::string> lines(1);
    for (char c : text) {
        if (c == '\r') {
            lines.emplace_back();
        } else {
            lines.back() += c;
        }
    }
    return lines;
}

// Where the ten paragraphs stand among the lines: English 0-8, French 11-19, one empty line
// after each paragraph and one more between the blocks.
constexpr std::size_t kEnglish[] = {0, 2, 4, 6, 8};
constexpr std::size_t kFrench[] = {11, 13, 15, 17, 19};

TEST(IntroductoryNotice, hasTwoBlocksOfFiveParagraphsSeparatedByEmptyLines) {
    const std::string notice = strobelle::IntroductoryNotice();
    EXPECT_EQ(notice.find('\n'), std::string::npos) << "lines end with a carriage return only";
    EXPECT_EQ(notice.substr(0, kBullet.size()), kBullet);
    // Without this check, substr(size - 2) on a shorter string would be past the end and throw.
    ASSERT_GE(notice.size(), 2u);
    EXPECT_EQ(notice.substr(notice.size() - 2), "\r\r");

    const std::vector<std::string> lines = SplitOnCarriageReturns(notice);
    ASSERT_EQ(lines.size(), 22u);
    std::vector<bool> isParagraph(lines.size(), false);
    for (std::size_t i : kEnglish) isParagraph[i] = true;
    for (std::size_t i : kFrench) isParagraph[i] = true;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (isParagraph[i]) {
            EXPECT_EQ(lines[i].substr(0, kBullet.size()), kBullet) << "line " << i;
        } else {
            EXPECT_EQ(lines[i], "") << "line " << i;
        }
    }
}

TEST(IntroductoryNotice, firstParagraphOfEachBlockHasTwoBlanksAfterItsBullet) {
    const std::vector<std::string> lines = SplitOnCarriageReturns(strobelle::IntroductoryNotice());
    ASSERT_EQ(lines.size(), 22u);
    for (std::size_t block = 0; block < 2; ++block) {
        // Both index arrays hold exactly five entries, which the loop bound of 5 relies on.
        const std::size_t* paragraphs = block == 0 ? kEnglish : kFrench;
        for (std::size_t p = 0; p < 5; ++p) {
            const std::string& line = lines[paragraphs[p]];
            const std::string lead = kBullet + (p == 0 ? "  " : " ");
            EXPECT_EQ(line.substr(0, lead.size()), lead) << "block " << block << " paragraph " << p + 1;
            // Checks that the lead is followed by text, so the first paragraph has exactly two
            // blanks and not three; at() throws if the line is only the lead.
            EXPECT_NE(line.at(lead.size()), ' ') << "block " << block << " paragraph " << p + 1;
        }
    }
}

TEST(IntroductoryNotice, paragraphsCarryTheirRoles) {
    const std::vector<std::string> lines = SplitOnCarriageReturns(strobelle::IntroductoryNotice());
    ASSERT_EQ(lines.size(), 22u);
    struct Case {
        std::size_t line;
        std::vector<std::string> holds;
    };
    const std::vector<Case> cases = {
        {kEnglish[0], {"Strobelle", "flip-book"}},
        {kFrench[0], {"Strobelle", "folioscope"}},
        {kEnglish[1], {strobelle::kContactEmail, "suggestions"}},
        {kFrench[1], {strobelle::kContactEmail, "suggestions"}},
        {kEnglish[2], {"\"as-is\""}},
        {kFrench[2], {"\"telle quelle\""}},
        {kEnglish[3], {"C++", "Qt", "FFmpeg", "https://isocpp.org/", "https://www.qt.io/", "https://ffmpeg.org/"}},
        {kFrench[3], {"C++", "Qt", "FFmpeg", "https://isocpp.org/", "https://www.qt.io/", "https://ffmpeg.org/"}},
        {kEnglish[4], {strobelle::kProductWebPage}},
        {kFrench[4], {strobelle::kProductWebPage}},
    };
    // find compares bytes, so each piece must appear exactly, with the same case.
    for (const Case& c : cases) {
        for (const std::string& piece : c.holds) {
            EXPECT_NE(lines[c.line].find(piece), std::string::npos) << "line " << c.line << " lacks " << piece;
        }
    }
}

}  // namespace
