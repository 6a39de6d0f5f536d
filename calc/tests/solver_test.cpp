/*
 * Tests the calculation at two levels. Solve and Truncate are called directly with inputs and
 * expected integers, which pins the constants, the order of the roundings and the wrap to 32 bits.
 * Calculate then runs on form records held in memory, where the tests compare the solved field,
 * the displays derived from it, the fields that must stay as they were, and the order in which the
 * form's operations are called.
 */
#include "calc/solver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "calc/form_record.h"
#include "cp932.h"

namespace {

using calc::Case;

// One call of Solve: a name to print on failure, the six inputs in the order of calc::Inputs, then
// the expected case and value. Rows are filled by position, so moving a member here silently
// changes what the numbers in the table mean.
struct SolveCase {
  const char* name;
  std::int32_t video, audio, seconds, size_kb;
  bool overhead;
  std::int32_t percent;
  Case which;
  std::int32_t value;
};

// The worked examples and the edge cases that catch a wrong constant, a fused
// or reordered operation, 32-bit sums or a bad truncation.
const SolveCase kCases[] = {
    {"video", 0, 448, 7200, 4700000, false, 3, Case::kVideo, 4697},
    {"video 3%", 0, 448, 7200, 4700000, true, 3, Case::kVideo, 4547},
    {"audio", 4500, 0, 7200, 4700000, false, 3, Case::kAudio, 645},
    {"time", 5000, 448, 0, 4700000, false, 3, Case::kSeconds, 6800},
    {"time 3%", 5000, 448, 0, 4700000, true, 3, Case::kSeconds, 6602},
    {"size (exact 128/1009 gives 4976091)", 5000, 448, 7200, 0, false, 3, Case::kSize, 4976092},
    {"size 3%", 5000, 448, 7200, 0, true, 3, Case::kSize, 5125374},
    {"size 3% truncates twice", 700, 89, 1, 0, true, 3, Case::kSize, 102},
    {"negative audio", 0, -448, 7200, 4700000, false, 3, Case::kVideo, 5593},
    {"percent 0 is no overhead", 0, 448, 7200, 4700000, true, 0, Case::kVideo, 4697},
    {"percent 0 is no overhead, size", 5000, 448, 7200, 0, true, 0, Case::kSize, 4976092},
    {"percent -100 divides by zero", 0, 448, 7200, 4700000, true, -100, Case::kVideo, 0},
    {"percent -100, time", 5000, 448, 0, 4700000, true, -100, Case::kSeconds, 0},
    {"percent -100, audio", 4500, 0, 7200, 4700000, true, -100, Case::kAudio, 0},
    {"percent -100, size scales by 2.2e-8", 5000, 448, 7200, 0, true, -100, Case::kSize, 0},
    {"video + audio = 0", 100, -100, 0, 4700000, false, 3, Case::kSeconds, 0},
    {"sum beyond 32 bits", 2000000000, 2000000000, 10, 0, false, 3, Case::kSize, 779363868},
    {"result beyond 32 bits", 0, 1, 1, 2147483647, false, 3, Case::kVideo, -251658249},
    {"negative time", 5000, 448, -7200, 0, false, 3, Case::kSize, -4976092},
    // A negative quantity is given, never the missing one: with no zero,
    // each is refused; beside a zero, it enters the formula.
    {"negative video, none zero", -5000, 448, 7200, 4700000, false, 3, Case::kRejected, 0},
    {"negative audio, none zero", 5000, -448, 7200, 4700000, false, 3, Case::kRejected, 0},
    {"negative time, none zero", 5000, 448, -7200, 4700000, false, 3, Case::kRejected, 0},
    {"negative size, none zero", 5000, 448, 7200, -4700000, false, 3, Case::kRejected, 0},
    {"negative video, size solved", -5000, 448, 7200, 0, false, 3, Case::kSize, -4157703},
    {"negative size, video solved", 0, 448, 7200, -4700000, false, 3, Case::kVideo, -5593},
    {"negative time, audio solved", 4500, 0, -7200, 4700000, false, 3, Case::kAudio, -9645},
    // Each of these tells the written order from a near one: the wrong order
    // lands on the other side of an integer.
    {"time: V + A in double, not wrapped in 32 bits", 2000000000, 2000000000, 0, 2147483647, false,
     3, Case::kSeconds, 4},
    {"video: B * K / T, not B / T * K", 0, 448, 11099, 2844160, false, 3, Case::kVideo, 1572},
    {"base: (100 / (percent + 100)) * S, not 100 * S / (percent + 100)", 0, 448, 4500, 4677120,
     true, 16, Case::kVideo, 6614},
    {"size: ((V + A) * T) * R, not (V + A) * (T * R)", 2000000000, 448, 2147483647, 0, false, 3,
     Case::kSize, 2002239360},
    {"all zero", 0, 0, 0, 0, false, 3, Case::kRejected, 0},
    {"two zero", 0, 448, 0, 4700000, false, 3, Case::kRejected, 0},
    {"two zero, video present", 5000, 0, 7200, 0, false, 3, Case::kRejected, 0},
    // Both bitrates missing is two quantities, not one "video and audio".
    {"both bitrates zero", 0, 0, 7200, 4700000, false, 3, Case::kRejected, 0},
    {"both bitrates zero, 3%", 0, 0, 7200, 4700000, true, 3, Case::kRejected, 0},
    {"none zero", 5000, 448, 7200, 4700000, false, 3, Case::kRejected, 0},
    {"three zero", 5000, 0, 0, 0, false, 3, Case::kRejected, 0},
};

TEST(Solve, WorkedExamplesAndEdgeCases) {
  for (const auto& c : kCases) {
    // The first row by hand: 4700000 * 7.8828125 / 7200 is 5145.72, less 448 is 4697.72, truncated
    // to 4697. With 3 percent the size is first scaled by 100 / 103, which gives 4547.85 and so
    // 4547.
    const calc::Solution s =
        calc::Solve({c.video, c.audio, c.seconds, c.size_kb, c.overhead, c.percent});
    EXPECT_EQ(s.which, c.which) << c.name;
    // The row that truncates twice shows why the size case needs both steps: 789 * R is 100.09,
    // cut to 100, and 100 * 1.03 with the single-precision step falls just short of 103, giving
    // 102. A single truncation at the end would give 103.
    EXPECT_EQ(s.value, c.value) << c.name;
  }
}

TEST(Solve, ConstantsAreTheSinglePrecisionValues) {
  EXPECT_EQ(calc::kKilobitsPerKByte, 7.8828125);
  EXPECT_EQ(calc::kKByteReciprocal, 0.12685827910900115966796875);
  EXPECT_EQ(calc::kPercentStep, 0.00999999977648258209228515625);
  // The difference reaches the result: 5448 * 7200 = 39225600 gives about 4976092.11 with R but
  // 4976091.97 with 128 / 1009, so the truncated sizes differ by one.
  EXPECT_NE(calc::kKByteReciprocal, 128.0 / 1009.0);
  EXPECT_NE(calc::kPercentStep, 0.01);
  // The size case's factor at -100 percent is not zero.
  EXPECT_DOUBLE_EQ(-100.0 * calc::kPercentStep + 1.0, 2.2351741790771484e-8);
}

TEST(Truncate, TowardZeroThenLow32Bits) {
  EXPECT_EQ(calc::Truncate(4697.9), 4697);
  EXPECT_EQ(calc::Truncate(-4697.9), -4697);
  EXPECT_EQ(calc::Truncate(-0.5), 0);
  // 2^31 fits in 64 bits but sets the sign bit of the low 32. The expected value is written as a
  // difference because 2147483648 does not fit in an int literal.
  EXPECT_EQ(calc::Truncate(2147483648.0), -2147483647 - 1);
  EXPECT_EQ(calc::Truncate(4294967296.0 + 5.5), 5);
  // The whole part, 16928210935, less 4 * 2^32 is -251658249. The table's row with a result beyond
  // 32 bits passes this same value through Solve.
  EXPECT_EQ(calc::Truncate(16928210935.117), -251658249);
  EXPECT_EQ(calc::Truncate(-4294967297.0), -1);
  EXPECT_EQ(calc::Truncate(std::numeric_limits<double>::infinity()), 0);
  EXPECT_EQ(calc::Truncate(-std::numeric_limits<double>::infinity()), 0);
  EXPECT_EQ(calc::Truncate(std::numeric_limits<double>::quiet_NaN()), 0);
  // The ends of the 64-bit range.
  EXPECT_EQ(calc::Truncate(-9223372036854775808.0), 0);
  // Doubles just below 2^63 are 1024 apart, so this is 2^63 - 1024, and its low 32 bits read as
  // -1024.
  EXPECT_EQ(calc::Truncate(9223372036854774784.0), -1024);  // the largest double below 2^63
}

#ifndef NDEBUG
// Built only while assert is active: with NDEBUG these calls would reach a conversion that is
// undefined. The upper limit itself is already outside the range, whereas -2^63 is still inside.
TEST(TruncateDeathTest, BeyondThe64BitRangeAssertsInDebugBuilds) {
  EXPECT_DEATH(calc::Truncate(9223372036854775808.0), "");
  EXPECT_DEATH(calc::Truncate(-1e19), "");
}
#endif

// The calculation on a form record: every display the window would show.

calc::FormRecord Opened(std::int32_t video, std::int32_t audio, std::int32_t seconds,
                        std::int32_t size_kb, std::int32_t overhead, std::int32_t percent) {
  calc::FormRecord f;
  f.m_nVideo = video;
  f.m_nAudio = audio;
  f.m_nSeconds = seconds;
  f.m_nSizeKB = size_kb;
  f.m_nHosei = overhead;
  f.m_nPer = percent;
  // Has to follow the assignments, since the texts and minutes are derived from them. Calculate
  // replaces m_nAudio with what it reads from the audio text, so a form without this step would
  // lose the audio figure given here.
  f.DeriveDisplays();
  return f;
}

TEST(Calculate, FillsTheSolvedQuantityAndItsDisplays) {
  // Inputs first, then the form expected after Calculate. Quantities that were given are listed
  // again among the results, so a case that overwrites one of them fails too.
  struct {
    const char* name;
    std::int32_t video, audio, seconds, size_kb, overhead, percent;
    // The whole form afterwards.
    std::int32_t m_nVideo, m_nAudio;
    const char* audio_text;
    std::int32_t m_nSeconds, m_nMinutes;
    const char* time;  // UTF-8
    std::int32_t m_nSizeKB;
    const char* size_mb_text;
  } const cases[] = {
      {"video", 0, 448, 7200, 4700000, 0, 3, 4697, 448, "448", 7200, 120, "2時間0分0秒", 4700000,
       "4700"},
      {"audio", 4500, 0, 7200, 4700000, 0, 3, 4500, 645, "645", 7200, 120, "2時間0分0秒", 4700000,
       "4700"},
      {"time 3%", 5000, 448, 0, 4700000, 1, 3, 5000, 448, "448", 6602, 110, "1時間50分2秒", 4700000,
       "4700"},
      {"time", 5000, 448, 0, 4700000, 0, 3, 5000, 448, "448", 6800, 113, "1時間53分20秒", 4700000,
       "4700"},
      {"size 3%", 5000, 448, 7200, 0, 1, 3, 5000, 448, "448", 7200, 120, "2時間0分0秒", 5125374,
       "5125"},
      {"size 3% truncates twice", 700, 89, 1, 0, 1, 3, 700, 89, "89", 1, 0, "0時間0分1秒", 102,
       "0"},
      {"size beyond 32 bits", 2000000000, 2000000000, 10, 0, 0, 3, 2000000000, 2000000000,
       "2000000000", 10, 0, "0時間0分10秒", 779363868, "779363"},
      {"negative time", 5000, 448, -7200, 0, 0, 3, 5000, 448, "448", -7200, -120, "-2時間0分0秒",
       -4976092, "-4976"},
      // Whole minutes, truncated toward zero, never rounded: 49 seconds over.
      {"time, 8329 s", 4000, 448, 0, 4700000, 0, 3, 4000, 448, "448", 8329, 138, "2時間18分49秒",
       4700000, "4700"},
      {"time, -8329 s", -4000, -448, 0, 4700000, 0, 3, -4000, -448, "-448", -8329, -138,
       "-2時間-18分-49秒", 4700000, "4700"},
      {"video, opened with 7199 s", 0, 448, 7199, 4700000, 0, 3, 4698, 448, "448", 7199, 119,
       "1時間59分59秒", 4700000, "4700"},
  };
  for (const auto& c : cases) {
    auto f = Opened(c.video, c.audio, c.seconds, c.size_kb, c.overhead, c.percent);
    // In the 3 percent time row this solves 6602 s, from which come 110 whole minutes and a time
    // text with 2 s left over. The minutes are not fed back into the seconds, which would lose
    // those 2 s.
    calc::Calculate(f);
    EXPECT_EQ(f.m_nVideo, c.m_nVideo) << c.name;
    EXPECT_EQ(f.m_nAudio, c.m_nAudio) << c.name;
    EXPECT_EQ(f.audio_text, c.audio_text) << c.name;
    EXPECT_EQ(f.m_nSeconds, c.m_nSeconds) << c.name;
    EXPECT_EQ(f.m_nMinutes, c.m_nMinutes) << c.name;
    EXPECT_EQ(f.m_strTime, Cp932(c.time)) << c.name;
    EXPECT_EQ(f.m_nSizeKB, c.m_nSizeKB) << c.name;
    // Derived from the wrapped KByte value: 4000000000 * 10 * R is about 5074331164, less 2^32 is
    // 779363868, shown as 779363. A size under 1000 KByte, such as 102, shows as 0.
    EXPECT_EQ(f.size_mb_text, c.size_mb_text) << c.name;
    // The returned case is not looked at here; an empty message is what shows that the inputs were
    // not rejected.
    EXPECT_TRUE(f.message.empty()) << c.name;
  }
}

TEST(Calculate, AudioComesFromTheComboText) {
  struct {
    const char* text;
    std::int32_t audio;
    std::int32_t video;
  } const cases[] = {
      {"  448", 448, 4697},
      {"448kbps", 448, 4697},
      {"-448", -448, 5593},
  };
  for (const auto& c : cases) {
    // The field starts at 192 and disagrees with the text on purpose. If Calculate used the field,
    // the video would come out as 4953 in each row instead of 4697 or 5593.
    auto f = Opened(0, 192, 7200, 4700000, 0, 3);
    f.audio_text = c.text;
    calc::Calculate(f);
    EXPECT_EQ(f.m_nAudio, c.audio) << c.text;
    EXPECT_EQ(f.m_nVideo, c.video) << c.text;
    EXPECT_EQ(f.audio_text, c.text) << "the video case leaves the audio text as typed";
  }
  // Letters only read as 0: the audio becomes the missing quantity.
  auto f = Opened(4500, 192, 7200, 4700000, 0, 3);
  // Had the 192 been kept, all four quantities would be nonzero and the form rejected. Read as 0,
  // the audio is solved instead: 5145.72 - 4500 truncates to 645, and ShowAudio replaces the
  // letters.
  f.audio_text = "abc";
  calc::Calculate(f);
  EXPECT_EQ(f.m_nAudio, 645);
  EXPECT_EQ(f.audio_text, "645");
}

TEST(Calculate, RejectionChangesOnlyTheAudioField) {
  // Video and time are both zero, so two quantities are missing and Solve rejects.
  auto f = Opened(0, 448, 0, 4700000, 1, 3);
  f.audio_text = " +0256kbps";  // not as "%d" writes it: rewriting it would show
  // Copied after the text is edited, so that the comparisons below expect the text as typed.
  const auto before = f;
  calc::Calculate(f);
  EXPECT_EQ(f.message, calc::kRejectionText);
  // Calculate stores the audio it read before it calls Solve, so the field moves from 448 to 256
  // even though nothing is solved.
  EXPECT_EQ(f.m_nAudio, 256);
  EXPECT_EQ(f.audio_text, before.audio_text);
  EXPECT_EQ(f.m_nVideo, before.m_nVideo);
  EXPECT_EQ(f.m_nSeconds, before.m_nSeconds);
  EXPECT_EQ(f.m_nMinutes, before.m_nMinutes);
  EXPECT_EQ(f.m_strTime, before.m_strTime);
  EXPECT_EQ(f.m_nSizeKB, before.m_nSizeKB);
  EXPECT_EQ(f.size_mb_text, before.size_mb_text);
}

// A form that records the order of the five operations.
struct RecordingForm : calc::FormRecord {
  std::vector<std::string> calls;
  // These functions hide the base ones and are not virtual. They are reached because Calculate is
  // a template and deduces RecordingForm; through a FormRecord reference the base versions would
  // run and nothing would be recorded.
  void ReadFields() { calls.emplace_back("read"); }
  void WriteFields() { calls.emplace_back("write"); }
  [[nodiscard]] std::string_view AudioText() {
    calls.emplace_back("audio");
    return audio_text;
  }
  void ShowRejection(std::string_view text) {
    calls.emplace_back("message");
    // Passes the text on, so the message is still stored as in a plain form record.
    FormRecord::ShowRejection(text);
  }
};

TEST(Calculate, ReadsFirstAndAlwaysWritesLast) {
  RecordingForm ok;
  ok.m_nAudio = 448;
  ok.m_nSeconds = 7200;
  ok.m_nSizeKB = 4700000;
  // Puts 448 into the audio text, which Calculate reads. The video is left at 0 as the one missing
  // quantity, and its case assigns the field directly, so no display call comes between the
  // reading and the writing.
  ok.DeriveDisplays();
  calc::Calculate(ok);
  EXPECT_EQ(ok.calls, (std::vector<std::string>{"read", "audio", "write"}));

  // A default form has video, time and size at 0, so it is rejected whatever the audio text reads
  // as. The fields are still written, after the message.
  RecordingForm rejected;
  calc::Calculate(rejected);
  EXPECT_EQ(rejected.calls, (std::vector<std::string>{"read", "audio", "message", "write"}));
}

// The constant is spelled in byte escapes; converting the readable sentence checks those bytes
// against it.
TEST(RejectionText, IsTheCodePage932Message) {
  EXPECT_EQ(calc::kRejectionText,
            Cp932("Video,Audio,Time,Sizeのどれか１つだけゼロにして計算して下さい"));
}

}  // namespace
