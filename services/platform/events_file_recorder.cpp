// events_file_recorder.cpp -- JSON Lines output with size rotation.
#include "services/platform/events_file_recorder.h"

#include <chrono>
#include <cstdio>
#include <fstream>

#include "engine/core/log.h"
#include "engine/json/json_writer.h"

namespace Corvane::Runtime::Platform {
namespace {

// UTC with milliseconds: "2026-12-22T22:30:00.125Z".
std::string UtcTimestamp() {
    using namespace std::chrono;
    // Cut to whole milliseconds first, so that subseconds() below is a count from 0 to 999 and
    // fits %03d.
    const auto now = time_point_cast<milliseconds>(system_clock::now());
    // Rounding down to the day splits the instant in two: `days` gives the calendar date and `now
    // - days` the time since midnight.
    const auto days = floor<std::chrono::days>(now);
    const year_month_day date{days};
    const hh_mm_ss time{now - days};
    char buffer[32];
    std::snprintf(
        buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", static_cast<int>(date.year()),
        static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
        static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
        static_cast<int>(time.seconds().count()), static_cast<int>(time.subseconds().count()));
    return buffer;
}

}  // namespace

// Collecting starts only once the folder exists, because RecordEvent opens its file there without
// creating folders. A folder that already exists is no error.
ServiceTask EventsFileRecorder::StartDataCollection() {
    if (failDataCollection) {
        return ServiceTask::Failure("analytics data collection could not start");
    }
    std::error_code ec;
    std::filesystem::create_directories(_settings.folder, ec);
    if (ec) {
        return ServiceTask::Failure("cannot create " + _settings.folder.string() + ": " +
                                    ec.message());
    }
    _collecting = true;
    return ServiceTask::Success();
}

void EventsFileRecorder::RecordEvent(std::string_view name, const EventParameters& parameters) {
    if (!_collecting) {
        return;
    }
    using engine::json::JsonWriter;
    // AsWritten keeps the parameters in the order the caller added them.
    JsonWriter params(JsonWriter::KeyOrder::AsWritten);
    for (const auto& [key, value] : parameters) {
        params.SetString(key, value);
    }
    JsonWriter line(JsonWriter::KeyOrder::AsWritten);
    line.SetString("time", UtcTimestamp());
    line.SetString("name", name);
    line.SetObject("parameters", params);
    // Invalid UTF-8 from a caller is replaced rather than refused: the event still counts.
    const std::string text = line.Dump(-1, true);

    std::error_code ec;
    // A file that does not exist yet sets `ec`, so nothing is rotated and the append below creates
    // it.
    const std::uintmax_t size = std::filesystem::file_size(FilePath(), ec);
    // The extra 1 is the newline. With the default 1048576 bytes and a file of 1048000, a 575-byte
    // text ends exactly at the limit and stays; 576 rotates first. An empty file is not rotated,
    // so a line longer than the limit is still written.
    if (!ec && size > 0 && size + text.size() + 1 > _settings.maxBytes) {
        std::filesystem::rename(FilePath(), RotatedFilePath(), ec);
    }
    std::ofstream out(FilePath(), std::ios::out | std::ios::app);
    out << text << '\n';
    // Flushed before the check, since a full disk may only show once the buffered text is written
    // out.
    out.flush();
    if (!out && !_reportedWriteFailure) {
        _reportedWriteFailure = true;  // once: a full disk would otherwise flood the log
        engine::Log::Warning("Cannot write analytics events to " + FilePath().string());
    }
}

}  // namespace Corvane::Runtime::Platform
