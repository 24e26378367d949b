// The game's own voice for its controls: when it speaks, what it says for a
// list, a message box, a prompt and typing, and which texts cut off others.
#include <gtest/gtest.h>

#include "game/shell/self_voicing.h"
#include "game/shell/speech.h"
#include "game/shell/state.h"
#include "recording.h"

using namespace game;
using namespace game_test;

namespace {

TEST(SelfVoicing, TheOptionAndTheScreenReaderDecide) {
  StandInScreenReader reader;
  struct Case {
    SelfVoicing setting;
    ScreenReaderStatus* status;
    bool reader_runs;
    bool voiced;
  };
  const Case cases[] = {
      {SelfVoicing::Automatic, &reader, false, true},  {SelfVoicing::Automatic, &reader, true, false},
      {SelfVoicing::Automatic, nullptr, false, false},  // unknown: left to a screen reader, as before
      {SelfVoicing::Always, &reader, true, true},      {SelfVoicing::Always, nullptr, false, true},
      {SelfVoicing::Never, &reader, false, false},     {SelfVoicing::Never, &reader, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(self_voicing_name(c.setting)) + (c.status ? "" : " without a status") +
                 (c.reader_runs ? " with a screen reader" : ""));
    reader.runs = c.reader_runs;
    EXPECT_EQ(self_voicing(c.setting, c.status), c.voiced);
  }
  for (SelfVoicing s : {SelfVoicing::Automatic, SelfVoicing::Always, SelfVoicing::Never})
    EXPECT_EQ(self_voicing_from_name(self_voicing_name(s)), s);
  EXPECT_EQ(self_voicing_from_name("ALWAYS"), std::nullopt);
}

TEST(SelfVoicing, ListTexts) {
  struct Case {
    const char* question;
    int focused, count;
    const char* entry;
    const char* said;
  };
  const Case cases[] = {
      {"What colour would you like to be?", 0, 3, "black", "What colour would you like to be? black. 1 of 3."},
      {"Main Menu.", 4, 5, "Exit.", "Main Menu. Exit. 5 of 5."},
      {"Game info:", 0, 1, "Great!", "Game info: Great! 1 of 1."},
      {"depths", 1, 19, "2", "depths. 2. 2 of 19."},
      {"Engine selection.", -1, 3, "", "Engine selection. 3 entries."},
      {"Engine selection.", -1, 1, "", "Engine selection. 1 entry."},
      {"What piece should be dropped?", -1, 0, "", "What piece should be dropped? The list is empty."},
      {"Q?", 0, 2, "", "Q? blank. 1 of 2."},
      {"", 0, 2, "a", "a. 1 of 2."},
  };
  for (const Case& c : cases) EXPECT_EQ(list_shown_text(c.question, c.focused, c.count, c.entry), c.said);
  EXPECT_EQ(list_entry_text("white", 1, 3), "white. 2 of 3.");
  EXPECT_EQ(list_entry_text("Standard Chess.  ", 0, 9), "Standard Chess. 1 of 9.");
}

TEST(SelfVoicing, DialogTexts) {
  EXPECT_EQ(message_box_text("Game info:", "You are white. Your move.", Buttons::Ok),
            "Game info: You are white. Your move. OK.");
  EXPECT_EQ(message_box_text("Confirmation.", "Are you sure you wish to quit?", Buttons::YesNo),
            "Confirmation. Are you sure you wish to quit? Yes or No.");
  EXPECT_EQ(message_box_text("Oops", "That field was required", Buttons::OkCancel),
            "Oops. That field was required. OK or Cancel.");
  EXPECT_EQ(message_box_text("", "Save?", Buttons::YesNoCancel), "Save? Yes, No or Cancel.");
  EXPECT_EQ(prompt_text("What would you like to say?", ""), "What would you like to say? Text field.");
  EXPECT_EQ(prompt_text("Name?", "Stockfish"), "Name? Text field: Stockfish.");
  EXPECT_EQ(button_text("Add Engine."), "Add Engine. Button.");
  EXPECT_EQ(button_text("OK"), "OK. Button.");
  EXPECT_EQ(file_dialog_text("Where would you like to save the game?", true),
            "Where would you like to save the game? Save dialog: type the file's name, then press Enter.");
  EXPECT_EQ(file_dialog_text("Please choose the game to open.", false),
            "Please choose the game to open. Open dialog: type the file's name or path, then press Enter.");
}

TEST(SelfVoicing, TypingIsEchoed) {
  struct Case {
    const char* before;
    const char* after;
    const char* said;
  };
  const Case cases[] = {
      {"", "1", "1"},          // typed
      {"12", "123", "3"},      // typed at the end
      {"13", "123", "2"},      // typed in the middle
      {"abc", "abcc", "c"},    // a doubled letter: the one added
      {"hi", "hi ", "space"},  // named, as voices skip them
      {"hi", "hi.", "dot"},
      {"hi", "hi?", "question mark"},
      {"caf", "café", "é"},  // one character of two bytes
      {"123", "12", "3"},    // Backspace: what went
      {"123", "23", "1"},    // Delete at the start
      {"a b", "ab", "space"},
      {"old name", "x", "x"},              // typing over the selected text
      {"", "pasted text", "pasted text"},  // several at once, as they are
      {"hello world", "hello", " world"},
      {"same", "same", ""},
      {"", "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(typed_text(c.before, c.after), c.said) << c.before << " -> " << c.after;
  EXPECT_EQ(caret_text("ab c", 0), "a");
  EXPECT_EQ(caret_text("ab c", 2), "space");
  EXPECT_EQ(caret_text("ab c", 4), "blank");
  EXPECT_EQ(caret_text("é!", 0), "é");
  EXPECT_EQ(caret_text("é!", 2), "exclamation mark");
  EXPECT_EQ(field_text(""), "blank");
  EXPECT_EQ(field_text("123456"), "123456");
}

// A list's first focus is its screen appearing: it waits behind what the
// game said before. Moving, and coming back to it, cut off what went before.
TEST(SelfVoicing, ListVoiceQueuesItsAppearanceAndInterruptsMoves) {
  ListVoice list;
  EXPECT_EQ(list.focused("What colour would you like to be?", 0, 3, "black"),
            (Voiced{"What colour would you like to be? black. 1 of 3.", false}));
  EXPECT_EQ(list.moved(1, 3, "white"), (Voiced{"white. 2 of 3.", true}));
  EXPECT_EQ(list.moved(1, 3, "white"), std::nullopt);  // Down at the end, or a second event for one move
  EXPECT_EQ(list.moved(-1, 3, ""), std::nullopt);
  EXPECT_EQ(list.moved(0, 3, "black"), (Voiced{"black. 1 of 3.", true}));
  EXPECT_EQ(list.focused("What colour would you like to be?", 0, 3, "black"),
            (Voiced{"What colour would you like to be? black. 1 of 3.", true}));
  EXPECT_EQ(list.moved(0, 3, "black"), std::nullopt);
  list.refilled();  // new rows: the same place holds another entry
  EXPECT_EQ(list.moved(0, 2, "10"), (Voiced{"10. 1 of 2.", true}));
}

// Spoken through speak(), so the speech log hears it, but never kept for the
// repeat command; silent while a screen reader runs or with "never".
TEST(SelfVoicing, VoicedThroughSpeakOnlyWhenOn) {
  RecordingPlatform platform;
  const GameOptions saved = g.options;
  lastsaid = "Checkmate! White wins.";
  platform.screen_reader->runs = false;
  g.options.self_voicing = SelfVoicing::Automatic;
  voice_shown("Main Menu. Offline Game. 1 of 5.");
  voice_moved("Online Game. 2 of 5.");
  voice_moved("");
  platform.screen_reader->runs = true;
  voice_moved("Load Game. 3 of 5.");
  g.options.self_voicing = SelfVoicing::Always;
  voice_moved("Chess Engine. 4 of 5.");
  platform.screen_reader->runs = false;
  g.options.self_voicing = SelfVoicing::Never;
  voice_moved("Exit. 5 of 5.");
  g.options = saved;
  EXPECT_EQ(platform.speech->said, (std::vector<Utterance>{{"Main Menu. Offline Game. 1 of 5.", false},
                                                           {"Online Game. 2 of 5.", true},
                                                           {"Chess Engine. 4 of 5.", true}}));
  EXPECT_EQ(lastsaid, "Checkmate! White wins.");
}

}  // namespace
