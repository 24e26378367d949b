// The Windows speech output's choices, against a recording stand-in for the
// system: which route a text takes (screen reader or system voice), how
// interrupt maps onto each, what happens when a route fails, and the UTF-16
// text the Windows calls get.
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "game/platform/windows_speech.h"

namespace {

using game::Utf16Text;
using game::WindowsSpeechOutput;
using game::WindowsSpeechSystem;

// UTF-16 units written as a u"" literal, as Utf16Text holds them.
Utf16Text units(std::u16string_view text) { return Utf16Text(text.begin(), text.end()); }

// One request the output made of the system. The defaulted == compares route, text and flag, so
// comparing whole vectors of these also pins the order and number of requests.
struct Call {
  std::string route;  // "notify", "voice", "rate" (its number as the text) or "use voice"
  Utf16Text text;
  // For "notify" this is replace_current and for "voice" it is purge; the rate and voice choices
  // have no such flag and record false.
  bool replace_or_purge;
  bool operator==(const Call&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it in failure messages, so it has to
// stay in the namespace of Call.
void PrintTo(const Call& call, std::ostream* os) {
  *os << call.route << "(";
  for (wchar_t unit : call.text) {
    if (unit >= 0x20 && unit < 0x7F)
      *os << static_cast<char>(unit);
    else
      *os << "\\u" << std::hex << static_cast<unsigned>(unit) << std::dec;
  }
  *os << ", " << (call.replace_or_purge ? "replace/purge" : "queue") << ")";
}

// No is a call that reports failure by its result, Throws one that fails by an exception; the
// output has to cope with both.
enum class Answer { Yes, No, Throws };

bool give(Answer answer) {
  if (answer == Answer::Throws) throw std::runtime_error("system call failed");
  return answer == Answer::Yes;
}

// What the output asked of the system; the answers are set by the test.
struct SystemRecord {
  // The defaults describe a system without a screen reader where every call succeeds, so a test
  // sets only what differs.
  Answer screen_reader = Answer::No;
  Answer notification = Answer::Yes;
  // Answers for speaking, setting the rate and choosing a voice alike; listing the voices has its
  // own answer below.
  Answer voice = Answer::Yes;
  Answer voice_list = Answer::Yes;
  std::vector<game::SapiVoiceToken> installed;
  std::vector<Call> calls;
};

// The output owns this object through a unique_ptr, so what it records goes into a SystemRecord
// that the test keeps and can read or change between calls. Asking for the screen reader or the
// voice list leaves no entry in calls.
class RecordingSystem : public WindowsSpeechSystem {
 public:
  explicit RecordingSystem(SystemRecord& record) : record_(record) {}
  bool screen_reader_running() override { return give(record_.screen_reader); }
  bool notify_screen_reader(const Utf16Text& text, bool replace_current) override {
    // Recorded before the answer is given, so a call that is refused or throws still shows up in
    // the expected lists.
    record_.calls.push_back({"notify", text, replace_current});
    return give(record_.notification);
  }
  bool sapi_speak(const Utf16Text& text, bool purge) override {
    record_.calls.push_back({"voice", text, purge});
    return give(record_.voice);
  }
  bool sapi_set_rate(int rate) override {
    record_.calls.push_back({"rate", std::to_wstring(rate), false});
    return give(record_.voice);
  }
  bool sapi_voices(std::vector<game::SapiVoiceToken>* voices) override {
    *voices = record_.installed;
    return give(record_.voice_list);
  }
  bool sapi_set_voice(const Utf16Text& name) override {
    record_.calls.push_back({"use voice", name, false});
    return give(record_.voice);
  }

 private:
  SystemRecord& record_;
};

class WindowsSpeechTest : public ::testing::Test {
 protected:
  // Must be declared before out_, whose system holds a reference to it: members are built in this
  // order and destroyed in reverse.
  SystemRecord system_;
  WindowsSpeechOutput out_{std::make_unique<RecordingSystem>(system_)};
};

TEST_F(WindowsSpeechTest, ScreenReaderGetsNotificationsOtherwiseTheVoiceSpeaks) {
  const std::string text = "Dame schlägt f7";
  const Utf16Text wide = units(u"Dame schlägt f7");
  struct Case {
    Answer screen_reader;
    bool interrupt;
    Call expected;
  };
  const std::vector<Case> cases = {
      {Answer::Yes, false, {"notify", wide, false}},
      {Answer::Yes, true, {"notify", wide, true}},
      {Answer::No, false, {"voice", wide, false}},
      {Answer::No, true, {"voice", wide, true}},
  };
  // A new output for each case, because one whose voice has spoken before adds a purge when it
  // later interrupts through the screen reader.
  for (const Case& c : cases) {
    SystemRecord record;
    record.screen_reader = c.screen_reader;
    WindowsSpeechOutput out(std::make_unique<RecordingSystem>(record));
    out.say(text, c.interrupt);
    EXPECT_EQ(record.calls, std::vector<Call>{c.expected}) << "interrupt " << c.interrupt;
    EXPECT_EQ(out.failures(), 0);
  }
}

// One output throughout, with the screen reader changing between texts, so the check has to be
// made anew for each text. "two" is only queued and leaves the voice alone; "three" interrupts, so
// the voice is purged with an empty text before the notification goes out.
TEST_F(WindowsSpeechTest, FollowsTheScreenReaderStartingAndStopping) {
  out_.say("one", false);
  system_.screen_reader = Answer::Yes;
  out_.say("two", false);
  out_.say("three", true);
  system_.screen_reader = Answer::No;
  out_.say("four", false);
  const std::vector<Call> expected = {
      {"voice", L"one", false},   {"notify", L"two", false},
      {"voice", L"", true},  // the voice's leftovers must not talk over the screen reader
      {"notify", L"three", true}, {"voice", L"four", false},
  };
  EXPECT_EQ(system_.calls, expected);
}

// The fallback happens within the same say() and keeps the interrupt flag. If the check for a
// screen reader itself throws, it counts as none running: the last case has no "notify" entry at
// all.
TEST_F(WindowsSpeechTest, TheVoiceSpeaksWhatTheScreenReaderCouldNotBeGiven) {
  struct Case {
    Answer screen_reader;
    Answer notification;
    bool interrupt;
    std::vector<Call> expected;
  };
  const std::vector<Case> cases = {
      {Answer::Yes, Answer::No, false, {{"notify", L"Check", false}, {"voice", L"Check", false}}},
      {Answer::Yes, Answer::No, true, {{"notify", L"Check", true}, {"voice", L"Check", true}}},
      {Answer::Yes, Answer::Throws, true, {{"notify", L"Check", true}, {"voice", L"Check", true}}},
      {Answer::Throws, Answer::Yes, false, {{"voice", L"Check", false}}},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SystemRecord record;
    record.screen_reader = cases[i].screen_reader;
    record.notification = cases[i].notification;
    WindowsSpeechOutput out(std::make_unique<RecordingSystem>(record));
    EXPECT_NO_THROW(out.say("Check", cases[i].interrupt));
    EXPECT_EQ(record.calls, cases[i].expected) << "case " << i;
  }
}

TEST_F(WindowsSpeechTest, ARefusingVoiceNeverThrowsAndIsCounted) {
  for (Answer refusal : {Answer::No, Answer::Throws}) {
    SystemRecord record;
    record.voice = refusal;
    WindowsSpeechOutput out(std::make_unique<RecordingSystem>(record));
    EXPECT_NO_THROW(out.say("e4", false));
    EXPECT_NO_THROW(out.say("e5", true));
    // Two texts make two failures, whether the voice returned false or threw.
    EXPECT_EQ(out.failures(), 2);
    // Each text is still tried: the voice may work again later.
    EXPECT_EQ(record.calls, (std::vector<Call>{{"voice", L"e4", false}, {"voice", L"e5", true}}));
  }
}

// Line breaks and blanks alone count as empty. An interrupt then becomes a purge with no text on
// the voice route, while the screen reader is sent nothing, and the voice here has nothing left to
// silence.
TEST_F(WindowsSpeechTest, EmptyTextOnlySilencesTheVoice) {
  struct Case {
    std::string text;
    bool interrupt;
    Answer screen_reader;
    std::vector<Call> expected;
  };
  const std::vector<Case> cases = {
      {"", false, Answer::No, {}},
      {"", true, Answer::No, {{"voice", L"", true}}},
      {"\r\n", true, Answer::No, {{"voice", L"", true}}},
      {"", false, Answer::Yes, {}},
      {"", true, Answer::Yes, {}},
      {" \n ", true, Answer::Yes, {}},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SystemRecord record;
    record.screen_reader = cases[i].screen_reader;
    WindowsSpeechOutput out(std::make_unique<RecordingSystem>(record));
    out.say(cases[i].text, cases[i].interrupt);
    EXPECT_EQ(record.calls, cases[i].expected) << "case " << i;
  }
}

// Tenths are rounded to the nearest whole, halves away from zero: -34 gives -3, -35 gives -4, 5
// gives 1. What lies beyond the scale is held at the end, so 250 gives 10.
TEST(SapiRate, TheHundredStepScaleInTenths) {
  const std::pair<int, int> cases[] = {{-100, -10}, {-60, -6}, {-34, -3}, {-35, -4}, {0, 0},
                                       {4, 0},      {5, 1},    {30, 3},   {100, 10}, {250, 10}};
  for (const auto& [rate, sapi] : cases) EXPECT_EQ(game::sapi_rate(rate), sapi) << rate;
}

// The settings reach SAPI as its rate and the installed voice's token; a
// voice no longer installed (or a list that fails) brings the default back.
TEST_F(WindowsSpeechTest, RateAndVoiceGoToTheSystemVoice) {
  system_.installed = {{L"Microsoft David Desktop", L"409"}, {units(u"Microsöft Hedda"), L"407"}};
  struct Case {
    game::SpeechSettings settings;
    Answer voice_list;
    std::vector<Call> expected;
  };
  const std::vector<Case> cases = {
      {{60, "Microsoft David Desktop"},
       Answer::Yes,
       {{"rate", L"6", false}, {"use voice", L"Microsoft David Desktop", false}}},
      {{-100, "Microsöft Hedda"},
       Answer::Yes,
       {{"rate", L"-10", false}, {"use voice", units(u"Microsöft Hedda"), false}}},
      {{0, "Microsoft Zira Desktop"}, Answer::Yes, {{"rate", L"0", false}, {"use voice", L"", false}}},
      {{30, ""}, Answer::Yes, {{"rate", L"3", false}, {"use voice", L"", false}}},
      {{30, "Microsoft David Desktop"}, Answer::Throws, {{"rate", L"3", false}, {"use voice", L"", false}}},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // The output is kept from case to case and only the record is emptied. The last two cases both
    // expect rate 3 and the default voice, so settings are sent again even when nothing changed.
    system_.calls.clear();
    system_.voice_list = cases[i].voice_list;
    EXPECT_NO_THROW(out_.set_settings(cases[i].settings));
    EXPECT_EQ(system_.calls, cases[i].expected) << "case " << i;
  }
  // Falling back to the default voice, even after a list that threw, is not counted as a failure.
  EXPECT_EQ(out_.failures(), 0);
}

TEST_F(WindowsSpeechTest, VoicesAreListedOnlyWhenNoScreenReaderSpeaks) {
  // The third voice has no name, so it could not be chosen and is left out: three installed, two
  // listed.
  system_.installed = {{L"Microsoft David Desktop", L"409"}, {units(u"Microsöft Hedda"), L"407"}, {L"", L"409"}};
  const game::VoiceListing listed = out_.list_voices(std::chrono::milliseconds(100));
  EXPECT_FALSE(listed.screen_reader);
  EXPECT_EQ(listed.why, "");
  const std::vector<game::SpeechVoice> expected = {{"Microsoft David Desktop", "409", ""},
                                                   {"Microsöft Hedda", "407", ""}};
  EXPECT_EQ(listed.voices, expected);

  system_.voice_list = Answer::No;
  EXPECT_NE(out_.list_voices(std::chrono::milliseconds(100)).why, "");

  // The screen reader's rate and voice are its own: nothing to list or choose.
  system_.screen_reader = Answer::Yes;
  // Listing works again here, so the empty result below comes from the screen reader and not from
  // a failed list.
  system_.voice_list = Answer::Yes;
  const game::VoiceListing reader = out_.list_voices(std::chrono::milliseconds(100));
  EXPECT_TRUE(reader.screen_reader);
  EXPECT_TRUE(reader.voices.empty());
}

TEST(SpeakableUtf16, ConvertsUtf8AndCleansWhatCannotBeSpoken) {
  struct Case {
    std::string utf8;
    std::u16string expected;
  };
  // Each byte that fits no valid sequence becomes its own U+FFFD, and a valid character after it
  // is kept, as the "(" shows. A run of line breaks becomes one space. The literal "a\xFF" is
  // split from "b" because a hex escape would take the b as another digit, and the NUL case gives
  // its length because a plain literal would end there.
  const std::vector<Case> cases = {
      {"Dame schlägt…", u"Dame schl\u00e4gt\u2026"},
      {"Läufer auf ж5 — 王", u"L\u00e4ufer auf \u04365 \u2014 \u738b"},
      {"Matt \xF0\x9F\x8E\x89!", u"Matt \xD83C\xDF89!"},  // U+1F389 as a surrogate pair
      {"a\r\nb\n\nc\rd", u"a b c d"},
      {std::string("x\0y", 3), u"x y"},
      {"a\xFF"
       "b",
       u"a\uFFFDb"},                                      // never a UTF-8 byte
      {"end \xC3", u"end \uFFFD"},                        // cut short
      {"\xC3(", u"\uFFFD("},                              // continuation missing
      {"\xC0\xAF", u"\uFFFD\uFFFD"},                      // overlong '/'
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},            // a surrogate written as UTF-8
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
      {"\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},              // U+10FFFF itself
  };
  for (const Case& c : cases) EXPECT_EQ(game::speakable_utf16(c.utf8), units(c.expected)) << c.utf8;
}

}  // namespace
