// Any bytes as what the game server sends during an online game: framing,
// reading and applying the friend's messages must never crash and never
// leave the position inconsistent, whatever the lines say.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/board/effects.h"
#include "game/online/apply_server_message.h"
#include "game/online/receive_buffer.h"
#include "game/online/server_address.h"
#include "game/online/server_message.h"
#include "game/shell/game_start.h"
#include "game/shell/variants.h"

using namespace game;

namespace {

struct Silent : Effects {
  void speak(const std::string&) override {}
  void play(const std::string&) override {}
  void send(const std::string&) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  if (size < 2) return 0;
  // The first byte: the variant and the player's colour; the second: how the
  // stream is cut into reads.
  const VariantChoice& variant = VARIANT_CHOICES[data[0] % VARIANT_CHOICES.size()];
  SharedState s;
  start_game(s, {"online", (data[0] & 0x80) != 0, variant.tag, *board_for_tag(variant.tag, 518)});
  const std::size_t read_size = 1 + data[1] % 64;
  const std::string_view stream(reinterpret_cast<const char*>(data + 2), size - 2);
  // The same bytes as a VELKARO_SERVER setting: an address has a host and a port.
  if (auto address = parse_server_address(stream); address && (address->host.empty() || address->port == 0))
    std::abort();

  ReceiveBuffer buffer;
  FriendMoveState st;
  OfferState offers;
  FriendClockState clocks;
  Silent out;
  for (std::size_t at = 0; at < stream.size(); at += read_size) {
    if (!buffer.append(stream.substr(at, read_size))) return 0;
    if (buffer.size() > ReceiveBuffer::LIMIT) std::abort();
    while (auto message = buffer.take_message()) {
      const ReadResult read = read_server_message(*message);
      if (read.status == MessageStatus::Invalid && read.why.empty()) std::abort();
      if (read.status != MessageStatus::Ok) continue;
      apply_server_message(s, st, offers, clocks, *read.message, out);
      if (!s.board.is_consistent()) std::abort();
    }
  }
  return 0;
}
