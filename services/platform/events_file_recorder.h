// events_file_recorder.h -- the embedded analytics events service: one JSON line per
// event (time, name, parameters in order) appended to a file in the data folder, so
// a developer can read what the game reported. The file is rotated by size.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "services/platform/game_services_platform.h"

namespace Corvane::Runtime::Platform {

struct EventsFileSettings {
    static constexpr const char* kFileName = "analytics_events.jsonl";
    static constexpr const char* kRotatedFileName = "analytics_events.1.jsonl";
    static constexpr std::uintmax_t kDefaultMaxBytes = 1024 * 1024;

    std::filesystem::path folder;
    // A line that would take the file past this size first moves it to the rotated name
    // (replacing the older one).
    std::uintmax_t maxBytes = kDefaultMaxBytes;
};

class EventsFileRecorder : public IAnalyticsEventsService {
public:
    explicit EventsFileRecorder(EventsFileSettings settings) : _settings(std::move(settings)) {}

    ServiceTask StartDataCollection() override;
    bool IsCollecting() const override { return _collecting; }
    void RecordEvent(std::string_view name, const EventParameters& parameters) override;

    std::filesystem::path FilePath() const {
        return _settings.folder / EventsFileSettings::kFileName;
    }
    std::filesystem::path RotatedFilePath() const {
        return _settings.folder / EventsFileSettings::kRotatedFileName;
    }
    // Tests and debug tools: make the next StartDataCollection fail.
    bool failDataCollection = false;

private:
    EventsFileSettings _settings;
    bool _collecting = false;
    bool _reportedWriteFailure = false;
};

}  // namespace Corvane::Runtime::Platform
