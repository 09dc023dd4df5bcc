/*
 * Fetches a configuration document through the session, keeps it on disk with its ETag, and leaves
 * the typed reads to an embedded file reader. FetchConfigs sends the kept tag; a 200 is parsed and
 * stored, a 304 leaves the files alone, and both then hand the caller's request to the embedded
 * reader. Any other answer reports a failure and leaves the reader untouched. Network answers
 * depend on the session's own Update being run, besides the one here.
 */
#include "services/online/online_remote_config_service.h"

#include <fstream>
#include <sstream>

namespace Corvane::Runtime::Online {

// Settings are read through the member _session because the parameter has already been moved from.
// The reader is given the same path that Store writes.
OnlineRemoteConfigService::OnlineRemoteConfigService(std::shared_ptr<OnlineSession> session,
                                                     std::string environment)
    : _session(std::move(session)),
      _environment(std::move(environment)),
      _held(Remote::FileRemoteConfigSettings{
          _session->Settings().dataFolder / "online" / kCacheFileName, 0.0}) {}

std::filesystem::path OnlineRemoteConfigService::Folder() const {
    return _session->Settings().dataFolder / "online";
}

bool OnlineRemoteConfigService::Store(const std::string& document, const std::string& etag,
                                      std::string& error) const {
    // A failure to create the folder is not checked here; it shows up when the temporary file
    // cannot be opened.
    std::error_code ec;
    std::filesystem::create_directories(Folder(), ec);
    const auto cache = Folder() / kCacheFileName;
    const auto temporary = cache.string() + ".tmp";
    {
        // The inner scope closes the stream before the rename below.
        std::ofstream out(temporary, std::ios::trunc | std::ios::binary);
        out << document;
        if (!out) {
            error = "cannot write " + temporary;
            return false;
        }
    }
    // The ETag goes first: a crash between the two leaves a tag that matches no document,
    // which only costs one full download.
    std::filesystem::remove(Folder() / kEtagFileName, ec);
    std::filesystem::rename(temporary, cache, ec);
    if (ec) {
        error = "cannot replace " + cache.string() + ": " + ec.message();
        return false;
    }
    // Written last, so a tag on disk belongs to a document already in place. If the run stops
    // before this, no tag is found and the next fetch asks without one.
    std::ofstream(Folder() / kEtagFileName) << etag;
    return true;
}

void OnlineRemoteConfigService::FetchConfigs(const Remote::UserAttributes& user,
                                             const Remote::AppAttributes& app,
                                             FetchCompleted onCompleted) {
    std::string etag;
    std::error_code ec;
    // The tag is used only if the document is there too, because a 304 brings no body to replace a
    // lost one.
    if (std::filesystem::exists(Folder() / kCacheFileName, ec))
        std::getline(std::ifstream(Folder() / kEtagFileName), etag);
    HttpRequest request;
    request.url = "/v1/config/" + _environment;
    if (!etag.empty())
        request.headers.push_back("If-None-Match: " + etag);
    _session->Send(
        std::move(request),
        [this, alive = std::weak_ptr<int>(_alive), user, app,
         onCompleted = std::move(onCompleted)](HttpResponse response) {
            if (alive.expired())
                return;
            auto fail = [&](const std::string& why) {
                onCompleted(Remote::FetchResponse{Remote::FetchStatus::Failed, why});
            };
            if (response.status == 200) {
                Remote::RemoteValueTable table;
                std::string error;
                std::string skipped;
                // Parsed only as a test: the table is dropped, and a document that fails never
                // overwrites the kept one.
                if (!Remote::FileRemoteConfigService::Parse(response.body, table, error, skipped))
                    return fail("the server's configuration is " + error);
                if (!Store(response.body, response.etag, error))
                    return fail(error);
            } else if (response.status != 304) {
                return fail("remote configuration fetch failed: " + response.Describe());
            }
            // The kept document is now the server's; the embedded reader answers from it.
            _held.FetchConfigs(user, app, onCompleted);
        },
        false);
}

// Drives only the embedded reader; the session is not pumped from here.
void OnlineRemoteConfigService::Update(double realDeltaSeconds) {
    _held.Update(realDeltaSeconds);
}

}  // namespace Corvane::Runtime::Online
