// virtual_player.cpp -- an asynchronous request loop; the mix leans on score submits, the
// endpoint the goal is set for.
#include <utility>  // Boost 1.74's asio uses std::exchange without including it

#include "server/tools/loadgen/virtual_player.h"

#include <boost/asio.hpp>
#include <boost/beast.hpp>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>

namespace Bastion::Server::Load {
namespace {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;
using tcp = net::ip::tcp;
using Clock = std::chrono::steady_clock;

// How long a paced player may go on after endAt to send slots planned before it. With endAt at 60
// s, a slot due at 58 s can still go out at 70 s, but nothing is sent from 75 s on.
constexpr std::chrono::seconds kGrace{15};

// The player owns itself: each pending handler holds a shared pointer to it, and only one
// operation is pending at a time. Every path that returns without starting another operation
// therefore ends the player. That single chain is also why one request, one response and one
// _endpoint are enough.
class VirtualPlayer : public std::enable_shared_from_this<VirtualPlayer> {
public:
    VirtualPlayer(net::io_context& io, PlayerPlan plan, LoadReport& report)
        : _stream(net::make_strand(io)),
          _timer(_stream.get_executor()),
          _plan(std::move(plan)),
          _report(report),
          _random(_plan.seed) {}
    // Samples are gathered privately and merged once, here, however the loop ended. The report is
    // held by reference, so it must outlive every player.
    ~VirtualPlayer() { _report.Merge(_samples); }

    void Start() {
        // make_address takes a numeric address only and throws on a host name, so plan.host has to
        // be something like 127.0.0.1.
        const tcp::endpoint endpoint(net::ip::make_address(_plan.host),
                                     static_cast<unsigned short>(_plan.port));
        _stream.expires_after(std::chrono::seconds(10));
        _stream.async_connect(endpoint, [self = shared_from_this()](beast::error_code ec) {
            if (ec) {
                // No request has been sent yet, so a failed connection is counted in slot 0.
                // Nothing retries; the player ends here.
                ++self->_samples.failures[0];
                return;
            }
            // Without this, small writes could be held back to be joined with later ones, and that
            // delay would show up as server latency.
            self->_stream.socket().set_option(tcp::no_delay(true));
            self->_intended = self->_plan.firstSendAt;
            self->SendWhenDue(Endpoint::SignIn);
        });
    }

private:
    Endpoint Next() {
        // Out of 100 rolls, 0-74 submit a score, 75-87 read a board, 88-97 save and 98-99 sign in
        // again. The generator is seeded from the plan, so a player's choices can be repeated.
        const int roll = static_cast<int>(_random() % 100);
        if (roll < 75)
            return Endpoint::ScoreSubmit;
        if (roll < 88)
            return Endpoint::BoardRead;
        if (roll < 98)
            return Endpoint::SavePut;
        return Endpoint::SignIn;
    }

    // A paced player waits for its next slot; one that is behind sends at once, and the time
    // it fell behind counts in the latency.
    void SendWhenDue(Endpoint endpoint) {
        // With a zero interval this is true at once, so a back-to-back player ignores firstSendAt
        // as well.
        if (_plan.interval.count() == 0 || Clock::now() >= _intended) {
            Send(endpoint);
            return;
        }
        _timer.expires_at(_intended);
        _timer.async_wait([self = shared_from_this(), endpoint](beast::error_code ec) {
            if (!ec) {
                self->Send(endpoint);
            }
        });
    }

