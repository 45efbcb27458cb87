// The level file format: a well-formed file parses, and each kind of mistake is
// reported with the file, the line and what is wrong.
#include "tools/levels/LevelFormat.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A valid level 3 file; cases below change one thing in it.
std::string
validFile(const std::string& headers = "level 3\nshots 30\nposition 0.5 1.25\ncats 0,0 1,1 2,4\n",
          const std::string& firstRows = "1 1 1 2 2 2 3 3 3 3\n 1 1 . 2 2 2 3 3 3 3\n4 4 4 4 4 4 4 4 4 4\n")
{
    std::string text = "# a test level\n" + headers + "grid\n" + firstRows;
    for (int r = 3; r < 40; ++r) text += ". . . . . . . . . .   # row " + std::to_string(r) + "\n";
    return text;
}

TEST(LevelFormat, ValidFileParses)
{
    const auto res = levels::parseLevel(validFile(), "level003.txt");
    ASSERT_TRUE(res.level) << res.error;
    const auto& d = *res.level;
    EXPECT_EQ(d.number, 3);
    EXPECT_EQ(d.shots, 30);
    EXPECT_FLOAT_EQ(d.x, 0.5f);
    EXPECT_FLOAT_EQ(d.y, 1.25f);
    EXPECT_EQ(d.catCount, 3);
    // Cats are written row first: the third one, "2,4", is row 2, column 4.
    EXPECT_EQ(d.cats[2][0], 2);
    EXPECT_EQ(d.cats[2][1], 4);
    // Slots past catCount hold -1, so a leftover slot cannot be taken for a cat at 0,0.
    EXPECT_EQ(d.cats[3][0], -1);
    EXPECT_EQ(d.grid[1][2], 0); // '.' is empty
    EXPECT_EQ(d.grid[1][3], 2);
    EXPECT_EQ(d.grid[2][9], 4);
}

TEST(LevelFormat, MistakesAreReportedWithFileAndLine)
{
    // Has no level header, so a case can put its own in front or leave it out.
    const std::string head = "shots 30\nposition 0.5 1.25\ncats 0,0 1,1 2,4\n";
    // The first row is 19 characters plus a newline, so rows.substr(20) drops exactly that row and
    // a case can supply a faulty one in its place.
    const std::string rows = "1 1 1 2 2 2 3 3 3 3\n 1 1 . 2 2 2 3 3 3 3\n4 4 4 4 4 4 4 4 4 4\n";
    struct Case {
        const char* what;
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {"code out of range",
         validFile("level 3\n" + head, "1 1 1 2 2 2 3 3 3 3\n 1 1 24 2 2 2 3 3 3 3\n4 4 4 4 4 4 4 4 4 4\n"),
         "f.txt:8: ball code 24 is not used in layouts (0-23)"},
        {"not a code", validFile("level 3\n" + head, "1 1 1 2 2 2 3 3 3 x\n" + rows.substr(20)),
         "f.txt:7: 'x' is not a ball code"},
        {"short row", validFile("level 3\n" + head, "1 1 1 2 2 2 3 3 3\n" + rows.substr(20)),
         "f.txt:7: grid row 0 has 9 codes, expected 10"},
        {"missing shots", validFile("level 3\nposition 0.5 1.25\ncats 0,0 1,1 2,4\n", rows),
         "f.txt:1: missing 'shots' header"},
        {"missing level", validFile(head, rows), "f.txt:1: missing 'level' header"},
        {"cat on empty cell", validFile("level 3\nshots 30\nposition 0.5 1.25\ncats 0,0 1,2 2,4\n", rows),
         "f.txt:5: cat 1,2 sits on an empty cell"},
        {"cat off the layout", validFile("level 3\nshots 30\nposition 0.5 1.25\ncats 0,0 40,1 2,4\n", rows),
         "f.txt:5: cat 40,1 is outside rows 0-39, columns 0-9"},
        {"too few cats", validFile("level 3\nshots 30\nposition 0.5 1.25\ncats 0,0 1,1\n", rows),
         "f.txt:5: 2 cats, at least 3 needed"},
        {"cat on boss anchor", validFile("level 16\nshots 30\nposition 0.5 1.25\ncats 0,5 1,1 2,4\n", rows),
         "f.txt:5: cat 0,5 sits on the boss anchor of boss level 16"},
        {"level out of range", validFile("level 131\n" + head, rows),
         "f.txt:2: level number 131 is outside 1-130"},
        {"shots out of range", validFile("level 3\nshots 0\nposition 0.5 1.25\ncats 0,0 1,1 2,4\n", rows),
         "f.txt:3: shots 0 is outside 1-999"},
        {"position out of range", validFile("level 3\nshots 30\nposition 1.5 1.25\ncats 0,0 1,1 2,4\n", rows),
         "f.txt:4: position x 1.5 is outside 0-1"},
        {"header twice",
         validFile("level 3\nshots 30\nshots 31\nposition 0.5 1.25\ncats 0,0 1,1 2,4\n", rows),
         "f.txt:4: 'shots' given twice (first on line 3)"},
        {"unknown header", validFile("level 3\nshot 30\n" + head, rows), "f.txt:3: unknown header 'shot'"},
        {"too many rows", validFile() + "1 1 1 1 1 1 1 1 1 1\n",
         "f.txt:47: unexpected text after the 40 grid rows"},
        {"too few rows", "level 3\n" + head + "grid\n" + rows, "f.txt:8: grid has 3 rows, expected 40"},
    };
    for (const auto& tc : cases) {
        const auto res = levels::parseLevel(tc.text, "f.txt");
        EXPECT_FALSE(res.level) << tc.what;
        // The whole message is compared, so any change to the parser's wording must be made here
        // too.
        EXPECT_EQ(res.error, tc.error) << tc.what;
    }
}

} // namespace
