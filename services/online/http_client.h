// http_client.h -- HTTP calls on one worker thread (libcurl's multi interface). Send() only
// queues; answers wait in an inbox until the main thread calls Pump(), so no frame ever waits
// on the network. Every call has a time-out, and a body larger than the cap fails the call.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::Runtime::Online {

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    std::vector<std::string> headers;  // "Name: value"
    std::string body;
    double timeoutSeconds = 8.0;
};

struct HttpResponse {
    long status = 0;    // 0 when no answer arrived
    std::string error;  // transport failure (refused, timed out, too large); empty otherwise
    std::string body;
    std::string etag;
    bool Answered() const { return error.empty() && status != 0; }
    bool Ok() const { return Answered() && status >= 200 && status < 300; }
    // "HTTP 503: ..." or the transport error, for logs.
    std::string Describe() const;
};

class HttpClient {
public:
    using Done = std::function<void(HttpResponse)>;
    static constexpr std::size_t kMaxBodyBytes = 1024 * 1024;

    HttpClient();
    // Stops the worker; calls still running are dropped without their answers.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Main thread; `done` runs in a later Pump(). Neither call ever waits for the worker.
    void Send(HttpRequest request, Done done);
    // Main thread: runs the answers that arrived, in arrival order. Returns how many ran.
    std::size_t Pump();
    // Calls sent whose answers have not been pumped yet.
    std::size_t Outstanding() const;
    // Answers that arrived and wait for the next Pump().
    std::size_t Ready() const;

private:
    void HandOver();

    struct Worker;
    std::unique_ptr<Worker> _worker;
};

}  // namespace Corvane::Runtime::Online
