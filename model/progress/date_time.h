// date_time.h -- a point in time as the save stores it: 100 ns ticks from 0001-01-01 plus a kind.
//
// Local-kind values hold the local wall-clock time; UTC-kind values hold UTC; unspecified ones
// are taken as they are. Ticks range over [0, kMaxTicks] (up to 9999-12-31 23:59:59.9999999).
#pragma once

#include <cstdint>
#include <optional>

namespace Ombrel::Model::SaveFile {

enum class DateTimeKind : std::uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

struct DateTime {
    static constexpr std::int64_t kTicksPerSecond = 10'000'000;
    static constexpr std::int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
    static constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;
    // Ticks of 1970-01-01T00:00:00.
    static constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

    std::int64_t ticks = 0;
    DateTimeKind kind = DateTimeKind::Unspecified;

    // The minimum date-time: 0001-01-01T00:00:00, unspecified kind.
    static constexpr DateTime MinValue() { return {}; }
    static DateTime UtcNow();
    // The local wall-clock time now (local kind).
    static DateTime Now();

    // The stored 64-bit form: 62 bits of ticks, 2 bits of kind (the top two). Kind 3 (a local
    // time in the repeated hour of a daylight-saving change) reads as local. Ticks out of range
    // give nothing.
    static std::optional<DateTime> FromBinaryRaw(std::uint64_t raw);
    std::uint64_t ToBinaryRaw() const;

    // The same instant as local wall-clock time / as UTC, clamped to the valid tick range. As in
    // the C# runtime, an unspecified time counts as UTC for ToLocalTime and as local for
    // ToUniversalTime.
    DateTime ToLocalTime() const;
    DateTime ToUniversalTime() const;

    // Seconds east of UTC of this machine's time zone at the given UTC / local wall-clock time.
    static std::int64_t LocalOffsetSecondsAtUtc(std::int64_t utcTicks);
    static std::int64_t LocalOffsetSecondsAtLocal(std::int64_t localTicks);

    friend bool operator==(const DateTime&, const DateTime&) = default;
};

}  // namespace Ombrel::Model::SaveFile
