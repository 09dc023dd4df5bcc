// delta_dna.cpp -- the trace line.
#include "services/analytics/delta_dna.h"

namespace Corvane::Runtime::Analytics {

void DeltaDNA::TrackEvent(std::string_view eventName, const EventParameters&) {
    _log.Debug("DeltaDNA: Tracking event: {0}", eventName);
}

}  // namespace Corvane::Runtime::Analytics
