// The review of the game on the board screen: started from the game menu,
// its progress spoken and shown in a bar under the board, its summary at the
// end; Ctrl+Down and Ctrl+Up through its mistakes; H and E offline.
#include <cstdlib>

#include <wx/gauge.h>

#include "game/analysis/analysis_session.h"
#include "game/analysis/analysis_texts.h"
#include "game/analysis/game_review.h"
#include "game/board/announcements.h"
#include "game/board/effects.h"
#include "game/board/move_record.h"
#include "game/board/review.h"
#include "game/game.h"
#include "game/opponent/installed_engines.h"
#include "game/platform/accessible.h"
#include "game/shell/state.h"

namespace game {

namespace {

// The gauge's spoken name is also its lookup key: review_news finds the gauge under the panel by
// this text, so both uses must keep the same string.
const char* const GAUGE_NAME = "Analysis progress.";

std::vector<EngineRecord> installed_engines() {
  // getenv gives a null pointer when PATH is unset, and a string cannot be built from that, so an
  // empty path stands in.
  const char* path = std::getenv("PATH");
  return find_installed_engines(path ? path : "", engine_folders());
}

// Whether the finished review holds every position of the game as it is now.
bool reviewed_whole_game(const SharedState& s) {
  if (!s.analysis) return false;
  const std::size_t moves = s.board.move_stack().size();
  // A game of n moves has n + 1 positions: 40 moves need 41 verdicts. The count alone would also
  // fit another game of the same length, so the last move is checked as well; a game without moves
  // has none to check.
  return s.analysis->positions.size() == moves + 1 && (moves == 0 || reviewed_move(s, moves - 1));
}

// The worker's news, handed to the window's event loop.
std::function<void()> waker_of(wxEvtHandler* window, wxWindowID id) {
  // Runs on the worker thread. wxQueueEvent may be called from there and takes ownership of the
  // event; the handler runs later on the window's own thread.
  return [window, id] { wxQueueEvent(window, new wxThreadEvent(wxEVT_THREAD, id)); };
}

// H or E: a search of the one position, for the window's news to answer.
void ask_about(AnalysisSession& session, AnalysisSession::Question question, const chess::Board& board,
               std::function<void()> wake) {
  session.asked = question;
  // The key lets question_news tell, when the answer arrives, whether the board still stands where
  // it was asked.
  session.asked_key = board.position().key();
  session.question =
      std::make_unique<GameAnalyser>(std::vector<chess::Board>{board}, HINT_TIME, installed_engines(), std::move(wake));
}

}  // namespace

void Mywin::bind_analysis_commands() {
  // Must run before a review or a question starts, because waker_of copies this id into the
  // worker's waker.
  analysis_news_id_ = wxWindow::NewControlId();
  Bind(wxEVT_THREAD, &Mywin::analysis_news, this, analysis_news_id_);
}

void Mywin::review_game(wxCommandEvent&) {
  LiveEffects out;
  if (!analysis_) analysis_ = std::make_unique<AnalysisSession>();
  // A second request during a review only tells how far it has got. Progress holds a value
  // whenever review does: they are set together here and cleared together in review_news.
  if (analysis_->review) return out.speak(analysis_->progress->now(analysis_->review->done()));
  if (reviewed_whole_game(g)) return out.speak(review_summary(g));
  analysis_->progress.emplace(g.board);
  // The earlier analysis goes in as known verdicts, so after a few more moves only the new
  // positions are searched.
  analysis_->review =
      std::make_unique<GameAnalyser>(positions_of(g.board), ANALYSIS_TIME, installed_engines(),
                                     waker_of(this, analysis_news_id_), g.analysis.value_or(GameAnalysis{}));
  if (panel && panel->GetSizer() && grid) {
    auto* gauge = new wxGauge(panel, wxID_ANY, int(analysis_->progress->positions()), wxDefaultPosition, wxDefaultSize,
                              wxGA_HORIZONTAL, wxDefaultValidator, GAUGE_NAME);
    set_accessible_name(gauge, GAUGE_NAME);
    panel->GetSizer()->Add(gauge, 0, wxEXPAND, 0);
    panel->Layout();
  }
  out.speak(analysis_->progress->now(0));
}

// Both workers send the same event, which does not say whose news it is, so both are looked at. An
// event still queued when stop_analysis drops the session finds analysis_ null and does nothing.
void Mywin::analysis_news(wxThreadEvent&) {
  if (!analysis_) return;
  review_news();
  question_news();
}

void Mywin::review_news() {
  if (!analysis_->review) return;
  // The count is read now rather than carried by the event, so events that arrive late or in a
  // bunch still show the present state.
  const std::size_t done = analysis_->review->done();
  auto* gauge = panel ? dynamic_cast<wxGauge*>(wxWindow::FindWindowByName(GAUGE_NAME, panel)) : nullptr;
  if (gauge) gauge->SetValue(int(done));
  LiveEffects out;
  if (!analysis_->review->finished()) {
    if (const std::optional<std::string> news = analysis_->progress->news(done)) out.speak(*news);
    return;
  }
  // The result is copied out before the reset below destroys the analyser that holds it.
  g.analysis = analysis_->review->result();
  analysis_->review->stop();
  analysis_->review.reset();
  analysis_->progress.reset();
  if (gauge) {
    gauge->Destroy();
    panel->Layout();
  }
  out.speak(review_summary(g));
}

void Mywin::question_news() {
  if (!analysis_->question || !analysis_->question->finished()) return;
  const GameAnalysis answer = analysis_->question->result();
  analysis_->question->stop();
  // The question is cleared before its answer is judged, so H and E are accepted again even when
  // the answer is dropped below.
  analysis_->question.reset();
  if (answer.positions.empty() || grid == nullptr) return;
  const PositionVerdict& found = answer.positions.front();
  LiveEffects out;
  if (analysis_->asked == AnalysisSession::Question::Hint) {
    // The hint is for the game's position, with the player to move.
    if (g.board.position().key() != found.key || !found.best) return;
    // Reached only when the hint is really spoken: a stale position or a missing best move has
    // returned already.
    record_hint(g);
    return out.speak(hint_sentence(move_phrase(record_move(g.board, *found.best), g.options)));
  }
  // An evaluation belongs to the position on show, which may be an earlier one than the game's
  // present, so its key is compared with that board.
  const chess::Board& shown = shown_board(g);
  if (shown.position().key() != found.key) return;
  out.speak(evaluation_sentence(for_player(g, shown, found.score)));
}

void Mywin::next_mistake(wxCommandEvent&) {
  LiveEffects out;
  if (analysis_ && analysis_->review) return out.speak(analysis_->progress->now(analysis_->review->done()));
  to_mistake(g, true, out);
  sync_grid();
}

void Mywin::previous_mistake(wxCommandEvent&) {
  LiveEffects out;
  if (analysis_ && analysis_->review) return out.speak(analysis_->progress->now(analysis_->review->done()));
  to_mistake(g, false, out);
  sync_grid();
}

void Mywin::hint(wxCommandEvent&) {
  LiveEffects out;
  if (const auto refused = question_refusal(g, true)) return out.speak(*refused);
  // H and E share one question slot, so either key is answered this way while the other's search
  // runs.
  if (analysis_ && analysis_->question) return out.speak(still_thinking_sentence());
  if (!analysis_) analysis_ = std::make_unique<AnalysisSession>();
  ask_about(*analysis_, AnalysisSession::Question::Hint, g.board, waker_of(this, analysis_news_id_));
}

void Mywin::evaluation(wxCommandEvent&) {
  LiveEffects out;
  if (const auto refused = question_refusal(g, false)) return out.speak(*refused);
  if (analysis_ && analysis_->question) return out.speak(still_thinking_sentence());
  if (!analysis_) analysis_ = std::make_unique<AnalysisSession>();
  ask_about(*analysis_, AnalysisSession::Question::Evaluation, shown_board(g), waker_of(this, analysis_news_id_));
}

void Mywin::stop_analysis() {
  if (!analysis_) return;
  // Each stop joins its worker, so no waker can use this window after these two lines.
  if (analysis_->review) analysis_->review->stop();
  if (analysis_->question) analysis_->question->stop();
  analysis_.reset();
}

}  // namespace game
