/*
 * Moves HTTP calls between the main thread and one worker thread that drives libcurl. A call
 * travels from the outbox to the incoming queue, into the worker's running map, then to the
 * finished queue, from which Pump takes it and runs its callback on the caller's thread. One mutex
 * guards the incoming and finished queues and the stop flag; the outbox needs no lock because the
 * worker doesn't touch it. Send and Pump only try that mutex, and a failed try leaves everything
 * queued for the next one.
 */
#include "services/online/http_client.h"

#include <curl/curl.h>

#include <atomic>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

namespace Corvane::Runtime::Online {

std::string HttpResponse::Describe() const {
    if (!error.empty())
        return error;
    std::string text = "HTTP " + std::to_string(status);
    if (!body.empty())
        text += ": " + body.substr(0, 200);
    return text;
}

namespace {

// libcurl's global set-up must run once per process, however many clients are created.
std::once_flag g_curlInit;

// One request on its way through the queues. It lives on the heap, so its address, which libcurl
// holds as callback data, stays the same while its owner pointer moves.
struct Call {
    HttpRequest request;
    HttpClient::Done done;
    HttpResponse response;
    curl_slist* headers = nullptr;
    bool tooLarge = false;
};

// Returning fewer bytes than were offered makes libcurl fail the transfer with a write error. The
// flag lets Finish tell this case from other failures and report the size instead.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* call = static_cast<Call*>(user);
    const size_t bytes = size * count;
    if (call->response.body.size() + bytes > HttpClient::kMaxBodyBytes) {
        call->tooLarge = true;
        return 0;  // aborts the transfer
    }
    call->response.body.append(data, bytes);
    return bytes;
}

// libcurl passes one header line at a time, with its line ending. Header names ignore case, so the
// head is lowered before comparing: `ETag: "a1"` followed by CR LF stores `"a1"`, quotes included.
// A value of blanks alone stores an empty string.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* call = static_cast<Call*>(user);
    const size_t bytes = size * count;
    std::string line(data, bytes);
    constexpr std::string_view kEtag = "etag:";
    if (line.size() > kEtag.size()) {
        std::string head = line.substr(0, kEtag.size());
        for (char& c : head)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (head == kEtag) {
            std::string value = line.substr(kEtag.size());
            const auto first = value.find_first_not_of(" \t");
            const auto last = value.find_last_not_of(" \t\r\n");
            call->response.etag =
                first == std::string::npos ? std::string() : value.substr(first, last - first + 1);
        }
    }
    return bytes;
}

}  // namespace

struct HttpClient::Worker {
    std::mutex mutex;
    std::deque<std::unique_ptr<Call>> incoming;
    std::deque<std::unique_ptr<Call>> finished;
    // The main thread's side: calls not handed over yet. The main thread only ever tries the
    // lock, so it never waits for the worker; what it cannot hand over goes at its next try.
    std::deque<std::unique_ptr<Call>> outbox;
    std::atomic<std::size_t> outstanding{0};
    bool stop = false;
    CURLM* multi = nullptr;
    std::thread thread;

