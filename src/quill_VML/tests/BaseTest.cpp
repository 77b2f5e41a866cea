// Library base objects: tags, byte and path helpers, the array check, polynomials and the current heap.
#include "ScriptTestSupport.h"

#include <cstring>

#include "basalt/LogCapture.h"
#include "quill_VML/common/QlkBytes.h"
#include "quill_VML/common/QlkPolynomial.h"
#include "quill_VML/common/QlkVector.h"
#include "quill_VML/input/QlkMouseField.h"

namespace {

using namespace quill;

// Checks small library objects one by one: object tags, path splitting, overlapping byte copies,
// the index check of the array, polynomial resizing and the report for a missing heap. Error
// reports are observed through a LogCapture that must exist before the call under test. Tests that
// use strings or set polynomial coefficients open a HeapScope first, while the last one resets the
// services to have no heap.
TEST(BaseTest, FreshObjectsCarryTheirTags)
{
    QlkBase base;
    QlkMouseRect rect;
    EXPECT_STREQ(base.tag(), "BASE");
    EXPECT_STREQ(rect.tag(), "KRCT");
    EXPECT_EQ(rect.flags, 0);
    EXPECT_EQ(rect.index, -1);
}

TEST(BaseTest, LastSeparator)
{
    quilltest::HeapScope heaps;
    EXPECT_EQ(lastSeparatorIndex(QlString("a/b\\c")), 3);
    // A separator at the very start answers 0, which callers must tell apart from the -1 for none.
    EXPECT_EQ(lastSeparatorIndex(QlString("/abc")), 0);
    EXPECT_EQ(lastSeparatorIndex(QlString("abc")), -1);
    EXPECT_EQ(lastSeparatorIndex(QlString("")), -1);
    EXPECT_STREQ(fileNamePart("dir/sub\\name.bin").c_str(), "name.bin");
}

TEST(BaseTest, OverlappingCopiesKeepTheSource)
{
    char forward[] = "abcdef";
    copyBytes(forward, forward + 2, 4);
    EXPECT_STREQ(forward, "cdefef");
    char backward[] = "abcdef";
    // The target overlaps the end of the source: a plain ascending copy would reread copied bytes
    // and give "ababab".
    copyBytes(backward + 2, backward, 4);
    EXPECT_STREQ(backward, "ababcd");
}

TEST(BaseTest, ArrayOverAccessIsReported)
{
    oreUtil::LogCapture log;
    QlkVector<int> v(2);
    v.at(1) = 5;
    EXPECT_EQ(v.at(1), 5);
    EXPECT_FALSE(log.logger.saw("over access"));
    // Index 2 is the first one past a capacity of 2, so the bound itself is already reported.
    v.at(2) = 7;
    EXPECT_TRUE(log.logger.saw("[vellum] over access"));
    EXPECT_TRUE(log.logger.saw("index < capacity"));
}

TEST(BaseTest, PolynomialKeepsCoefficientsAcrossDegreeChanges)
{
    quilltest::HeapScope heaps;
    QlkPolynomial p(2);
    p.coefficients()[0] = 1;
    p.coefficients()[1] = 2;
    p.coefficients()[2] = 3;
    // Degree n holds n + 1 coefficients: going from 2 to 4 keeps three values and adds two zeros.
    ASSERT_TRUE(p.setDegree(4));
    EXPECT_EQ(std::vector<float>(p.coefficients(), p.coefficients() + 5), (std::vector<float>{1, 2, 3, 0, 0}));
    ASSERT_TRUE(p.setDegree(1));
    EXPECT_EQ(std::vector<float>(p.coefficients(), p.coefficients() + 2), (std::vector<float>{1, 2}));
    // Degree -1 means no coefficients at all, hence the null pointer.
    p.setDegree(-1);
    EXPECT_EQ(p.coefficients(), nullptr);
}

TEST(BaseTest, NeverSetCurrentHeapIsReportedNotCalled)
{
    QlkServices::instance().reset();
    oreUtil::LogCapture log;
    QlkPolynomial none(-1);  // takes no memory: fine without a heap
    EXPECT_FALSE(log.logger.saw("no current heap"));
    QlkPolynomial p(3);
    // Degree 3 needs memory for four coefficients; without a heap the object stays in the empty
    // state, degree -1.
    EXPECT_EQ(p.degree(), -1);
    EXPECT_TRUE(log.logger.saw("[vellum] no current heap"));
}

} // namespace
