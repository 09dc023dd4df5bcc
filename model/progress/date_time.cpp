// date_time.cpp -- clock reads and time-zone conversions through the C library.
#include "model/progress/date_time.h"

#include <algorithm>
#include <chrono>
#include <ctime>

namespace Ombrel::Model::SaveFile {

namespace {

// Covers the low 62 bits; the kind sits in the two bits above.
constexpr std::uint64_t kTicksMask = 0x3FFF'FFFF'FFFF'FFFFull;
constexpr int kKindShift = 62;

std::int64_t ClampTicks(std::int64_t ticks) {
    return std::clamp<std::int64_t>(ticks, 0, DateTime::kMaxTicks);
}

// Rounds towards negative infinity, where plain division rounds towards zero. One tick before 1970
// is then second -1 rather than second 0, so earlier times land in the second that contains them.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

std::int64_t UnixSecondsOf(std::int64_t ticks) {
    return FloorDiv(ticks - DateTime::kUnixEpochTicks, DateTime::kTicksPerSecond);
}

}  // namespace

DateTime DateTime::UtcNow() {
    auto since = std::chrono::system_clock::now().time_since_epoch();
    // The system clock's own unit varies by platform; this converts its count to 100 ns ticks.
    auto hundredNs =
        std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(
            since);
    return {ClampTicks(kUnixEpochTicks + hundredNs.count()), DateTimeKind::Utc};
}

DateTime DateTime::Now() {
    return UtcNow().ToLocalTime();
}

std::optional<DateTime> DateTime::FromBinaryRaw(std::uint64_t raw) {
    auto ticks = static_cast<std::int64_t>(raw & kTicksMask);
    // 62 bits can hold about 4.6e18, more than kMaxTicks, so a damaged or foreign value can get
    // this far and has to be refused.
    if (ticks > kMaxTicks)
        return std::nullopt;
    auto bits = raw >> kKindShift;
    // Both 2 and 3 become Local, and ToBinaryRaw writes Local as 2, so a value read with kind 3 is
    // not written back bit for bit.
    DateTimeKind kind = bits == 0   ? DateTimeKind::Unspecified
                        : bits == 1 ? DateTimeKind::Utc
                                    : DateTimeKind::Local;
    return DateTime{ticks, kind};
}

std::uint64_t DateTime::ToBinaryRaw() const {
    return (static_cast<std::uint64_t>(ticks) & kTicksMask) |
           (static_cast<std::uint64_t>(kind) << kKindShift);
}

std::int64_t DateTime::LocalOffsetSecondsAtUtc(std::int64_t utcTicks) {
    std::time_t t = static_cast<std::time_t>(UnixSecondsOf(utcTicks));
    std::tm local{};
    // When the C library cannot convert the time, the offset falls back to 0 and local time equals
    // UTC.
    if (localtime_r(&t, &local) == nullptr)
        return 0;
    return local.tm_gmtoff;
}

std::int64_t DateTime::LocalOffsetSecondsAtLocal(std::int64_t localTicks) {
    // Guess with the offset at the same reading taken as UTC, then correct once: this settles
    // on the right offset everywhere except inside the skipped hour of a daylight-saving change.
    std::int64_t guess = LocalOffsetSecondsAtUtc(localTicks);
    // Take a zone that goes from +1 to +2 at 01:00 UTC and a local reading of 01:30. The guess
    // looks at 01:30 UTC and finds +2; the second lookup, at 23:30 UTC the day before, finds the
    // right +1.
    return LocalOffsetSecondsAtUtc(localTicks - guess * kTicksPerSecond);
}

DateTime DateTime::ToLocalTime() const {
    if (kind == DateTimeKind::Local)
        return *this;
    // The offset counts seconds east of UTC, so it is added here and subtracted in
    // ToUniversalTime. The clamp matters near both ends of the range, where the shift could leave
    // it.
    return {ClampTicks(ticks + LocalOffsetSecondsAtUtc(ticks) * kTicksPerSecond),
            DateTimeKind::Local};
}

DateTime DateTime::ToUniversalTime() const {
    if (kind == DateTimeKind::Utc)
        return *this;
    return {ClampTicks(ticks - LocalOffsetSecondsAtLocal(ticks) * kTicksPerSecond),
            DateTimeKind::Utc};
}

}  // namespace Ombrel::Model::SaveFile