    void Send(Endpoint endpoint) {
        if (_plan.interval.count() == 0) {
            _intended = Clock::now();
        }
        // A player far behind its schedule gives up a little after the end, so a server that
        // cannot keep up still ends the run in bounded time.
        if (_intended >= _plan.endAt || Clock::now() >= _plan.endAt + kGrace ||
            (_plan.maxRequests > 0 && _sent >= _plan.maxRequests)) {
            beast::error_code ec;
            _stream.socket().shutdown(tcp::socket::shutdown_both, ec);
            return;
        }
        // Sign-ins count too: maxRequests = 5 allows the first sign-in and four more requests.
        ++_sent;
        _endpoint = endpoint;
        // Starts from an empty message; otherwise the body of a score submit would still be there
        // when a board read follows.
        _request = {};
        _request.version(11);
        _request.set(http::field::host, _plan.host);
        _request.keep_alive(true);
        // Only the first sign-in goes out without a token, because OnAnswer stops the player while
        // it has none.
        if (!_token.empty()) {
            _request.set(http::field::authorization, "Bearer " + _token);
        }
        switch (endpoint) {
            case Endpoint::SignIn:
                _request.method(http::verb::post);
                _request.target("/v1/auth/signin");
                _request.body() = nlohmann::json{{"deviceId", _plan.deviceId},
                                                 {"deviceSecret", "load-secret-" + _plan.deviceId}}
                                      .dump();
                break;
            case Endpoint::ScoreSubmit:
                _request.method(http::verb::post);
                _request.target(_random() % 2 ? "/v1/leaderboards/EnemiesDestroyed/scores"
                                              : "/v1/leaderboards/MoneyEarned/scores");
                _request.body() = nlohmann::json{{"name", _plan.name}, {"score", ++_score}}.dump();
                break;
            case Endpoint::BoardRead:
                _request.method(http::verb::get);
                _request.target("/v1/leaderboards/MoneyEarned?limit=10");
                break;
            case Endpoint::SavePut:
                _request.method(http::verb::put);
                _request.target("/v1/players/" + _playerId + "/saves/gamesave");
                _request.body() = nlohmann::json{
                    {"value", std::string(2000, 's')},
                    {"expectedVersion",
                     _version}}.dump();
                break;
            case Endpoint::Count:
                break;
        }
        if (!_request.body().empty()) {
            _request.set(http::field::content_type, "application/json");
        }
        // Sets the content length from the body, so it has to follow the switch that fills the
        // body.
        _request.prepare_payload();
        // One deadline covers both the write and the read of the answer, as it is not renewed
        // between them.
        _stream.expires_after(std::chrono::seconds(10));
        http::async_write(
            _stream, _request, [self = shared_from_this()](beast::error_code ec, std::size_t) {
                if (ec) {
                    ++self->_samples.failures[static_cast<std::size_t>(self->_endpoint)];
                    return;
                }
                self->_response = {};
                http::async_read(
                    self->_stream, self->_buffer, self->_response,
                    [self](beast::error_code ec2, std::size_t) { self->OnAnswer(ec2); });
            });
    }

    void OnAnswer(beast::error_code ec) {
        const auto index = static_cast<std::size_t>(_endpoint);
        if (ec) {
            ++_samples.failures[index];
            return;
        }
        const int status = static_cast<int>(_response.result_int());
        // Counted from the planned moment: a slot due at 1000 ms, sent at 1040 and answered at
        // 1060 gives 60 ms, not 20.
        const float ms = std::chrono::duration<float, std::milli>(Clock::now() - _intended).count();
        _samples.millis[index].push_back(ms);
        // With exceptions turned off, a malformed body gives a discarded value. It is not an
        // object, so the branches that read fields skip it.
        const auto body = nlohmann::json::parse(_response.body(), nullptr, false);
        if (_endpoint == Endpoint::SignIn && status == 200 && body.is_object()) {
            _token = body.value("token", "");
            _playerId = body.value("playerId", "");
        } else if (_endpoint == Endpoint::SavePut && status == 200 && body.is_object()) {
            _version = body.value("version", _version);
        } else if (_endpoint == Endpoint::SavePut && status == 409 && body.is_object() &&
                   body.contains("current") && body["current"].is_object()) {
            // A conflict teaches the player the stored version and is not counted as a failure.
            // After expecting 3 and being told 7, the next save expects 7.
            _version = body["current"].value("version", _version);
        } else if (status >= 300) {
            ++_samples.failures[index];
        }
        if (_token.empty()) {
            return;  // without a session there is nothing more to do
        }
        // Steps from the planned time, not from now, so one late answer does not shift the slots
        // after it.
        _intended += _plan.interval;
        SendWhenDue(Next());
    }

    // Members are initialised in this order: the timer takes the stream's strand, which keeps
    // their handlers from overlapping, and _random needs the seed from _plan.
    beast::tcp_stream _stream;
    net::steady_timer _timer;
    beast::flat_buffer _buffer;
    http::request<http::string_body> _request;
    http::response<http::string_body> _response;
    PlayerPlan _plan;
    LoadReport& _report;
    std::minstd_rand _random;
    Samples _samples;
    Endpoint _endpoint = Endpoint::SignIn;
    Clock::time_point _intended;  // when this request was meant to go: its latency's start
    std::string _token;
    std::string _playerId;
    long long _version = 0;
    long long _score = 0;
    long long _sent = 0;
};

}  // namespace

void StartVirtualPlayer(net::io_context& io, PlayerPlan plan, LoadReport& report) {
    // placeholder
    std::make_shared<VirtualPlayer>(io, std::move(plan), report)->Start();
}

}  // namespace Bastion::Server::Load
