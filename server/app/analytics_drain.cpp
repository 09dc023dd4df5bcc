// analytics_drain.cpp -- a consumer group reads the stream; lines are appended and fsynced
// before XACK and XDEL.
#include "server/app/analytics_drain.h"

#include <fcntl.h>
#include <unistd.h>

#include <map>
#include <nlohmann/json.hpp>
#include <thread>

#include "server/api/api_context.h"
#include "server/api/redis_keys.h"

namespace Bastion::Server {
namespace {

// Copies stream entries to disk in batches of up to 500, on behalf of one fixed consumer of one
// group. A pass reads a batch, builds JSON lines grouped by day, appends and syncs them, and then
// acknowledges and deletes the entries. The `pending` flag picks the source: first what this
// consumer was given earlier and did not acknowledge, then new entries, and the old ones again
// after a lost connection. The consumer name must stay the same across restarts, since Redis keeps
// unacknowledged entries per consumer.
constexpr const char* kGroup = "drain";
constexpr const char* kConsumer = "drain-1";
constexpr const char* kBatch = "500";

bool AppendLines(const std::filesystem::path& file, const std::string& text) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0640);
    if (fd < 0) {
        return false;
    }
    std::size_t done = 0;
    // write() may take only part of the text, so the loop goes on from the first byte not yet
    // written.
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) {
            ::close(fd);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    // A true result lets the caller delete the events from Redis, so it must mean that the data
    // reached the disk and not just the page cache.
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

}  // namespace

DrainResult DrainAnalytics(RedisConnection& redis, const std::filesystem::path& folder, bool once,
                           const std::atomic<bool>& stop, Logger& logger) {
    DrainResult result;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::string stream = Keys::AnalyticsStream();
    bool pending = true;  // first the entries read before but never acknowledged
    while (!stop) {
        try {
            // Start id "0" makes a new group begin at the oldest entry, so events added before the
            // group existed are delivered too. Running this on each pass also brings the group
            // back if Redis lost it.
            const auto created =
                redis.Command({"XGROUP", "CREATE", stream, kGroup, "0", "MKSTREAM"});
            (void)created;  // BUSYGROUP: it exists already
            RedisCommand read{"XREADGROUP", "GROUP", kGroup, kConsumer, "COUNT", kBatch};
            // The wait of at most 500 ms bounds how long a set `stop` goes unseen on an idle
            // stream. With `once` there is no wait, so an empty stream answers at once.
            if (!pending && !once) {
                read.insert(read.end(), {"BLOCK", "500"});
            }
            read.insert(read.end(), {"STREAMS", stream, pending ? "0" : ">"});
            const RedisReply reply = redis.Command(read);
            if (reply.IsError()) {
                result.error = "Redis refused the read: " + reply.str;
                return result;
            }
            std::vector<std::string> ids;
            std::map<std::string, std::string> byDay;
            if (reply.type == RedisReply::Type::Array && !reply.elements.empty()) {
                // The reply nests as [[stream, [[id, [name, value, ...]], ...]]]; only one stream
                // is asked for, so element 0 is the whole answer.
                const auto& entries = ExpectArray(reply.elements[0], 2).elements[1].elements;
                for (const RedisReply& entry : entries) {
                    if (entry.elements.size() < 2) {
                        continue;
                    }
                    ids.push_back(entry.elements[0].str);
                    nlohmann::ordered_json line;
                    line["id"] = entry.elements[0].str;
                    const auto& fields = entry.elements[1].elements;
                    long long received = 0;
                    for (std::size_t i = 0; i + 1 < fields.size(); i += 2) {
                        const std::string& name = fields[i].str;
                        const std::string& value = fields[i + 1].str;
                        if (name == "params") {
                            // The value is itself JSON text; parsing it nests it as an object
                            // instead of an escaped string. With exceptions off, bad JSON gives a
                            // discarded value, written as {}.
                            auto params = nlohmann::ordered_json::parse(value, nullptr, false);
                            line["params"] =
                                params.is_discarded() ? nlohmann::ordered_json::object() : params;
                        } else if (name == "received") {
                            received = std::atoll(value.c_str());
                            line["received"] = IsoTime(received);
                        } else {
                            line[name] = value;
                        }
                    }
                    const std::string day = IsoTime(received).substr(0, 10);
                    // Invalid UTF-8 is replaced, because dump() would otherwise throw and end the
                    // drain on one bad event.
                    byDay[day] += line.dump(-1, ' ', false,
                                            nlohmann::ordered_json::error_handler_t::replace) +
                                  "\n";
                }
            }
            // A batch that spans midnight makes two files. If the second fails, nothing is
            // acknowledged, and the lines of the first are written again by a later run.
            for (const auto& [day, text] : byDay) {
                if (!AppendLines(folder / ("events-" + day + ".jsonl"), text)) {
                    result.error =
                        "cannot write " + (folder / ("events-" + day + ".jsonl")).string();
                    return result;
                }
            }
            if (!ids.empty()) {
                RedisCommand ack{"XACK", stream, kGroup};
                ack.insert(ack.end(), ids.begin(), ids.end());
                RedisCommand del{"XDEL", stream};
                del.insert(del.end(), ids.begin(), ids.end());
                redis.Pipeline({ack, del});
                result.events += static_cast<long long>(ids.size());
            }
            if (ids.empty()) {
                // No old entries are left, so the next pass asks for new ones; only an empty
                // answer to that ends a `once` run.
                if (pending) {
                    pending = false;
                } else if (once) {
                    return result;
                }
            }
        } catch (const RedisUnavailable& e) {
            logger.Write(LogLevel::Warning, "analytics drain: Redis unavailable",
                         {{"error", e.what()}});
            if (once) {
                result.error = e.what();
                return result;
            }
            std::this_thread::sleep_for(std::chrono::seconds(1));
            // The connection may have broken after Redis handed out a batch, and ">" would not
            // return those entries again.
            pending = true;
        }
    }
    return result;
}

}  // namespace Bastion::Server