    Worker() {
        std::call_once(g_curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        multi = curl_multi_init();
        // Started last, since Run uses the multi handle at once.
        thread = std::thread([this] { Run(); });
    }
    ~Worker() {
        {
            std::lock_guard lock(mutex);
            stop = true;
        }
        // The wake-up ends a poll in progress, so the worker sees the stop flag without waiting
        // out the poll. The multi handle may go only after the join, because Run uses it until it
        // returns.
        curl_multi_wakeup(multi);
        thread.join();
        curl_multi_cleanup(multi);
    }

    void Start(std::unique_ptr<Call> call, std::map<CURL*, std::unique_ptr<Call>>& running) {
        CURL* easy = curl_easy_init();
        Call* raw = call.get();
        // 8.0 seconds become 8000 ms. A value that comes out at zero or below is raised to 1 ms,
        // because libcurl reads a zero time-out as no limit.
        const auto ms = static_cast<long>(raw->request.timeoutSeconds * 1000.0);
        curl_easy_setopt(easy, CURLOPT_URL, raw->request.url.c_str());
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, ms > 0 ? ms : 1L);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, ms > 0 ? ms : 1L);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, raw);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, raw);
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, raw->request.method.c_str());
        if (!raw->request.body.empty() || raw->request.method != "GET") {
            // libcurl keeps this pointer and does not copy the body, so the Call must live until
            // the easy handle is cleaned up. This option also selects POST, but the custom request
            // above still sets the method that is sent.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, raw->request.body.c_str());
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE,
                             static_cast<long>(raw->request.body.size()));
        }
        // A header name without a value removes libcurl's own header, so larger bodies don't wait
        // for a "100 Continue" first.
        raw->headers = curl_slist_append(raw->headers, "Expect:");
        for (const auto& header : raw->request.headers)
            raw->headers = curl_slist_append(raw->headers, header.c_str());
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, raw->headers);
        curl_multi_add_handle(multi, easy);
        running.emplace(easy, std::move(call));
    }

    void Finish(CURL* easy, CURLcode code, std::map<CURL*, std::unique_ptr<Call>>& running) {
        auto found = running.find(easy);
        if (found == running.end())
            return;
        std::unique_ptr<Call> call = std::move(found->second);
        running.erase(found);
        if (code == CURLE_OK) {
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &call->response.status);
        } else {
            // A transfer can fail after part of the answer arrived; status and partial body are
            // reset so that it doesn't look answered.
            call->response.status = 0;
            call->response.body.clear();
            call->response.error = call->tooLarge ? std::string("the answer is too large")
                                                  : std::string(curl_easy_strerror(code));
        }
        // The handle leaves the multi handle before its cleanup, and the header list is freed last
        // because the easy handle refers to it until then.
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
        curl_slist_free_all(call->headers);
        call->headers = nullptr;
        std::lock_guard lock(mutex);
        finished.push_back(std::move(call));
    }

    void Run() {
        std::map<CURL*, std::unique_ptr<Call>> running;
        for (;;) {
            std::deque<std::unique_ptr<Call>> fresh;
            {
                std::lock_guard lock(mutex);
                if (stop)
                    break;
                // Taking the whole queue in one swap keeps the lock short; the calls are started
                // after it is released.
                fresh.swap(incoming);
            }
            for (auto& call : fresh)
                Start(std::move(call), running);
            int active = 0;
            curl_multi_perform(multi, &active);
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
                // The handle and result are passed by value, as the message is no longer valid
                // once Finish removes the handle.
                if (message->msg == CURLMSG_DONE)
                    Finish(message->easy_handle, message->data.result, running);
            }
            // Sleeps until a socket is ready, a wake-up arrives or 100 ms pass.
            curl_multi_poll(multi, nullptr, 0, 100, nullptr);
        }
        for (auto& [easy, call] : running) {
            curl_multi_remove_handle(multi, easy);
            curl_easy_cleanup(easy);
            curl_slist_free_all(call->headers);
        }
    }
};

HttpClient::HttpClient() : _worker(std::make_unique<Worker>()) {}

HttpClient::~HttpClient() = default;

void HttpClient::Send(HttpRequest request, Done done) {
    auto call = std::make_unique<Call>();
    call->request = std::move(request);
    call->done = std::move(done);
    ++_worker->outstanding;
    _worker->outbox.push_back(std::move(call));
    HandOver();
}

void HttpClient::HandOver() {
    if (_worker->outbox.empty())
        return;
    {
        std::unique_lock lock(_worker->mutex, std::try_to_lock);
        if (!lock.owns_lock())
            return;
        for (auto& call : _worker->outbox)
            _worker->incoming.push_back(std::move(call));
    }
    // The loop left null pointers behind, which must not be handed over at the next try.
    _worker->outbox.clear();
    curl_multi_wakeup(_worker->multi);
}

std::size_t HttpClient::Pump() {
    HandOver();
    std::deque<std::unique_ptr<Call>> ready;
    {
        std::unique_lock lock(_worker->mutex, std::try_to_lock);
        if (!lock.owns_lock())
            return 0;  // the answers wait for the next frame
        ready.swap(_worker->finished);
    }
    for (auto& call : ready) {
        // Counted down before the callback, so the callback no longer sees its own call as
        // outstanding. The lock is already released and the batch is local, so a callback may call
        // Send.
        --_worker->outstanding;
        if (call->done)
            call->done(std::move(call->response));
    }
    return ready.size();
}

std::size_t HttpClient::Outstanding() const {
    return _worker->outstanding.load();
}

std::size_t HttpClient::Ready() const {
    std::lock_guard lock(_worker->mutex);
    return _worker->finished.size();
}

}  // namespace Corvane::Runtime::Online
