#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <atomic>
#include <thread>

#include "ClassName.h"
#include "Format.h"
#include "MemUtils.h"
#include "Progress.h"
#include "ResStrings.h"
#include "Rounding.h"
#include "TestUtil.h"

TEST(Rounding, HalvesGoToEven) {
  struct Case { double in; double out; };
  const Case cases[] = {{2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2}, {0.49999999999999994, 0},
                        {1.4999, 1}, {-1.5001, -2}, {4503599627370497.0, 4503599627370497.0}, {0, 0}};
  for (const Case& c : cases) EXPECT_EQ(RoundHalfEven(c.in), c.out) << c.in;
  EXPECT_EQ(RoundToInt(2147483647.4), 2147483647);
  EXPECT_EQ(RoundToInt(-2147483648.5), -2147483648);
}

TEST(Rounding, OutOfRangeRaisesInsteadOfUndefinedBehaviour) {
  const double bad[] = {2147483647.5, -2147483649.0, 1e300, std::numeric_limits<double>::quiet_NaN(),
                        std::numeric_limits<double>::infinity()};
  for (double x : bad) {
    EXPECT_THROW_MSG(RoundToInt(x), EInvalidOp, "Invalid floating point operation");
    if (!std::isnan(x) && std::fabs(x) > 3e9) {
      EXPECT_THROW(TruncToInt(x), EInvalidOp);
    }
  }
  EXPECT_EQ(TruncToInt(-2.9), -2);
  EXPECT_EQ(FloorToInt(-2.1), -3);
  EXPECT_EQ(CeilToInt(2.1), 3);
}

TEST(Format, ConversionsAndBadTextsNeverCrash) {
  EXPECT_EQ(Format("Error opening \"%s\" - %s", "a.txt", std::string("denied")),
            "Error opening \"a.txt\" - denied");
  EXPECT_EQ(Format("%d|%5d|%-3d|%x|%X|%%", -7, 42, 1, 255, 255), "-7|   42|1  |ff|FF|%");
  EXPECT_EQ(Format("%.2f %s", 3.14159, 12), "3.14 12");
  // A translated text with too many or wrongly typed placeholders still formats.
  EXPECT_EQ(Format("%s %s %d", "only"), "only  0");
  EXPECT_EQ(Format("%d", "text"), "0");
  EXPECT_EQ(Format("trailing %"), "trailing %");
  EXPECT_EQ(Format("%q", 1), "%q");
  EXPECT_EQ(Format("%s", std::string(300, 'x')).size(), 300u);
}

TEST(ResStrings, BuiltInTextsAndProvider) {
  EXPECT_EQ(LoadResString(SZeroDivide), "Floating point division by zero");
  EXPECT_EQ(BuiltInResString(-5), "");
  static bool asked = false;
  SetResStringProvider([](int32_t id, std::string& text) {
    asked = true;
    if (id != SOverflow) return false;
    text = "Gleitkommaüberlauf";
    return true;
  });
  EXPECT_EQ(LoadResString(SOverflow), "Gleitkommaüberlauf");
  EXPECT_EQ(LoadResString(SInvalidOp), "Invalid floating point operation");  // falls back
  EXPECT_TRUE(asked);
  SetResStringProvider(nullptr);
}

namespace {
class TAlpha : public TAssignObject {};
class TBeta : public TAssignObject {
public:
  int Value = 0;
  void Assign(const TAssignObject& Source) override {
    if (auto b = dynamic_cast<const TBeta*>(&Source)) Value = b->Value;
    else TAssignObject::Assign(Source);
  }
};
}  // namespace

TEST(AssignObject, HandsOverAndFailsWithBothNames) {
  TAlpha a;
  TBeta b1, b2;
  b2.Value = 5;
  b1.Assign(b2);
  EXPECT_EQ(b1.Value, 5);
  b2.Value = 9;
  b2.AssignTo(b1);  // AssignTo hands over to the destination's Assign
  EXPECT_EQ(b1.Value, 9);
  EXPECT_THROW_MSG(a.Assign(b1), Exception, "Cannot assign TBeta to TAlpha");
  EXPECT_THROW_MSG(b1.Assign(a), Exception, "Cannot assign TAlpha to TBeta");
  EXPECT_THROW_MSG(a.AssignTo(b1), Exception, "Cannot assign TAlpha to TBeta");
  EXPECT_THROW_MSG(b1.AssignTo(a), Exception, "Cannot assign TBeta to TAlpha");
}

TEST(Progress, CallbackIsOptionalAndThreadSafe) {
  ReportProgress(50);  // nothing set: no effect
  std::atomic<int> sum{0};
  SetProgressCallback([&](int p) { sum += p; });
  std::thread t([] {
    for (int i = 0; i < 1000; ++i) ReportProgress(1);
  });
  for (int i = 0; i < 1000; ++i) ReportProgress(1);
  t.join();
  EXPECT_EQ(sum.load(), 2000);
  SetProgressCallback(nullptr);
  EXPECT_FALSE(HasProgressCallback());
}

#ifdef _WIN32
#include "ResStringsWin.h"
TEST(ResStrings, ProgramStringTableMatchesBuiltInTexts) {
  SetResourceModule(nullptr);
  for (int32_t id : {SInvalidOp, SZeroDivide, SOverflow}) EXPECT_EQ(LoadResString(id), BuiltInResString(id));
}
#endif
