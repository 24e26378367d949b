/*
 * Keeps shared keys in a JetStream key-value bucket and carries notes, heartbeats and counted
 * joins between nodes on NATS subjects. connect builds the whole object in order: handlers,
 * connection, bucket, then subscriptions, whose callbacks reach the object through a raw pointer.
 * The store calls check the link first and give up at once when it is down. update and erase carry
 * the revision the caller read, so that of two nodes changing the same key only one succeeds. The
 * publishing calls skip the link check and report no result.
 */
#include "server/nats_exchange.h"

#include <nats/nats.h>

#include <cstdio>
#include <random>

namespace server {

namespace {
constexpr const char* BUCKET = "velkaro-codes";
constexpr const char* ALIVE_SUBJECT = "velkaro.alive";
constexpr const char* JOINS_SUBJECT = "velkaro.joins";  // "<node> <address>" for each join let through
std::string note_subject(const std::string& node) { return "velkaro.node." + node; }
}  // namespace

// Owns the client's C handles. A connect that fails halfway relies on this destructor to release
// whatever was already made; the rest are still null. The subscriptions, bucket and JetStream
// context go before the connection they were made from.
struct NatsExchange::Handles {
  natsConnection* connection = nullptr;
  jsCtx* js = nullptr;
  kvStore* kv = nullptr;
  natsSubscription* notes = nullptr;
  natsSubscription* alive = nullptr;
  natsSubscription* joins = nullptr;
  ~Handles() {
    natsSubscription_Destroy(joins);
    natsSubscription_Destroy(notes);
    natsSubscription_Destroy(alive);
    kvStore_Destroy(kv);
    jsCtx_Destroy(js);
    if (connection) natsConnection_Close(connection);
    natsConnection_Destroy(connection);
  }
};

std::string new_node_name() {
  std::random_device device;
  // Sixteen hex digits and the closing NUL: 0x1f and 0xabcdef01 give "0000001fabcdef01". The name
  // holds no space, which the join message relies on, and no dot, which would split the note
  // subject.
  char text[17];
  std::snprintf(text, sizeof text, "%08x%08x", device(), device());
  return text;
}

std::unique_ptr<NatsExchange> NatsExchange::connect(const std::string& url, const std::string& node, NoteHandler notes,
                                                    HeartbeatHandler beats, JoinHandler joins, std::string* why) {
  std::unique_ptr<NatsExchange> ex(new NatsExchange());
  ex->h_ = std::make_unique<Handles>();
  ex->node_ = node;
  // The handlers must be in place before the subscriptions below, since a message may arrive on a
  // client thread before connect returns.
  ex->notes_ = std::move(notes);
  ex->beats_ = std::move(beats);
  ex->joins_ = std::move(joins);
  auto& h = *ex->h_;
  // Builds "what: status (last error)" and returns a null pointer for connect to pass on; `ex`
  // then goes out of scope and its handles with it.
  auto fail = [&](const char* what, natsStatus s) {
    if (!why) return nullptr;
    *why = std::string(what) + ": " + natsStatus_GetText(s);
    const char* last = nats_GetLastError(nullptr);
    if (last && *last) *why += " (" + std::string(last) + ")";
    return nullptr;
  };
  natsOptions* options = nullptr;
  natsStatus s = natsOptions_Create(&options);
  if (s == NATS_OK) s = natsOptions_SetURL(options, url.c_str());
  // A negative limit means the client never stops trying to reconnect, so an outage after this
  // point ends by itself and linked() turns true again.
  if (s == NATS_OK) s = natsOptions_SetMaxReconnect(options, -1);
  if (s == NATS_OK) s = natsConnection_Connect(&h.connection, options);
  natsOptions_Destroy(options);
  if (s != NATS_OK) return fail("cannot connect to NATS", s);
  s = natsConnection_JetStream(&h.js, h.connection, nullptr);
  if (s != NATS_OK) return fail("no JetStream", s);
  // Binds to an existing bucket first and makes one only if that fails. Two nodes starting
  // together may both try to make it; the loser's create fails, and the second bind then finds the
  // winner's bucket.
  if (js_KeyValue(&h.kv, h.js, BUCKET) != NATS_OK) {
    kvConfig config;
    kvConfig_Init(&config);
    config.Bucket = BUCKET;
    // Only the last value of each key is kept; nothing here reads older ones.
    config.History = 1;
    s = js_CreateKeyValue(&h.kv, h.js, &config);
    if (s != NATS_OK && js_KeyValue(&h.kv, h.js, BUCKET) != NATS_OK)
      return fail("cannot make the key-value bucket (is JetStream enabled on the NATS server?)", s);
  }
  // These lambdas capture nothing, because the C client takes plain function pointers; the object
  // comes back through `self`. Each callback owns its message and must destroy it, after copying
  // the data out.
  auto on_note = [](natsConnection*, natsSubscription*, natsMsg* msg, void* self) {
    auto* me = static_cast<NatsExchange*>(self);
    me->notes_(std::string(natsMsg_GetData(msg), static_cast<std::size_t>(natsMsg_GetDataLength(msg))));
    natsMsg_Destroy(msg);
  };
  auto on_beat = [](natsConnection*, natsSubscription*, natsMsg* msg, void* self) {
    auto* me = static_cast<NatsExchange*>(self);
    me->beats_(std::string(natsMsg_GetData(msg), static_cast<std::size_t>(natsMsg_GetDataLength(msg))));
    natsMsg_Destroy(msg);
  };
  auto on_join = [](natsConnection*, natsSubscription*, natsMsg* msg, void* self) {
    auto* me = static_cast<NatsExchange*>(self);
    const std::string text(natsMsg_GetData(msg), static_cast<std::size_t>(natsMsg_GetDataLength(msg)));
    natsMsg_Destroy(msg);
    const auto space = text.find(' ');
    if (space != std::string::npos) me->joins_(text.substr(0, space), text.substr(space + 1));
  };
  s = natsConnection_Subscribe(&h.notes, h.connection, note_subject(node).c_str(), on_note, ex.get());
  if (s == NATS_OK) s = natsConnection_Subscribe(&h.alive, h.connection, ALIVE_SUBJECT, on_beat, ex.get());
  if (s == NATS_OK) s = natsConnection_Subscribe(&h.joins, h.connection, JOINS_SUBJECT, on_join, ex.get());
  // Waits for a round trip, so the server knows the subscriptions before the caller goes on; a
  // note sent to this node earlier would be lost.
  if (s == NATS_OK) s = natsConnection_Flush(h.connection);
  if (s != NATS_OK) return fail("cannot subscribe", s);
  return ex;
}

// Members are destroyed in reverse order of declaration, so without this reset the handlers would
// go before h_.
NatsExchange::~NatsExchange() { h_.reset(); }  // no callback may run once the handlers are gone

// While the link is down the store is not asked: each request would hold up
// the whole process until its time-out.
bool NatsExchange::linked() const { return natsConnection_Status(h_->connection) == NATS_CONN_STATUS_CONNECTED; }

Written NatsExchange::create(const std::string& key, const std::string& value) {
  if (!linked()) return {};
  // A refusal with no key to be seen means it was erased meanwhile: try again.
  for (int attempt = 0; attempt < 5; ++attempt) {
    std::uint64_t revision = 0;
    // Succeeds only when the key has no live value. Any other status leads to the lookup below,
    // which tells a taken key from a store that cannot be reached.
    auto s = kvStore_Create(&revision, h_->kv, key.c_str(), value.data(), static_cast<int>(value.size()));
    if (s == NATS_OK) return {Put::Done, revision};
    auto found = get(key);
    if (!found.reached) return {};
    if (found.entry) return {Put::Taken};
  }
  return {};
}

Found NatsExchange::get(const std::string& key) {
  if (!linked()) return {std::nullopt, false};
  kvEntry* entry = nullptr;
  auto s = kvStore_Get(&entry, h_->kv, key.c_str());
  // An absent key is an answer, not a failure: create tries again on this result but gives up when
  // `reached` is false.
  if (s == NATS_NOT_FOUND) return {};
  if (s != NATS_OK) return {std::nullopt, false};
  // The value pointer belongs to the entry, so the bytes are copied before the entry is destroyed.
  StoreEntry out{
      std::string(static_cast<const char*>(kvEntry_Value(entry)), static_cast<std::size_t>(kvEntry_ValueLen(entry))),
      kvEntry_Revision(entry)};
  kvEntry_Destroy(entry);
  return {std::move(out)};
}

Written NatsExchange::update(const std::string& key, const std::string& value, std::uint64_t revision) {
  if (!linked()) return {};
  std::uint64_t made = 0;
  // Writes only while `revision` is still the key's last one: after a read at 7 and another node's
  // write at 9, an update with 7 is refused. `made` receives the new revision.
  auto s = kvStore_Update(&made, h_->kv, key.c_str(), value.data(), static_cast<int>(value.size()), revision);
  // A refusal looks the key up again, which tells a lost link apart.
  return {s == NATS_OK ? Put::Done : Put::Taken, made};
}

Put NatsExchange::erase(const std::string& key, std::uint64_t revision) {
  if (!linked()) return Put::Failed;
  // The key-value client erases unconditionally; its delete marker, written
  // with the revision expected, erases only what was read.
  auto subject = std::string("$KV.") + BUCKET + "." + key;
  natsMsg* msg = nullptr;
  auto s = natsMsg_Create(&msg, subject.c_str(), nullptr, nullptr, 0);
  if (s == NATS_OK) s = natsMsgHeader_Set(msg, "KV-Operation", "DEL");
  jsPubOptions options;
  jsPubOptions_Init(&options);
  // A key's revision is the stream sequence of its last message, so the stream itself can compare
  // the two and refuse the marker if the key has changed since.
  options.ExpectLastSubjectSeq = revision;
  // Starts at zero so that a failure before or without the server's refusal comes out as Failed,
  // not Taken.
  jsErrCode code = static_cast<jsErrCode>(0);
  if (s == NATS_OK) s = js_PublishMsg(nullptr, h_->js, msg, &options, &code);
  natsMsg_Destroy(msg);
  if (s == NATS_OK) return Put::Done;
  return code == JSStreamWrongLastSequenceErr ? Put::Taken : Put::Failed;
}

Listing NatsExchange::list() {
  if (!linked()) return std::nullopt;
  // A watcher hands over every key's last value, then an empty entry.
  kvWatchOptions options;
  kvWatchOptions_Init(&options);
  options.IgnoreDeletes = true;
  kvWatcher* watcher = nullptr;
  if (kvStore_WatchAll(&watcher, h_->kv, &options) != NATS_OK) return std::nullopt;
  std::vector<std::pair<std::string, StoreEntry>> out;
  bool whole = false;
  for (;;) {
    kvEntry* entry = nullptr;
    // The five seconds apply to each entry, not to the whole listing.
    if (kvWatcher_Next(&entry, watcher, 5000) != NATS_OK) break;
    if (!entry) {
      whole = true;
      break;
    }
    out.emplace_back(kvEntry_Key(entry), StoreEntry{std::string(static_cast<const char*>(kvEntry_Value(entry)),
                                                                static_cast<std::size_t>(kvEntry_ValueLen(entry))),
                                                    kvEntry_Revision(entry)});
    kvEntry_Destroy(entry);
  }
  kvWatcher_Destroy(watcher);
  // A listing cut short is thrown away, so a caller never takes missing keys for erased ones. An
  // empty bucket still ends with the null entry and gives an empty list.
  if (!whole) return std::nullopt;
  return out;
}

void NatsExchange::publish(const std::string& node, const std::string& note) {
  natsConnection_Publish(h_->connection, note_subject(node).c_str(), note.data(), static_cast<int>(note.size()));
}

// NATS also delivers to the connection that published, so this node hears its own beats and joins.
void NatsExchange::beat() { natsConnection_PublishString(h_->connection, ALIVE_SUBJECT, node_.c_str()); }

void NatsExchange::join_counted(const std::string& address) {
  const std::string text = node_ + " " + address;
  natsConnection_Publish(h_->connection, JOINS_SUBJECT, text.data(), static_cast<int>(text.size()));
}

// Waits two seconds at most, so a dead link cannot hold up the caller for longer.
void NatsExchange::flush() { natsConnection_FlushTimeout(h_->connection, 2000); }

}  // namespace server
